// The process's run claim. Every single-sheet search uses the one factor-pair
// table and the one random generator state of the process, so at most one run
// of any engine may be in progress at a time, on any thread. A run holds the
// claim from its start until its searches are over; a start that finds the
// claim held by another owner is refused.
#pragma once

namespace lumbrix {

// The claim for one owner (an engine), from its construction to its
// destruction or an earlier Release. It holds when the claim was free, or
// already held by the same owner; otherwise it holds nothing and releases
// nothing. A release frees the claim only while this owner still holds it,
// so a late release never frees a claim another owner has taken since.
class RunClaim {
  public:
    explicit RunClaim(const void* owner);
    ~RunClaim() { Release(); }
    RunClaim(const RunClaim&) = delete;
    RunClaim& operator=(const RunClaim&) = delete;

    bool Held() const { return held_; }
    void Release();

  private:
    const void* owner_;
    bool held_ = false;
};

// Frees the claim when owner holds it; nothing otherwise.
void ReleaseRunClaim(const void* owner);

}  // namespace lumbrix

// The live count of search generations on standard error while a run goes on. It shows
// itself only when standard error is a terminal; otherwise it stays silent.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace lumbrix::host {

class ProgressCounter {
  public:
    // label names the run in the counter's line, e.g. "guillotine".
    ProgressCounter(std::FILE* stream, const char* label);
    ~ProgressCounter();
    ProgressCounter(const ProgressCounter&) = delete;
    ProgressCounter& operator=(const ProgressCounter&) = delete;

    // One generation more; the line is redrawn at most a few times a second.
    void Tick();
    // Clears the line, so that what follows starts on a clean line.
    void Finish();

  private:
    void Draw();

    std::FILE* stream_;
    const char* label_;
    bool live_;
    bool drawn_ = false;
    int64_t generations_ = 0;
    std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace lumbrix::host

// The process's run claim: the owner of the run in progress, or none.
#include "engine/run_claim.h"

#include <atomic>

namespace lumbrix {

namespace {

// The engine whose run is in progress; null while no run is.
std::atomic<const void*> g_runOwner{nullptr};

}  // namespace

RunClaim::RunClaim(const void* owner) : owner_(owner) {
    const void* expected = nullptr;
    held_ = g_runOwner.compare_exchange_strong(expected, owner, std::memory_order_acq_rel) ||
            expected == owner;
}

void RunClaim::Release() {
    if (!held_) return;
    held_ = false;
    ReleaseRunClaim(owner_);
}

void ReleaseRunClaim(const void* owner) {
    const void* expected = owner;
    g_runOwner.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}

}  // namespace lumbrix

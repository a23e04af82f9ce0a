// The engine's own random generator: one linear congruential state shared by all searches.
#include "engine/random.h"

namespace lumbrix {

namespace {

constexpr uint32_t kMultiplier = 22695477u;
constexpr uint32_t kIncrement = 1u;
constexpr int kResultShift = 16;
constexpr uint32_t kResultMask = 0x7FFFu;

// The single generator state; 1 until the first seeding.
uint32_t g_randomState = 1u;

}  // namespace

void SeedRandom(uint32_t seed) {
    g_randomState = seed;
    DrawRandom();
}

int32_t DrawRandom() {
    g_randomState = g_randomState * kMultiplier + kIncrement;  // wraps modulo 2^32
    return static_cast<int32_t>((g_randomState >> kResultShift) & kResultMask);
}

}  // namespace lumbrix

// The engine's own random generator: one linear congruential state shared by all searches.
#pragma once

#include <cstdint>

namespace lumbrix {

// Sets the state to seed and advances it once, discarding that draw.
void SeedRandom(uint32_t seed);

// Advances the state and returns a value from 0 to 32767.
int32_t DrawRandom();

// The seed that follows seed: one more, wrapping round from the largest int32
// to the smallest as unsigned arithmetic does.
inline int32_t NextSeed(int32_t seed) {
    return static_cast<int32_t>(static_cast<uint32_t>(seed) + 1u);
}

}  // namespace lumbrix

// The engine's own random generator: one linear congruential state shared by all searches.
#ifndef LUMBRIX_ENGINE_RANDOM_H
#define LUMBRIX_ENGINE_RANDOM_H

#include <cstdint>

namespace lumbrix {

// Sets the state to seed and advances it once, discarding that draw.
void SeedRandom(uint32_t seed);

// Advances the state and returns a value from 0 to 32767.
int32_t DrawRandom();

}  // namespace lumbrix

#endif  // LUMBRIX_ENGINE_RANDOM_H

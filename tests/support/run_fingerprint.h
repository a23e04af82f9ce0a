// A compact fingerprint of a published result, read through the result
// queries: a hash of every sheet's stock piece, placed pieces, cuts and
// wastes. Two runs with the same fingerprint published the same layouts, so
// a table of fingerprints recorded once keeps whole results comparable
// across changes of the code.
//
// Usage, inside the finish callback of a run:
//   uint64_t print = FingerprintPublishedResult(engine);
#pragma once

#include <cstdint>
#include <string>

#include "engine/plyra_impl.h"

namespace lumbrix::testing {

uint64_t FingerprintPublishedResult(const TPlyraImpl& engine);

// Sixteen lower-case hexadecimal digits.
std::string FingerprintText(uint64_t fingerprint);

}  // namespace lumbrix::testing

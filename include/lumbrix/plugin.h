// The view a compare plug-in compiles against: the two comparison function
// types it may export and the records those functions receive.
//
// A comparison returns -1 when the first record is better than the second;
// the better-than tests of the engine look only for -1, the population sorts
// use the value as their order. The records belong to the running search or
// run; a plug-in only reads them during the call.
//
// Record layout: 64-bit Linux, natural alignment, 8-byte pointers, fields in
// their documented order. The offsets are pinned by static_asserts in the
// record headers, so a plug-in built against these headers matches the engine.
#pragma once

#include <cstdint>

namespace lumbrix {

struct TGlobalSolution;

extern "C" {
// Compares two individuals of the running single-sheet search.
typedef int32_t (*TCompareSheetsFunc)(const void* first, const void* second);
// Compares two whole solutions.
typedef int32_t (*TCompareGlobalSolutionsFunc)(const TGlobalSolution* first,
                                               const TGlobalSolution* second);
}

}  // namespace lumbrix

// The record headers use the function types above, so they come after them.
#include "lumbrix/individuals.h"
#include "lumbrix/solution.h"

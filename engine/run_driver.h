// The tables a run is steered by (repetitions, stall limits, level caps) and
// the priority groups of a sorted stock array.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/stock_piece.h"

namespace lumbrix {

// Passes of phase one (and of every merge trial); the pass number selects the
// initial piece order of the single-sheet searches.
inline constexpr int32_t kPassCount = 5;
// Phase two runs only above this level.
inline constexpr int32_t kPhaseTwoMinimumLevel = 5;
// The merging step leaves solutions of this many sheets or more alone.
inline constexpr int32_t kMergeSheetLimit = 20;

// How often each pass repeats the constructions, and how many generations in
// a row without improvement end a single-sheet search.
struct RunRepetitions {
    int32_t Repetitions = 1;
    int32_t StallLimit = 3;
};

// Chosen from the number of demand pieces.
RunRepetitions ChooseRunRepetitions(int32_t demandCount);

// The optimisation level capped by the number of demand pieces.
int32_t CapOptimizationLevel(int32_t level, int32_t demandCount);

// The priority groups of stock[0 .. count - 1], sorted by priority: a new group
// starts at every piece whose Priority differs from the one before it. Returns
// the number of groups; ends receives the last index of each group.
int32_t BuildPriorityGroups(const StockPiece* stock, int32_t count, std::vector<int32_t>& ends);

}  // namespace lumbrix

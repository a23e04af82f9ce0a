// Tolerant comparison of doubles, the fixed quicksort and the sorts of the engine's working
// arrays of stock and demand pieces.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/stock_piece.h"
#include "lumbrix/records.h"

namespace lumbrix {

// 0 when |a - b| <= tolerance, otherwise -1 when a < b and 1 when a > b.
int CompareValue(double a, double b, double tolerance);

// Returns a negative, zero or positive value as *a is less than, equal to or greater than *b.
using QuickSortCompare = int (*)(const void* a, const void* b);

// Sorts count elements of width bytes in place. Not stable; ties always fall in the same order.
void QuickSort(void* base, int32_t count, size_t width, QuickSortCompare compare);

// Sorts pieces[lo..hi] (inclusive) by Priority, then area, then OwnIndex, all ascending.
void SortStockPieces(StockPiece* pieces, int32_t lo, int32_t hi);

// Sorts pieces[lo..hi] (inclusive) by Priority ascending, FitCount ascending, then area
// descending; map[lo..hi] moves with the pieces.
void SortDemandPieces(DemandPiece* pieces, int32_t* map, int32_t lo, int32_t hi);

}  // namespace lumbrix

// Helpers of the sheet-by-sheet construction that need no engine.
#pragma once

#include "engine/stock_piece.h"

namespace lumbrix {

// Whether a layout laid on a may be repeated on b: the same size, trims,
// priority and hole corners. External identifiers and own indices do not count.
bool SameStockPiece(const StockPiece& a, const StockPiece& b);

}  // namespace lumbrix

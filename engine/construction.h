// Helpers of the sheet-by-sheet construction that need no engine.
#ifndef LUMBRIX_ENGINE_CONSTRUCTION_H
#define LUMBRIX_ENGINE_CONSTRUCTION_H

#include "engine/stock_piece.h"

namespace lumbrix {

// Whether a layout laid on a may be repeated on b: the same size, trims,
// priority and hole corners. External identifiers and own indices do not count.
bool SameStockPiece(const StockPiece& a, const StockPiece& b);

}  // namespace lumbrix

#endif  // LUMBRIX_ENGINE_CONSTRUCTION_H

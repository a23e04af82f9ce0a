// The fit rule: whether a piece of given extents can be cut from a rectangle of
// a stock piece, leaving every strip beside it usable or no wider than the
// blade. Only sizes count; holes, other pieces and positions do not.
#pragma once

#include <cstdint>

#include "engine/stock_piece.h"
#include "lumbrix/records.h"

namespace lumbrix {

// The test one axis passes or fails by, chosen from the trims present.
enum class AxisTest : uint8_t {
    Free,            // no trim on this axis
    Far,             // a trim on the far edge only
    NearFirstForm,   // a trim on the near edge only
    NearSecondForm,  // a near trim, with a stricter leftover rule
    Both,            // trims on both edges
    BothSecondForm,  // trims on all four edges
};

struct FitCase {
    AxisTest X;
    AxisTest Y;
};

// The test of each axis for the trims that the rectangle touches.
FitCase FitCaseForTrims(bool top, bool left, bool bottom, bool right);

// One axis: piece extent p, rectangle extent A, breakage minimum b, blade
// width, and the near and far trims touched (0 when absent). Sums are wide.
bool AxisFits(AxisTest test, int64_t p, int64_t A, int64_t b, int64_t blade, int64_t nearTrim,
              int64_t farTrim);

struct FitAllowances {
    int32_t BladeWidth = 0;
    int32_t LengthBreakage = 0;  // along x
    int32_t WidthBreakage = 0;   // along y
};

// Whether a piece of extents pieceX x pieceY fits rectangle on stock.
bool PieceFitsInRectangle(int32_t pieceX, int32_t pieceY, const StockPiece& stock,
                          const WasteRectangle& rectangle, const FitAllowances& allowances);

}  // namespace lumbrix

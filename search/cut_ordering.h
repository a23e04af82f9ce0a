// Geometry helpers of the cut ordering and the strip-block exchange. The
// orderings themselves are operations of PlyraChromosome
// (OrderCutsGuillotine, OrderCutsByStages, ReorderStripBlocks), defined in
// cut_ordering.cpp.
#pragma once

#include <cstdint>

#include "lumbrix/records.h"
#include "search/plyra_chromosome.h"

namespace lumbrix {

// A rectangle by its corners (x1, y1) and (x2, y2).
struct Region {
    int32_t X1 = 0;
    int32_t Y1 = 0;
    int32_t X2 = 0;
    int32_t Y2 = 0;

    bool operator==(const Region&) const = default;
};

// The corners of a placed piece, a cut or a waste.
template <class Record>
Region RegionOf(const Record& r) {
    return {r.TopX, r.TopY, r.BottomX, r.BottomY};
}

// Every corner coordinate of a lies within b, borders included.
bool RectInsideRect(const Region& a, const Region& b);
// a's x edges lie strictly inside b's x range and its y edges within b's y
// range (borders included), or the same with the axes exchanged.
bool RectInsideStrictOnOneAxis(const Region& a, const Region& b);
// The largest BottomX (BottomY) of the pieces inside the region, at least the
// region's X1 (Y1).
int32_t MaxXInRegion(const PlacedPiece* pieces, int32_t count, const Region& region);
int32_t MaxYInRegion(const PlacedPiece* pieces, int32_t count, const Region& region);

// Along which axis two adjacent blocks lie.
enum class BlockAxis : uint8_t {
    kX,  // side by side, separated by a vertical cut
    kY,  // one above the other, separated by a horizontal cut
};

// Two adjacent blocks A (nearer the origin) and B of extents SizeA and SizeB
// along Axis, separated by the cut Between of thickness Thickness; Before and
// After are the cuts that bound A and B on their outer sides (kNoLink when
// there is none). They take no part in the move.
struct BlockExchange {
    int32_t SizeA = 0;
    int32_t SizeB = 0;
    BlockAxis Axis = BlockAxis::kY;
    Region A;
    Region B;
    int32_t Before = kNoLink;
    int32_t Between = kNoLink;
    int32_t After = kNoLink;
    int32_t Thickness = 0;
};

// Exchanges the contents of the two blocks: every piece, waste and cut (but
// the three named cuts) inside A moves by SizeB + Thickness towards larger
// coordinates, every one inside B by SizeA + Thickness towards smaller ones.
// Each record is assigned to its block by where it lies before anything moves.
void ShiftTwoRegions(TSheet& sheet, const BlockExchange& exchange);

}  // namespace lumbrix

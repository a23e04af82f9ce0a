// Geometric tests of the manual editor between cuts and the rectangles and
// cuts around them: which rectangles lie against a cut, which cuts end on
// another, and whether a cut may be taken out.
#include "engine/plyra_impl.h"
#include "manual/cut_sides.h"

namespace lumbrix {

namespace {

// Whether a rectangle's range [r1, r2] lies along a cut's span [a, b]: it
// shares more than one end point with the span, and touching it at one end
// only never counts.
bool RangeLiesAlongSpan(int32_t r1, int32_t r2, int32_t a, int32_t b) {
    if ((r1 == b && r2 > a) || (r2 == a && r1 < b)) return false;
    const int ends =
        (a <= r1 && r1 <= b) + (a <= r2 && r2 <= b) + (r1 <= a && a <= r2) + (r1 <= b && b <= r2);
    return ends >= 2;
}

// The border test shared by pieces and wastes (both begin with their corners).
template <class Rectangle>
bool BordersCut(const CutRecord& cut, const Rectangle& r, int32_t* side) {
    const bool across = cut.IsHorizontal();
    const int32_t position = across ? cut.TopY : cut.TopX;
    const int32_t start = across ? r.TopY : r.TopX;  // across the cut
    const int32_t end = across ? r.BottomY : r.BottomX;
    if (!RangeLiesAlongSpan(across ? r.TopX : r.TopY, across ? r.BottomX : r.BottomY,
                            across ? cut.TopX : cut.TopY, across ? cut.BottomX : cut.BottomY)) {
        return false;
    }
    if (start == int64_t{position} + cut.CutThickness) {
        *side = across ? kSideAfterHorizontal : kSideAfterVertical;
        return true;
    }
    if (end == position) {
        *side = across ? kSideBeforeHorizontal : kSideBeforeVertical;
        return true;
    }
    return false;
}

// Whether value lies strictly between the two bounds.
bool StrictlyBetween(int64_t value, int32_t low, int32_t high) {
    return low < value && value < high;
}

}  // namespace

bool TPlyraImpl::CutBordersRectangle(const CutRecord& cut, const PlacedPiece& rectangle,
                                     int32_t* side) const {
    return BordersCut(cut, rectangle, side);
}

bool TPlyraImpl::CutBordersWaste(const CutRecord& cut, const WasteRectangle& waste,
                                 int32_t* side) const {
    return BordersCut(cut, waste, side);
}

bool TPlyraImpl::RectangleWithinCutSpan(const CutRecord& cut,
                                        const WasteRectangle& rectangle) const {
    if (cut.IsHorizontal()) {
        return cut.TopX <= rectangle.TopX && rectangle.TopX <= cut.BottomX &&
               cut.TopX <= rectangle.BottomX && rectangle.BottomX <= cut.BottomX;
    }
    return cut.TopY <= rectangle.TopY && rectangle.TopY <= cut.BottomY &&
           cut.TopY <= rectangle.BottomY && rectangle.BottomY <= cut.BottomY;
}

bool TPlyraImpl::CutBordersNoPiece(const Chromosome& sheet, const CutRecord& cut) const {
    int32_t side = 0;
    for (int32_t i = 0; i < sheet.Sheet.PieceCount; ++i) {
        if (CutBordersRectangle(cut, sheet.Sheet.Pieces[i], &side)) return false;
    }
    return true;
}

// a starts right after b's band, measured with b's own thickness, or ends at
// b's line.
bool TPlyraImpl::CutEndsOnCut(const CutRecord& a, const CutRecord& b) const {
    if (a.IsHorizontal() == b.IsHorizontal()) return false;
    const int64_t band = b.CutThickness;
    if (a.IsHorizontal()) {
        if (a.TopX != b.TopX + band && a.BottomX != b.TopX) return false;
        return StrictlyBetween(int64_t{a.TopY} + a.CutThickness, b.TopY, b.BottomY) ||
               StrictlyBetween(int64_t{a.TopY} - a.CutThickness, b.TopY, b.BottomY);
    }
    if (a.TopY != b.TopY + band && a.BottomY != b.TopY) return false;
    return StrictlyBetween(int64_t{a.TopX} + a.CutThickness, b.TopX, b.BottomX) ||
           StrictlyBetween(int64_t{a.TopX} - a.CutThickness, b.TopX, b.BottomX);
}

bool TPlyraImpl::IsCutRemovable(const Chromosome& sheet, const CutRecord& cut) const {
    if (!CutBordersNoPiece(sheet, cut)) return false;
    const size_t flagged = RemovedCutFlags.size();
    for (int32_t j = 0; j < sheet.Sheet.CutCount; ++j) {
        const CutRecord& other = sheet.Sheet.Cuts[j];
        if (other.IsHorizontal() == cut.IsHorizontal()) continue;
        const bool removed = static_cast<size_t>(j) < flagged && RemovedCutFlags[j] != 0;
        if (!removed && CutEndsOnCut(other, cut)) return false;
    }
    return true;
}

}  // namespace lumbrix

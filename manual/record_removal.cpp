// Removal of single pieces, cuts and wastes from the manually edited sheet,
// and the merge of the wastes beside a cut that was taken out.
#include <algorithm>

#include "engine/plyra_impl.h"
#include "manual/cut_sides.h"

namespace lumbrix {

namespace {

// Replaces array (count entries) by one without the entry at index.
template <typename T>
void RemoveEntry(T*& array, int32_t& count, int32_t index) {
    if (index < 0 || index >= count) return;
    T* kept = count > 1 ? new T[count - 1]() : nullptr;
    if (kept != nullptr) {
        std::copy_n(array, index, kept);
        std::copy(array + index + 1, array + count, kept + index);
    }
    delete[] array;
    array = kept;
    --count;
}

bool IsOppositeSide(int32_t a, int32_t b) {
    return (a == kSideAfterHorizontal && b == kSideBeforeHorizontal) ||
           (a == kSideBeforeHorizontal && b == kSideAfterHorizontal) ||
           (a == kSideAfterVertical && b == kSideBeforeVertical) ||
           (a == kSideBeforeVertical && b == kSideAfterVertical);
}

// Whether two wastes cover the same range along the cut.
bool SameRangeAlong(const CutRecord& cut, const WasteRectangle& a, const WasteRectangle& b) {
    if (cut.IsHorizontal()) return a.TopX == b.TopX && a.BottomX == b.BottomX;
    return a.TopY == b.TopY && a.BottomY == b.BottomY;
}

// first takes the extent of second across the cut.
void MergeAcross(const CutRecord& cut, WasteRectangle& first, const WasteRectangle& second) {
    if (cut.IsHorizontal()) {
        if (second.TopY >= first.TopY) {
            first.BottomY = second.BottomY;
        } else {
            first.TopY = second.TopY;
        }
        first.SizeY = first.BottomY - first.TopY;
        return;
    }
    if (second.TopX >= first.TopX) {
        first.BottomX = second.BottomX;
    } else {
        first.TopX = second.TopX;
    }
    first.SizeX = first.BottomX - first.TopX;
}

// The waste takes over the cut's band on the side where it lies.
void WidenOverBand(const CutRecord& cut, WasteRectangle& waste, int32_t side) {
    const int32_t t = cut.CutThickness;
    switch (side) {
        case kSideAfterHorizontal:
            waste.TopY -= t;
            break;
        case kSideBeforeHorizontal:
            waste.BottomY += t;
            break;
        case kSideAfterVertical:
            waste.TopX -= t;
            break;
        default:
            waste.BottomX += t;
            break;
    }
    waste.SizeX = waste.BottomX - waste.TopX;
    waste.SizeY = waste.BottomY - waste.TopY;
}

}  // namespace

// Only a waste on the opposite side that covers the same range along the cut
// is merged into the first one; anything else would stretch the first waste
// over space it does not own.
TPlyraImpl::MergedWastes TPlyraImpl::RemoveCutMergeWastes(Chromosome& sheet, CutRecord cut) {
    MergedWastes merged;
    int32_t firstSide = 0;
    int32_t side = 0;
    WasteRectangle* wastes = sheet.Sheet.Wastes;
    for (int32_t i = 0; i < sheet.Sheet.WasteCount; ++i) {
        if (!CutBordersWaste(cut, wastes[i], &side) || !RectangleWithinCutSpan(cut, wastes[i])) {
            continue;
        }
        if (merged.Kept < 0) {
            merged.Kept = i;
            firstSide = side;
        } else if (IsOppositeSide(firstSide, side) &&
                   SameRangeAlong(cut, wastes[merged.Kept], wastes[i])) {
            merged.Removed = i;
            break;
        }
    }
    if (merged.Kept < 0) return merged;
    if (merged.Removed < 0) {
        WidenOverBand(cut, wastes[merged.Kept], firstSide);
        return merged;
    }
    MergeAcross(cut, wastes[merged.Kept], wastes[merged.Removed]);
    RemoveWasteAt(sheet, merged.Removed);
    return merged;
}

void TPlyraImpl::RemoveWasteAt(Chromosome& sheet, int32_t index) {
    RemoveEntry(sheet.Sheet.Wastes, sheet.Sheet.WasteCount, index);
}

void TPlyraImpl::RemoveCutAt(Chromosome& sheet, int32_t index) {
    RemoveEntry(sheet.Sheet.Cuts, sheet.Sheet.CutCount, index);
}

void TPlyraImpl::RemovePieceAt(Chromosome& sheet, int32_t index) {
    RemoveEntry(sheet.Sheet.Pieces, sheet.Sheet.PieceCount, index);
}

}  // namespace lumbrix

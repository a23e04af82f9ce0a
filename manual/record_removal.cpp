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

// The waste's range across the cut becomes [from, to], formed wide: an end
// past the 32-bit coordinates stops at their limit. A range longer than an
// extent can hold leaves the waste as it was; false then.
bool SetRangeAcross(const CutRecord& cut, WasteRectangle& waste, int64_t from, int64_t to) {
    from = std::clamp<int64_t>(from, INT32_MIN, INT32_MAX);
    to = std::clamp<int64_t>(to, INT32_MIN, INT32_MAX);
    if (to - from > INT32_MAX) return false;
    int32_t& start = cut.IsHorizontal() ? waste.TopY : waste.TopX;
    int32_t& end = cut.IsHorizontal() ? waste.BottomY : waste.BottomX;
    int32_t& extent = cut.IsHorizontal() ? waste.SizeY : waste.SizeX;
    start = static_cast<int32_t>(from);
    end = static_cast<int32_t>(to);
    extent = static_cast<int32_t>(to - from);
    return true;
}

// first takes the extent of second across the cut; false when the two
// together are too long for a record.
bool MergeAcross(const CutRecord& cut, WasteRectangle& first, const WasteRectangle& second) {
    const bool across = cut.IsHorizontal();
    const int32_t firstStart = across ? first.TopY : first.TopX;
    const int32_t firstEnd = across ? first.BottomY : first.BottomX;
    const int32_t secondStart = across ? second.TopY : second.TopX;
    const int32_t secondEnd = across ? second.BottomY : second.BottomX;
    if (secondStart >= firstStart) return SetRangeAcross(cut, first, firstStart, secondEnd);
    return SetRangeAcross(cut, first, secondStart, firstEnd);
}

// The waste takes over the cut's band on the side where it lies.
void WidenOverBand(const CutRecord& cut, WasteRectangle& waste, int32_t side) {
    const int64_t t = cut.CutThickness;
    const bool across = cut.IsHorizontal();
    const int64_t start = across ? waste.TopY : waste.TopX;
    const int64_t end = across ? waste.BottomY : waste.BottomX;
    if (side == kSideAfterHorizontal || side == kSideAfterVertical) {
        SetRangeAcross(cut, waste, start - t, end);
    } else {
        SetRangeAcross(cut, waste, start, end + t);
    }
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
    if (!MergeAcross(cut, wastes[merged.Kept], wastes[merged.Removed])) {
        // Too long together for one record: the first takes the band alone.
        WidenOverBand(cut, wastes[merged.Kept], firstSide);
        merged.Removed = -1;
        return merged;
    }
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

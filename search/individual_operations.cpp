// The operations of the search individuals that do not depend on the
// individual's type: seed orders, empty wastes, waste statistics and the
// order swap of a mutation.
#include "search/individual_operations.h"

#include <utility>

namespace lumbrix {

// The group-aware orders also receive the group bounds, while the three plain sorts get only the
// inclusive range 0 to n - 1. An unknown value falls through to the default and leaves order as
// passed in.
void ApplySeedOrder(int32_t which, const DemandPiece* candidates, int32_t* order, int32_t n,
                    const int32_t* groupEnd, int32_t groupCount) {
    switch (SeedOrder(which)) {
        case SeedOrder::kByArea:
            SortDemandIndexByArea(candidates, order, 0, n - 1);
            break;
        case SeedOrder::kByCount:
            SeedOrderByCount(candidates, order, n, groupEnd, groupCount);
            break;
        case SeedOrder::kByTotalArea:
            SeedOrderByTotalArea(candidates, order, n, groupEnd, groupCount);
            break;
        case SeedOrder::kByLongerSide:
            SortDemandIndexByLongerSide(candidates, order, 0, n - 1);
            break;
        case SeedOrder::kByShorterSide:
            SortDemandIndexByShorterSide(candidates, order, 0, n - 1);
            break;
        default:
            break;
    }
}

int32_t SeedOrderOfIndividual(int32_t k, int32_t factor, int32_t pass) {
    // With factor 1 the pass number is returned unchecked, so a pass above 4 leaves the first
    // individual in identity order.
    if (k == 0) return factor == 1 ? pass : int32_t(SeedOrder::kByArea);
    return int32_t(k == 2 ? SeedOrder::kByTotalArea : SeedOrder::kByShorterSide);
}

void RemoveEmptyWastes(TSheet& sheet) {
    WasteRectangle* w = sheet.Wastes;
    int32_t kept = 0;
    for (int32_t i = 0; i < sheet.WasteCount; ++i) {
        // Compacts in place: kept never passes i, so no unread entry is overwritten. Sizes 5x3,
        // 0x7, 4x2 leave 5x3, 4x2 and a count of 2.
        if (w[i].SizeX >= 1 && w[i].SizeY >= 1) w[kept++] = w[i];
    }
    sheet.WasteCount = kept;
}

WasteStatistics ComputeWasteStatistics(const TSheet& sheet) {
    WasteStatistics s;
    for (int32_t i = 0; i < sheet.WasteCount; ++i) {
        const WasteRectangle& w = sheet.Wastes[i];
        // Widened before multiplying, since the product of two 32-bit extents can overflow.
        const double area = double(w.SizeX) * double(w.SizeY);
        s.Total += area;
        const int toFirst = CompareValue(area, s.Largest, kLayoutAreaTolerance);
        if (toFirst > 0) {
            s.Third = s.Second;
            s.Second = s.Largest;
            s.Largest = area;
        } else if (toFirst == 0) {
            // A tie keeps the stored Largest and repeats it in Second, so areas 50, 50, 30 give
            // 50, 50, 30.
            s.Third = s.Second;
            s.Second = s.Largest;
        } else {
            const int toSecond = CompareValue(area, s.Second, kLayoutAreaTolerance);
            if (toSecond > 0) {
                s.Third = s.Second;
                s.Second = area;
            } else if (toSecond == 0) {
                s.Third = s.Second;
            } else if (CompareValue(area, s.Third, kLayoutAreaTolerance) > 0) {
                s.Third = area;
            }
        }
    }
    return s;
}

void SwapOrderInsideGroup(int32_t* order, const DemandPiece* candidates, int32_t groupCount,
                          const int32_t* groupEnd, const uint8_t* groupSameSize) {
    // Needs at least one group and no empty group, because both counts are used as divisors.
    const int32_t g = DrawRandom() % groupCount;
    // groupEnd holds inclusive last positions: with ends 3 and 7, group 1 runs from 4 to 7.
    const int32_t start = g == 0 ? 0 : groupEnd[g - 1] + 1;
    const int32_t end = groupEnd[g];
    const int32_t size = end - start + 1;
    const int32_t a = start + DrawRandom() % size;
    const int32_t b = start + DrawRandom() % size;
    int32_t other = b;
    if (groupSameSize[g] == 0) {
        bool forward = true;
        // Walks from b to the group's end, then restarts at b and walks back to its start. With
        // group 4 to 7, b = 6 and a's size at 6 and 7, it tries 6, 7, 6, then stops at 5 if that
        // differs. The single change of direction guarantees an end.
        while (candidates[other].Length == candidates[a].Length &&
               candidates[other].Width == candidates[a].Width) {
            if (forward) {
                if (other < end) {
                    ++other;
                } else {
                    other = b;
                    forward = false;
                }
            } else if (other > start) {
                --other;
            } else {
                // No other size was found, so the swap uses b after all.
                other = b;
                break;
            }
        }
    }
    // Both positions lie in one group, so the group bounds stay valid; equal positions change
    // nothing.
    std::swap(order[a], order[other]);
}

}  // namespace lumbrix

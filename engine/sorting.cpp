// Tolerant comparison of doubles, the fixed quicksort and the sorts of the engine's working
// arrays of stock and demand pieces.
#include "engine/sorting.h"

#include <cmath>
#include <utility>
#include <vector>

namespace lumbrix {

namespace {

constexpr double kStockAreaTolerance = 0.0001;
constexpr double kDemandAreaTolerance = 0.001;

// ---- QuickSort ----------------------------------------------------------------------------

// The elements being sorted, addressed by index.
class ElementArray {
  public:
    ElementArray(unsigned char* base, size_t width, QuickSortCompare compare)
        : base_(base), width_(width), compare_(compare) {}

    unsigned char* At(int32_t index) const { return base_ + static_cast<size_t>(index) * width_; }
    int Compare(int32_t a, int32_t b) const { return compare_(At(a), At(b)); }
    bool Greater(int32_t a, int32_t b) const { return Compare(a, b) > 0; }

    void Swap(int32_t a, int32_t b) const {
        unsigned char* p = At(a);
        unsigned char* q = At(b);
        for (size_t k = 0; k < width_; ++k) std::swap(p[k], q[k]);
    }

    // The same elements starting at index offset.
    ElementArray From(int32_t offset) const { return ElementArray(At(offset), width_, compare_); }

  private:
    unsigned char* base_;
    size_t width_;
    QuickSortCompare compare_;
};

// Orders elements 0, n / 2 and n - 1 so that element 0 holds their median (the pivot).
// Returns true when that alone has sorted the elements (n == 3).
bool MedianOfThree(const ElementArray& a, int32_t n) {
    const int32_t mid = n / 2;
    const int32_t last = n - 1;
    if (a.Greater(mid, last)) a.Swap(mid, last);
    if (a.Greater(mid, 0)) {
        a.Swap(mid, 0);
    } else if (a.Greater(0, last)) {
        a.Swap(0, last);
    }
    if (n == 3) {
        a.Swap(0, mid);
        return true;
    }
    return false;
}

struct PartitionCursors {
    int32_t EqualEnd;  // elements [0, EqualEnd) compare equal to the pivot
    int32_t Left;
};

// Splits elements 1 .. n - 1 around the pivot at index 0, gathering those equal to the pivot
// at the front.
PartitionCursors Partition(const ElementArray& a, int32_t n) {
    int32_t equalEnd = 1;
    int32_t left = 1;
    int32_t right = n - 1;
    for (;;) {
        int result;
        while ((result = a.Compare(left, 0)) <= 0) {
            if (result == 0) {
                a.Swap(left, equalEnd);
                ++equalEnd;
            }
            if (left >= right) return {equalEnd, left};
            ++left;
        }
        while (left < right) {
            result = a.Compare(0, right);
            if (result < 0) {
                --right;
                continue;
            }
            a.Swap(left, right);
            if (result != 0) {
                ++left;
                --right;
            }
            break;
        }
        if (left >= right) return {equalEnd, left};
    }
}

void QuickSortElements(ElementArray a, int32_t n) {
    for (;;) {
        if (n <= 1) return;
        if (n == 2) {
            if (a.Greater(0, 1)) a.Swap(0, 1);
            return;
        }
        if (MedianOfThree(a, n)) return;

        PartitionCursors cursors = Partition(a, n);
        int32_t left = cursors.Left;
        const int32_t equalEnd = cursors.EqualEnd;
        if (a.Compare(left, 0) <= 0) ++left;

        // Move the equal block next to the elements greater than the pivot.
        for (int32_t front = 0, back = left - 1; front < equalEnd && back >= equalEnd;
             ++front, --back) {
            a.Swap(front, back);
        }

        const int32_t lessCount = left - equalEnd;
        const int32_t greaterCount = n - left;
        if (greaterCount < lessCount) {
            QuickSortElements(a.From(left), greaterCount);
            n = lessCount;
        } else {
            QuickSortElements(a, lessCount);
            a = a.From(left);
            n = greaterCount;
        }
    }
}

// ---- Stock and demand pieces -------------------------------------------------------------

double Area(int32_t length, int32_t width) {
    return static_cast<double>(length) * static_cast<double>(width);
}

// The keys of the stock order, taken from the pivot record once.
struct StockKey {
    int32_t Priority;
    double Area;
    int32_t OwnIndex;
};

StockKey KeyOf(const StockPiece& piece) {
    return {piece.Priority, Area(piece.Length, piece.Width), piece.OwnIndex};
}

// Negative when the piece comes before the pivot in the stock order, positive when after,
// 0 when equal.
int CompareStock(const StockPiece& piece, const StockKey& pivot) {
    if (piece.Priority != pivot.Priority) return piece.Priority < pivot.Priority ? -1 : 1;
    const int byArea =
        CompareValue(Area(piece.Length, piece.Width), pivot.Area, kStockAreaTolerance);
    if (byArea != 0) return byArea;
    if (piece.OwnIndex != pivot.OwnIndex) return piece.OwnIndex < pivot.OwnIndex ? -1 : 1;
    return 0;
}

// Exchanges two whole stock records, holes included, without copying the holes.
void ExchangeStock(StockPiece& a, StockPiece& b) {
    static_assert(sizeof(StockPiece) == 10 * sizeof(int32_t) + sizeof(std::vector<HoleRecord>),
                  "ExchangeStock must exchange every field of StockPiece");
    std::swap(a.Length, b.Length);
    std::swap(a.Width, b.Width);
    std::swap(a.ExternalID, b.ExternalID);
    std::swap(a.TrimTop, b.TrimTop);
    std::swap(a.TrimLeft, b.TrimLeft);
    std::swap(a.TrimBottom, b.TrimBottom);
    std::swap(a.TrimRight, b.TrimRight);
    std::swap(a.Priority, b.Priority);
    std::swap(a.OwnIndex, b.OwnIndex);
    std::swap(a.NumberOfHoles, b.NumberOfHoles);
    a.Holes.swap(b.Holes);
}

// Negative when a comes before b in the demand order, positive when after, 0 when equivalent.
int CompareDemand(const DemandPiece& a, const DemandPiece& b) {
    if (a.Priority != b.Priority) return a.Priority < b.Priority ? -1 : 1;
    if (a.FitCount != b.FitCount) return a.FitCount < b.FitCount ? -1 : 1;
    // Larger areas come first.
    return CompareValue(Area(b.Length, b.Width), Area(a.Length, a.Width), kDemandAreaTolerance);
}

int32_t MiddleIndex(int32_t lo, int32_t hi) {
    return static_cast<int32_t>((static_cast<int64_t>(lo) + hi) / 2);
}

}  // namespace

int CompareValue(double a, double b, double tolerance) {
    if (std::fabs(a - b) <= tolerance) return 0;
    return a < b ? -1 : 1;
}

void QuickSort(void* base, int32_t count, size_t width, QuickSortCompare compare) {
    QuickSortElements(ElementArray(static_cast<unsigned char*>(base), width, compare), count);
}

void SortStockPieces(StockPiece* pieces, int32_t lo, int32_t hi) {
    if (hi <= lo) return;
    int32_t i = lo;
    int32_t j = hi;
    const StockKey pivot = KeyOf(pieces[MiddleIndex(lo, hi)]);
    while (j >= i) {
        while (CompareStock(pieces[i], pivot) < 0) ++i;
        while (CompareStock(pieces[j], pivot) > 0) --j;
        if (j > i) {
            // With distinct records the cursors stay; the next scans move past the exchanged
            // pair. Two records both equal to the pivot would be exchanged forever, so then
            // the cursors step past them.
            const bool bothEqual =
                CompareStock(pieces[i], pivot) == 0 && CompareStock(pieces[j], pivot) == 0;
            ExchangeStock(pieces[i], pieces[j]);
            if (bothEqual) {
                ++i;
                --j;
            }
        } else if (j == i) {
            ++i;
            --j;
        }
    }
    if (j > lo) SortStockPieces(pieces, lo, j);
    if (i < hi) SortStockPieces(pieces, i, hi);
}

void SortDemandPieces(DemandPiece* pieces, int32_t* map, int32_t lo, int32_t hi) {
    if (hi <= lo) return;
    int32_t i = lo;
    int32_t j = hi;
    const DemandPiece pivot = pieces[MiddleIndex(lo, hi)];
    while (j >= i) {
        while (CompareDemand(pieces[i], pivot) < 0) ++i;
        while (CompareDemand(pieces[j], pivot) > 0) --j;
        if (j >= i) {
            if (j > i) {
                std::swap(pieces[i], pieces[j]);
                std::swap(map[i], map[j]);
            }
            ++i;
            --j;
        }
    }
    if (j > lo) SortDemandPieces(pieces, map, lo, j);
    if (i < hi) SortDemandPieces(pieces, map, i, hi);
}

}  // namespace lumbrix

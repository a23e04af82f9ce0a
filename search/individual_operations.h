// Gene and layout-measure operations that the individuals of the population
// searches share. Every individual is a record with the sheet head first and
// the same named gene and measure fields (Order, Rotation, SameRuns,
// TurnRuns, Placed, PlacedArea, the waste statistics and the priority
// classes), so the operations are written once for any of them.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/random.h"
#include "engine/sorting.h"
#include "lumbrix/records.h"
#include "search/piece_orders.h"
#include "search/plyra_chromosome.h"

namespace lumbrix {

// Two layout areas within this of each other are equal.
inline constexpr double kLayoutAreaTolerance = 0.01;

// The area of a free rectangle, as the decoders compare rectangles.
inline double RectangleArea(const WasteRectangle& r) {
    return double(r.SizeX) * double(r.SizeY);
}

// Arrays of the individuals: none for a count of 0 or less.
template <class T>
T* NewGeneArray(int32_t count) {
    return count > 0 ? new T[count]() : nullptr;
}

template <class T>
void ReleaseGeneArray(T*& array) {
    delete[] array;
    array = nullptr;
}

// Layout room of an individual: a placement of k pieces adds k pieces, at
// most k + 3 cuts and at most three free rectangles, and no layout holds more
// pieces than the candidates or the piece bound allow; each count has a
// little fixed room more.
inline int32_t LayoutPieceRoom(int32_t maxPieces, int32_t geneCount) {
    return std::max(1, std::min(maxPieces, geneCount));
}
inline int32_t LayoutCutRoom(int32_t pieceRoom) {
    return 4 * pieceRoom + 4;
}
inline int32_t LayoutWasteRoom(int32_t pieceRoom) {
    return 3 * pieceRoom + 4;
}

// The arrays every individual has: the order, orientation and placed genes,
// one priority class per priority group (at least one), and pieceRoom
// placed pieces. The individual's own arrays are its Allocate's business.
template <class Individual>
void AllocateSharedArrays(Individual& c, int32_t pieceRoom) {
    const int32_t n = c.Sheet.GeneCount;
    const int32_t classes = std::max(c.GroupCount, 1);
    c.Order = NewGeneArray<int32_t>(n);
    c.Rotation = NewGeneArray<uint8_t>(n);
    c.Placed = NewGeneArray<uint8_t>(n);
    c.PriorityClassValue = NewGeneArray<int32_t>(classes);
    c.PriorityClassArea = NewGeneArray<double>(classes);
    c.Sheet.Pieces = NewGeneArray<PlacedPiece>(pieceRoom);
}

// Releases the shared arrays and the layout's wastes and cuts.
template <class Individual>
void ReleaseSharedArrays(Individual& c) {
    ReleaseGeneArray(c.Order);
    ReleaseGeneArray(c.Rotation);
    ReleaseGeneArray(c.Placed);
    ReleaseGeneArray(c.PriorityClassValue);
    ReleaseGeneArray(c.PriorityClassArea);
    ReleaseGeneArray(c.Sheet.Pieces);
    ReleaseGeneArray(c.Sheet.Cuts);
    ReleaseGeneArray(c.Sheet.Wastes);
}

// Gives an individual its sizes and allocates it.
template <class Individual>
void PrepareIndividual(Individual& c, int32_t n, int32_t length, int32_t width, int32_t groupCount,
                       int32_t pieceBound) {
    c.Sheet.GeneCount = n;
    c.Sheet.Length = length;
    c.Sheet.Width = width;
    c.GroupCount = groupCount;
    c.MaxPieces = pieceBound;
    c.Allocate();
}

// The initial piece orders that a search's first individuals start from.
enum class SeedOrder : int32_t {
    kByArea = 0,
    kByCount = 1,
    kByTotalArea = 2,
    kByLongerSide = 3,
    kByShorterSide = 4,
};

// Rearranges order[0..n-1] (the identity) by the seed order `which`; any
// other value keeps the identity.
void ApplySeedOrder(int32_t which, const DemandPiece* candidates, int32_t* order, int32_t n,
                    const int32_t* groupEnd, int32_t groupCount);

// The seed order of the even initial individual k: the pass number chooses
// it for the first individual of a population factor 1.
int32_t SeedOrderOfIndividual(int32_t k, int32_t factor, int32_t pass);

// Deletes the waste rectangles with an extent below 1, keeping the order.
void RemoveEmptyWastes(TSheet& sheet);

// Total, largest, second and third largest waste areas of the sheet's wastes,
// in list order; equal areas (within the layout tolerance) push the others
// down without taking a new place.
struct WasteStatistics {
    double Total = 0.0;
    double Largest = 0.0;
    double Second = 0.0;
    double Third = 0.0;
};
WasteStatistics ComputeWasteStatistics(const TSheet& sheet);

template <class Individual>
void StoreWasteStatistics(Individual& c) {
    const WasteStatistics s = ComputeWasteStatistics(c.Sheet);
    c.TotalWasteArea = s.Total;
    c.LargestWaste = s.Largest;
    c.SecondLargestWaste = s.Second;
    c.ThirdLargestWaste = s.Third;
}

inline int32_t GeneXExtent(const DemandPiece& p, uint8_t rotation) {
    return rotation ? p.Width : p.Length;
}
inline int32_t GeneYExtent(const DemandPiece& p, uint8_t rotation) {
    return rotation ? p.Length : p.Width;
}

// SameRuns: identical pieces in their gene orientations from each position
// on; TurnRuns: pieces identical up to a quarter turn that all may turn.
template <class Individual>
void ComputeGeneRuns(Individual& c, const DemandPiece* candidates) {
    const int32_t n = c.Sheet.GeneCount;
    c.SameRuns[n - 1] = 1;
    c.TurnRuns[n - 1] = 1;
    for (int32_t j = n - 2; j >= 0; --j) {
        const int32_t p = c.Order[j], q = c.Order[j + 1];
        const DemandPiece& a = candidates[p];
        const DemandPiece& b = candidates[q];
        const bool same = GeneXExtent(a, c.Rotation[p]) == GeneXExtent(b, c.Rotation[q]) &&
                          GeneYExtent(a, c.Rotation[p]) == GeneYExtent(b, c.Rotation[q]);
        c.SameRuns[j] = same ? c.SameRuns[j + 1] + 1 : 1;
        const bool alike = (a.Length == b.Length && a.Width == b.Width) ||
                           (a.Length == b.Width && a.Width == b.Length);
        const bool turn = alike && a.CanRotate != 0 && b.CanRotate != 0;
        c.TurnRuns[j] = turn ? c.TurnRuns[j + 1] + 1 : 1;
    }
}

// The genes of the even initial individual k: the first three (k = 0, 2, 4)
// take the candidates in a seed order with the longer side along x where a
// piece may turn, the others a random order and random orientations of the
// pieces whose may-turn byte is 1; every flip gene is drawn.
template <class Individual>
void SeedInitialGenes(Individual& c, int32_t k, const DemandPiece* candidates, int32_t factor,
                      int32_t pass, const int32_t* groupEnd, int32_t groupCount,
                      int32_t* flipGenes) {
    const int32_t n = c.Sheet.GeneCount;
    if (k <= 4) {
        for (int32_t j = 0; j < n; ++j) {
            c.Order[j] = j;
            c.Rotation[j] =
                candidates[j].CanRotate != 0 && candidates[j].Length < candidates[j].Width;
            flipGenes[j] = DrawRandom() % 2;
        }
        ApplySeedOrder(SeedOrderOfIndividual(k, factor, pass), candidates, c.Order, n, groupEnd,
                       groupCount);
        return;
    }
    for (int32_t j = 0; j < n; ++j) {
        c.Rotation[j] = candidates[j].CanRotate == 1 ? uint8_t(DrawRandom() % 2) : 0;
        flipGenes[j] = DrawRandom() % 2;
    }
    SeedOrderRandom(candidates, c.Order, n, groupEnd, groupCount);
}

// The odd initial individual starts with the order and orientations of its
// even twin; the runs are computed on the twin and copied.
template <class Individual>
void SeedTwinGenes(Individual& twin, Individual& c, const DemandPiece* candidates) {
    const int32_t n = c.Sheet.GeneCount;
    std::copy_n(c.Order, n, twin.Order);
    std::copy_n(c.Rotation, n, twin.Rotation);
    ComputeGeneRuns(c, candidates);
    std::copy_n(c.SameRuns, n, twin.SameRuns);
    std::copy_n(c.TurnRuns, n, twin.TurnRuns);
}

// Exchanges two order genes inside one randomly drawn priority group; in a
// group of several sizes the second position moves off pieces of the first
// one's size (the candidate records at those positions are compared).
void SwapOrderInsideGroup(int32_t* order, const DemandPiece* candidates, int32_t groupCount,
                          const int32_t* groupEnd, const uint8_t* groupSameSize);

// The mutation of a child just copied from parent parentIndex: per step an
// order swap (only from parent firstSwappingParent on), one orientation flip
// and one flip of flipGenes, then the runs again.
template <class Individual>
void MutateGenes(Individual& c, const DemandPiece* candidates, const int32_t* groupEnd,
                 const uint8_t* groupSameSize, double rate, int32_t parentIndex,
                 int32_t firstSwappingParent, int32_t* flipGenes) {
    const int32_t n = c.Sheet.GeneCount;
    const int32_t steps = int32_t(n * rate) + 1;
    for (int32_t s = 0; s < steps; ++s) {
        if (parentIndex >= firstSwappingParent) {
            SwapOrderInsideGroup(c.Order, candidates, c.GroupCount, groupEnd, groupSameSize);
        }
        int32_t j = DrawRandom() % n;
        if (candidates[j].CanRotate == 1) c.Rotation[j] = uint8_t(1 - c.Rotation[j]);
        j = DrawRandom() % n;
        flipGenes[j] = 1 - flipGenes[j];
    }
    ComputeGeneRuns(c, candidates);
}

// Whether value is among values[0..count), whose largest entry is largest:
// candidates usually come sorted by priority, so a new value is nearly always
// larger than every value seen and needs no scan.
inline bool HasPriorityValue(const int32_t* values, int32_t count, int32_t largest, int32_t value) {
    return count > 0 && value <= largest &&
           std::find(values, values + count, value) != values + count;
}

// The distinct priorities of the placed candidates, ascending, and the placed
// area of each (all of PlacedArea when there is one class).
template <class Individual>
void ComputePriorityClassAreas(Individual& c, const DemandPiece* candidates) {
    const int32_t n = c.Sheet.GeneCount;
    int32_t* values = c.PriorityClassValue;
    int32_t count = 0, largest = 0;
    for (int32_t j = 0; j < n; ++j) {
        const int32_t value = candidates[j].Priority;
        if (c.Placed[j] != 0 || HasPriorityValue(values, count, largest, value)) continue;
        largest = count == 0 ? value : std::max(largest, value);
        values[count++] = value;
    }
    QuickSort(values, count, sizeof(int32_t), CompareIntAscending2);
    c.PriorityClassCount = count;
    double* areas = c.PriorityClassArea;
    if (count == 1) {
        areas[0] = c.PlacedArea;
        return;
    }
    std::fill_n(areas, count, 0.0);
    for (int32_t j = 0; j < n; ++j) {
        if (c.Placed[j] != 0) continue;
        const int32_t k =
            int32_t(std::lower_bound(values, values + count, candidates[j].Priority) - values);
        areas[k] += double(candidates[j].Length) * double(candidates[j].Width);
    }
}

// Better-first comparison of the priority classes: -1, 1, or 0 undecided.
template <class Individual>
int ComparePriorityClasses(const Individual& a, const Individual& b) {
    const double sheetA = double(a.Sheet.Length) * double(a.Sheet.Width);
    const double sheetB = double(b.Sheet.Length) * double(b.Sheet.Width);
    const int32_t classes = std::min(a.PriorityClassCount, b.PriorityClassCount);
    for (int32_t i = 0; i < classes; ++i) {
        if (a.PriorityClassValue[i] != b.PriorityClassValue[i]) {
            return a.PriorityClassValue[i] < b.PriorityClassValue[i] ? -1 : 1;
        }
        const int free = CompareValue(sheetA - a.PriorityClassArea[i],
                                      sheetB - b.PriorityClassArea[i], kLayoutAreaTolerance);
        if (free != 0) return free;
    }
    return 0;
}

// Larger wastes are better: -1 when a's are larger; a tolerance of 0 compares
// exactly.
template <class Individual>
int CompareLargestWastes(const Individual& a, const Individual& b, double tolerance) {
    int r = CompareValue(b.LargestWaste, a.LargestWaste, tolerance);
    if (r == 0) r = CompareValue(b.SecondLargestWaste, a.SecondLargestWaste, tolerance);
    if (r == 0) r = CompareValue(b.ThirdLargestWaste, a.ThirdLargestWaste, tolerance);
    return r;
}

// -1, 0 or 1 as a is smaller than, equal to or larger than b.
inline int CompareInts(int32_t a, int32_t b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Fewer waste rectangles first.
inline int CompareWasteCount(const TSheet& a, const TSheet& b) {
    return CompareInts(a.WasteCount, b.WasteCount);
}

// Copies the layout (pieces, wastes, cuts, counts, sheet size), the measures
// and the priority classes of source into c's arrays.
template <class Individual>
void CopyLayout(Individual& c, const Individual& source) {
    std::copy_n(source.Sheet.Pieces, source.Sheet.PieceCount, c.Sheet.Pieces);
    std::copy_n(source.Sheet.Wastes, source.Sheet.WasteCount, c.Sheet.Wastes);
    std::copy_n(source.Sheet.Cuts, source.Sheet.CutCount, c.Sheet.Cuts);
    c.PlacedArea = source.PlacedArea;
    c.TotalWasteArea = source.TotalWasteArea;
    c.LargestWaste = source.LargestWaste;
    c.SecondLargestWaste = source.SecondLargestWaste;
    c.ThirdLargestWaste = source.ThirdLargestWaste;
    c.Sheet.PieceCount = source.Sheet.PieceCount;
    c.Sheet.WasteCount = source.Sheet.WasteCount;
    c.Sheet.CutCount = source.Sheet.CutCount;
    c.Sheet.Length = source.Sheet.Length;
    c.Sheet.Width = source.Sheet.Width;
    c.CompareSheets = source.CompareSheets;
    c.UsedX = source.UsedX;
    c.UsedY = source.UsedY;
    c.WasteType = source.WasteType;
    c.PriorityClassCount = source.PriorityClassCount;
    std::copy_n(source.PriorityClassValue, c.PriorityClassCount, c.PriorityClassValue);
    std::copy_n(source.PriorityClassArea, c.PriorityClassCount, c.PriorityClassArea);
}

// Copies the layout and its measures into result, and the placement of the
// first n candidates into its placement entries (-1 not placed, 0 placed).
template <class Individual>
void ExportLayout(const Individual& c, PlyraChromosome& result, int32_t n) {
    for (int32_t j = 0; j < n; ++j) result.Placement[j] = int32_t(int8_t(c.Placed[j]));
    std::copy_n(c.Sheet.Pieces, c.Sheet.PieceCount, result.Sheet.Pieces);
    result.ReallocateWastes(c.Sheet.WasteCount);
    std::copy_n(c.Sheet.Wastes, c.Sheet.WasteCount, result.Sheet.Wastes);
    std::copy_n(c.Sheet.Cuts, c.Sheet.CutCount, result.Sheet.Cuts);
    result.UsedArea = c.PlacedArea;
    result.LargestWaste = c.LargestWaste;
    result.SecondLargestWaste = c.SecondLargestWaste;
    result.ThirdLargestWaste = c.ThirdLargestWaste;
    result.TotalWasteArea = c.TotalWasteArea;
    result.Sheet.PieceCount = c.Sheet.PieceCount;
    result.Sheet.WasteCount = c.Sheet.WasteCount;
    result.Sheet.CutCount = c.Sheet.CutCount;
    result.Sheet.Length = c.Sheet.Length;
    result.Sheet.Width = c.Sheet.Width;
    result.UsedX = c.UsedX;
    result.UsedY = c.UsedY;
    result.ReallocateClassArrays(c.PriorityClassCount);
    std::copy_n(c.PriorityClassArea, c.PriorityClassCount, result.PriorityClassArea);
    std::copy_n(c.PriorityClassValue, c.PriorityClassCount, result.PriorityClassValue);
}

}  // namespace lumbrix

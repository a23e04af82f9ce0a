// Allocation, copy, mutation, measures and comparisons of the guillotine
// search's individuals.
#include "search/guillotine_individual.h"

#include <algorithm>
#include <cstring>

#include "engine/random.h"
#include "engine/sorting.h"
#include "search/piece_orders.h"

namespace lumbrix {
namespace {

constexpr double kAreaTolerance = 0.01;
// Order swaps happen only in children of parents from this index on.
constexpr int32_t kFirstSwappingParent = 10;
// Layout room per piece: a grid of k pieces adds k pieces, at most k + 3 cuts
// and at most three free rectangles; each count has a little fixed room more.
constexpr int32_t kCutsPerPiece = 4;
constexpr int32_t kWastesPerPiece = 3;
constexpr int32_t kExtraRoom = 4;

template <class T>
T* NewArray(int32_t count) {
    return count > 0 ? new T[count] : nullptr;
}

template <class T>
void Release(T*& array) {
    delete[] array;
    array = nullptr;
}

int32_t ClassCapacity(const PlyraChromosomeGuillotine& c) {
    return std::max(c.GroupCount, 1);
}

int32_t XExtent(const DemandPiece& p, uint8_t rotation) {
    return rotation ? p.Width : p.Length;
}
int32_t YExtent(const DemandPiece& p, uint8_t rotation) {
    return rotation ? p.Length : p.Width;
}

void SwapInsideGroup(PlyraChromosomeGuillotine& c, const DemandPiece* candidates,
                     const int32_t* groupEnd, const uint8_t* groupSameSize) {
    const int32_t g = DrawRandom() % c.GroupCount;
    const int32_t start = g == 0 ? 0 : groupEnd[g - 1] + 1;
    const int32_t end = groupEnd[g];
    const int32_t size = end - start + 1;
    const int32_t a = start + DrawRandom() % size;
    const int32_t b = start + DrawRandom() % size;
    int32_t other = b;
    if (groupSameSize[g] == 0) {
        bool forward = true;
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
                other = b;
                break;
            }
        }
    }
    std::swap(c.Order[a], c.Order[other]);
}

// Better-first comparison of the priority classes: -1, 1, or 0 undecided.
int ComparePriorityClasses(const PlyraChromosomeGuillotine& a, const PlyraChromosomeGuillotine& b) {
    const double sheetA = double(a.Sheet.Length) * double(a.Sheet.Width);
    const double sheetB = double(b.Sheet.Length) * double(b.Sheet.Width);
    const int32_t classes = std::min(a.PriorityClassCount, b.PriorityClassCount);
    for (int32_t i = 0; i < classes; ++i) {
        if (a.PriorityClassValue[i] != b.PriorityClassValue[i]) {
            return a.PriorityClassValue[i] < b.PriorityClassValue[i] ? -1 : 1;
        }
        const int free = CompareValue(sheetA - a.PriorityClassArea[i],
                                      sheetB - b.PriorityClassArea[i], kAreaTolerance);
        if (free != 0) return free;
    }
    return 0;
}

// With WasteType 1, the smaller used extent along the sheet's long side wins.
int CompareUsedExtent(const PlyraChromosomeGuillotine& a, const PlyraChromosomeGuillotine& b) {
    if (a.WasteType != 1) return 0;
    int32_t ea, eb;
    if (a.Sheet.Width < a.Sheet.Length) {
        ea = a.UsedX;
        eb = b.UsedX;
    } else if (a.Sheet.Width > a.Sheet.Length) {
        ea = a.UsedY;
        eb = b.UsedY;
    } else {
        ea = std::min(a.UsedX, a.UsedY);
        eb = std::min(b.UsedX, b.UsedY);
    }
    return ea < eb ? -1 : (ea > eb ? 1 : 0);
}

int CompareWasteCount(const PlyraChromosomeGuillotine& a, const PlyraChromosomeGuillotine& b) {
    const int32_t wa = a.Sheet.WasteCount, wb = b.Sheet.WasteCount;
    return wa < wb ? -1 : (wa > wb ? 1 : 0);
}

// Larger wastes are better: -1 when a's are larger.
int CompareLargestWastes(const PlyraChromosomeGuillotine& a, const PlyraChromosomeGuillotine& b) {
    int r = CompareValue(b.LargestWaste, a.LargestWaste, kAreaTolerance);
    if (r == 0) r = CompareValue(b.SecondLargestWaste, a.SecondLargestWaste, kAreaTolerance);
    if (r == 0) r = CompareValue(b.ThirdLargestWaste, a.ThirdLargestWaste, kAreaTolerance);
    return r;
}

}  // namespace

int32_t PlyraChromosomeGuillotine::PieceCapacity() const {
    return std::max(1, std::min(MaxPieces, Sheet.GeneCount));
}

int32_t PlyraChromosomeGuillotine::CutCapacity() const {
    return kCutsPerPiece * PieceCapacity() + kExtraRoom;
}

int32_t PlyraChromosomeGuillotine::WasteCapacity() const {
    return kWastesPerPiece * PieceCapacity() + kExtraRoom;
}

void PlyraChromosomeGuillotine::Allocate() {
    Free();
    const int32_t n = Sheet.GeneCount;
    Order = NewArray<int32_t>(n);
    SameRuns = NewArray<int32_t>(n);
    TurnRuns = NewArray<int32_t>(n);
    SplitGenes = NewArray<int32_t>(n);
    Rotation = NewArray<uint8_t>(n);
    Placed = NewArray<uint8_t>(n);
    PriorityClassValue = NewArray<int32_t>(ClassCapacity(*this));
    PriorityClassArea = NewArray<double>(ClassCapacity(*this));
    Sheet.Pieces = NewArray<PlacedPiece>(PieceCapacity());
    Sheet.Cuts = NewArray<CutRecord>(CutCapacity());
    Sheet.Wastes = NewArray<WasteRectangle>(WasteCapacity());
}

void PlyraChromosomeGuillotine::Free() {
    Release(Order);
    Release(SameRuns);
    Release(TurnRuns);
    Release(SplitGenes);
    Release(Rotation);
    Release(Placed);
    Release(PriorityClassValue);
    Release(PriorityClassArea);
    Release(Sheet.Pieces);
    Release(Sheet.Cuts);
    Release(Sheet.Wastes);
}

void PlyraChromosomeGuillotine::Assign(const PlyraChromosomeGuillotine& source) {
    if (&source == this) return;
    const int32_t n = Sheet.GeneCount;
    std::copy_n(source.Order, n, Order);
    std::copy_n(source.Rotation, n, Rotation);
    std::copy_n(source.Placed, n, Placed);
    std::copy_n(source.SplitGenes, n, SplitGenes);
    std::copy_n(source.SameRuns, n, SameRuns);
    std::copy_n(source.TurnRuns, n, TurnRuns);
    std::copy_n(source.Sheet.Pieces, source.Sheet.PieceCount, Sheet.Pieces);
    std::copy_n(source.Sheet.Wastes, source.Sheet.WasteCount, Sheet.Wastes);
    std::copy_n(source.Sheet.Cuts, source.Sheet.CutCount, Sheet.Cuts);
    PlacedArea = source.PlacedArea;
    TotalWasteArea = source.TotalWasteArea;
    LargestWaste = source.LargestWaste;
    SecondLargestWaste = source.SecondLargestWaste;
    ThirdLargestWaste = source.ThirdLargestWaste;
    Sheet.PieceCount = source.Sheet.PieceCount;
    Sheet.WasteCount = source.Sheet.WasteCount;
    Sheet.CutCount = source.Sheet.CutCount;
    Sheet.Length = source.Sheet.Length;
    Sheet.Width = source.Sheet.Width;
    SplitStrategy = source.SplitStrategy;
    CompareSheets = source.CompareSheets;
    UsedX = source.UsedX;
    UsedY = source.UsedY;
    WasteType = source.WasteType;
    PriorityClassCount = source.PriorityClassCount;
    std::copy_n(source.PriorityClassValue, PriorityClassCount, PriorityClassValue);
    std::copy_n(source.PriorityClassArea, PriorityClassCount, PriorityClassArea);
}

void Mutate(PlyraChromosomeGuillotine& c, const DemandPiece* candidates, const int32_t* groupEnd,
            const uint8_t* groupSameSize, double rate, int32_t parentIndex) {
    const int32_t n = c.Sheet.GeneCount;
    const int32_t steps = int32_t(n * rate) + 1;
    for (int32_t s = 0; s < steps; ++s) {
        if (parentIndex >= kFirstSwappingParent) {
            SwapInsideGroup(c, candidates, groupEnd, groupSameSize);
        }
        int32_t j = DrawRandom() % n;
        if (candidates[j].CanRotate == 1) c.Rotation[j] = uint8_t(1 - c.Rotation[j]);
        j = DrawRandom() % n;
        c.SplitGenes[j] = 1 - c.SplitGenes[j];
    }
    ComputeRuns(c, candidates);
}

void ComputeRuns(PlyraChromosomeGuillotine& c, const DemandPiece* candidates) {
    const int32_t n = c.Sheet.GeneCount;
    c.SameRuns[n - 1] = 1;
    c.TurnRuns[n - 1] = 1;
    for (int32_t j = n - 2; j >= 0; --j) {
        const int32_t p = c.Order[j], q = c.Order[j + 1];
        const DemandPiece& a = candidates[p];
        const DemandPiece& b = candidates[q];
        const bool same = XExtent(a, c.Rotation[p]) == XExtent(b, c.Rotation[q]) &&
                          YExtent(a, c.Rotation[p]) == YExtent(b, c.Rotation[q]);
        c.SameRuns[j] = same ? c.SameRuns[j + 1] + 1 : 1;
        const bool alike = (a.Length == b.Length && a.Width == b.Width) ||
                           (a.Length == b.Width && a.Width == b.Length);
        const bool turn = alike && a.CanRotate != 0 && b.CanRotate != 0;
        c.TurnRuns[j] = turn ? c.TurnRuns[j + 1] + 1 : 1;
    }
}

void RemoveEmptyWastes(PlyraChromosomeGuillotine& c) {
    WasteRectangle* w = c.Sheet.Wastes;
    int32_t kept = 0;
    for (int32_t i = 0; i < c.Sheet.WasteCount; ++i) {
        if (w[i].SizeX >= 1 && w[i].SizeY >= 1) w[kept++] = w[i];
    }
    c.Sheet.WasteCount = kept;
}

void ComputeWasteStatistics(PlyraChromosomeGuillotine& c) {
    double total = 0.0, first = 0.0, second = 0.0, third = 0.0;
    for (int32_t i = 0; i < c.Sheet.WasteCount; ++i) {
        const WasteRectangle& w = c.Sheet.Wastes[i];
        const double area = double(w.SizeX) * double(w.SizeY);
        total += area;
        const int toFirst = CompareValue(area, first, kAreaTolerance);
        if (toFirst > 0) {
            third = second;
            second = first;
            first = area;
        } else if (toFirst == 0) {
            third = second;
            second = first;
        } else {
            const int toSecond = CompareValue(area, second, kAreaTolerance);
            if (toSecond > 0) {
                third = second;
                second = area;
            } else if (toSecond == 0) {
                third = second;
            } else if (CompareValue(area, third, kAreaTolerance) > 0) {
                third = area;
            }
        }
    }
    c.TotalWasteArea = total;
    c.LargestWaste = first;
    c.SecondLargestWaste = second;
    c.ThirdLargestWaste = third;
}

void ComputePriorityAreas(PlyraChromosomeGuillotine& c, const DemandPiece* candidates) {
    const int32_t n = c.Sheet.GeneCount;
    int32_t* values = c.PriorityClassValue;
    int32_t count = 0;
    for (int32_t j = 0; j < n; ++j) {
        if (c.Placed[j] != 0) continue;
        const int32_t value = candidates[j].Priority;
        // Candidates come sorted by priority, so a new value is nearly always
        // larger than every value seen; the scan is the general case.
        if (count > 0 && value <= values[count - 1] &&
            std::find(values, values + count, value) != values + count) {
            continue;
        }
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

void ExportTo(const PlyraChromosomeGuillotine& c, PlyraChromosome& result, int32_t n) {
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

bool IsBetterGuillotine(const PlyraChromosomeGuillotine& a, const PlyraChromosomeGuillotine& b) {
    if (a.CompareSheets != nullptr) return a.CompareSheets(&a, &b) == -1;
    int r = ComparePriorityClasses(a, b);
    if (r == 0) r = CompareUsedExtent(a, b);
    if (r == 0) r = CompareWasteCount(a, b);
    if (r == 0) r = CompareLargestWastes(a, b);
    return r < 0;
}

int CompareGuillotineForSort(const void* pa, const void* pb) {
    const auto& a = *static_cast<const PlyraChromosomeGuillotine*>(pa);
    const auto& b = *static_cast<const PlyraChromosomeGuillotine*>(pb);
    if (a.CompareSheets != nullptr) return a.CompareSheets(&a, &b);
    int r = ComparePriorityClasses(a, b);
    if (r == 0) r = CompareUsedExtent(a, b);
    if (r == 0) r = CompareLargestWastes(a, b);
    if (r == 0) r = CompareWasteCount(a, b);
    return r;
}

}  // namespace lumbrix

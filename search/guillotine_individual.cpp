// Allocation, copy, mutation, measures and comparisons of the guillotine
// search's individuals.
#include "search/guillotine_individual.h"

#include <algorithm>
#include <cstring>

#include "engine/random.h"
#include "engine/sorting.h"
#include "search/individual_operations.h"
#include "search/piece_orders.h"

namespace lumbrix {
namespace {

// Order swaps happen only in children of parents from this index on.
constexpr int32_t kFirstSwappingParent = 10;

// With WasteType 1, the smaller used extent along the sheet's long side wins.
int CompareUsedExtent(const PlyraChromosomeGuillotine& a, const PlyraChromosomeGuillotine& b) {
    // Any other WasteType makes this step a tie, so the callers go on to their next measure.
    if (a.WasteType != 1) return 0;
    int32_t ea, eb;
    // The sheet of a picks the axis for both individuals, so both are expected to lie on sheets of
    // the same shape. On a square sheet neither side is longer and each layout counts with its
    // smaller extent: used extents of 80 by 60 against 70 by 65 compare 60 with 65, and the first
    // wins.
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
    return CompareInts(ea, eb);
}

}  // namespace

// The room for pieces, cuts and wastes all derives from MaxPieces and Sheet.GeneCount, so both
// must be set before Allocate; changing either later makes these capacities disagree with the
// arrays already made.
int32_t PlyraChromosomeGuillotine::PieceCapacity() const {
    return LayoutPieceRoom(MaxPieces, Sheet.GeneCount);
}

int32_t PlyraChromosomeGuillotine::CutCapacity() const {
    return LayoutCutRoom(PieceCapacity());
}

int32_t PlyraChromosomeGuillotine::WasteCapacity() const {
    return LayoutWasteRoom(PieceCapacity());
}

void PlyraChromosomeGuillotine::Allocate() {
    Free();
    const int32_t n = Sheet.GeneCount;
    AllocateSharedArrays(*this, PieceCapacity());
    SameRuns = NewGeneArray<int32_t>(n);
    TurnRuns = NewGeneArray<int32_t>(n);
    SplitGenes = NewGeneArray<int32_t>(n);
    Sheet.Cuts = NewGeneArray<CutRecord>(CutCapacity());
    Sheet.Wastes = NewGeneArray<WasteRectangle>(WasteCapacity());
}

void PlyraChromosomeGuillotine::Free() {
    ReleaseSharedArrays(*this);
    ReleaseGeneArray(SameRuns);
    ReleaseGeneArray(TurnRuns);
    ReleaseGeneArray(SplitGenes);
}

// Copies the genes into arrays this individual must already have, taking the length from its own
// GeneCount. Both individuals must therefore have been allocated for the same number of genes.
void PlyraChromosomeGuillotine::Assign(const PlyraChromosomeGuillotine& source) {
    if (&source == this) return;
    const int32_t n = Sheet.GeneCount;
    std::copy_n(source.Order, n, Order);
    std::copy_n(source.Rotation, n, Rotation);
    std::copy_n(source.Placed, n, Placed);
    std::copy_n(source.SplitGenes, n, SplitGenes);
    std::copy_n(source.SameRuns, n, SameRuns);
    std::copy_n(source.TurnRuns, n, TurnRuns);
    CopyLayout(*this, source);
    SplitStrategy = source.SplitStrategy;
}

void Mutate(PlyraChromosomeGuillotine& c, const DemandPiece* candidates, const int32_t* groupEnd,
            const uint8_t* groupSameSize, double rate, int32_t parentIndex) {
    MutateGenes(c, candidates, groupEnd, groupSameSize, rate, parentIndex, kFirstSwappingParent,
                c.SplitGenes);
}

void ComputeRuns(PlyraChromosomeGuillotine& c, const DemandPiece* candidates) {
    ComputeGeneRuns(c, candidates);
}

void RemoveEmptyWastes(PlyraChromosomeGuillotine& c) {
    RemoveEmptyWastes(c.Sheet);
}

void ComputeWasteStatistics(PlyraChromosomeGuillotine& c) {
    StoreWasteStatistics(c);
}

void ComputePriorityAreas(PlyraChromosomeGuillotine& c, const DemandPiece* candidates) {
    ComputePriorityClassAreas(c, candidates);
}

void ExportTo(const PlyraChromosomeGuillotine& c, PlyraChromosome& result, int32_t n) {
    ExportLayout(c, result, n);
}

// A comparer set on a replaces the whole built-in chain, and only a result of exactly -1 from it
// counts as better. In the chain each measure is asked only when all earlier ones tie; a complete
// tie gives false, so neither of two equal layouts is better than the other.
bool IsBetterGuillotine(const PlyraChromosomeGuillotine& a, const PlyraChromosomeGuillotine& b) {
    if (a.CompareSheets != nullptr) return a.CompareSheets(&a, &b) == -1;
    int r = ComparePriorityClasses(a, b);
    if (r == 0) r = CompareUsedExtent(a, b);
    if (r == 0) r = CompareWasteCount(a.Sheet, b.Sheet);
    if (r == 0) r = CompareLargestWastes(a, b, kLayoutAreaTolerance);
    return r < 0;
}

int CompareGuillotineForSort(const void* pa, const void* pb) {
    const auto& a = *static_cast<const PlyraChromosomeGuillotine*>(pa);
    const auto& b = *static_cast<const PlyraChromosomeGuillotine*>(pb);
    if (a.CompareSheets != nullptr) return a.CompareSheets(&a, &b);
    int r = ComparePriorityClasses(a, b);
    if (r == 0) r = CompareUsedExtent(a, b);
    // The largest wastes are weighed before the waste count here, while IsBetterGuillotine takes
    // them the other way round. The two can rank the same pair differently, so one cannot stand in
    // for the other.
    if (r == 0) r = CompareLargestWastes(a, b, kLayoutAreaTolerance);
    if (r == 0) r = CompareWasteCount(a.Sheet, b.Sheet);
    return r;
}

}  // namespace lumbrix

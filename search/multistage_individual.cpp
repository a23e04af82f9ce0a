// Allocation, copy, mutation, measures and comparisons of the multi-stage
// search's individuals.
#include "search/multistage_individual.h"

#include <algorithm>

#include "search/individual_operations.h"

namespace lumbrix {
namespace {

// Order swaps happen only in children of parents from this index on.
constexpr int32_t kFirstSwappingParent = 5;

// With WasteType 1, the smaller used extent across the first stage's strips
// wins: along y when the first strip cuts are horizontal, else along x.
int CompareUsedExtent(const PlyraChromosomeNStages& a, const PlyraChromosomeNStages& b) {
    if (a.WasteType != 1) return 0;
    // The axis is read from a alone and applied to both, so the two individuals must share
    // FirstDirection. CreateNStagesPopulation gives all members one value, and Assign carries it
    // into a copy.
    const int32_t ea = a.FirstDirection == 0 ? a.UsedY : a.UsedX;
    const int32_t eb = a.FirstDirection == 0 ? b.UsedY : b.UsedX;
    return CompareInts(ea, eb);
}

}  // namespace

// The cut and waste capacities both derive from this number, so MaxPieces and Sheet.GeneCount must
// be set before Allocate is called.
int32_t PlyraChromosomeNStages::PieceCapacity() const {
    return LayoutPieceRoom(MaxPieces, Sheet.GeneCount);
}

int32_t PlyraChromosomeNStages::CutCapacity() const {
    return LayoutCutRoom(PieceCapacity());
}

int32_t PlyraChromosomeNStages::WasteCapacity() const {
    return LayoutWasteRoom(PieceCapacity());
}

// Free comes first so that a second call does not leak the old arrays. The gene count is read
// after it, so Free has to leave Sheet.GeneCount alone.
void PlyraChromosomeNStages::Allocate() {
    Free();
    const int32_t n = Sheet.GeneCount;
    AllocateSharedArrays(*this, PieceCapacity());
    BitGene = NewGeneArray<int32_t>(n);
    SameRuns = NewGeneArray<int32_t>(n);
    TurnRuns = NewGeneArray<int32_t>(n);
    Sheet.Cuts = NewGeneArray<CutRecord>(CutCapacity());
    Sheet.Wastes = NewGeneArray<WasteRectangle>(WasteCapacity());
}

void PlyraChromosomeNStages::Free() {
    ReleaseSharedArrays(*this);
    ReleaseGeneArray(BitGene);
    ReleaseGeneArray(SameRuns);
    ReleaseGeneArray(TurnRuns);
}

// Copies into arrays that already exist: the target must have been allocated, and the source needs
// at least as many genes as the target's own GeneCount.
void PlyraChromosomeNStages::Assign(const PlyraChromosomeNStages& source) {
    if (&source == this) return;
    const int32_t n = Sheet.GeneCount;
    std::copy_n(source.Order, n, Order);
    std::copy_n(source.Rotation, n, Rotation);
    std::copy_n(source.Placed, n, Placed);
    std::copy_n(source.BitGene, n, BitGene);
    std::copy_n(source.SameRuns, n, SameRuns);
    std::copy_n(source.TurnRuns, n, TurnRuns);
    CopyLayout(*this, source);
    Reserved2 = source.Reserved2;
    FirstDirection = source.FirstDirection;
}

void Mutate(PlyraChromosomeNStages& c, const DemandPiece* candidates, const int32_t* groupEnd,
            const uint8_t* groupSameSize, double rate, int32_t parentIndex) {
    MutateGenes(c, candidates, groupEnd, groupSameSize, rate, parentIndex, kFirstSwappingParent,
                c.BitGene);
}

void ComputeRuns(PlyraChromosomeNStages& c, const DemandPiece* candidates) {
    ComputeGeneRuns(c, candidates);
}

void RemoveEmptyWastes(PlyraChromosomeNStages& c) {
    RemoveEmptyWastes(c.Sheet);
}

void ComputeWasteStatistics(PlyraChromosomeNStages& c) {
    StoreWasteStatistics(c);
}

void ComputePriorityAreas(PlyraChromosomeNStages& c, const DemandPiece* candidates) {
    ComputePriorityClassAreas(c, candidates);
}

void ExportTo(const PlyraChromosomeNStages& c, PlyraChromosome& result, int32_t n) {
    ExportLayout(c, result, n);
    result.FirstDirection = c.FirstDirection;
}

bool IsBetterNStages(const PlyraChromosomeNStages& a, const PlyraChromosomeNStages& b) {
    // A CompareSheets callback replaces the whole chain below, and only an exact -1 counts as
    // better; another negative value does not. On a tie the result is false.
    if (a.CompareSheets != nullptr) return a.CompareSheets(&a, &b) == -1;
    int r = ComparePriorityClasses(a, b);
    if (r == 0) r = CompareUsedExtent(a, b);
    if (r == 0) r = CompareLargestWastes(a, b, kLayoutAreaTolerance);
    if (r == 0) r = CompareWasteCount(a.Sheet, b.Sheet);
    return r < 0;
}

int CompareNStagesForSort(const void* pa, const void* pb) {
    const auto& a = *static_cast<const PlyraChromosomeNStages*>(pa);
    const auto& b = *static_cast<const PlyraChromosomeNStages*>(pb);
    if (a.CompareSheets != nullptr) return a.CompareSheets(&a, &b);
    int r = ComparePriorityClasses(a, b);
    if (r == 0) r = CompareUsedExtent(a, b);
    // Zero tolerance here, unlike in IsBetterNStages: a sort needs ties to be transitive. With a
    // tolerance of 1, areas 0 and 0.6 tie and so do 0.6 and 1.2, yet 0 and 1.2 differ.
    if (r == 0) r = CompareLargestWastes(a, b, 0.0);
    if (r == 0) r = CompareWasteCount(a.Sheet, b.Sheet);
    return r;
}

}  // namespace lumbrix

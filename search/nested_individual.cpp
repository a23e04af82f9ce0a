// Allocation, copy, mutation, measures and comparisons of the nested search's
// individuals.
#include "search/nested_individual.h"

#include <algorithm>

#include "engine/random.h"
#include "engine/sorting.h"
#include "search/individual_operations.h"

namespace lumbrix {
namespace {

// Order swaps happen only in children of parents from this index on.
constexpr int32_t kFirstSwappingParent = 5;

double UncoveredArea(const PlyraChromosomeNested& c) {
    // Converted to double before multiplying: 60000 x 60000 is 3.6e9, beyond int32_t.
    return double(c.Sheet.Length) * double(c.Sheet.Width) - c.PlacedArea;
}

// Smaller uncovered area first, within the layout tolerance.
int CompareUncovered(const PlyraChromosomeNested& a, const PlyraChromosomeNested& b) {
    return CompareValue(UncoveredArea(a), UncoveredArea(b), kLayoutAreaTolerance);
}

}  // namespace

void PlyraChromosomeNested::Allocate() {
    Free();
    // Each distinct priority of the candidates has a priority group of its own.
    AllocateSharedArrays(*this, std::max(Sheet.GeneCount, 1));
    // The wastes are built after each decode into an array of their exact
    // count; until then there are none.
    Sheet.WasteCount = 0;
    Sheet.CutCount = 0;
}

void PlyraChromosomeNested::Free() {
    ReleaseSharedArrays(*this);
}

// Drops the old wastes without carrying them over; the caller fills the new array. A negative
// count is recorded as 0.
void PlyraChromosomeNested::ReplaceWastes(int32_t count) {
    ReleaseGeneArray(Sheet.Wastes);
    Sheet.Wastes = NewGeneArray<WasteRectangle>(count);
    Sheet.WasteCount = std::max(count, 0);
}

void PlyraChromosomeNested::Assign(const PlyraChromosomeNested& source) {
    if (&source == this) return;
    const int32_t n = Sheet.GeneCount;
    std::copy_n(source.Order, n, Order);
    std::copy_n(source.Rotation, n, Rotation);
    std::copy_n(source.Placed, n, Placed);
    // The waste array holds exactly WasteCount entries, so it must be resized before CopyLayout:
    // copying 5 wastes into an array made for 3 would run past its end. Equal counts keep the
    // array.
    if (Sheet.WasteCount != source.Sheet.WasteCount) ReplaceWastes(source.Sheet.WasteCount);
    CopyLayout(*this, source);
    XProfileCount = source.XProfileCount;
    YProfileCount = source.YProfileCount;
}

void Mutate(PlyraChromosomeNested& c, const DemandPiece* candidates, const int32_t* groupEnd,
            const uint8_t* groupSameSize, double rate, int32_t parentIndex) {
    const int32_t n = c.Sheet.GeneCount;
    // At least one step, even at rate 0. With 50 genes and a rate of 0.05, 2.5 is cut to 2 and
    // gives 3 steps.
    const int32_t steps = int32_t(n * rate) + 1;
    for (int32_t s = 0; s < steps; ++s) {
        if (parentIndex >= kFirstSwappingParent) {
            SwapOrderInsideGroup(c.Order, candidates, c.GroupCount, groupEnd, groupSameSize);
        }
        // Needs at least one gene, as a remainder by 0 is undefined. The same piece can be drawn
        // twice, and two flips cancel out; drawing a piece that cannot turn changes nothing.
        const int32_t r = DrawRandom() % n;
        if (candidates[r].CanRotate != 0) c.Rotation[r] = uint8_t(1 - c.Rotation[r]);
    }
}

void ComputeWasteStatistics(PlyraChromosomeNested& c) {
    StoreWasteStatistics(c);
}

void ComputePriorityAreas(PlyraChromosomeNested& c, const DemandPiece* candidates) {
    ComputePriorityClassAreas(c, candidates);
}

void ExportTo(const PlyraChromosomeNested& c, PlyraChromosome& result, int32_t n) {
    // Run has set the full rectangle in result, while the individual carries the working size
    // without trims: 2980 for a 3000 side with trims of 10 at both ends. The saved size is put
    // back after ExportLayout.
    const int32_t length = result.Sheet.Length, width = result.Sheet.Width;
    ExportLayout(c, result, n);
    result.Sheet.CutCount = 0;
    result.Sheet.Length = length;
    result.Sheet.Width = width;
}

bool IsBetterNested(const PlyraChromosomeNested& a, const PlyraChromosomeNested& b) {
    if (a.CompareSheets != nullptr) return a.CompareSheets(&a, &b) == -1;
    int r = CompareUncovered(a, b);
    if (r == 0) r = CompareInts(a.UsedY, b.UsedY);
    if (r == 0) r = CompareInts(a.XProfileCount, b.XProfileCount);
    return r < 0;
}

int CompareNestedForSort(const void* pa, const void* pb) {
    const auto& a = *static_cast<const PlyraChromosomeNested*>(pa);
    const auto& b = *static_cast<const PlyraChromosomeNested*>(pb);
    if (a.CompareSheets != nullptr) return a.CompareSheets(&a, &b);
    // The population is ordered by priority classes, not by uncovered area as in IsBetterNested,
    // so the first sorted member need not be the one that IsBetterNested prefers.
    int r = ComparePriorityClasses(a, b);
    if (r == 0) r = CompareInts(a.UsedY, b.UsedY);
    if (r == 0) r = CompareInts(a.XProfileCount, b.XProfileCount);
    return r;
}

bool IsBetterNestedByRemnant(const PlyraChromosomeNested& a, const PlyraChromosomeNested& b) {
    if (a.CompareSheets != nullptr) return a.CompareSheets(&a, &b) == -1;
    int r = CompareUncovered(a, b);
    if (r == 0) {
        const double remnantA = double(a.Sheet.Length) * (double(a.Sheet.Width) - a.UsedY);
        const double remnantB = double(b.Sheet.Length) * (double(b.Sheet.Width) - b.UsedY);
        // The arguments are exchanged so that the larger remnant wins: on 1000 x 500, used y
        // extents of 300 and 350 leave 200000 and 150000, and the first is better.
        r = CompareValue(remnantB, remnantA, kLayoutAreaTolerance);
    }
    if (r == 0) r = CompareInts(a.XProfileCount, b.XProfileCount);
    return r < 0;
}

bool IsBetterNestedByWaste(const PlyraChromosomeNested& a, const PlyraChromosomeNested& b) {
    if (a.CompareSheets != nullptr) return a.CompareSheets(&a, &b) == -1;
    // Both layouts need their waste rectangles built beforehand; ChooseBest does so for the two it
    // passes.
    int r = CompareValue(a.TotalWasteArea, b.TotalWasteArea, kLayoutAreaTolerance);
    if (r == 0) r = CompareLargestWastes(a, b, kLayoutAreaTolerance);
    if (r == 0) r = CompareWasteCount(a.Sheet, b.Sheet);
    return r < 0;
}

}  // namespace lumbrix

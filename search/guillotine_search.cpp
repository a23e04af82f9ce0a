// The mutation-driven population search of the guillotine method.
#include <algorithm>

#include "engine/random.h"
#include "engine/sorting.h"
#include "search/cut_single_sheet.h"
#include "search/guillotine_individual.h"
#include "search/individual_operations.h"
#include "search/population_search.h"

namespace lumbrix {
namespace {

// A layout whose waste area is within this of zero leaves no waste.
constexpr double kNoWasteTolerance = 0.0001;

}  // namespace

// Each individual carries its own CompareSheets and WasteType because the comparisons are handed
// nothing but the two individuals. An earlier population is deleted first, while populationCount_
// still holds its size.
void TCutSingleSheet2D::CreateGuillotinePopulation(int32_t n, int32_t count, int32_t length,
                                                   int32_t width, int32_t groupCount,
                                                   int32_t pieceBound) {
    DeleteGuillotinePopulation();
    GuillotinePopulation = new PlyraChromosomeGuillotine[count];
    populationCount_ = count;
    for (int32_t i = 0; i < count; ++i) {
        PlyraChromosomeGuillotine& c = GuillotinePopulation[i];
        c.CompareSheets = CompareSheets;
        // Only the low byte is kept, so a WasteType of 257 would act as 1.
        c.WasteType = uint8_t(WasteType & 0xFF);
        PrepareIndividual(c, n, length, width, groupCount, pieceBound);
    }
}

// Does nothing without a population, so it can be called before the first creation and again after
// a deletion. The individuals' own arrays are freed while the array that holds the individuals
// still exists.
void TCutSingleSheet2D::DeleteGuillotinePopulation() {
    if (GuillotinePopulation == nullptr) return;
    for (int32_t i = 0; i < populationCount_; ++i) GuillotinePopulation[i].Free();
    delete[] GuillotinePopulation;
    GuillotinePopulation = nullptr;
    populationCount_ = 0;
}

// Seeds pairs at k and k + 1, in the first 2 * factor places only; with factor 3 these are 0 to 5.
// The twin gets the same split genes and is then seeded from its finished partner, and the two
// differ in SplitStrategy, 0 against 1.
void TCutSingleSheet2D::InitGuillotinePopulation(int32_t n, const DemandPiece* candidates,
                                                 const int32_t* groupEnd, int32_t groupCount,
                                                 int32_t factor, int32_t seedOrder) {
    for (int32_t k = 0; k < 2 * factor; k += 2) {
        PlyraChromosomeGuillotine& c = GuillotinePopulation[k];
        c.SplitStrategy = 0;
        SeedInitialGenes(c, k, candidates, factor, seedOrder, groupEnd, groupCount, c.SplitGenes);
        PlyraChromosomeGuillotine& twin = GuillotinePopulation[k + 1];
        std::copy_n(c.SplitGenes, n, twin.SplitGenes);
        SeedTwinGenes(twin, c, candidates);
        twin.SplitStrategy = 1;
    }
}

void TCutSingleSheet2D::SortGuillotinePopulation(int32_t count, int32_t protectedCount) {
    SortUnprotected(GuillotinePopulation, count, protectedCount, CompareGuillotineForSort);
}

void TCutSingleSheet2D::RunGuillotineSearch(PlyraChromosome& result, const DemandPiece* candidates,
                                            int32_t n, const WasteRectangle& sheet,
                                            int32_t seedOrder, int32_t pieceBound) {
    result.Sheet.Length = sheet.SizeX;
    result.Sheet.Width = sheet.SizeY;
    BuildFactorPairTable(n);
    const HoleCoordinateLists lists = BuildHoleCoordinateLists(Holes, NumberOfHoles);
    PriorityGroups.Build(candidates, n);
    // A PopulationSize below 1 counts as 1. With 5 there are 10 parents in a population of 20: the
    // seeded half and as many places again.
    const int32_t factor = std::max(PopulationSize, 1);
    const int32_t parents = 2 * factor, count = 2 * parents;
    const int32_t protectedCount = std::min(parents, kMaxProtectedParents);
    PlyraChromosomeGuillotine best;
    // Declared after best, so it is destroyed first, while the individual it was given still
    // exists.
    SearchCleanup<PlyraChromosomeGuillotine, &TCutSingleSheet2D::DeleteGuillotinePopulation>
        cleanup(*this, best);
    const int32_t groups = PriorityGroups.GroupCount;
    CreateGuillotinePopulation(n, count, Length, Width, groups, pieceBound);
    // best gets the same sizes as the population, which Assign relies on, and below the same
    // comparer and WasteType, so that it is compared by the same rules.
    PrepareIndividual(best, n, Length, Width, groups, pieceBound);
    best.CompareSheets = CompareSheets;
    best.WasteType = uint8_t(WasteType & 0xFF);
    Idle = 0;
    SeedRandom(uint32_t(RandomSeed));
    InitGuillotinePopulation(n, candidates, PriorityGroups.GroupEnd, groups, factor, seedOrder);

    // Decoding comes first because the other two steps work on the layout it leaves. Empty wastes
    // are removed before the individual is compared, so that they do not add to its waste count.
    auto evaluate = [&](PlyraChromosomeGuillotine& c) {
        DecodeGuillotine(c, candidates, n, sheet, Holes, NumberOfHoles, lists);
        RemoveEmptyWastes(c);
        ComputePriorityAreas(c, candidates);
    };
    auto mutate = [&](PlyraChromosomeGuillotine& child, int32_t parent) {
        Mutate(child, candidates, PriorityGroups.GroupEnd, PriorityGroups.GroupSameSize,
               MutationRate, parent);
    };
    auto sort = [&](int32_t c, int32_t e) { SortGuillotinePopulation(c, e); };
    // A layout that leaves no waste ends the search.
    auto noWaste = [](const PlyraChromosomeGuillotine& b) {
        // A total of 0.00005 counts as no waste, 0.5 does not.
        return CompareValue(b.TotalWasteArea, 0.0, kNoWasteTolerance) <= 0;
    };
    RunGenerations(*this, GuillotinePopulation, parents, protectedCount, best, evaluate, mutate,
                   IsBetterGuillotine, sort, noWaste);
    ExportTo(best, result, n);
}

}  // namespace lumbrix

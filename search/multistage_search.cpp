// The mutation-driven population search of the multi-stage method.
#include <algorithm>

#include "engine/random.h"
#include "engine/sorting.h"
#include "search/cut_single_sheet.h"
#include "search/individual_operations.h"
#include "search/multistage_individual.h"
#include "search/population_search.h"

namespace lumbrix {

void TCutSingleSheet2D::CreateNStagesPopulation(int32_t n, int32_t count, int32_t length,
                                                int32_t width, int32_t groupCount,
                                                int32_t pieceBound) {
    // The old population has to go before nStagesCount_ changes, since DeleteNStagesPopulation
    // frees as many members as that count says.
    DeleteNStagesPopulation();
    NStagesPopulation = new PlyraChromosomeNStages[count];
    nStagesCount_ = count;
    for (int32_t i = 0; i < count; ++i) {
        PlyraChromosomeNStages& c = NStagesPopulation[i];
        c.CompareSheets = CompareSheets;
        // Only the low byte of the option is kept: 257 would be stored as 1.
        c.WasteType = uint8_t(WasteType & 0xFF);
        c.FirstDirection = uint8_t(FirstDirectionMultiStages & 0xFF);
        PrepareIndividual(c, n, length, width, groupCount, pieceBound);
    }
}

// Can be called with no population, as the first creation does; resetting the pointer and the
// count makes a repeated call do nothing.
void TCutSingleSheet2D::DeleteNStagesPopulation() {
    if (NStagesPopulation == nullptr) return;
    for (int32_t i = 0; i < nStagesCount_; ++i) NStagesPopulation[i].Free();
    delete[] NStagesPopulation;
    NStagesPopulation = nullptr;
    nStagesCount_ = 0;
}

void TCutSingleSheet2D::InitNStagesPopulation(int32_t, const DemandPiece* candidates,
                                              const int32_t* groupEnd, int32_t groupCount,
                                              int32_t factor, int32_t pass) {
    // Even slots get seeded genes and the slot after each gets its twin. With factor 3, k runs 0,
    // 2, 4 and fills slots 0 to 5, the parents; the other half of the population is left for
    // children.
    for (int32_t k = 0; k < 2 * factor; k += 2) {
        PlyraChromosomeNStages& c = NStagesPopulation[k];
        c.Reserved2 = 0;
        SeedInitialGenes(c, k, candidates, factor, pass, groupEnd, groupCount, c.BitGene);
        PlyraChromosomeNStages& twin = NStagesPopulation[k + 1];
        SeedTwinGenes(twin, c, candidates);
        twin.Reserved2 = 0;
    }
}

void TCutSingleSheet2D::SortNStagesPopulation(int32_t count, int32_t protectedCount) {
    SortUnprotected(NStagesPopulation, count, protectedCount, CompareNStagesForSort);
}

void TCutSingleSheet2D::RunNStagesSearch(PlyraChromosome& result, const DemandPiece* candidates,
                                         int32_t n, const WasteRectangle& sheet, int32_t pass,
                                         int32_t pieceBound) {
    result.Sheet.Length = sheet.SizeX;
    result.Sheet.Width = sheet.SizeY;
    PriorityGroups.Build(candidates, n);
    BuildFactorPairTable(n);
    const HoleCoordinateLists lists = BuildHoleCoordinateLists(Holes, NumberOfHoles);
    // A PopulationSize of 10 gives 20 parents and 40 individuals, half of them children. Zero or a
    // negative size still gives 2 parents and 4 individuals.
    const int32_t factor = std::max(PopulationSize, 1);
    const int32_t parents = 2 * factor, count = 2 * parents;
    const int32_t protectedCount = std::min(parents, kMaxProtectedParents);
    PlyraChromosomeNStages best;
    // Declared after best, so it is destroyed first, while best still exists, and before the
    // population is created, so that it is already in place if the creation fails.
    SearchCleanup<PlyraChromosomeNStages, &TCutSingleSheet2D::DeleteNStagesPopulation> cleanup(
        *this, best);
    const int32_t groups = PriorityGroups.GroupCount;
    CreateNStagesPopulation(n, count, Length, Width, groups, pieceBound);
    PrepareIndividual(best, n, Length, Width, groups, pieceBound);
    Idle = 0;
    // Seeded before the first genes are made, so that equal RandomSeed values start
    // InitNStagesPopulation from the same random state.
    SeedRandom(uint32_t(RandomSeed));
    InitNStagesPopulation(n, candidates, PriorityGroups.GroupEnd, groups, factor, pass);

    const bool singlePieces = SinglePieceStrips != 0;
    auto evaluate = [&](PlyraChromosomeNStages& c) {
        if (singlePieces) {
            DecodeNStagesSinglePieceStrips(c, candidates, n, sheet, Holes, NumberOfHoles, lists);
        } else {
            DecodeNStages(c, candidates, n, sheet, Holes, NumberOfHoles, lists);
        }
        // Empty wastes have to go before individuals are compared, because the waste count is the
        // last tie-breaker. The priority areas must be fresh too, as the priority classes are
        // compared first.
        RemoveEmptyWastes(c);
        ComputePriorityAreas(c, candidates);
    };
    auto mutate = [&](PlyraChromosomeNStages& child, int32_t parent) {
        Mutate(child, candidates, PriorityGroups.GroupEnd, PriorityGroups.GroupSameSize,
               MutationRate, parent);
    };
    auto sort = [&](int32_t c, int32_t e) { SortNStagesPopulation(c, e); };
    // Unlike the guillotine search, a layout without waste does not end it.
    auto never = [](const PlyraChromosomeNStages&) { return false; };
    RunGenerations(*this, NStagesPopulation, parents, protectedCount, best, evaluate, mutate,
                   IsBetterNStages, sort, never);
    ExportTo(best, result, n);
}

}  // namespace lumbrix

// The two multi-stage decoders and a whole multi-stage sheet search, at 20 to
// 2000 candidate pieces, with and without holes and runs of identical pieces,
// and the sheet search on two boards with many holes.
//   arguments: candidate count, holes (0/1), runs of identical pieces (0/1),
//              single-piece strips (0/1); many holes: the number of holes
#include <benchmark/benchmark.h>

#include "bench/sheet_jobs.h"
#include "search/cut_single_sheet.h"
#include "search/individual_operations.h"
#include "search/multistage_individual.h"
#include "search/piece_orders.h"

namespace lumbrix {
namespace {

constexpr int32_t kStages = 3;

void BM_DecodeNStages(benchmark::State& state) {
    const Job job = MakeJob(int32_t(state.range(0)), state.range(2) != 0);
    TCutSingleSheet2D opt;
    SetUpSheet(opt, job, state.range(1) != 0);
    opt.SetNumberOfStages(kStages);
    const bool single = state.range(3) != 0;
    DecoderInputs in(opt, job);
    const int32_t m = in.Count;
    PlyraChromosomeNStages c;
    PrepareIndividual(c, m, job.Side, job.Side, opt.PriorityGroups.GroupCount, in.Bound);
    for (int32_t j = 0; j < m; ++j) {
        c.Order[j] = j;
        c.Rotation[j] = 0;
    }
    SortDemandIndexByArea(in.Candidates.data(), c.Order, 0, m - 1);
    ComputeRuns(c, in.Candidates.data());
    for (auto _ : state) {
        if (single) {
            opt.DecodeNStagesSinglePieceStrips(c, in.Candidates.data(), m, in.Sheet, opt.Holes,
                                               opt.NumberOfHoles, in.Lists);
        } else {
            opt.DecodeNStages(c, in.Candidates.data(), m, in.Sheet, opt.Holes, opt.NumberOfHoles,
                              in.Lists);
        }
        benchmark::ClobberMemory();
    }
    state.counters["candidates"] = m;
    state.counters["placed"] = c.Sheet.PieceCount;
    c.Free();
}

void BM_MultiStageSheetSearch(benchmark::State& state) {
    const int32_t single = int32_t(state.range(3));
    RunSheetSearches(state, &TCutSingleSheet2D::OptimizeMultiStages,
                     [single](TCutSingleSheet2D& opt) {
                         opt.SetNumberOfStages(kStages);
                         opt.SinglePieceStrips = single;
                     });
}

// The many-holes board at 50, 200 and 1000 holes, with the grid decoder.
void BM_MultiStageSheetSearchManyHoles(benchmark::State& state) {
    RunHoleGridSearches(state, &TCutSingleSheet2D::OptimizeMultiStages,
                        [](TCutSingleSheet2D& opt) { opt.SetNumberOfStages(kStages); });
}

// The riddled board: 1000 holes on 3050 x 500, nine pieces.
void BM_MultiStageSheetSearchManyHolesRiddled(benchmark::State& state) {
    RunRiddledSearches(state, &TCutSingleSheet2D::OptimizeMultiStages,
                       [](TCutSingleSheet2D& opt) { opt.SetNumberOfStages(kStages); });
}

void Cases(benchmark::internal::Benchmark* b) {
    for (int64_t n : {20, 100, 500, 2000}) {
        for (int64_t holes : {0, 1}) {
            for (int64_t runs : {0, 1}) {
                for (int64_t single : {0, 1}) b->Args({n, holes, runs, single});
            }
        }
    }
    b->ArgNames({"n", "holes", "runs", "single"})->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_DecodeNStages)->Apply(Cases);
BENCHMARK(BM_MultiStageSheetSearch)->Apply(Cases);
BENCHMARK(BM_MultiStageSheetSearchManyHoles)->Apply(HoleGridCases);
BENCHMARK(BM_MultiStageSheetSearchManyHolesRiddled)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumbrix

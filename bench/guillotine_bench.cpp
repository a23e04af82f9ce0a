// The guillotine decoder and a whole guillotine sheet search, at 20 to 2000
// candidate pieces, with and without holes and runs of identical pieces, and
// the sheet search on two boards with many holes.
//   arguments: candidate count, holes (0/1), runs of identical pieces (0/1);
//   many holes: the number of holes
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/sheet_jobs.h"
#include "search/cut_single_sheet.h"
#include "search/guillotine_individual.h"
#include "search/piece_orders.h"

namespace lumbrix {
namespace {

void BM_DecodeGuillotine(benchmark::State& state) {
    const Job job = MakeJob(int32_t(state.range(0)), state.range(2) != 0);
    TCutSingleSheet2D opt;
    SetUpSheet(opt, job, state.range(1) != 0);
    DecoderInputs in(opt, job);
    const int32_t m = in.Count;
    PlyraChromosomeGuillotine c;
    c.Sheet.GeneCount = m;
    c.Sheet.Length = c.Sheet.Width = job.Side;
    c.GroupCount = opt.PriorityGroups.GroupCount;
    c.MaxPieces = in.Bound;
    c.Allocate();
    for (int32_t j = 0; j < m; ++j) {
        c.Order[j] = j;
        c.Rotation[j] = 0;
        c.SplitGenes[j] = j % 2;
    }
    SortDemandIndexByArea(in.Candidates.data(), c.Order, 0, m - 1);
    ComputeRuns(c, in.Candidates.data());
    for (auto _ : state) {
        opt.DecodeGuillotine(c, in.Candidates.data(), m, in.Sheet, opt.Holes, opt.NumberOfHoles,
                             in.Lists);
        benchmark::ClobberMemory();
    }
    state.counters["candidates"] = m;
    state.counters["placed"] = c.Sheet.PieceCount;
    c.Free();
}

void BM_GuillotineSheetSearch(benchmark::State& state) {
    RunSheetSearches(state, &TCutSingleSheet2D::OptimizeGuillotine, [](TCutSingleSheet2D&) {});
}

// The many-holes board at 50, 200 and 1000 holes.
void BM_GuillotineSheetSearchManyHoles(benchmark::State& state) {
    RunHoleGridSearches(state, &TCutSingleSheet2D::OptimizeGuillotine, [](TCutSingleSheet2D&) {});
}

// The riddled board: 1000 holes on 3050 x 500, nine pieces.
void BM_GuillotineSheetSearchManyHolesRiddled(benchmark::State& state) {
    RunRiddledSearches(state, &TCutSingleSheet2D::OptimizeGuillotine, [](TCutSingleSheet2D&) {});
}

void Cases(benchmark::internal::Benchmark* b) {
    for (int64_t n : {20, 100, 500, 2000}) {
        for (int64_t holes : {0, 1}) {
            for (int64_t runs : {0, 1}) b->Args({n, holes, runs});
        }
    }
    b->ArgNames({"n", "holes", "runs"})->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_DecodeGuillotine)->Apply(Cases);
BENCHMARK(BM_GuillotineSheetSearch)->Apply(Cases);
BENCHMARK(BM_GuillotineSheetSearchManyHoles)->Apply(HoleGridCases);
BENCHMARK(BM_GuillotineSheetSearchManyHolesRiddled)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumbrix

// The nested sheet search and the waste rectangles of a nested layout, at 20
// to 500 candidate pieces, with and without holes and runs of identical pieces,
// and the sheet search on two boards with many holes.
//   arguments: candidate count, holes (0/1), runs of identical pieces (0/1);
//   many holes: the number of holes
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/sheet_jobs.h"
#include "search/cut_single_sheet.h"
#include "search/individual_operations.h"
#include "search/nested_wastes.h"
#include "search/profile_placement.h"

namespace lumbrix {
namespace {

void BM_NestedSheetSearch(benchmark::State& state) {
    RunSheetSearches(state, &TCutSingleSheet2D::OptimizeNested, [](TCutSingleSheet2D&) {});
}

// The many-holes board at 50, 200 and 1000 holes.
void BM_NestedSheetSearchManyHoles(benchmark::State& state) {
    RunHoleGridSearches(state, &TCutSingleSheet2D::OptimizeNested, [](TCutSingleSheet2D&) {});
}

// The riddled board: 1000 holes on 3050 x 500, nine pieces.
void BM_NestedSheetSearchManyHolesRiddled(benchmark::State& state) {
    RunRiddledSearches(state, &TCutSingleSheet2D::OptimizeNested, [](TCutSingleSheet2D&) {});
}

// The waste rectangles of the layout that placing every piece in the order
// of the demand gives.
void BM_BuildWasteRectangles(benchmark::State& state) {
    const Job job = MakeJob(int32_t(state.range(0)), state.range(2) != 0);
    const int32_t n = int32_t(job.Demand.size());
    PlyraChromosomeNested c;
    PrepareIndividual(c, n, job.Side, job.Side, 1, n);
    for (int32_t i = 0; i < n; ++i) {
        c.Order[i] = i;
        c.Rotation[i] = 0;
    }
    const HoleCoordinateLists lists;
    const PlacementFrame frame{job.Side, job.Side, 4, nullptr, 0, &lists};
    DecodeNested(c, job.Demand.data(), n, frame);
    for (auto _ : state) {
        BuildWasteRectangles(c, job.Side, job.Side, 4);
        benchmark::ClobberMemory();
    }
    state.counters["placed"] = c.Sheet.PieceCount;
    state.counters["wastes"] = c.Sheet.WasteCount;
    c.Free();
}

void Cases(benchmark::internal::Benchmark* b) {
    for (int64_t n : {20, 100, 500}) {
        for (int64_t holes : {0, 1}) {
            for (int64_t runs : {0, 1}) b->Args({n, holes, runs});
        }
    }
    b->ArgNames({"n", "holes", "runs"})->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_NestedSheetSearch)->Apply(Cases);
BENCHMARK(BM_NestedSheetSearchManyHoles)->Apply(HoleGridCases);
BENCHMARK(BM_NestedSheetSearchManyHolesRiddled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildWasteRectangles)
    ->Args({20, 0, 0})
    ->Args({100, 0, 0})
    ->Args({500, 0, 0})
    ->Args({2000, 0, 0})
    ->ArgNames({"n", "holes", "runs"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumbrix

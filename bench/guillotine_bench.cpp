// The guillotine decoder and a whole guillotine sheet search, at 20 to 2000
// candidate pieces, with and without holes and runs of identical pieces.
//   arguments: candidate count, holes (0/1), runs of identical pieces (0/1)
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "search/cut_single_sheet.h"
#include "search/guillotine_individual.h"
#include "search/piece_orders.h"

namespace lumbrix {
namespace {

// Demand pieces of random sizes (runs of ten identical ones when asked),
// sorted by descending area, and a square sheet that holds them all.
struct Job {
    std::vector<DemandPiece> Demand;
    int32_t Side = 0;
};

Job MakeJob(int32_t count, bool runs) {
    std::mt19937 rng(uint32_t(count * 2 + runs));
    std::uniform_int_distribution<int32_t> side(20, 120);
    Job job;
    double area = 0.0;
    while (int32_t(job.Demand.size()) < count) {
        DemandPiece p;
        p.Length = side(rng);
        p.Width = side(rng);
        p.CanRotate = int8_t(rng() % 2);
        const int32_t copies = runs ? 10 : 1;
        for (int32_t k = 0; k < copies && int32_t(job.Demand.size()) < count; ++k) {
            job.Demand.push_back(p);
            area += double(p.Length) * p.Width;
        }
    }
    for (size_t i = 0; i < job.Demand.size(); ++i) job.Demand[i].OwnIndex = int32_t(i);
    job.Side = int32_t(std::sqrt(area * 1.25)) + 50;
    return job;
}

void SetUpSheet(TCutSingleSheet2D& opt, const Job& job, bool holes) {
    opt.SetLength(job.Side);
    opt.SetWidth(job.Side);
    opt.SetBladeWidth(4);
    opt.SetMinimalLengthBreakage(10);
    opt.SetMinimalWidthBreakage(10);
    opt.SetTrimTop(5);
    opt.SetTrimRight(5);
    opt.SetHoleCount(holes ? 3 : 0);
    for (int32_t i = 0; holes && i < 3; ++i) {
        const int32_t at = job.Side * (i + 1) / 4;
        opt.SetHole(i, at, at / 2, at + 37, at / 2 + 23, i);
    }
    opt.DemandList = const_cast<DemandPiece*>(job.Demand.data());
    opt.DemandCount = int32_t(job.Demand.size());
}

void BM_DecodeGuillotine(benchmark::State& state) {
    const Job job = MakeJob(int32_t(state.range(0)), state.range(2) != 0);
    TCutSingleSheet2D opt;
    SetUpSheet(opt, job, state.range(1) != 0);
    opt.MaximalCutLength = job.Side;
    WasteRectangle sheet;
    sheet.BottomX = sheet.SizeX = job.Side;
    sheet.BottomY = sheet.SizeY = job.Side;
    std::vector<DemandPiece> candidates(job.Demand.size());
    int32_t m = 0, bound = 0;
    opt.SelectCandidatePieces(job.Demand.data(), opt.DemandCount, sheet, candidates.data(), m,
                              bound);
    BuildFactorPairTable(m);
    opt.PriorityGroups.Build(candidates.data(), m);
    const HoleCoordinateLists lists = opt.BuildHoleCoordinateLists(opt.Holes, opt.NumberOfHoles);
    PlyraChromosomeGuillotine c;
    c.Sheet.GeneCount = m;
    c.Sheet.Length = c.Sheet.Width = job.Side;
    c.GroupCount = opt.PriorityGroups.GroupCount;
    c.MaxPieces = bound;
    c.Allocate();
    for (int32_t j = 0; j < m; ++j) {
        c.Order[j] = j;
        c.Rotation[j] = 0;
        c.SplitGenes[j] = j % 2;
    }
    SortDemandIndexByArea(candidates.data(), c.Order, 0, m - 1);
    ComputeRuns(c, candidates.data());
    for (auto _ : state) {
        opt.DecodeGuillotine(c, candidates.data(), m, sheet, opt.Holes, opt.NumberOfHoles, lists);
        benchmark::ClobberMemory();
    }
    state.counters["candidates"] = m;
    state.counters["placed"] = c.Sheet.PieceCount;
    c.Free();
    FreeFactorPairTable(m);
}

// The engine's part in a search: stop after three generations without improvement.
struct StallStop {
    TCutSingleSheet2D* Optimizer = nullptr;
    int32_t Stall = 0;
    int32_t Ticks = 0;
    double Covered = 0.0;

    static void Tick(void* self) {
        auto& s = *static_cast<StallStop*>(self);
        ++s.Ticks;
        s.Stall = s.Optimizer->HasImproved() ? 0 : s.Stall + 1;
        if (s.Stall == 3) s.Optimizer->Stop();
    }
    static void Solution(void* self) {
        auto& s = *static_cast<StallStop*>(self);
        s.Covered = s.Optimizer->Result.UsedArea;
    }
};

void BM_GuillotineSheetSearch(benchmark::State& state) {
    const Job job = MakeJob(int32_t(state.range(0)), state.range(2) != 0);
    TCutSingleSheet2D opt;
    StallStop engine;
    engine.Optimizer = &opt;
    opt.OnIteration = {&StallStop::Tick, &engine};
    opt.OnSolution = {&StallStop::Solution, &engine};
    for (auto _ : state) {
        SetUpSheet(opt, job, state.range(1) != 0);
        opt.SetPopulationSize(1);
        engine.Stall = engine.Ticks = 0;
        opt.OptimizeGuillotine(0);
        benchmark::ClobberMemory();
    }
    state.counters["generations"] = engine.Ticks;
    state.counters["covered_pct"] = engine.Covered * 100.0 / (double(job.Side) * job.Side);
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

}  // namespace
}  // namespace lumbrix

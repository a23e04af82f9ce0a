// Generated sheets for the benchmarks of the single-sheet searches: demand
// pieces of random sizes on a square sheet that holds them all, with trims,
// optional holes and optional runs of identical pieces, and the engine's part
// in a search (a stop after three generations without improvement).
#ifndef LUMBRIX_BENCH_SHEET_JOBS_H
#define LUMBRIX_BENCH_SHEET_JOBS_H

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "search/cut_single_sheet.h"
#include "search/piece_orders.h"

namespace lumbrix {

// Demand pieces of random sizes (runs of ten identical ones when asked),
// sorted by descending area, and a square sheet that holds them all.
struct Job {
    std::vector<DemandPiece> Demand;
    int32_t Side = 0;
};

inline Job MakeJob(int32_t count, bool runs) {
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

inline void SetUpSheet(TCutSingleSheet2D& opt, const Job& job, bool holes) {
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

// The candidates of a job's sheet as an entry point selects them, with the
// tables a decoder reads built for them (freed by the destructor).
struct DecoderInputs {
    WasteRectangle Sheet;
    std::vector<DemandPiece> Candidates;
    int32_t Count = 0;  // m
    int32_t Bound = 0;  // the piece bound
    HoleCoordinateLists Lists;

    DecoderInputs(TCutSingleSheet2D& opt, const Job& job) {
        opt.MaximalCutLength = job.Side;
        Sheet.BottomX = Sheet.SizeX = job.Side;
        Sheet.BottomY = Sheet.SizeY = job.Side;
        Candidates.resize(job.Demand.size());
        opt.SelectCandidatePieces(job.Demand.data(), opt.DemandCount, Sheet, Candidates.data(),
                                  Count, Bound);
        BuildFactorPairTable(Count);
        opt.PriorityGroups.Build(Candidates.data(), Count);
        Lists = opt.BuildHoleCoordinateLists(opt.Holes, opt.NumberOfHoles);
    }
    ~DecoderInputs() { FreeFactorPairTable(Count); }
    DecoderInputs(const DecoderInputs&) = delete;
    DecoderInputs& operator=(const DecoderInputs&) = delete;
};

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

// One whole sheet search per iteration through an entry point, on the job
// of the first three arguments (candidate count, holes, runs), with the
// search's own settings made by configure(optimiser) before each search.
template <class Configure>
void RunSheetSearches(benchmark::State& state, void (TCutSingleSheet2D::*entry)(int32_t),
                      Configure configure) {
    const Job job = MakeJob(int32_t(state.range(0)), state.range(2) != 0);
    TCutSingleSheet2D opt;
    StallStop engine;
    engine.Optimizer = &opt;
    opt.OnIteration = {&StallStop::Tick, &engine};
    opt.OnSolution = {&StallStop::Solution, &engine};
    for (auto _ : state) {
        SetUpSheet(opt, job, state.range(1) != 0);
        opt.SetPopulationSize(1);
        configure(opt);
        engine.Stall = engine.Ticks = 0;
        (opt.*entry)(0);
        benchmark::ClobberMemory();
    }
    state.counters["generations"] = engine.Ticks;
    state.counters["covered_pct"] = engine.Covered * 100.0 / (double(job.Side) * job.Side);
}

}  // namespace lumbrix

#endif  // LUMBRIX_BENCH_SHEET_JOBS_H

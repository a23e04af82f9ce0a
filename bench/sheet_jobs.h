// Generated sheets for the benchmarks of the single-sheet searches: demand
// pieces of random sizes on a square sheet that holds them all, with trims,
// optional holes and optional runs of identical pieces; two boards riddled
// with grids of small holes; and the engine's part in a search (a stop after three
// generations without improvement).
#pragma once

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

// The many-holes board: 2000 x 1000 with the trims, blade and breakage of
// SetUpSheet, and `holes` holes of 4 x 4, one in the middle of each cell of
// a grid about twice as wide as high, filled row by row.
constexpr int32_t kHoleGridLength = 2000;
constexpr int32_t kHoleGridWidth = 1000;
constexpr int32_t kHoleGridHoleSide = 4;
constexpr int32_t kHoleGridPieces = 20;

// The twenty demand pieces laid on the many-holes board.
inline Job MakeHoleGridJob() {
    std::mt19937 rng{uint32_t{kHoleGridPieces}};
    std::uniform_int_distribution<int32_t> side(10, 100);
    Job job;
    for (int32_t i = 0; i < kHoleGridPieces; ++i) {
        DemandPiece p;
        p.Length = side(rng);
        p.Width = side(rng);
        p.CanRotate = int8_t(rng() % 2);
        p.OwnIndex = i;
        job.Demand.push_back(p);
    }
    job.Side = kHoleGridLength;
    return job;
}

inline void SetUpHoleGridSheet(TCutSingleSheet2D& opt, const Job& job, int32_t holes) {
    SetUpSheet(opt, job, false);
    opt.SetWidth(kHoleGridWidth);
    const int32_t columns = int32_t(std::ceil(std::sqrt(2.0 * holes)));
    const int32_t rows = (holes + columns - 1) / columns;
    const int32_t cellX = kHoleGridLength / columns, cellY = kHoleGridWidth / rows;
    opt.SetHoleCount(holes);
    for (int32_t i = 0; i < holes; ++i) {
        const int32_t x = (i % columns) * cellX + (cellX - kHoleGridHoleSide) / 2;
        const int32_t y = (i / columns) * cellY + (cellY - kHoleGridHoleSide) / 2;
        opt.SetHole(i, x, y, x + kHoleGridHoleSide, y + kHoleGridHoleSide, i);
    }
}

// The riddled board: 3050 x 500 without trims, with 1000 holes of 8 to 12
// a side, one in each cell of a grid of 100 columns and 10 rows, at a place
// in its cell that varies from hole to hole, and nine turnable pieces of
// which only the narrowest find room between the holes.
constexpr int32_t kRiddledLength = 3050;
constexpr int32_t kRiddledWidth = 500;
constexpr int32_t kRiddledColumns = 100;
constexpr int32_t kRiddledRows = 10;

inline Job MakeRiddledJob() {
    constexpr int32_t sizes[][2] = {{797, 331}, {734, 156}, {850, 645}, {200, 30}, {797, 331},
                                    {734, 156}, {200, 30},  {200, 30},  {734, 156}};
    Job job;
    for (const auto& size : sizes) {
        DemandPiece p;
        p.Length = size[0];
        p.Width = size[1];
        p.CanRotate = 1;
        p.OwnIndex = int32_t(job.Demand.size());
        job.Demand.push_back(p);
    }
    job.Side = kRiddledLength;
    return job;
}

// Hole i lies in column i % 100 and row i / 100, its corner and its sides
// stepped through the cell by fixed strides.
inline void SetUpRiddledSheet(TCutSingleSheet2D& opt, const Job& job) {
    SetUpSheet(opt, job, false);
    opt.SetWidth(kRiddledWidth);
    opt.SetTrimTop(0);
    opt.SetTrimRight(0);
    const int32_t cellX = kRiddledLength / kRiddledColumns, cellY = kRiddledWidth / kRiddledRows;
    constexpr int32_t holes = kRiddledColumns * kRiddledRows;
    opt.SetHoleCount(holes);
    for (int32_t i = 0; i < holes; ++i) {
        const int32_t x = (i % kRiddledColumns) * cellX + 3 + (i * 7) % 16;
        const int32_t y = (i / kRiddledColumns) * cellY + 5 + (i * 13) % 31;
        opt.SetHole(i, x, y, x + 8 + (i * 3) % 5, y + 8 + (i * 11) % 5, i);
    }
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

// One whole sheet search per iteration through an entry point, the sheet
// and its demand made by setUp(optimiser) before each search.
template <class SetUp>
void RunSearches(benchmark::State& state, void (TCutSingleSheet2D::*entry)(int32_t),
                 double sheetArea, SetUp setUp) {
    TCutSingleSheet2D opt;
    StallStop engine;
    engine.Optimizer = &opt;
    opt.OnIteration = {&StallStop::Tick, &engine};
    opt.OnSolution = {&StallStop::Solution, &engine};
    for (auto _ : state) {
        setUp(opt);
        opt.SetPopulationSize(1);
        engine.Stall = engine.Ticks = 0;
        (opt.*entry)(0);
        benchmark::ClobberMemory();
    }
    state.counters["generations"] = engine.Ticks;
    state.counters["covered_pct"] = engine.Covered * 100.0 / sheetArea;
}

// One whole sheet search per iteration through an entry point, on the job
// of the first three arguments (candidate count, holes, runs), with the
// search's own settings made by configure(optimiser) before each search.
template <class Configure>
void RunSheetSearches(benchmark::State& state, void (TCutSingleSheet2D::*entry)(int32_t),
                      Configure configure) {
    const Job job = MakeJob(int32_t(state.range(0)), state.range(2) != 0);
    RunSearches(state, entry, double(job.Side) * job.Side, [&](TCutSingleSheet2D& opt) {
        SetUpSheet(opt, job, state.range(1) != 0);
        configure(opt);
    });
}

// One whole sheet search per iteration on the many-holes board with the
// number of holes of the first argument.
template <class Configure>
void RunHoleGridSearches(benchmark::State& state, void (TCutSingleSheet2D::*entry)(int32_t),
                         Configure configure) {
    const Job job = MakeHoleGridJob();
    RunSearches(state, entry, double(kHoleGridLength) * kHoleGridWidth,
                [&](TCutSingleSheet2D& opt) {
                    SetUpHoleGridSheet(opt, job, int32_t(state.range(0)));
                    configure(opt);
                });
}

// One whole sheet search per iteration on the riddled board.
template <class Configure>
void RunRiddledSearches(benchmark::State& state, void (TCutSingleSheet2D::*entry)(int32_t),
                        Configure configure) {
    const Job job = MakeRiddledJob();
    RunSearches(state, entry, double(kRiddledLength) * kRiddledWidth, [&](TCutSingleSheet2D& opt) {
        SetUpRiddledSheet(opt, job);
        configure(opt);
    });
}

// The hole counts of the many-holes cases.
inline void HoleGridCases(benchmark::internal::Benchmark* b) {
    b->Arg(50)->Arg(200)->Arg(1000)->ArgName("holes")->Unit(benchmark::kMillisecond);
}

}  // namespace lumbrix

// The life cycle of an optimisation run on the engine: starts without input,
// results that exist only inside the finish callback, the seeds, breakage
// minimums and levels a run uses, Stop, and the calls a run refuses while it
// is in progress.
#include "engine/run_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <set>
#include <string>

#include "engine/load_file.h"
#include "support/engine_runs.h"
#include "support/run_fingerprint.h"
#include "support/solution_checks.h"

namespace lumbrix {
namespace {

using testing::DemandInput;
using testing::GiveInputs;
using testing::RunHooks;
using testing::StockInput;

// Start value for outputs, so that one left unwritten is not mistaken for a zero, an index or a
// count.
constexpr int32_t kUntouched = -777;

// n fixed pieces of 10 x 10 on one 100 x 100 sheet: every construction lays
// one sheet that leaves waste, so each of its searches ticks.
void GiveSmallPieces(TPlyraImpl& engine, int32_t n) {
    std::vector<DemandInput> demand(static_cast<size_t>(n), DemandInput{10, 10, 0, 0, 0});
    for (int32_t i = 0; i < n; ++i) demand[i].ExternalID = 100 + i;
    GiveInputs(engine, demand, {{100, 100}});
}

// A start needs both demand and stock; each case lacks at least one of them. The refused start
// raises neither callback and leaves the counts as they were set.
TEST(RunDriverTest, StartWithoutInputRaisesNothingAndKeepsTheInputs) {
    struct Case {
        int32_t demand;
        int32_t stock;
    };
    const Case cases[] = {{0, 0}, {3, 0}, {0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.demand) + " " + ::testing::PrintToString(c.stock));
        TPlyraImpl engine;
        RunHooks hooks(engine);
        engine.set_NumberOfDemandPieces(c.demand);
        engine.set_NumberOfRepositoryPieces(c.stock);
        engine.StartNested();
        EXPECT_EQ(hooks.ProgressCount + hooks.FinishCount, 0);
        int32_t value = kUntouched;
        engine.get_NumberOfDemandPieces(&value);
        EXPECT_EQ(value, c.demand);
        engine.get_NumberOfRepositoryPieces(&value);
        EXPECT_EQ(value, c.stock);
        // Even a start that finds nothing to do records its method as the arrangement type,
        // whereas the started method reads as none.
        engine.get_ManualArrangeOptimizationType(&value);
        EXPECT_EQ(value, kNestedMethod);
        engine.get_WhichStartMethodStarted(&value);
        EXPECT_EQ(value, kNoMethod);
        // Still idle: setters act.
        engine.set_BladeWidth(3);
        engine.get_BladeWidth(&value);
        EXPECT_EQ(value, 3);
    }
}

TEST(RunDriverTest, ResultsExistOnlyInsideTheFinishCallback) {
    TPlyraImpl engine;
    // Differs from the method started below, so the test can see when the engine replaces it.
    engine.set_ManualArrangeOptimizationType(kMultiStageMethod);
    // The smaller piece's priority comes first, so host piece 1 is the first
    // working stock piece.
    GiveInputs(engine, {{30, 20, 0, 11}, {30, 20, 0, 12}},
               {{100, 100, 0, 0, 0, 0, 50, 1}, {60, 40, 0, 0, 0, 0, 60, 0}});
    RunHooks hooks(engine);
    // The run is synchronous: this callback is called before StartGuillotine returns, and it is
    // the place to read the solution. Afterwards inputs and sheets are gone.
    hooks.Finish = [&] {
        int32_t value = kUntouched;
        engine.get_WhichStartMethodStarted(&value);
        EXPECT_EQ(value, kGuillotineMethod);
        // The host's setting still stands here; it changes to the started method only after the
        // callback has returned.
        engine.get_ManualArrangeOptimizationType(&value);
        EXPECT_EQ(value, kMultiStageMethod);
        engine.get_NumberOfDemandPieces(&value);
        EXPECT_EQ(value, 2);
        engine.get_TotalNumberOfUtilizedDemandPieces(&value);
        EXPECT_EQ(value, 2);
        int32_t sheets = 0;
        engine.get_TotalNumberOfUtilizedRepositoryPieces(&sheets);
        // The query below reads sheet 0, so there has to be one. A failed ASSERT leaves only the
        // callback, not the test.
        ASSERT_GE(sheets, 1);
        int32_t cuts = kUntouched, stock = kUntouched, external = kUntouched;
        engine.NumberOfCuttings(0, &cuts, &stock, &external);
        EXPECT_EQ(stock, 1);  // the host's index, not the working one
        EXPECT_EQ(external, 60);
    };
    engine.StartGuillotine();
    ASSERT_EQ(hooks.FinishCount, 1);

    // From here on the engine has dropped its inputs and its sheets, so the same queries answer as
    // for an empty solution.
    int32_t value = kUntouched;
    engine.get_NumberOfDemandPieces(&value);
    EXPECT_EQ(value, 0);
    engine.get_NumberOfRepositoryPieces(&value);
    EXPECT_EQ(value, 0);
    engine.get_TotalNumberOfUtilizedRepositoryPieces(&value);
    EXPECT_EQ(value, 0);
    engine.get_TotalNumberOfUtilizedDemandPieces(&value);
    EXPECT_EQ(value, 2);  // kept until the next run
    engine.get_ManualArrangeOptimizationType(&value);
    EXPECT_EQ(value, kGuillotineMethod);
    engine.get_WhichStartMethodStarted(&value);
    EXPECT_EQ(value, kNoMethod);
    int32_t cuts = kUntouched, stock = kUntouched, external = kUntouched;
    engine.NumberOfCuttings(0, &cuts, &stock, &external);
    EXPECT_EQ(cuts, 0);
    // With no sheets left, index 0 is a bad index: the cut count is answered with 0 and the stock
    // outputs are not written.
    EXPECT_EQ(stock, kUntouched);
    double waste = -1;
    engine.get_TotalWaste(&waste);
    EXPECT_EQ(waste, 0.0);
    double covered = -1;
    engine.SurfaceCovered(0, &covered, &stock, &external);
    EXPECT_EQ(covered, 0.0);
    int32_t utilized = kUntouched;
    engine.RepositoryPieceUtilized(0, &utilized, &external);
    EXPECT_EQ(utilized, 0);
}

TEST(RunDriverTest, EveryPassUsesTheSameSeedsAndTheSeedIsRestored) {
    TPlyraImpl engine;
    GiveSmallPieces(engine, 10);  // 10 pieces: 5 repetitions, stall limit 5
    engine.set_RandomSeed(7);
    RunHooks hooks(engine);
    // A set folds repeated ticks and passes together. If a later pass went on counting instead of
    // starting over at 7, seeds from 12 upwards would show up here.
    std::set<int32_t> seeds;
    hooks.Progress = [&] {
        int32_t seed = 0;
        engine.get_RandomSeed(&seed);
        seeds.insert(seed);
    };
    engine.StartGuillotine();
    EXPECT_EQ(seeds, (std::set<int32_t>{7, 8, 9, 10, 11}));
    int32_t seed = 0;
    engine.get_RandomSeed(&seed);
    // The run changes the engine's own seed for each repetition, so it has to put the host's value
    // back at the end.
    EXPECT_EQ(seed, 7);
    EXPECT_EQ(engine.StallLimit, 5);
}

// Seeds within the repetition count of the end of the range wrap round as
// unsigned arithmetic does; the seed reads as given after the run.
TEST(RunDriverTest, SeedsWrapAtTheEndOfTheRange) {
    constexpr int32_t kHighest = std::numeric_limits<int32_t>::max();
    constexpr int32_t kRepetitions = 5;  // for 10 pieces
    // From the highest value only the first repetition stays in range and the second gets the
    // lowest int32; from two below it three stay in range. From -1 the seeds are -1, 0, 1, 2 and
    // 3, which crosses zero without leaving the signed range.
    for (const int32_t seed : {kHighest, kHighest - 2, -1}) {
        for (const testing::RunMethod& method : testing::RunMethods()) {
            SCOPED_TRACE(::testing::PrintToString(seed) + " " + method.Name);
            TPlyraImpl engine;
            GiveSmallPieces(engine, 10);
            engine.set_RandomSeed(seed);
            RunHooks hooks(engine);
            std::set<int32_t> seeds;
            hooks.Progress = [&] { seeds.insert(engine.RandomSeed); };
            method.Start(engine);
            std::set<int32_t> expected;
            for (uint32_t r = 0; r < kRepetitions; ++r) {
                // The sum is taken in uint32_t because signed overflow is undefined in C++. For
                // the highest seed and r = 1 it gives 2^31, which reads back as the lowest int32.
                expected.insert(static_cast<int32_t>(static_cast<uint32_t>(seed) + r));
            }
            EXPECT_EQ(seeds, expected);
            EXPECT_EQ(engine.RandomSeed, seed);
            // A wrapped seed must still give a complete layout, so all ten pieces are expected.
            EXPECT_EQ(engine.TotalNumberOfUtilizedDemandPieces, 10);
        }
    }
}

TEST(RunDriverTest, RepetitionsAndStallLimitsFollowTheNumberOfPieces) {
    struct Case {
        int32_t n;
        int32_t repetitions;
        int32_t stallLimit;
    };
    // The counts stand on both sides of each change: 1 and 2, 9 and 10, 99 and 100, 999 and 1000.
    // The stall limit does not simply follow the repetitions: 100 pieces take 3 repetitions but
    // keep a limit of 5.
    const Case cases[] = {{1, 1, 3},   {2, 10, 10}, {9, 10, 10},  {10, 5, 5},   {99, 5, 5},
                          {100, 3, 5}, {999, 3, 5}, {1000, 1, 3}, {20000, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const RunRepetitions r = ChooseRunRepetitions(c.n);
        EXPECT_EQ(r.Repetitions, c.repetitions);
        EXPECT_EQ(r.StallLimit, c.stallLimit);
    }
    // The limit a run chose stays in the engine.
    for (const Case& c : {cases[0], cases[2]}) {
        TPlyraImpl engine;
        GiveSmallPieces(engine, c.n);
        engine.StartGuillotine();
        // Read after the run has returned: unlike the seed, the limit is not put back. One piece
        // leaves 3 and nine pieces leave 10.
        EXPECT_EQ(engine.StallLimit, c.stallLimit);
    }
}

TEST(RunDriverTest, LevelIsCappedByTheNumberOfPieces) {
    struct Case {
        int32_t level;
        int32_t n;
        int32_t expected;
    };
    // The level of 50000 lies above every cap, so the result shows the cap itself, with counts on
    // both sides of each step such as 100 and 101. The last case has a level below its cap of 10
    // and keeps it: the cap lowers a level but does not raise it.
    const Case cases[] = {{50000, 100, 10000}, {50000, 101, 4000}, {50000, 300, 4000},
                          {50000, 500, 4000},  {50000, 501, 1000}, {50000, 1000, 1000},
                          {50000, 1001, 100},  {50000, 5000, 100}, {50000, 5001, 20},
                          {50000, 10000, 20},  {50000, 10001, 10}, {7, 20000, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(CapOptimizationLevel(c.level, c.n), c.expected);
    }
}

TEST(RunDriverTest, PhaseTwoRunsOnlyAboveLevelFiveWithTheCappedLevel) {
    struct Case {
        int32_t level;
        int32_t largestPopulation;
    };
    // At level 5 no search holds more than one individual. Level 6 is the first to show a
    // population as large as the level, and with two pieces 10001 is capped to 10000.
    const Case cases[] = {{5, 1}, {6, 6}, {10001, 10000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        TPlyraImpl engine;
        GiveInputs(engine, {{30, 20}, {30, 20}}, {{100, 100}});
        engine.set_OptimizationLevel(c.level);
        RunHooks hooks(engine);
        // Collects the maximum because the searches of one run use different population sizes. It
        // stays 0 if no tick comes, which fails every case.
        int32_t largest = 0;
        hooks.Progress = [&] { largest = std::max(largest, engine.Optimizer.PopulationSize); };
        engine.StartGuillotine();
        EXPECT_EQ(largest, c.largestPopulation);
    }
}

TEST(RunDriverTest, BreakageMinimumsAreSettledDuringTheRunAndRestoredAfter) {
    struct Case {
        int32_t width;   // -1: never set
        int32_t length;  // -1: never set
        int32_t runWidth;
        int32_t runLength;
    };
    // A minimum that was not set takes the value of the other one, so {-1, 12} runs as 12 and 12.
    // With neither set both run as 0, and two set values stay as they are.
    const Case cases[] = {{-1, 12, 12, 12}, {8, -1, 8, 8}, {-1, -1, 0, 0}, {4, 6, 4, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.width) + " " + ::testing::PrintToString(c.length));
        TPlyraImpl engine;
        GiveInputs(engine, {{30, 20}, {30, 20}}, {{100, 100}});
        // The setter is skipped for -1 so that the engine keeps its own unset state, which must
        // read as -1 again after the run.
        if (c.width >= 0) engine.set_MinimalWidthBreakage(c.width);
        if (c.length >= 0) engine.set_MinimalLengthBreakage(c.length);
        RunHooks hooks(engine);
        hooks.Progress = [&] {
            EXPECT_EQ(engine.MinimalWidthBreakage, c.runWidth);
            EXPECT_EQ(engine.MinimalLengthBreakage, c.runLength);
            // The optimizer holds its own copy of the minimums, so both places must carry the
            // settled values while a search ticks.
            EXPECT_EQ(engine.Optimizer.MinimalWidthBreakage, c.runWidth);
            EXPECT_EQ(engine.Optimizer.MinimalLengthBreakage, c.runLength);
        };
        engine.StartGuillotine();
        // The comparisons during the run sit in the progress hook; without a tick they would not
        // have been made at all.
        EXPECT_GT(hooks.ProgressCount, 0);
        EXPECT_EQ(engine.MinimalWidthBreakage, c.width);
        EXPECT_EQ(engine.MinimalLengthBreakage, c.length);
    }
}

TEST(RunDriverTest, StopFromTheFirstProgressTickStillFinishes) {
    TPlyraImpl engine;
    GiveSmallPieces(engine, 10);
    // High enough for the second phase to run, so a single tick shows that Stop suppresses that
    // phase too.
    engine.set_OptimizationLevel(50);
    RunHooks hooks(engine);
    hooks.Progress = [&] { engine.Stop(); };
    // Starts at -1, so the lower bound below also fails if the finish callback did not store a
    // count.
    int32_t sheets = -1;
    hooks.Finish = [&] { engine.get_TotalNumberOfUtilizedRepositoryPieces(&sheets); };
    engine.StartGuillotine();
    // The search ends at once, the construction after its sheet, and every
    // later construction of the run builds nothing.
    EXPECT_EQ(hooks.ProgressCount, 1);
    EXPECT_EQ(hooks.FinishCount, 1);
    EXPECT_GE(sheets, 0);
    EXPECT_LE(sheets, 1);
}

// Stop ends the search, but the engine stays busy until the run publishes: the
// setters refuse and the result queries answer as during a run, for every
// method, until OnFinish, where the setters act again.
TEST(RunDriverTest, AfterStopTheEngineIsBusyUntilItPublishes) {
    for (const testing::RunMethod& method : testing::RunMethods()) {
        SCOPED_TRACE(method.Name);
        TPlyraImpl engine;
        GiveSmallPieces(engine, 10);
        engine.set_BladeWidth(2);
        RunHooks hooks(engine);
        hooks.Progress = [&] {
            engine.Stop();
            // This and the next call must have no effect: the finish callback still finds a blade
            // width of 2 and a length of 10.
            engine.set_BladeWidth(9);
            engine.SetDemandPiece(0, 500, 500, 0, 1, 0);
            int32_t value = kUntouched;
            engine.get_TotalNumberOfUtilizedRepositoryPieces(&value);
            // The busy engine writes a zero here instead of leaving the output alone.
            EXPECT_EQ(value, 0);
        };
        hooks.Finish = [&] {
            int32_t length = 0, width = 0, rotate = 0, external = 0, priority = 0;
            engine.GetDemandPiece(0, &length, &width, &rotate, &external, &priority);
            EXPECT_EQ(length, 10);
            EXPECT_EQ(engine.BladeWidth, 2);
            // The blade width is not among the values a run restores, so the 7 set here is still
            // there after the start returns.
            engine.set_BladeWidth(7);
        };
        method.Start(engine);
        EXPECT_GT(hooks.ProgressCount, 0);
        EXPECT_EQ(hooks.FinishCount, 1);
        EXPECT_EQ(engine.BladeWidth, 7);
    }
}

// Priorities more than 2^31 apart, at and near both ends of the 32-bit range:
// the searches' priority classes must stay ordered and within their arrays.
TEST(RunDriverTest, PrioritiesAtTheEndsOfTheRangeGiveValidLayouts) {
    constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
    constexpr int32_t kHighest = std::numeric_limits<int32_t>::max();
    // The first pair lies 2^31 apart, one more than the highest int32, and the two ends of the
    // range lie 2^32 - 1 apart. A plain 32-bit subtraction of such priorities would overflow, and
    // ordering by its sign could turn them round.
    const std::vector<int32_t> cases[] = {
        {-1073741824, 1073741824},
        {1073741824, -1073741824, 0},
        {kHighest, kLowest},
        {kLowest, 0, kHighest, -1},
    };
    for (const std::vector<int32_t>& priorities : cases) {
        for (const testing::RunMethod& method : testing::RunMethods()) {
            SCOPED_TRACE(::testing::PrintToString(priorities) + " " + method.Name);
            std::vector<DemandInput> demand;
            for (int32_t i = 0; i < 8; ++i) {
                // The priorities repeat in turn, so with three of them pieces 0, 3 and 6 share a
                // class. Classes with several pieces are covered as well as the extreme values.
                const int32_t priority = priorities[i % priorities.size()];
                demand.push_back({40 + 10 * (i % 3), 30 + 5 * i, i % 2, 100 + i, priority});
            }
            TPlyraImpl engine;
            GiveInputs(engine, demand, {{300, 200}, {300, 200}});
            engine.set_BladeWidth(3);
            testing::SolutionCheckOptions options;
            // The check has its own parameters, so the blade width given to the engine must be
            // repeated here for the gaps to be judged by the same value.
            options.Parameters.BladeWidth = 3;
            options.Validator = method.Rules;
            RunHooks hooks(engine);
            testing::SolutionReport report;
            // The solution can be read only inside the callback; the report is kept outside so
            // that it can be examined after the run.
            hooks.Finish = [&] { report = testing::CheckPublishedSolution(engine, options); };
            method.Start(engine);
            EXPECT_EQ(hooks.FinishCount, 1);
            EXPECT_TRUE(report.Faults.empty()) << testing::JoinViolations(report.Faults);
            EXPECT_EQ(report.PlacedPieces, static_cast<int32_t>(demand.size()));
        }
    }
}

// The plug-in functions a callback tries to hand over during a run.
int32_t g_compareCalls = 0;
// The engine takes plain function pointers, which cannot carry captured state, so the calls are
// counted in a global that the test resets first.
extern "C" int32_t CountingSheetCompare(const void*, const void*) {
    ++g_compareCalls;
    return 0;
}
extern "C" int32_t CountingSolutionCompare(const TGlobalSolution*, const TGlobalSolution*) {
    ++g_compareCalls;
    return -1;
}

// Tries every way a callback could disturb its own run: nested starts, new compare functions, new
// piece counts. The engine must ignore them both in the progress and in the finish callback, and
// be ready for a normal run afterwards.
TEST(RunDriverTest, CallbacksCannotRestartOrResizeTheRunningRun) {
    TPlyraImpl engine;
    GiveSmallPieces(engine, 10);
    engine.set_ManualArrangeOptimizationType(kMultiStageMethod);
    RunHooks hooks(engine);
    g_compareCalls = 0;
    hooks.Progress = [&] {
        // Acts on the first tick only; that tick also stops the run, after the nested starts have
        // been tried.
        if (hooks.ProgressCount > 1) return;
        engine.StartMultiStages();
        engine.StartNested();
        engine.StartGuillotine();
        engine.SetCompareFunctions(&CountingSheetCompare, &CountingSolutionCompare);
        int32_t value = kUntouched;
        engine.get_WhichStartMethodStarted(&value);
        EXPECT_EQ(value, kGuillotineMethod);
        engine.get_ManualArrangeOptimizationType(&value);
        // Neither of the other two starts may leave its mark on the arrangement type, as a start
        // without input on an idle engine does.
        EXPECT_EQ(value, kMultiStageMethod);
        EXPECT_EQ(hooks.FinishCount, 0);
        // After Stop the run is still busy until it publishes: the piece counts
        // change nothing.
        engine.Stop();
        engine.set_NumberOfDemandPieces(50);
        engine.set_NumberOfRepositoryPieces(50);
        engine.get_NumberOfDemandPieces(&value);
        EXPECT_EQ(value, 10);
        engine.get_NumberOfRepositoryPieces(&value);
        EXPECT_EQ(value, 1);
    };
    hooks.Finish = [&] {
        // The hook stays in place for the second run below, which has two pieces; the counts of
        // ten expected here would be wrong for it.
        if (hooks.FinishCount > 1) return;
        // Still refused, although the search is over: a nested run would replace the solution this
        // callback is reading. The finish count of 1 below confirms that none took place.
        engine.StartGuillotine();
        engine.set_NumberOfDemandPieces(3);
        engine.set_NumberOfRepositoryPieces(0);
        int32_t value = kUntouched;
        engine.get_NumberOfDemandPieces(&value);
        EXPECT_EQ(value, 10);
        engine.get_NumberOfRepositoryPieces(&value);
        EXPECT_EQ(value, 1);
        // Single pieces may still be set.
        engine.SetDemandPiece(0, 44, 33, 1, 9, 0);
        int32_t length = 0, width = 0, rotate = 0, external = 0, priority = 0;
        engine.GetDemandPiece(0, &length, &width, &rotate, &external, &priority);
        EXPECT_EQ(length, 44);
        int32_t sheets = 0;
        engine.get_TotalNumberOfUtilizedRepositoryPieces(&sheets);
        EXPECT_GE(sheets, 1);
    };
    engine.StartGuillotine();
    EXPECT_EQ(hooks.FinishCount, 1);
    // The compare functions offered during the run were not taken over, so none of its comparisons
    // went through them.
    EXPECT_EQ(g_compareCalls, 0);
    int32_t value = kUntouched;
    engine.get_ManualArrangeOptimizationType(&value);
    EXPECT_EQ(value, kGuillotineMethod);
    // The next run starts normally.
    GiveSmallPieces(engine, 2);
    engine.StartGuillotine();
    EXPECT_EQ(hooks.FinishCount, 2);
}

// 40 turnable pieces 300 x 200 on two free 1000 x 1000 sheets.
void GiveManyPieces(TPlyraImpl& engine) {
    // The pieces cover 40 * 60000 = 2400000 and the sheets only 2000000, so some must stay out and
    // the choice of pieces enters the result as well.
    std::vector<DemandInput> demand(40, DemandInput{300, 200, 1, 0, 0});
    GiveInputs(engine, demand, {{1000, 1000}, {1000, 1000}});
}

// The fingerprint of what the engine published with the given start.
uint64_t PublishedAlone(const testing::RunMethod& method) {
    // The reference result of a run that nothing interferes with. The fingerprint is taken in the
    // finish callback, since the engine has dropped the solution once the start returns.
    TPlyraImpl engine;
    GiveManyPieces(engine);
    RunHooks hooks(engine);
    uint64_t print = 0;
    hooks.Finish = [&] { print = testing::FingerprintPublishedResult(engine); };
    method.Start(engine);
    return print;
}

// While a run searches, a start of another engine returns at once and changes nothing of
// it; from the finish callback, where no search is left, the other engine runs.
TEST(RunDriverTest, AnotherEngineStartsOnlyOnceTheRunHasNoSearchLeft) {
    for (const testing::RunMethod& method : testing::RunMethods()) {
        SCOPED_TRACE(method.Name);
        const uint64_t alone = PublishedAlone(method);
        TPlyraImpl engine, other;
        GiveManyPieces(engine);
        GiveSmallPieces(other, 3);
        // A value that two of the three refused starts would change if they got as far as
        // recording their method.
        other.set_ManualArrangeOptimizationType(kMultiStageMethod);
        RunHooks hooks(engine), otherHooks(other);
        uint64_t print = 0;
        hooks.Progress = [&] {
            if (hooks.ProgressCount > 1) return;
            // The other engine is idle and has its input, so only the search running in the first
            // engine can hold these starts back.
            for (const testing::RunMethod& start : testing::RunMethods()) start.Start(other);
            EXPECT_EQ(otherHooks.ProgressCount + otherHooks.FinishCount, 0);
            int32_t value = kUntouched;
            other.get_ManualArrangeOptimizationType(&value);
            EXPECT_EQ(value, kMultiStageMethod);
            other.get_NumberOfDemandPieces(&value);
            EXPECT_EQ(value, 3);
        };
        hooks.Finish = [&] {
            print = testing::FingerprintPublishedResult(engine);
            // A complete run of the other engine inside this callback: its finish count is already
            // 1 on the next line. The first engine's solution must come through unchanged.
            other.StartGuillotine();
            EXPECT_EQ(otherHooks.FinishCount, 1);
            EXPECT_EQ(testing::FingerprintPublishedResult(engine), print);
        };
        method.Start(engine);
        EXPECT_EQ(hooks.FinishCount, 1);
        // Equal to the undisturbed run, so the refused starts have not altered the course of the
        // search, for instance by drawing random numbers.
        EXPECT_EQ(print, alone);
    }
}

// A job of one 5 x 5 piece and one 10 x 10 stock piece.
std::string WriteSmallJob() {
    const std::string path = ::testing::TempDir() + "/run_driver_small.job";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before its path is returned.
    std::ofstream(path) << "small job\nFormatVersion 1\nComponentVersion 3.7.9.0\n0\n"
                           "NumberOfDemandPieces 1\n5 5 0 0 0\n"
                           "NumberOfRepositoryPieces 1\n10 10 0 0 0 0 0 0 0\n"
                           "ComponentVersion 3.7.9.0\nOptimizationLevel 1\nBladeWidth 0\n"
                           "RandomSeed 0\nMinimalWidthBreakage 0\nMinimalLengthBreakage 0\n"
                           "MaximalCutLength 0\nFirstDirectionMultiStages 0\nCutAllStripsFirst 0\n"
                           "OnlyPiecesOfTheSameHeightInAStrip 0\nHeightTolerance 0\n"
                           "NumberOfStages 3\nTrimType 0\n";
    return path;
}

TEST(RunDriverTest, JobFileIsRefusedUntilTheRunReturns) {
    const std::string path = WriteSmallJob();
    TPlyraImpl engine;
    GiveSmallPieces(engine, 10);
    RunHooks hooks(engine);
    hooks.Progress = [&] { engine.Stop(); };
    hooks.Finish = [&] {
        // Loading would replace the inputs the published solution refers to, so it is still
        // refused in the finish callback, and the ten pieces stay.
        EXPECT_EQ(engine.LoadFromFile(path.c_str()), kLoadStopped);
        int32_t value = kUntouched;
        engine.get_NumberOfDemandPieces(&value);
        EXPECT_EQ(value, 10);
    };
    engine.StartGuillotine();
    EXPECT_EQ(hooks.FinishCount, 1);
    // The same file loads once the start has returned, so the refusal came from the run and not
    // from the file. The count then changes to the job's single piece.
    EXPECT_EQ(engine.LoadFromFile(path.c_str()), kLoadFinished);
    int32_t value = kUntouched;
    engine.get_NumberOfDemandPieces(&value);
    EXPECT_EQ(value, 1);
}

TEST(RunDriverTest, PiecesWithoutAreaAreNeverOffered) {
    TPlyraImpl engine;
    // Only piece 2 has two positive sides; the others have a zero or a negative one. They stay in
    // the input, so the host's indices do not shift, but the optimizer is given one piece.
    GiveInputs(engine, {{0, 10, 1}, {-5, 10, 1}, {30, 20, 1}, {10, 0, 0}},
               {{100, 100, 0, 0, 0, 0, 5}});
    RunHooks hooks(engine);
    hooks.Progress = [&] { EXPECT_EQ(engine.Optimizer.DemandCount, 1); };
    hooks.Finish = [&] {
        int32_t placed = 0;
        engine.get_TotalNumberOfUtilizedDemandPieces(&placed);
        EXPECT_EQ(placed, 1);
        // Skips index 2, the piece that is placed.
        for (int32_t d : {0, 1, 3}) {
            int32_t sheet = kUntouched, stock = kUntouched, external = kUntouched,
                    stockExternal = kUntouched;
            engine.DemandPieceUtilized(d, &sheet, &stock, &external, &stockExternal);
            // A piece left out answers the number of stock pieces, here 1, for sheet, stock and
            // stock ID alike. The stock piece's own external ID is 5, so the last 1 cannot have
            // come from it.
            EXPECT_EQ(sheet, 1);
            EXPECT_EQ(stock, 1);
            EXPECT_EQ(stockExternal, 1);
        }
    };
    engine.StartGuillotine();
    EXPECT_EQ(hooks.FinishCount, 1);
}

}  // namespace
}  // namespace lumbrix

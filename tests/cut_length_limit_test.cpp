// The maximal cut length as every method applies it: pieces and rows as long
// as the limit are laid (a row of k pieces is k lengths and k - 1 blades
// long, and only that length is bounded), with the limit given or left to
// its default of the board's longer side; the nested search's guillotine
// population keeps that default too. Every result is checked inside the
// finish callback by the independent layout validator and the bookkeeping.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/load_file.h"
#include "support/bin_packing_jobs.h"
#include "support/engine_runs.h"
#include "support/job_generator.h"
#include "support/layout_validator.h"
#include "support/optimiser_stand_in.h"
#include "support/solution_checks.h"

namespace lumbrix::testing {
namespace {

constexpr int32_t kBoardLength = 2440;
constexpr int32_t kBoardWidth = 1220;
constexpr int32_t kBlade = 4;

// What one run published, read and checked inside the finish callback.
struct Published {
    int32_t Sheets = -1;
    int32_t Placed = -1;
    std::vector<std::string> Faults;
};

// Runs one method on the demand and one board of 2440 x 1220 (and a spare
// one) without trims, blade 4; a cut length of 0 is given as 0, so that the
// default applies, and the validator then holds the layout to the default.
Published RunOnBoard(const RunMethod& method, const std::vector<DemandInput>& demand,
                     int32_t cutLength) {
    TPlyraImpl engine;
    GiveInputs(engine, demand, {{kBoardLength, kBoardWidth}, {kBoardLength, kBoardWidth}});
    engine.set_BladeWidth(kBlade);
    engine.set_MaximalCutLength(cutLength);
    SolutionCheckOptions options;
    options.Parameters = {kBlade, 0, 0, cutLength > 0 ? cutLength : kBoardLength};
    options.Validator = method.Rules;
    RunHooks hooks(engine);
    Published seen;
    hooks.Finish = [&] {
        const SolutionReport report = CheckPublishedSolution(engine, options);
        seen.Faults = report.Faults;
        engine.get_TotalNumberOfUtilizedRepositoryPieces(&seen.Sheets);
        engine.get_TotalNumberOfUtilizedDemandPieces(&seen.Placed);
    };
    method.Start(engine);
    EXPECT_EQ(hooks.FinishCount, 1);
    return seen;
}

std::vector<DemandInput> Pieces(int32_t count, int32_t length, int32_t width, int32_t canRotate) {
    return std::vector<DemandInput>(size_t(count), DemandInput{length, width, canRotate});
}

std::vector<DemandInput> Joined(std::vector<DemandInput> a, const std::vector<DemandInput>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct BoardCase {
    const char* Name;
    std::vector<DemandInput> Demand;
    int32_t CutLength;  // 0: not given
};

// Each job fits one board; every method lays all of it there.
TEST(CutLengthLimit, RowsAsLongAsTheLimitAreLaidByEveryMethod) {
    const std::vector<DemandInput> strips = Pieces(10, kBoardLength, 100, 0);
    // Four full-length strips under two rows of two panels of 1218: those
    // rows are 1218 + 4 + 1218 = 2440 long, as long as the default limit.
    const std::vector<DemandInput> mixed =
        Joined(Pieces(4, kBoardLength, 200, 0), Pieces(4, 1218, 150, 1));
    // Full-length strips turned into the board's length by the search.
    const std::vector<DemandInput> turned = Pieces(6, 150, kBoardLength, 1);
    const std::vector<BoardCase> cases = {
        {"ten strips, no cut length given", strips, 0},
        {"ten strips, cut length the board's length", strips, kBoardLength},
        {"ten strips, cut length the length and a blade", strips, kBoardLength + kBlade},
        {"strips and shorter panels, no cut length given", mixed, 0},
        {"strips and shorter panels, cut length the board's length", mixed, kBoardLength},
        {"turnable strips, no cut length given", turned, 0},
    };
    for (const RunMethod& method : RunMethods()) {
        for (const BoardCase& c : cases) {
            SCOPED_TRACE(std::string(method.Name) + ", " + c.Name);
            const Published seen = RunOnBoard(method, c.Demand, c.CutLength);
            EXPECT_TRUE(seen.Faults.empty()) << JoinViolations(seen.Faults);
            EXPECT_EQ(seen.Placed, int32_t(c.Demand.size()));
            EXPECT_EQ(seen.Sheets, 1);
        }
    }
}

// A row one blade longer than the limit is not laid: with a limit of 2439
// no strip of 2440 and no row of two panels of 1218 (2440 long) is laid by
// the guillotine method, while single panels still are.
TEST(CutLengthLimit, ARowLongerThanTheLimitIsNotLaid) {
    const RunMethod& guillotine = RunMethods().front();
    const Published strips = RunOnBoard(guillotine, Pieces(3, kBoardLength, 100, 0), 2439);
    EXPECT_TRUE(strips.Faults.empty()) << JoinViolations(strips.Faults);
    EXPECT_EQ(strips.Placed, 0);
    const Published panels = RunOnBoard(guillotine, Pieces(4, 1218, 150, 0), 2439);
    EXPECT_TRUE(panels.Faults.empty()) << JoinViolations(panels.Faults);
    EXPECT_EQ(panels.Placed, 4);
}

// Left without a cut length, the nested search lays out a sheet exactly as
// it does when given the board's longer side.
TEST(CutLengthLimit, NestedSearchWithoutACutLengthUsesTheLongerSide) {
    JobGeneratorLimits limits;
    limits.MaxPieces = 20;
    JobGenerator jobs(20270103, limits);
    const int32_t count = GeneratedJobCount(3000) / 10;  // 300, or 30 under the sanitizer
    for (int n = 0; n < count; ++n) {
        GeneratedJob job = jobs.Next();
        auto layout = [&](int32_t cutLength) {
            CutParameters p = job.Parameters;
            p.MaximalCutLength = cutLength;
            EngineStandIn e(2);
            e.SetSheet(job.Sheet, p);
            e.SetDemand(job.Demand);
            e.opt.SetPopulationSize(1 + n % 3);
            e.opt.SetRandomSeed(n);
            e.opt.OptimizeNested(n % 5);
            return e.Describe();
        };
        EXPECT_EQ(layout(0), layout(std::max(job.Sheet.Length, job.Sheet.Width))) << "job " << n;
    }
}

// A bin-packing job of 60 pieces on bins of 30 x 30, its cut length not
// given: the nested method packs it in two bins, as with any long cut length.
TEST(CutLengthLimit, NestedBinPackingJobWithoutACutLength) {
    const std::string path =
        std::string(LUMBRIX_SOURCE_DIR) + kBinPackingSubdirectory + "/oriented/Class_02_60_2.job";
    const RunMethod& nested = RunMethods()[1];
    ASSERT_EQ(std::string(nested.Name), "nested");
    for (int32_t cutLength : {0, 1 << 30}) {
        SCOPED_TRACE(cutLength);
        TPlyraImpl engine;
        ASSERT_EQ(engine.LoadFromFile(path.c_str()), kLoadFinished);
        if (cutLength > 0) engine.set_MaximalCutLength(cutLength);
        const BinPackingRun run = RunCheckedRun(engine, true, nested);
        EXPECT_EQ(run.Faults, 0) << run.FirstFault;
        EXPECT_EQ(run.Placed, run.Demand);
        EXPECT_EQ(run.Sheets, 2);
    }
}

}  // namespace
}  // namespace lumbrix::testing

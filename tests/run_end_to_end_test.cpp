// Whole guillotine and nested optimisations on generated jobs (several stock sizes and
// priorities, trims, holes, blade widths and breakage minimums, turnable and
// fixed pieces), every result checked inside the finish callback by the
// independent layout validator and the bookkeeping checks; after each run no
// left-out piece may be one that a run of its own places on an unused stock
// piece.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/engine_runs.h"
#include "support/job_generator.h"
#include "support/left_over_pieces.h"
#include "support/solution_checks.h"

namespace lumbrix {
namespace {

using testing::GeneratedJob;
using testing::JoinViolations;

constexpr int32_t kJobs = 48;  // every trim combination three times
constexpr int32_t kMinimalUsefulSize = 15;

// Runs one method on the generated jobs and checks every published solution
// inside the finish callback; returns the number of placed pieces.
int32_t RunGeneratedJobs(const testing::EngineAction& start,
                         const testing::ValidatorOptions& rules) {
    testing::JobGeneratorLimits limits;
    limits.MaxPieces = 12;
    limits.MaxSheetSide = 800;
    testing::JobGenerator jobs(20261231, limits);
    int32_t placed = 0;
    for (int32_t n = 0; n < kJobs; ++n) {
        SCOPED_TRACE(n);
        const GeneratedJob job = jobs.Next();
        const GeneratedJob extra = jobs.Next();
        const testing::RunInputs inputs = testing::GeneratedJobInputs(job, extra);
        const testing::EngineAction setUp = [&job, n](TPlyraImpl& engine) {
            testing::SetCutParameters(engine, job.Parameters);
            engine.set_MinimalUsefulSize(kMinimalUsefulSize);
            engine.set_RandomSeed(n);
            engine.set_OptimizationLevel(n % 4 == 3 ? 8 : 1);
        };
        TPlyraImpl engine;
        testing::GiveInputs(engine, inputs);
        setUp(engine);
        testing::SolutionCheckOptions options;
        options.Parameters = job.Parameters;
        options.Validator = rules;
        options.MinimalUsefulSize = kMinimalUsefulSize;
        testing::RunHooks hooks(engine);
        testing::SolutionReport report;
        testing::LeftOvers left;
        hooks.Finish = [&] {
            report = testing::CheckPublishedSolution(engine, options);
            left = testing::ReadLeftOvers(engine);
        };
        start(engine);
        EXPECT_EQ(hooks.FinishCount, 1);
        EXPECT_TRUE(report.Faults.empty()) << JoinViolations(report.Faults);
        const auto alone = testing::PiecesPlacedAlone(inputs, left, setUp, start);
        EXPECT_TRUE(alone.empty()) << JoinViolations(alone);
        placed += report.PlacedPieces;
    }
    return placed;
}

TEST(RunEndToEndTest, GeneratedJobsGiveValidSolutions) {
    testing::ValidatorOptions rules;
    rules.CheckGuillotine = true;
    rules.CheckTrimBreakage = true;
    const int32_t placed =
        RunGeneratedJobs([](TPlyraImpl& engine) { engine.StartGuillotine(); }, rules);
    EXPECT_GT(placed, kJobs);
}

// Nested layouts need not be guillotine, and their pieces may stand closer to
// a trimmed edge than a breakage strip; their wastes keep out of the trims.
TEST(RunEndToEndTest, GeneratedNestedJobsGiveValidSolutions) {
    testing::ValidatorOptions rules;
    rules.CheckGuillotine = false;
    rules.CheckTrimBreakage = false;
    rules.WastesInsideTrims = true;
    const int32_t placed =
        RunGeneratedJobs([](TPlyraImpl& engine) { engine.StartNested(); }, rules);
    EXPECT_GT(placed, kJobs);
}

}  // namespace
}  // namespace lumbrix

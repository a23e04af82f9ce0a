// Whole guillotine optimisations on generated jobs (several stock sizes and
// priorities, trims, holes, blade widths and breakage minimums, turnable and
// fixed pieces), every result checked inside the finish callback by the
// independent layout validator and the bookkeeping checks.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/engine_runs.h"
#include "support/job_generator.h"
#include "support/solution_checks.h"

namespace lumbrix {
namespace {

using testing::GeneratedJob;
using testing::JoinViolations;

constexpr int32_t kJobs = 48;  // every trim combination three times
constexpr int32_t kMinimalUsefulSize = 15;

TEST(RunEndToEndTest, GeneratedJobsGiveValidSolutions) {
    testing::JobGeneratorLimits limits;
    limits.MaxPieces = 12;
    limits.MaxSheetSide = 800;
    testing::JobGenerator jobs(20261231, limits);
    int32_t placed = 0;
    for (int32_t n = 0; n < kJobs; ++n) {
        SCOPED_TRACE(n);
        const GeneratedJob job = jobs.Next();
        const GeneratedJob extra = jobs.Next();
        TPlyraImpl engine;
        testing::GiveGeneratedJobs(engine, job, extra);
        engine.set_MinimalUsefulSize(kMinimalUsefulSize);
        engine.set_RandomSeed(n);
        engine.set_OptimizationLevel(n % 4 == 3 ? 8 : 1);
        testing::SolutionCheckOptions options;
        options.Parameters = job.Parameters;
        options.Validator.CheckGuillotine = true;
        options.Validator.CheckTrimBreakage = true;
        options.MinimalUsefulSize = kMinimalUsefulSize;
        testing::RunHooks hooks(engine);
        testing::SolutionReport report;
        hooks.Finish = [&] { report = testing::CheckPublishedSolution(engine, options); };
        engine.StartGuillotine();
        ASSERT_EQ(hooks.FinishCount, 1);
        EXPECT_TRUE(report.Faults.empty()) << JoinViolations(report.Faults);
        placed += report.PlacedPieces;
    }
    EXPECT_GT(placed, kJobs);
}

}  // namespace
}  // namespace lumbrix

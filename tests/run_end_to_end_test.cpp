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

using testing::CutParameters;
using testing::DemandSpec;
using testing::GeneratedJob;
using testing::HoleSpec;
using testing::JoinViolations;
using testing::SheetGeometry;
using testing::StockSpec;

constexpr int32_t kJobs = 48;  // every trim combination three times
constexpr int32_t kMinimalUsefulSize = 15;

StockSpec StockOf(const SheetGeometry& g, int32_t externalId, int32_t priority, bool holes) {
    StockSpec s{g.Length,    g.Width,    g.TrimTop, g.TrimLeft, g.TrimBottom,
                g.TrimRight, externalId, priority,  {}};
    if (holes) {
        for (const HoleRecord& h : g.Holes) {
            s.Holes.push_back({h.TopX, h.TopY, h.BottomX, h.BottomY, h.ExternalID});
        }
    }
    return s;
}

// Two copies of the job's sheet, the same sheet turned and without holes, and
// the sheet of a second job at a later priority; the demand of both jobs.
void GiveJob(TPlyraImpl& engine, const GeneratedJob& job, const GeneratedJob& extra) {
    SheetGeometry turned = job.Sheet;
    std::swap(turned.Length, turned.Width);
    std::swap(turned.TrimTop, turned.TrimLeft);
    std::swap(turned.TrimBottom, turned.TrimRight);
    const std::vector<StockSpec> stock = {
        StockOf(job.Sheet, 500, 0, true), StockOf(turned, 501, 0, false),
        StockOf(job.Sheet, 502, 0, true), StockOf(extra.Sheet, 503, 1, true)};
    std::vector<DemandSpec> demand;
    for (const GeneratedJob* j : {&job, &extra}) {
        for (const DemandPiece& d : j->Demand) {
            demand.push_back({d.Length, d.Width, d.CanRotate,
                              1000 + static_cast<int32_t>(demand.size()), d.Priority});
        }
    }
    testing::GiveInputs(engine, demand, stock);
    const CutParameters& p = job.Parameters;
    engine.set_BladeWidth(p.BladeWidth);
    engine.set_MinimalLengthBreakage(p.MinimalLengthBreakage);
    engine.set_MinimalWidthBreakage(p.MinimalWidthBreakage);
    if (p.MaximalCutLength > 0) engine.set_MaximalCutLength(p.MaximalCutLength);
    engine.set_MinimalUsefulSize(kMinimalUsefulSize);
}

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
        GiveJob(engine, job, extra);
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

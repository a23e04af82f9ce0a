// The single-sheet optimiser's multi-stage entry point from the engine's
// side: thousands of generated sheets, searched with either decoder, every
// stage count and both first directions, whose every layout copy the
// independent layout validator checks, the stage depth included.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "search/cut_single_sheet.h"
#include "support/job_generator.h"
#include "support/layout_records.h"
#include "support/layout_validator.h"
#include "support/optimiser_stand_in.h"

namespace lumbrix {
namespace {

using testing::EngineStandIn;
using testing::GeneratedJob;
using testing::JobGenerator;

#if defined(__SANITIZE_ADDRESS__)
constexpr int kGeneratedJobs = 300;
#else
constexpr int kGeneratedJobs = 2000;
#endif
constexpr int32_t kMostStages = 5;

// The multi-stage settings of generated job n: stage count, first direction
// and the strip rules cycle with different periods, so that they meet in
// every combination.
struct MultiStageSettings {
    int32_t Stages = 2;
    int32_t FirstDirection = 0;
    int32_t SinglePieceStrips = 0;
    int32_t SameHeight = 0;
    int32_t HeightTolerance = 0;
    int32_t CutAllStripsFirst = 1;
    int32_t GenerateBasicCNC = 0;
};

MultiStageSettings SettingsOf(int n) {
    MultiStageSettings s;
    s.Stages = 1 + n % kMostStages;
    s.FirstDirection = (n / 2) % 2;
    s.SinglePieceStrips = (n / 3) % 2;
    s.SameHeight = (n / 7) % 3 == 0;
    s.HeightTolerance = (n % 4) * 5;
    s.CutAllStripsFirst = (n / 11) % 2;
    s.GenerateBasicCNC = (n / 5) % 2;
    return s;
}

void Apply(TCutSingleSheet2D& opt, const MultiStageSettings& s) {
    opt.SetNumberOfStages(s.Stages);
    opt.SetFirstDirectionMultiStages(s.FirstDirection);
    opt.SinglePieceStrips = s.SinglePieceStrips;
    opt.SetOnlyPiecesOfTheSameHeightInAStrip(s.SameHeight);
    opt.SetHeightTolerance(s.HeightTolerance);
    opt.SetCutAllStripsFirst(s.CutAllStripsFirst);
    opt.SetGenerateBasicCNC(s.GenerateBasicCNC);
}

// Every generated sheet is searched and every copy of its layout validated:
// geometry, guillotine separability, demand sizes of the
// copy's pieces, covered share, and on sheets without holes the stage depth;
// no demand piece serves two places.
TEST(MultiStageSearch, GeneratedSheetsGiveValidLayouts) {
    JobGenerator jobs(20261230);
    int32_t placedSheets = 0;
    for (int n = 0; n < kGeneratedJobs; ++n) {
        GeneratedJob job = jobs.Next();
        const MultiStageSettings settings = SettingsOf(n);
        EngineStandIn e(2);
        e.SetSheet(job.Sheet, job.Parameters);
        e.SetDemand(job.Demand);
        Apply(e.opt, settings);
        e.opt.SetPopulationSize(1 + n % 3);
        e.opt.SetRandomSeed(n);
        e.opt.SetWasteType(n % 2);
        e.opt.MinimalUsefulSize = (n % 5) * 10;
        e.opt.OptimizeMultiStages(n % 5);
        ASSERT_EQ(e.solutions, 1);
        testing::ValidatorOptions options;
        if (job.Sheet.Holes.empty()) options.MaxStages = settings.Stages + 1;
        options.FirstStageHorizontal = settings.FirstDirection == 0;
        options.SkipBorderCut = true;
        const auto faults = e.CopyFaults(job.Sheet, job.Demand, job.Parameters, options);
        ASSERT_TRUE(faults.empty()) << "job " << n << "\n" << testing::JoinViolations(faults);
        placedSheets += !e.seen.Copies[0].Pieces.empty();
    }
    EXPECT_GT(placedSheets, kGeneratedJobs / 2);
}

}  // namespace
}  // namespace lumbrix

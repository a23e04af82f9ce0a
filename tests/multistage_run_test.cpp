// Whole multi-stage optimisations on generated jobs (several stock sizes and
// priorities, trims, holes, blade widths and breakage minimums, turnable and
// fixed pieces, every stage count with both first directions and both
// decoders), every result checked inside the finish callback by the
// independent layout validator, the stage depth included on sheets without
// holes, and by the bookkeeping checks; after each run no left-out piece may
// be one that a run of its own places on an unused stock piece.
#include <gtest/gtest.h>

#include <string>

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
constexpr int32_t kMostStages = 4;

// Sheets of the machine-control text in the published result.
int32_t SheetsWithText(const TPlyraImpl& engine) {
    int32_t sheets = 0, texts = 0;
    engine.get_TotalNumberOfUtilizedRepositoryPieces(&sheets);
    for (int32_t s = 0; s < sheets; ++s) {
        int32_t length = 0, index = 0, id = 0;
        engine.GetBasicCNCLength(s, &length, &index, &id);
        if (length <= 0) continue;
        std::string text(size_t(length) + 1, '\0');
        engine.BasicCNC(s, text.data(), &index, &id);
        texts += text[0] != '\0';
    }
    return texts;
}

// Odd jobs come without holes; every job's stage depth is checked.
TEST(MultiStageRunTest, GeneratedJobsGiveValidSolutions) {
    testing::JobGeneratorLimits limits;
    limits.MaxPieces = 12;
    limits.MaxSheetSide = 800;
    testing::JobGenerator holed(20261229, limits);
    limits.MaxHoles = 0;
    testing::JobGenerator plain(20261228, limits);
    int32_t placed = 0, texts = 0;
    for (int32_t n = 0; n < kJobs; ++n) {
        SCOPED_TRACE(n);
        testing::JobGenerator& jobs = n % 2 == 0 ? holed : plain;
        const GeneratedJob job = jobs.Next();
        const GeneratedJob extra = jobs.Next();
        const int32_t stages = 1 + (n / 2) % kMostStages;
        const int32_t direction = (n / 3) % 3;  // 2 means 0 to the searches
        const testing::RunInputs inputs = testing::GeneratedJobInputs(job, extra);
        const testing::EngineAction setUp = [&job, n, stages, direction](TPlyraImpl& engine) {
            testing::SetCutParameters(engine, job.Parameters);
            engine.set_MinimalUsefulSize(kMinimalUsefulSize);
            engine.set_RandomSeed(n);
            engine.set_OptimizationLevel(n % 4 == 3 ? 8 : 1);
            engine.set_NumberOfStages(stages);
            engine.set_FirstDirectionMultiStages(direction);
            engine.set_SinglePieceStrips((n / 5) % 2);
            engine.set_CutAllStripsFirst((n / 7) % 2);
            engine.set_GenerateBasicCNC(1);
            engine.set_WasteType((n / 11) % 2);
        };
        TPlyraImpl engine;
        testing::GiveInputs(engine, inputs);
        setUp(engine);
        testing::SolutionCheckOptions options;
        options.Parameters = job.Parameters;
        options.Validator.CheckGuillotine = true;
        options.Validator.SkipBorderCut = true;
        options.Validator.MaxStages = stages + 1;
        options.Validator.FirstStageHorizontal = direction != 1;
        options.MinimalUsefulSize = kMinimalUsefulSize;
        testing::RunHooks hooks(engine);
        testing::SolutionReport report;
        testing::LeftOvers left;
        hooks.Finish = [&] {
            report = testing::CheckPublishedSolution(engine, options);
            texts += SheetsWithText(engine);
            left = testing::ReadLeftOvers(engine);
        };
        engine.StartMultiStages();
        ASSERT_EQ(hooks.FinishCount, 1);
        EXPECT_TRUE(report.Faults.empty()) << JoinViolations(report.Faults);
        const auto alone = testing::PiecesPlacedAlone(inputs, left, setUp,
                                                      [](TPlyraImpl& e) { e.StartMultiStages(); });
        EXPECT_TRUE(alone.empty()) << JoinViolations(alone);
        placed += report.PlacedPieces;
    }
    EXPECT_GT(placed, kJobs);
    EXPECT_GT(texts, 0);
}

}  // namespace
}  // namespace lumbrix

// Whole runs of the three methods on generated jobs, compared with the
// fingerprints of the layouts that the construction published before it went
// on past a step that added no sheet (data/construction_reference.txt). Each
// line there also tells whether some construction of that run, or its result,
// left out a piece which a run of its own places on one of the stock pieces
// then unused: only on such jobs may the layouts differ now, and there no
// such piece may be left in the result.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "support/engine_runs.h"
#include "support/job_generator.h"
#include "support/left_over_pieces.h"
#include "support/run_fingerprint.h"
#include "support/solution_checks.h"

namespace lumbrix {
namespace {

using testing::EngineAction;
using testing::GeneratedJob;
using testing::RunInputs;

constexpr int32_t kRecordedJobsPerMethod = 100;
#if defined(__SANITIZE_ADDRESS__)
constexpr int32_t kJobsPerMethod = 12;
#else
constexpr int32_t kJobsPerMethod = kRecordedJobsPerMethod;
#endif
constexpr int32_t kMinimalUsefulSize = 15;
constexpr int32_t kMostStages = 4;
constexpr uint32_t kGeneratorSeed = 20270111;

// Odd jobs: the first job's sheet with its trims and holes, then the same size
// bare, and likewise the second job's sheet at a later priority, so that
// pieces of one size but other trims follow each other in the working order.
RunInputs SameSizeInputs(const GeneratedJob& job, const GeneratedJob& extra) {
    testing::SheetGeometry bare = job.Sheet;
    bare.TrimTop = bare.TrimLeft = bare.TrimBottom = bare.TrimRight = 0;
    testing::SheetGeometry bareExtra = extra.Sheet;
    bareExtra.TrimTop = bareExtra.TrimLeft = bareExtra.TrimBottom = bareExtra.TrimRight = 0;
    return {
        testing::GeneratedDemand(job, extra),
        {testing::StockOf(job.Sheet, 500, 0, true), testing::StockOf(bare, 501, 0, false),
         testing::StockOf(extra.Sheet, 502, 1, true), testing::StockOf(bareExtra, 503, 1, false)}};
}

struct ReferenceRun {
    RunInputs Inputs;
    testing::CutParameters Parameters;
    EngineAction SetUp;  // every parameter of the run
};

ReferenceRun MakeRun(char method, int32_t n, testing::JobGenerator& jobs) {
    const GeneratedJob job = jobs.Next();
    const GeneratedJob extra = jobs.Next();
    ReferenceRun run;
    run.Inputs = n % 2 == 0 ? testing::GeneratedJobInputs(job, extra) : SameSizeInputs(job, extra);
    run.Parameters = job.Parameters;
    const testing::CutParameters parameters = job.Parameters;
    run.SetUp = [parameters, method, n](TPlyraImpl& engine) {
        testing::SetCutParameters(engine, parameters);
        engine.set_MinimalUsefulSize(kMinimalUsefulSize);
        engine.set_RandomSeed(n);
        engine.set_OptimizationLevel(n % 4 == 3 ? 8 : 1);
        if (method != 'm') return;
        engine.set_NumberOfStages(1 + (n / 2) % kMostStages);
        engine.set_FirstDirectionMultiStages((n / 3) % 3);
        engine.set_SinglePieceStrips((n / 5) % 2);
        engine.set_CutAllStripsFirst((n / 7) % 2);
        engine.set_WasteType((n / 11) % 2);
    };
    return run;
}

struct Reference {
    std::string Fingerprint;
    bool LeftPieceForFreeStock = false;
};

using ReferenceTable = std::map<std::pair<char, int32_t>, Reference>;

ReferenceTable ReadReference() {
    std::ifstream file(std::string(LUMBRIX_SOURCE_DIR) + "/tests/data/construction_reference.txt");
    ReferenceTable table;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        char method = 0;
        int32_t job = 0, left = 0;
        Reference reference;
        if (fields >> method >> job >> reference.Fingerprint >> left) {
            reference.LeftPieceForFreeStock = left != 0;
            table[{method, job}] = reference;
        }
    }
    return table;
}

TEST(ConstructionReferenceTest, LayoutsStayWhereNoFreeStockWouldTakeALeftPiece) {
    const ReferenceTable table = ReadReference();
    ASSERT_EQ(table.size(), testing::RunMethods().size() * kRecordedJobsPerMethod);
    int32_t runs = 0, leftBefore = 0, changed = 0;
    for (const testing::RunMethod& method : testing::RunMethods()) {
        // The first column of the reference file: g, n or m.
        const char code = method.Name[0];
        testing::JobGeneratorLimits limits;
        limits.MaxPieces = 12;
        limits.MaxSheetSide = 800;
        testing::JobGenerator jobs(kGeneratorSeed + code, limits);
        for (int32_t n = 0; n < kJobsPerMethod; ++n) {
            SCOPED_TRACE(std::string(1, code) + " " + std::to_string(n));
            const ReferenceRun run = MakeRun(code, n, jobs);
            TPlyraImpl engine;
            testing::GiveInputs(engine, run.Inputs);
            run.SetUp(engine);
            testing::RunHooks hooks(engine);
            testing::SolutionCheckOptions options;
            options.Parameters = run.Parameters;
            options.Validator = method.Rules;
            options.MinimalUsefulSize = kMinimalUsefulSize;
            std::string print;
            testing::LeftOvers left;
            testing::SolutionReport report;
            hooks.Finish = [&] {
                print = testing::FingerprintText(testing::FingerprintPublishedResult(engine));
                left = testing::ReadLeftOvers(engine);
                report = testing::CheckPublishedSolution(engine, options);
            };
            method.Start(engine);
            ASSERT_EQ(hooks.FinishCount, 1);
            EXPECT_TRUE(report.Faults.empty()) << testing::JoinViolations(report.Faults);
            const Reference& reference = table.at({code, n});
            ++runs;
            if (!reference.LeftPieceForFreeStock) {
                EXPECT_EQ(print, reference.Fingerprint);
                continue;
            }
            ++leftBefore;
            changed += print != reference.Fingerprint;
            const auto placed =
                testing::PiecesPlacedAlone(run.Inputs, left, run.SetUp, method.Start);
            EXPECT_TRUE(placed.empty()) << testing::JoinViolations(placed);
        }
    }
    std::cout << runs << " runs, " << leftBefore << " left a piece for free stock before, "
              << changed << " of them changed\n";
}

}  // namespace
}  // namespace lumbrix

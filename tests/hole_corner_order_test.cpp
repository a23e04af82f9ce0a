// Holes written with their corners in reverse order (in x, in y or in both),
// as a load file keeps them: a hole is the same rectangle whichever corner
// comes first, so every method must lay the very layout that it lays for the
// holes written in order.
#include <gtest/gtest.h>

#include <string>

#include "support/job_generator.h"
#include "support/optimiser_stand_in.h"

namespace lumbrix::testing {
namespace {

constexpr int kGeneratedJobs = GeneratedJobCount(1000);
constexpr uint32_t kSeed = 20270112;

std::string LayoutOf(const GeneratedJob& job, SheetMethod method, int n) {
    EngineStandIn e(2);
    e.SetSheet(job.Sheet, job.Parameters);
    e.SetDemand(job.Demand);
    e.opt.SetPopulationSize(1 + n % 2);
    e.opt.SetRandomSeed(n);
    e.opt.SetWasteType(n % 2);
    e.opt.SetNumberOfStages(1 + n % 3);
    e.opt.SetFirstDirectionMultiStages((n / 3) % 2);
    Optimize(e, method, n % 5);
    return e.Describe();
}

// Two streams of the same seed give the same jobs; in the second, half the
// holes have their corners reversed.
TEST(HoleCornerOrder, ReversedCornersGiveTheLayoutOfOrderedOnes) {
    JobGeneratorLimits limits;
    limits.MaxPieces = 20;
    JobGenerator ordered(kSeed, limits);
    limits.ReversedHoleCornersPercent = 50;
    JobGenerator reversed(kSeed, limits);
    int32_t reversedHoles = 0;
    for (int n = 0; n < kGeneratedJobs; ++n) {
        const GeneratedJob a = ordered.Next();
        const GeneratedJob b = reversed.Next();
        ASSERT_EQ(a.Sheet.Holes.size(), b.Sheet.Holes.size());
        for (size_t h = 0; h < a.Sheet.Holes.size(); ++h) {
            reversedHoles += a.Sheet.Holes[h].TopX != b.Sheet.Holes[h].TopX ||
                             a.Sheet.Holes[h].TopY != b.Sheet.Holes[h].TopY;
        }
        if (a.Sheet.Holes.empty()) continue;
        for (SheetMethod method : kSheetMethods) {
            ASSERT_EQ(LayoutOf(a, method, n), LayoutOf(b, method, n))
                << "job " << n << ", " << NameOf(method);
        }
    }
    EXPECT_GT(reversedHoles, kGeneratedJobs / 2);
}

}  // namespace
}  // namespace lumbrix::testing

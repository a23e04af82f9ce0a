// Sheets, pieces, holes and blade widths near the ends of the 32-bit range,
// searched by every method and decoder: no sum of lengths may wrap, so every
// layout keeps the geometry rules (the independent validator reads it with
// wide coordinates) and nothing is laid where it does not fit.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "search/cut_single_sheet.h"
#include "support/layout_records.h"
#include "support/layout_validator.h"
#include "support/optimiser_stand_in.h"

namespace lumbrix::testing {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

struct ExtremeJob {
    const char* Name;
    SheetGeometry Sheet;
    CutParameters Parameters;
    std::vector<DemandPiece> Demand;
    int32_t MinPlaced;  // every method lays at least this many pieces
    int32_t MaxPlaced;  // and at most this many
};

// Holes written HoleRecord{x1, y1, x2, y2} carry their corners only, as a
// load file gives them: the extents of the widest ones do not fit 32 bits.
std::vector<ExtremeJob> Jobs() {
    const DemandPiece fullLength = MakeDemand(kMax, 300);
    const DemandPiece third = MakeDemand(715827882, 200, 1);
    return {
        {"a sheet 2147483647 long, blade 4, pieces up to its far edge",
         Sheet(kMax, 1000),
         {4, 0, 0, 0},
         Indexed({fullLength, third, third, third, MakeDemand(1000, 250)}),
         4,
         5},
        {"the same with a hole and breakage minimums",
         WithHoles(Sheet(kMax, 1000), {MakeHole(1000000000, 600, 1000000100, 700)}),
         {4, 20, 20, 0},
         Indexed({fullLength, third, third, third, MakeDemand(1000, 250)}),
         4,
         5},
        {"a sheet 2147483647 wide, pieces up to its far edge",
         Sheet(1000, kMax),
         {8, 0, 0, 0},
         Indexed({MakeDemand(300, 2147483000), MakeDemand(200, kMax), MakeDemand(100, 100)}),
         2,
         3},
        // The guillotine decoder counts a row within the maximal cut length,
        // which no piece and blade together keep here: it lays nothing.
        {"a blade near the top of the range on a sheet with a hole",
         WithHoles(Sheet(1000, 500), {MakeHole(300, 200, 400, 300)}),
         {kMax - 3, 10, 10, 0},
         Indexed({MakeDemand(100, 100), MakeDemand(100, 100), MakeDemand(500, 200, 1)}),
         0,
         1},
        // The strip cut off with a trim is a blade wider than the trim, so
        // only the nested search, which needs no such strip, lays a piece.
        {"the same on a sheet trimmed on every edge",
         WithHoles(Trimmed(Sheet(1000, 500), 5, 5, 5, 5), {MakeHole(300, 200, 400, 300)}),
         {kMax - 3, 10, 10, 0},
         Indexed({MakeDemand(100, 100), MakeDemand(100, 100), MakeDemand(500, 200, 1)}),
         0,
         1},
        {"a blade of 2147483647 on a sheet trimmed at the top and left",
         Trimmed(Sheet(1000, 500), 5, 5, 0, 0),
         {kMax, 0, 0, 0},
         Indexed({MakeDemand(100, 100), MakeDemand(200, 100)}),
         0,
         1},
        {"a hole over the whole 32-bit plane blocks the sheet",
         WithHoles(Sheet(1000, 500), {HoleRecord{kMin, kMin, kMax, kMax}}),
         {0, 0, 0, 0},
         Indexed({MakeDemand(100, 100), MakeDemand(200, 50, 1)}),
         0,
         0},
        {"the same hole with its corners reversed",
         WithHoles(Sheet(1000, 500), {HoleRecord{kMax, kMax, kMin, kMin}}),
         {0, 0, 0, 0},
         Indexed({MakeDemand(100, 100), MakeDemand(200, 50, 1)}),
         0,
         0},
        {"a hole from the far negative end to the middle of a trimmed sheet",
         WithHoles(Trimmed(Sheet(1000, 500), 10, 10, 0, 0), {HoleRecord{kMin, kMin, 500, 500}}),
         {2, 0, 0, 0},
         Indexed({MakeDemand(400, 400), MakeDemand(100, 100, 1)}),
         1,
         1},
        {"a hole far beyond the near edges of a sheet trimmed there",
         WithHoles(Trimmed(Sheet(kMax, 1000), 10, 10, 0, 0),
                   {HoleRecord{kMin, kMin, kMin + 10, kMin + 10}, HoleRecord{-5, -5, 0, 1000}}),
         {2, 0, 0, 0},
         Indexed({MakeDemand(1000, 500), MakeDemand(kMax - 20, 200)}),
         2,
         2},
    };
}

// Both first directions, so that the multi-stage decoders cut their strips
// along x and along y.
TEST(ExtremeLengths, EveryMethodKeepsTheGeometryRules) {
    for (const ExtremeJob& job : Jobs()) {
        for (SheetMethod method : kSheetMethods) {
            for (int32_t direction : {0, 1}) {
                SCOPED_TRACE(std::string(job.Name) + ", " + NameOf(method) + ", first direction " +
                             std::to_string(direction));
                EngineStandIn e(2);
                e.SetSheet(job.Sheet, job.Parameters);
                e.SetDemand(job.Demand);
                e.opt.SetPopulationSize(2);
                e.opt.SetFirstDirectionMultiStages(direction);
                Optimize(e, method, 0);
                ASSERT_EQ(e.solutions, 1);
                ValidatorOptions rules;
                rules.CheckGuillotine = method != SheetMethod::kNested;
                rules.SkipBorderCut = true;
                const auto faults = e.CopyFaults(job.Sheet, job.Demand, job.Parameters, rules);
                EXPECT_TRUE(faults.empty()) << JoinViolations(faults);
                const int32_t placed = int32_t(e.seen.Copies[0].Pieces.size());
                EXPECT_GE(placed, job.MinPlaced);
                EXPECT_LE(placed, job.MaxPlaced);
            }
        }
    }
}

}  // namespace
}  // namespace lumbrix::testing

// The single-sheet optimiser's nested entry point from the engine's side:
// generated sheets whose every layout copy the independent layout validator
// checks (without the guillotine rule; some holes written with reversed
// corners), and the search's own rules: trims, the turned population, the
// waste filling, holes with reversed corners and the plug-in comparison.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "search/cut_single_sheet.h"
#include "support/job_generator.h"
#include "support/layout_records.h"
#include "support/layout_validator.h"
#include "support/optimiser_stand_in.h"

namespace lumbrix::testing {
namespace {

constexpr int kGeneratedJobs = GeneratedJobCount(3000);

// Nested layouts need not be guillotine; every other rule holds.
constexpr ValidatorOptions kNestedRules{false, false};

// Every generated sheet is searched and every copy of its layout validated:
// geometry, blade gaps, holes, wastes, demand sizes of the copy's pieces,
// covered share; no demand piece serves two places. The wastes of a layout
// keep out of the trims, except the one waste of the whole sheet that a sheet
// without any candidate gets.
TEST(NestedSearch, GeneratedSheetsGiveValidLayouts) {
    JobGeneratorLimits limits;
    limits.MaxPieces = 30;
    limits.ReversedHoleCornersPercent = 30;
    JobGenerator jobs(20261230, limits);
    int32_t placedSheets = 0;
    for (int n = 0; n < kGeneratedJobs; ++n) {
        GeneratedJob job = jobs.Next();
        EngineStandIn e(2);
        e.SetSheet(job.Sheet, job.Parameters);
        e.SetDemand(job.Demand);
        e.opt.SetPopulationSize(1 + n % 3);
        e.opt.SetRandomSeed(n);
        e.opt.SetWasteType(n % 2);
        e.opt.OptimizeNested(n % 5);
        ASSERT_EQ(e.solutions, 1);
        ValidatorOptions rules = kNestedRules;
        rules.WastesInsideTrims = !e.seen.Copies[0].Pieces.empty();
        const auto faults = e.CopyFaults(job.Sheet, job.Demand, job.Parameters, rules);
        ASSERT_TRUE(faults.empty()) << "job " << n << "\n" << JoinViolations(faults);
        EXPECT_EQ(e.opt.Idle, 1);
        EXPECT_EQ(e.opt.NestedPopulation, nullptr);
        placedSheets += !e.seen.Copies[0].Pieces.empty();
    }
    EXPECT_GT(placedSheets, kGeneratedJobs / 2);
}

// A plug-in that prefers less placed area and notes the extents of the
// records it is shown.
int32_t gPluginCalls = 0;
std::set<std::pair<int32_t, int32_t>> gPluginExtents;

int32_t PreferLessPlacedArea(const void* first, const void* second) {
    const auto& a = *static_cast<const PlyraChromosomeNested*>(first);
    const auto& b = *static_cast<const PlyraChromosomeNested*>(second);
    ++gPluginCalls;
    gPluginExtents.insert({a.Sheet.Length, a.Sheet.Width});
    if (a.PlacedArea < b.PlacedArea) return -1;
    return a.PlacedArea > b.PlacedArea ? 1 : 0;
}

double SearchedArea(const SheetGeometry& sheet, TCompareSheetsFunc plugin) {
    EngineStandIn e(4);
    e.SetSheet(sheet, {2, 0, 0, 0});
    std::vector<DemandPiece> pieces;
    for (int i = 0; i < 12; ++i) pieces.push_back(MakeDemand(40 + 9 * i, 30 + 5 * (i % 4), 1));
    e.SetDemand(Indexed(pieces));
    e.opt.SetPopulationSize(2);
    e.opt.CompareSheets = plugin;
    gPluginCalls = 0;
    gPluginExtents.clear();
    e.opt.OptimizeNested(0);
    EXPECT_EQ(e.solutions, 1);
    return e.seen.UsedArea;
}

TEST(NestedSearch, ThePluginComparisonDecidesAlone) {
    const SheetGeometry sheet = Sheet(220, 150);
    const double builtIn = SearchedArea(sheet, nullptr);
    EXPECT_EQ(gPluginCalls, 0);
    const double withPlugin = SearchedArea(sheet, &PreferLessPlacedArea);
    EXPECT_GT(gPluginCalls, 0);
    EXPECT_LT(withPlugin, builtIn);
}

// The turned population searches the sheet with its extents exchanged; a
// square sheet has none, even when its trims leave a rectangle that is not
// square.
TEST(NestedSearch, OnlyASheetThatIsNotSquareIsSearchedTurned) {
    SearchedArea(Sheet(220, 150), &PreferLessPlacedArea);
    EXPECT_EQ(gPluginExtents.count({150, 220}), 1u);
    SheetGeometry square = Sheet(200, 200);
    square.TrimLeft = 30;
    SearchedArea(square, &PreferLessPlacedArea);
    EXPECT_EQ(gPluginExtents.count({170, 200}), 1u);
    EXPECT_EQ(gPluginExtents.count({200, 170}), 0u);
}

// The search works inside the trims: a hole wholly in the trim is no
// obstacle, one across the trim line only where it reaches inside; the layout
// comes back in the sheet's frame.
TEST(NestedSearch, TrimsAndHolesAsTheSearchSeesThem) {
    SheetGeometry sheet = Sheet(100, 50);
    sheet.TrimLeft = 10;
    sheet.Holes = {MakeHole(0, 0, 8, 50), MakeHole(5, 0, 20, 20)};
    EngineStandIn e(2);
    e.SetSheet(sheet, {});
    e.SetDemand(Indexed({MakeDemand(90, 30)}));
    e.opt.SetPopulationSize(1);
    e.opt.OptimizeNested(0);
    ASSERT_EQ(e.seen.Copies.size(), 1u);
    const SheetLayout& l = e.seen.Copies[0];
    ASSERT_EQ(l.Pieces.size(), 1u);
    EXPECT_EQ(l.Pieces[0].TopX, 10);
    EXPECT_EQ(l.Pieces[0].TopY, 20);
    EXPECT_EQ(l.Pieces[0].BottomX, 100);
    EXPECT_EQ(l.Pieces[0].BottomY, 50);
    EXPECT_EQ(e.opt.TrimLeft, 10);
    for (const WasteRectangle& w : l.Wastes) EXPECT_GE(w.TopX, 10);
}

// Holes written with their corners in reverse order, as a load file keeps
// them: the search, its turned population and the filling of the wastes all
// keep every piece off them.
struct ReversedHoleJob {
    const char* Name;
    SheetGeometry Sheet;
    std::vector<DemandPiece> Demand;
    int32_t Placed;
};

SheetGeometry HoledSheet(int32_t length, int32_t width, int32_t trimLeft, HoleRecord hole) {
    SheetGeometry s = Sheet(length, width);
    s.TrimLeft = trimLeft;
    s.Holes = {hole};
    return s;
}

TEST(NestedSearch, HolesWithReversedCornersAreKeptFree) {
    const HoleRecord reversedX = MakeHole(60, 0, 10, 60);
    std::vector<DemandPiece> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.push_back(MakeDemand(150 + 40 * (i % 4), 120 + 30 * (i % 3), 1));
    const std::vector<ReversedHoleJob> jobs = {
        {"left trim, one piece", HoledSheet(200, 100, 5, reversedX), Indexed({MakeDemand(50, 50)}),
         1},
        {"no trims, the turned population", HoledSheet(120, 100, 0, reversedX),
         Indexed({MakeDemand(60, 100), MakeDemand(60, 60)}), 1},
        {"both corners reversed", HoledSheet(2000, 1000, 0, MakeHole(900, 600, 100, 100)),
         Indexed(twelve), 12},
    };
    for (const ReversedHoleJob& job : jobs) {
        SCOPED_TRACE(job.Name);
        EngineStandIn e(3);
        e.SetSheet(job.Sheet, {});
        e.SetDemand(job.Demand);
        e.opt.SetPopulationSize(2);
        e.opt.OptimizeNested(0);
        ASSERT_EQ(e.solutions, 1);
        const auto faults = e.CopyFaults(job.Sheet, job.Demand, {}, kNestedRules);
        EXPECT_TRUE(faults.empty()) << JoinViolations(faults);
        EXPECT_EQ(e.seen.Copies[0].Pieces.size(), size_t(job.Placed));
    }
}

}  // namespace
}  // namespace lumbrix::testing

// The single-sheet optimiser's guillotine entry point from the engine's side:
// its life cycle and callbacks, and thousands of generated sheets whose every
// layout copy the independent layout validator checks.
#include <gtest/gtest.h>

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

TEST(GuillotineSearch, ASheetWithoutFittingPiecesGetsOneWaste) {
    EngineStandIn e;
    e.SetSheet(Sheet(100, 50), {});
    e.SetDemand(Indexed({MakeDemand(120, 10), MakeDemand(10, 60), MakeDemand(0, 0)}));
    e.opt.SetPopulationSize(1);
    e.opt.OptimizeGuillotine(0);
    EXPECT_EQ(e.solutions, 1);
    EXPECT_EQ(e.ticks, 0);
    ASSERT_EQ(e.seen.Repetitions, 1);
    const SheetLayout& l = e.seen.Copies[0];
    EXPECT_TRUE(l.Pieces.empty());
    EXPECT_TRUE(l.Cuts.empty());
    ASSERT_EQ(l.Wastes.size(), 1u);
    EXPECT_EQ(l.Wastes[0].BottomX, 100);
    EXPECT_EQ(l.Wastes[0].BottomY, 50);
    EXPECT_TRUE(e.seen.IdleInside);
    EXPECT_EQ(e.opt.GetCutCount(), 0);  // the result is released after the callback
}

TEST(GuillotineSearch, ATilingEndsBeforeAnyTickAndRepeatsOverTheFreeDemand) {
    EngineStandIn e;
    e.SetSheet(Sheet(100, 100), {});
    e.SetDemand(Indexed(std::vector<DemandPiece>(9, MakeDemand(50, 50))));
    e.opt.SetPopulationSize(1);
    e.opt.OptimizeGuillotine(0);
    EXPECT_EQ(e.ticks, 0);
    EXPECT_EQ(e.seen.Repetitions, 2);  // 4 + 4 of 9, one left over
    EXPECT_EQ(e.seen.UsedArea, 10000.0);
    // Afterwards the layout is gone and the getters read nothing of it.
    EXPECT_EQ(e.opt.GetPlacedCount(), 0);
    int32_t x1 = -7, y1 = -7, x2 = -7, y2 = -7, d = -7, ext = -7;
    int8_t rot = -7;
    e.opt.GetPlacedPiece(0, 0, x1, y1, x2, y2, rot, d, ext);
    EXPECT_EQ(x1, -7);
    EXPECT_EQ(d, -7);
    EXPECT_EQ(e.opt.GetPieceCopyIndex(0), -1);
    int32_t free = 0;
    for (int32_t c : e.seen.CopyOf) free += c == -1;
    EXPECT_EQ(free, 1);
}

TEST(GuillotineSearch, StopInsideTheTickEndsTheSearchWithItsBest) {
    EngineStandIn e(1000);
    e.SetSheet(Sheet(1000, 700), {3, 0, 0, 0});
    std::vector<DemandPiece> pieces;
    for (int i = 0; i < 30; ++i)
        pieces.push_back(MakeDemand(90 + 7 * (i % 9), 60 + 11 * (i % 5), 1));
    e.SetDemand(Indexed(pieces));
    e.opt.SetPopulationSize(3);
    e.stopAfterTicks = 4;
    e.opt.OptimizeGuillotine(2);
    EXPECT_EQ(e.ticks, 4);
    EXPECT_EQ(e.solutions, 1);
    EXPECT_GT(e.seen.UsedArea, 0.0);
    EXPECT_EQ(e.opt.Idle, 1);
    EXPECT_EQ(e.opt.MaximalCutLengthGiven, 0);
}

TEST(GuillotineSearch, SettersWaitWhileASearchRuns) {
    EngineStandIn e;
    e.opt.Idle = 0;
    e.opt.SetLength(50);
    e.opt.SetBladeWidth(3);
    e.opt.SetRandomSeed(9);
    EXPECT_EQ(e.opt.GetLength(), 0);
    EXPECT_EQ(e.opt.BladeWidth, 0);
    EXPECT_EQ(e.opt.RandomSeed, 9);
    e.opt.Idle = 1;
    e.opt.SetLength(-5);
    e.opt.SetFirstDirectionMultiStages(2);
    e.opt.SetPopulationSize(0);
    e.opt.SetMaximalCutLength(-1);
    EXPECT_EQ(e.opt.GetLength(), 0);
    EXPECT_EQ(e.opt.FirstDirectionMultiStages, 0);
    EXPECT_EQ(e.opt.PopulationSize, 1);
    EXPECT_EQ(e.opt.MaximalCutLengthGiven, 0);
}

// A plug-in that prefers the layout with less placed area replaces the
// built-in comparisons: it sees the individuals' layouts and its answer
// decides which layout the search keeps.
int32_t gPluginCalls = 0;
int32_t gPluginSheetLength = 0;

int32_t PreferLessPlacedArea(const void* first, const void* second) {
    const auto& a = *static_cast<const PlyraChromosomeGuillotine*>(first);
    const auto& b = *static_cast<const PlyraChromosomeGuillotine*>(second);
    ++gPluginCalls;
    gPluginSheetLength = a.Sheet.Length;
    if (a.PlacedArea < b.PlacedArea) return -1;
    return a.PlacedArea > b.PlacedArea ? 1 : 0;
}

double SearchedArea(TCompareSheetsFunc plugin) {
    EngineStandIn e(4);
    e.SetSheet(Sheet(220, 150), {2, 0, 0, 0});
    std::vector<DemandPiece> pieces;
    for (int i = 0; i < 12; ++i) pieces.push_back(MakeDemand(40 + 9 * i, 30 + 5 * (i % 4), 1));
    e.SetDemand(Indexed(pieces));
    e.opt.SetPopulationSize(2);
    e.opt.CompareSheets = plugin;
    e.opt.OptimizeGuillotine(0);
    return e.seen.UsedArea;
}

TEST(GuillotineSearch, ThePluginComparisonDecidesAlone) {
    const double builtIn = SearchedArea(nullptr);
    EXPECT_EQ(gPluginCalls, 0);
    const double withPlugin = SearchedArea(&PreferLessPlacedArea);
    EXPECT_GT(gPluginCalls, 0);
    EXPECT_EQ(gPluginSheetLength, 220);
    EXPECT_LT(withPlugin, builtIn);
}

// Every generated sheet is searched and every copy of its layout validated:
// geometry, demand sizes of the copy's pieces, covered share; no demand piece
// serves two places.
TEST(GuillotineSearch, GeneratedSheetsGiveValidLayouts) {
    JobGenerator jobs(20261231);
    int32_t placedSheets = 0;
    for (int n = 0; n < kGeneratedJobs; ++n) {
        GeneratedJob job = jobs.Next();
        if (n % 4 == 0) {
            // Turnable pieces with their sides exchanged can fill a copy's places.
            const size_t given = job.Demand.size();
            for (size_t i = 0; i < given; ++i) {
                if (job.Demand[i].CanRotate == 0) continue;
                DemandPiece turned = job.Demand[i];
                std::swap(turned.Length, turned.Width);
                turned.OwnIndex = job.DemandCount();
                job.Demand.push_back(turned);
            }
        }
        EngineStandIn e(2);
        e.SetSheet(job.Sheet, job.Parameters);
        e.SetDemand(job.Demand);
        e.opt.SetPopulationSize(1 + n % 3);
        e.opt.SetRandomSeed(n);
        e.opt.SetWasteType(n % 2);
        e.opt.MinimalUsefulSize = (n % 5) * 10;
        e.opt.OptimizeGuillotine(n % 5);
        ASSERT_EQ(e.solutions, 1);
        const auto faults = e.CopyFaults(job.Sheet, job.Demand, job.Parameters, {true, false});
        ASSERT_TRUE(faults.empty()) << "job " << n << "\n" << JoinViolations(faults);
        placedSheets += !e.seen.Copies[0].Pieces.empty();
    }
    EXPECT_GT(placedSheets, kGeneratedJobs / 2);
}

}  // namespace
}  // namespace lumbrix::testing

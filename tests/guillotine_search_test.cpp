// The single-sheet optimiser's guillotine entry point from the engine's side:
// its life cycle and callbacks, and thousands of generated sheets whose every
// layout copy the independent layout validator checks.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "search/cut_single_sheet.h"
#include "support/job_generator.h"
#include "support/layout_records.h"
#include "support/layout_validator.h"

namespace lumbrix {
namespace {

using testing::CutParameters;
using testing::GeneratedJob;
using testing::JobGenerator;
using testing::MakeDemand;
using testing::SheetLayout;

#if defined(__SANITIZE_ADDRESS__)
constexpr int kGeneratedJobs = 300;
#else
constexpr int kGeneratedJobs = 3000;
#endif

// Plays the engine's part: hands a sheet over, ends stalled searches after a
// few generations without improvement, and keeps what OnSolution could read.
class EngineStandIn {
  public:
    explicit EngineStandIn(int32_t stallLimit = 3) : stallLimit_(stallLimit) {
        opt.OnIteration = {&EngineStandIn::Tick, this};
        opt.OnSolution = {&EngineStandIn::Solution, this};
    }

    void SetSheet(const testing::SheetGeometry& s, const CutParameters& p) {
        opt.SetLength(s.Length);
        opt.SetWidth(s.Width);
        opt.SetTrimTop(s.TrimTop);
        opt.SetTrimLeft(s.TrimLeft);
        opt.SetTrimBottom(s.TrimBottom);
        opt.SetTrimRight(s.TrimRight);
        opt.SetHoleCount(int32_t(s.Holes.size()));
        for (size_t i = 0; i < s.Holes.size(); ++i) {
            const HoleRecord& h = s.Holes[i];
            opt.SetHole(int32_t(i), h.TopX, h.TopY, h.BottomX, h.BottomY, h.ExternalID);
        }
        opt.SetBladeWidth(p.BladeWidth);
        opt.SetMinimalLengthBreakage(p.MinimalLengthBreakage);
        opt.SetMinimalWidthBreakage(p.MinimalWidthBreakage);
        opt.SetMaximalCutLength(p.MaximalCutLength);
    }

    void SetDemand(std::vector<DemandPiece> demand) {
        demand_ = std::move(demand);
        opt.DemandList = demand_.data();
        opt.DemandCount = int32_t(demand_.size());
    }

    // What the handler read through the getters, one layout per copy.
    struct Seen {
        int32_t Repetitions = 0;
        std::vector<SheetLayout> Copies;
        std::vector<int32_t> CopyOf;  // GetPieceCopyIndex per demand piece
        double UsedArea = 0.0;
        bool IdleInside = false;
    };

    TCutSingleSheet2D opt;
    int32_t ticks = 0;
    int32_t solutions = 0;
    int32_t stopAfterTicks = -1;
    Seen seen;

  private:
    static void Tick(void* self) { static_cast<EngineStandIn*>(self)->OnTick(); }
    static void Solution(void* self) { static_cast<EngineStandIn*>(self)->OnResult(); }

    void OnTick() {
        ++ticks;
        stall_ = opt.HasImproved() ? 0 : stall_ + 1;
        if (stall_ == stallLimit_ || ticks == stopAfterTicks) {
            opt.Stop();
            stall_ = 0;
        }
    }

    void OnResult() {
        ++solutions;
        seen = Seen();
        seen.IdleInside = opt.Idle != 0;
        seen.Repetitions = opt.GetRepetitions();
        seen.UsedArea = opt.Result.UsedArea;
        for (int32_t d = 0; d < opt.GetPieceCount(); ++d) {
            seen.CopyOf.push_back(opt.GetPieceCopyIndex(d));
        }
        for (int32_t copy = 0; copy < seen.Repetitions; ++copy) {
            SheetLayout layout;
            for (int32_t i = 0; i < opt.GetPlacedCount(); ++i) {
                PlacedPiece p;
                opt.GetPlacedPiece(i, copy, p.TopX, p.TopY, p.BottomX, p.BottomY, p.Rotated,
                                   p.DemandIndex, p.DemandExternalID);
                p.SizeX = p.BottomX - p.TopX;
                p.SizeY = p.BottomY - p.TopY;
                layout.Pieces.push_back(p);
            }
            for (int32_t i = 0; i < opt.GetCutCount(); ++i) {
                CutRecord c;
                opt.GetCut(i, c.TopX, c.TopY, c.BottomX, c.BottomY, c.CutThickness, c.Level, c.Tag);
                layout.Cuts.push_back(c);
            }
            for (int32_t i = 0; i < opt.GetWasteCount(); ++i) {
                WasteRectangle w;
                opt.GetWaste(i, w.TopX, w.TopY, w.BottomX, w.BottomY);
                w.SizeX = w.BottomX - w.TopX;
                w.SizeY = w.BottomY - w.TopY;
                layout.Wastes.push_back(w);
            }
            layout.CoveredShare =
                seen.UsedArea * 100.0 / (double(opt.GetLength()) * opt.GetWidth());
            seen.Copies.push_back(std::move(layout));
        }
    }

    std::vector<DemandPiece> demand_;
    int32_t stallLimit_;
    int32_t stall_ = 0;
};

testing::SheetGeometry Sheet(int32_t length, int32_t width) {
    testing::SheetGeometry s;
    s.Length = length;
    s.Width = width;
    return s;
}

std::vector<DemandPiece> Indexed(std::vector<DemandPiece> pieces) {
    for (size_t i = 0; i < pieces.size(); ++i) pieces[i].OwnIndex = int32_t(i);
    return pieces;
}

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
        const auto demand = testing::DemandSizesOf(job.Demand.data(), job.DemandCount());
        std::set<int32_t> used;
        for (int32_t copy = 0; copy < e.seen.Repetitions; ++copy) {
            const SheetLayout& layout = e.seen.Copies[copy];
            const auto faults =
                testing::ValidateLayout(job.Sheet, demand, job.Parameters, layout, {true, false});
            ASSERT_TRUE(faults.empty()) << "job " << n << " copy " << copy << "\n"
                                        << testing::JoinViolations(faults);
            for (const PlacedPiece& p : layout.Pieces) {
                ASSERT_TRUE(used.insert(p.DemandIndex).second) << "job " << n;
                ASSERT_EQ(e.seen.CopyOf[p.DemandIndex], copy) << "job " << n;
            }
        }
        placedSheets += !e.seen.Copies[0].Pieces.empty();
    }
    EXPECT_GT(placedSheets, kGeneratedJobs / 2);
}

}  // namespace
}  // namespace lumbrix

// Waste rectangles of nested layouts, their statistics, and the filling of a
// finished layout's wastes with the pieces still unplaced.
#include "search/nested_wastes.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "search/individual_operations.h"
#include "search/nested_individual.h"
#include "search/profile_placement.h"
#include "support/layout_records.h"
#include "support/layout_validator.h"
#include "support/optimiser_stand_in.h"

namespace lumbrix {
namespace {

using testing::MakeDemand;
using testing::MakeHole;
using testing::MakePiece;

struct Corners {
    int32_t X1, Y1, X2, Y2;
};

// A nested individual of a rectangle holding the given pieces.
class NestedLayout {
  public:
    NestedLayout(int32_t length, int32_t width, const std::vector<PlacedPiece>& pieces) {
        const int32_t n = std::max<int32_t>(int32_t(pieces.size()), 1);
        PrepareIndividual(c, n, length, width, 1, n);
        for (const PlacedPiece& p : pieces) c.Sheet.Pieces[c.Sheet.PieceCount++] = p;
    }
    ~NestedLayout() { c.Free(); }

    std::vector<Corners> Wastes() const {
        std::vector<Corners> out;
        for (int32_t i = 0; i < c.Sheet.WasteCount; ++i) {
            const WasteRectangle& w = c.Sheet.Wastes[i];
            EXPECT_EQ(w.SizeX, w.BottomX - w.TopX);
            EXPECT_EQ(w.SizeY, w.BottomY - w.TopY);
            out.push_back({w.TopX, w.TopY, w.BottomX, w.BottomY});
        }
        return out;
    }

    PlyraChromosomeNested c;
};

void ExpectWastes(const std::vector<Corners>& got, const std::vector<Corners>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].X1, want[i].X1) << i;
        EXPECT_EQ(got[i].Y1, want[i].Y1) << i;
        EXPECT_EQ(got[i].X2, want[i].X2) << i;
        EXPECT_EQ(got[i].Y2, want[i].Y2) << i;
    }
}

// One piece at the origin leaves the strip below it and the rest to its
// right; with a blade both start a blade from the piece and the lower one
// gives up a blade at its right for the cut between them.
TEST(NestedWastes, OnePieceLeavesTwoWastes) {
    struct Case {
        int32_t Blade;
        std::vector<Corners> Want;
    };
    const std::vector<Case> cases = {
        {0, {{0, 30, 40, 100}, {40, 0, 200, 100}}},
        {4, {{0, 34, 40, 100}, {44, 0, 200, 100}}},
    };
    for (const Case& k : cases) {
        NestedLayout l(200, 100, {MakePiece(0, 0, 40, 30)});
        BuildWasteRectangles(l.c, 200, 100, k.Blade);
        ExpectWastes(l.Wastes(), k.Want);
        EXPECT_DOUBLE_EQ(l.c.TotalWasteArea,
                         double(k.Want[0].X2 - k.Want[0].X1) * (k.Want[0].Y2 - k.Want[0].Y1) +
                             double(k.Want[1].X2 - k.Want[1].X1) * 100);
    }
}

TEST(NestedWastes, AnEmptyLayoutIsOneWaste) {
    NestedLayout l(70, 20, {});
    BuildWasteRectangles(l.c, 70, 20, 3);
    ExpectWastes(l.Wastes(), {{0, 0, 70, 20}});
    EXPECT_DOUBLE_EQ(l.c.LargestWaste, 1400.0);
}

// A piece one unit thick is no waste, and no waste reaches into it.
TEST(NestedWastes, AThinPieceIsNotFreeSpace) {
    NestedLayout l(50, 20, {MakePiece(0, 10, 30, 11), MakePiece(35, 0, 36, 20)});
    BuildWasteRectangles(l.c, 50, 20, 0);
    testing::SheetGeometry sheet = testing::Sheet(50, 20);
    testing::SheetLayout layout = testing::LayoutOf(l.c.Sheet);
    const std::vector<testing::DemandSize> demand = {{30, 1, false}, {1, 20, false}};
    layout.Pieces[0].DemandIndex = 0;
    layout.Pieces[1].DemandIndex = 1;
    const auto faults = testing::ValidateLayout(sheet, demand, {}, layout, {false, false});
    EXPECT_TRUE(faults.empty()) << testing::JoinViolations(faults);
    double free = 0.0;
    for (const Corners& w : l.Wastes()) free += double(w.X2 - w.X1) * (w.Y2 - w.Y1);
    EXPECT_DOUBLE_EQ(free, 50.0 * 20 - 30 - 20);
}

// The plain rule of a free grid cell: neither its exact centre nor one of its
// corners lies strictly inside a placed piece widened by the blade.
bool CellIsFreeByPoints(const PlyraChromosomeNested& c, int32_t xa, int32_t xb, int32_t ya,
                        int32_t yb, int32_t blade) {
    for (int32_t i = 0; i < c.Sheet.PieceCount; ++i) {
        const PlacedPiece& p = c.Sheet.Pieces[i];
        const int64_t cx = int64_t{xa} + xb, cy = int64_t{ya} + yb;
        if (2 * (int64_t{p.TopX} - blade) < cx && cx < 2 * (int64_t{p.BottomX} + blade) &&
            2 * (int64_t{p.TopY} - blade) < cy && cy < 2 * (int64_t{p.BottomY} + blade)) {
            return false;
        }
    }
    for (int32_t x : {xa, xb}) {
        for (int32_t y : {ya, yb}) {
            if (PointInPlacedPiece(c, x, y, blade)) return false;
        }
    }
    return true;
}

// The grid marks cells by the ranges of the widened pieces; on many decoded
// layouts it agrees cell by cell with the point rule.
TEST(NestedWastes, TheGridAgreesWithThePointRule) {
    std::mt19937 rng(7);
    int32_t covered = 0;
    for (int32_t job = 0; job < 300; ++job) {
        const int32_t length = 20 + int32_t(rng() % 400), width = 20 + int32_t(rng() % 400);
        const int32_t blade = int32_t(rng() % 6), n = 1 + int32_t(rng() % 40);
        std::vector<DemandPiece> pieces;
        for (int32_t i = 0; i < n; ++i) {
            pieces.push_back(
                MakeDemand(1 + int32_t(rng() % 80), 1 + int32_t(rng() % 80), int8_t(rng() % 2)));
            pieces.back().OwnIndex = i;
        }
        NestedLayout l(length, width, {});
        PrepareIndividual(l.c, n, length, width, 1, n);
        for (int32_t i = 0; i < n; ++i) {
            l.c.Order[i] = i;
            l.c.Rotation[i] = uint8_t(rng() % 2);
        }
        const HoleCoordinateLists lists;
        DecodeNested(l.c, pieces.data(), n, {length, width, blade, nullptr, 0, &lists});
        const WasteGrid grid = BuildWasteGrid(l.c, length, width, blade);
        for (size_t i = 0; i + 1 < grid.Xs.size(); ++i) {
            for (size_t j = 0; j + 1 < grid.Ys.size(); ++j) {
                const bool byPoints = CellIsFreeByPoints(l.c, grid.Xs[i], grid.Xs[i + 1],
                                                         grid.Ys[j], grid.Ys[j + 1], blade);
                ASSERT_EQ(grid.IsFree(i, j), byPoints)
                    << "job " << job << " cell " << i << "," << j;
                covered += !byPoints;
            }
        }
    }
    EXPECT_GT(covered, 1000);
}

// Wastes of equal area push the others down without taking a new place.
TEST(NestedWastes, EqualWasteAreasShareTheirRanks) {
    struct Case {
        std::vector<WasteRectangle> Wastes;
        double Largest, Second, Third;
    };
    using testing::MakeWaste;
    const std::vector<Case> cases = {
        {{MakeWaste(0, 0, 10, 10), MakeWaste(20, 0, 30, 10), MakeWaste(40, 0, 50, 10)},
         100,
         100,
         100},
        {{MakeWaste(0, 0, 10, 10), MakeWaste(20, 0, 30, 10)}, 100, 100, 0},
        {{MakeWaste(0, 0, 5, 10), MakeWaste(20, 0, 30, 10), MakeWaste(40, 0, 42, 10)}, 100, 50, 20},
    };
    for (const Case& k : cases) {
        NestedLayout l(100, 100, {});
        l.c.ReplaceWastes(int32_t(k.Wastes.size()));
        std::copy(k.Wastes.begin(), k.Wastes.end(), l.c.Sheet.Wastes);
        ComputeWasteStatistics(l.c);
        EXPECT_DOUBLE_EQ(l.c.LargestWaste, k.Largest);
        EXPECT_DOUBLE_EQ(l.c.SecondLargestWaste, k.Second);
        EXPECT_DOUBLE_EQ(l.c.ThirdLargestWaste, k.Third);
    }
}

// A finished sheet layout with one waste and five free demand pieces.
class WasteFilling : public ::testing::Test {
  protected:
    void SetUp(int32_t length, int32_t width, const WasteRectangle& waste,
               std::vector<DemandPiece> demand, std::vector<HoleRecord> holes = {}) {
        testing::SheetGeometry sheet = testing::Sheet(length, width);
        sheet.Holes = std::move(holes);
        e.SetSheet(sheet, {});
        e.SetDemand(testing::Indexed(std::move(demand)));
        e.opt.SetPopulationSize(1);
        layout.Sheet.GeneCount = e.opt.DemandCount;
        layout.Sheet.Length = length;
        layout.Sheet.Width = width;
        layout.Allocate();
        layout.Reset();
        layout.Sheet.Wastes[0] = waste;
        layout.Sheet.WasteCount = 1;
    }

    bool Fill() {
        return e.opt.FillWastesWithPieces(layout, e.opt.DemandList, e.opt.DemandCount, 0);
    }

    testing::EngineStandIn e{2};
    PlyraChromosome layout;
};

// Of five pieces of 50 x 40 a waste of 100 x 50 takes two by area; they lie
// in the waste and leave one waste beneath them.
TEST_F(WasteFilling, AWasteTakesWhatFitsByAreaAndKeepsOneSmallerWaste) {
    SetUp(300, 200, testing::MakeWaste(100, 120, 200, 170),
          std::vector<DemandPiece>(5, MakeDemand(50, 40)));
    ASSERT_TRUE(Fill());
    EXPECT_EQ(e.opt.Idle, 1);
    ASSERT_EQ(layout.Sheet.PieceCount, 2);
    for (int32_t i = 0; i < 2; ++i) {
        const PlacedPiece& p = layout.Sheet.Pieces[i];
        EXPECT_GE(p.TopX, 100);
        EXPECT_GE(p.TopY, 120);
        EXPECT_LE(p.BottomX, 200);
        EXPECT_LE(p.BottomY, 170);
    }
    const std::vector<int32_t> placement(layout.Placement, layout.Placement + 5);
    EXPECT_EQ(placement, (std::vector<int32_t>{0, 0, -1, -1, -1}));
    ASSERT_EQ(layout.Sheet.WasteCount, 1);
    const WasteRectangle& w = layout.Sheet.Wastes[0];
    EXPECT_EQ(w.TopX, 100);
    EXPECT_EQ(w.TopY, 160);
    EXPECT_EQ(w.BottomX, 200);
    EXPECT_EQ(w.BottomY, 170);
    EXPECT_DOUBLE_EQ(layout.UsedArea, 4000.0);
    EXPECT_DOUBLE_EQ(layout.TotalWasteArea, 1000.0);
    EXPECT_DOUBLE_EQ(layout.LargestWaste, 1000.0);
    ASSERT_EQ(layout.PriorityClassCount, 1);
    EXPECT_DOUBLE_EQ(layout.PriorityClassArea[0], 4000.0);
    EXPECT_FALSE(Fill());  // nothing fits the rest
}

// A waste that the pieces fill completely leaves no waste: not taken.
TEST_F(WasteFilling, AWasteFilledCompletelyIsNotTaken) {
    SetUp(300, 200, testing::MakeWaste(0, 0, 100, 50),
          std::vector<DemandPiece>(2, MakeDemand(50, 50)));
    EXPECT_FALSE(Fill());
    EXPECT_EQ(layout.Sheet.PieceCount, 0);
    EXPECT_EQ(layout.Sheet.WasteCount, 1);
    EXPECT_EQ(layout.Placement[0], -1);
}

// The pieces placed into a waste with a hole keep clear of it; the waste
// left holds the hole.
TEST_F(WasteFilling, PiecesInAWasteKeepClearOfItsHole) {
    const HoleRecord hole = MakeHole(30, 20, 110, 30);
    SetUp(200, 100, testing::MakeWaste(20, 20, 120, 80), {MakeDemand(50, 50), MakeDemand(50, 50)},
          {hole});
    ASSERT_TRUE(Fill());
    ASSERT_EQ(layout.Sheet.PieceCount, 2);
    for (int32_t i = 0; i < 2; ++i) {
        const PlacedPiece& p = layout.Sheet.Pieces[i];
        const WasteRectangle r = testing::MakeWaste(p.TopX, p.TopY, p.BottomX, p.BottomY);
        EXPECT_FALSE(TCutSingleSheet2D::OverlapsAnyHole(r, &hole, 1)) << i;
        EXPECT_EQ(p.TopY, 30) << i;
    }
    ASSERT_EQ(layout.Sheet.WasteCount, 1);
    EXPECT_EQ(layout.Sheet.Wastes[0].TopY, 20);
    EXPECT_EQ(layout.Sheet.Wastes[0].BottomY, 30);
}

// A demand piece without area is never laid, not even into a waste narrower
// than the blade that the blade around it would leave smaller.
TEST_F(WasteFilling, APieceWithoutAreaIsNotLaid) {
    SetUp(300, 200, testing::MakeWaste(0, 0, 40, 4), {MakeDemand(0, 0), MakeDemand(0, 3, 1)});
    e.opt.SetBladeWidth(5);
    EXPECT_FALSE(Fill());
    EXPECT_EQ(layout.Sheet.PieceCount, 0);
    EXPECT_EQ(layout.Sheet.WasteCount, 1);
    EXPECT_EQ(layout.Placement[0], -1);
    EXPECT_EQ(layout.Placement[1], -1);
}

}  // namespace
}  // namespace lumbrix

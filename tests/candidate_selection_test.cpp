// Candidate selection, fit and hole tests, hole-edge lists, repetitions of a
// layout and mirroring.
#include <gtest/gtest.h>

#include <vector>

#include "search/cut_single_sheet.h"
#include "support/layout_records.h"

namespace lumbrix {
namespace {

using testing::MakeDemand;
using testing::MakeHole;
using testing::MakePiece;
using testing::MakeWaste;

class CandidateTest : public ::testing::Test {
  protected:
    void SetSheet(int32_t length, int32_t width) {
        opt.SetLength(length);
        opt.SetWidth(width);
    }
    void Select(std::vector<DemandPiece> list) {
        for (size_t i = 0; i < list.size(); ++i) list[i].OwnIndex = int32_t(i);
        demand = list;
        out.assign(list.size(), DemandPiece());
        opt.SelectCandidatePieces(demand.data(), int32_t(demand.size()),
                                  MakeWaste(0, 0, opt.Length, opt.Width), out.data(), m, bound);
    }

    TCutSingleSheet2D opt;
    std::vector<DemandPiece> demand, out;
    int32_t m = -1, bound = -1;
};

TEST_F(CandidateTest, TurnedPiecesAreOfferedTurnedAndFixedOnesPassedOver) {
    SetSheet(100, 40);
    Select({MakeDemand(30, 90, 1), MakeDemand(30, 90, 0), MakeDemand(90, 30, 0)});
    ASSERT_EQ(m, 2);
    EXPECT_EQ(out[0].Length, 90);
    EXPECT_EQ(out[0].Width, 30);
    EXPECT_EQ(out[0].Turned, 1);
    EXPECT_EQ(out[0].OwnIndex, 0);
    EXPECT_EQ(out[1].Turned, 0);
    EXPECT_EQ(out[1].OwnIndex, 2);
}

TEST_F(CandidateTest, GroupsTakeWhatTheAreaHoldsAndTheBoundRoundsUp) {
    SetSheet(10, 10);
    Select(std::vector<DemandPiece>(10, MakeDemand(5, 6)));
    EXPECT_EQ(m, 3);
    EXPECT_EQ(bound, 4);
    // Smallest groups count first: 20 pieces of area 4 would fill 100 with 25.
    Select(
        {MakeDemand(5, 6), MakeDemand(5, 6), MakeDemand(2, 2), MakeDemand(2, 2), MakeDemand(2, 2)});
    EXPECT_EQ(m, 5);
    EXPECT_EQ(bound, 3 + 2);  // 3 of area 4 leave 88: ceil(88 / 30) = 3, but 2 members
}

// A side of zero or less never reaches a search, nor makes a sheet look used.
TEST_F(CandidateTest, PiecesWithoutAreaAreLeftOut) {
    SetSheet(100, 100);
    Select({MakeDemand(0, 0, 1), MakeDemand(0, 10), MakeDemand(10, -5, 1), MakeDemand(-3, -3, 1)});
    EXPECT_EQ(m, 0);
    EXPECT_EQ(bound, 0);
    Select({MakeDemand(0, 10), MakeDemand(10, 10), MakeDemand(20, 0)});
    ASSERT_EQ(m, 1);
    EXPECT_EQ(out[0].OwnIndex, 1);
    EXPECT_EQ(bound, 1);
}

TEST_F(CandidateTest, NothingFitsLeavesTheOutputUntouched) {
    SetSheet(10, 10);
    demand = {MakeDemand(11, 2), MakeDemand(2, 11)};
    out.assign(2, MakeDemand(77, 77));
    opt.SelectCandidatePieces(demand.data(), 2, MakeWaste(0, 0, 10, 10), out.data(), m, bound);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(out[0].Length, 77);
}

// One case per row of the trim table, and the breakage rules along x.
struct FitCase {
    int32_t trimTop, trimLeft, trimBottom, trimRight;
    int32_t blade, minLength;
    int32_t pieceLength;
    bool fits;
};

TEST_F(CandidateTest, FitTestsFollowTheTrimsThatBindTheRectangle) {
    const FitCase cases[] = {
        // No trims: X-free, room 100.
        {0, 0, 0, 0, 3, 10, 100, true},  // exact fit
        {0, 0, 0, 0, 3, 10, 98, true},   // leftover within the blade
        {0, 0, 0, 0, 3, 10, 96, false},  // leftover 4 < breakage + blade
        {0, 0, 0, 0, 3, 10, 87, true},   // leftover 13 = 10 + 3
        // Right trim only: X-far with gap max(13, 20) = 20.
        {0, 0, 0, 20, 3, 10, 80, true},
        {0, 0, 0, 20, 3, 10, 81, false},
        // Top and left trims, no right trim: X-start (no blade term).
        {5, 5, 0, 0, 3, 10, 100, true},
        {5, 5, 0, 0, 3, 10, 95, false},
        {5, 5, 0, 0, 3, 10, 90, true},
        // All four trims: X-both, gap 20, or within one blade of the room.
        {5, 5, 5, 20, 3, 10, 80, true},
        {5, 5, 5, 20, 3, 10, 98, true},
        {5, 5, 5, 20, 3, 10, 97, false},
        // Top trim without left trim: x stays X-free.
        {5, 0, 0, 0, 3, 10, 96, false},
    };
    for (const FitCase& c : cases) {
        TCutSingleSheet2D o;
        o.SetLength(100);
        o.SetWidth(100);
        o.SetTrimTop(c.trimTop);
        o.SetTrimLeft(c.trimLeft);
        o.SetTrimBottom(c.trimBottom);
        o.SetTrimRight(c.trimRight);
        o.SetBladeWidth(c.blade);
        o.SetMinimalLengthBreakage(c.minLength);
        // The y extent fits every y test.
        const bool fits = o.PieceFitsAt(MakeDemand(c.pieceLength, 1), MakeWaste(0, 0, 100, 100), 0,
                                        0, 0, false, nullptr, 0);
        EXPECT_EQ(fits, c.fits) << c.trimTop << c.trimLeft << c.trimBottom << c.trimRight << " "
                                << c.pieceLength;
    }
}

// All four trims, the piece placed at x = 30 (y = 30) on a 100 x 100 sheet
// with blade 5: 70 of the room remain, the far gap is max(10 + 5, trim).
// A piece may end less than a blade before the sheet's far edge only while it
// stays clear of the far trim.
struct FarTrimCase {
    int32_t farTrim;
    int32_t extent;  // of the piece along the tested axis
    bool fits;
};

TEST(PieceFitsAt, APlacedPieceNeverReachesIntoTheFarTrim) {
    const FarTrimCase cases[] = {
        {4, 55, true},   // 15 left: the far gap
        {4, 56, false},  // 14 left: neither a breakage strip nor within a blade
        {4, 66, true},   // ends at the trim's edge, 4 from the sheet's edge
        {4, 67, false},  // one into the trim, though within a blade of the edge
        {4, 70, false},  // up to the sheet's edge, across the trim
        {0, 70, true},   // no trim on that edge: the piece may reach it
        {20, 50, true},  // a trim wider than the blade leaves only the far gap
        {20, 51, false}, {20, 67, false},
    };
    for (const bool alongY : {false, true}) {
        for (const FarTrimCase& c : cases) {
            TCutSingleSheet2D o;
            o.SetLength(100);
            o.SetWidth(100);
            o.SetTrimTop(5);
            o.SetTrimLeft(5);
            o.SetTrimBottom(alongY ? c.farTrim : 5);
            o.SetTrimRight(alongY ? 5 : c.farTrim);
            o.SetBladeWidth(5);
            o.SetMinimalLengthBreakage(10);
            o.SetMinimalWidthBreakage(10);
            const DemandPiece piece = alongY ? MakeDemand(10, c.extent) : MakeDemand(c.extent, 10);
            const bool fits =
                o.PieceFitsAt(piece, MakeWaste(0, 0, 100, 100), 0, 30, 30, true, nullptr, 0);
            EXPECT_EQ(fits, c.fits)
                << (alongY ? "y" : "x") << " trim " << c.farTrim << " extent " << c.extent;
        }
    }
}

// With a left trim the piece stands at max(x - x1, offset), not at x.
TEST_F(CandidateTest, PositionedTestsLookAtTheHolesWhereThePieceStands) {
    SetSheet(100, 100);
    opt.SetTrimLeft(10);
    opt.SetBladeWidth(2);
    opt.SetMinimalLengthBreakage(5);
    const HoleRecord holes[] = {MakeHole(0, 0, 6, 5)};
    // x = 1 lies in the trim's band: the piece stands at 10 and misses the hole.
    EXPECT_TRUE(
        opt.PieceFitsAt(MakeDemand(10, 10), MakeWaste(0, 0, 100, 100), 0, 1, 0, true, holes, 1));
    const HoleRecord hit[] = {MakeHole(15, 0, 16, 5)};
    EXPECT_FALSE(
        opt.PieceFitsAt(MakeDemand(10, 10), MakeWaste(0, 0, 100, 100), 0, 1, 0, true, hit, 1));
    EXPECT_TRUE(
        opt.PieceFitsAt(MakeDemand(10, 10), MakeWaste(0, 0, 100, 100), 0, 1, 0, false, hit, 1));
}

TEST(RectanglesIntersect, TouchingRectanglesDoNotIntersect) {
    EXPECT_FALSE(
        TCutSingleSheet2D::RectanglesIntersect(MakeHole(0, 0, 10, 10), MakeWaste(10, 0, 20, 10)));
    EXPECT_FALSE(
        TCutSingleSheet2D::RectanglesIntersect(MakeHole(0, 0, 10, 10), MakeWaste(0, 10, 10, 20)));
    EXPECT_TRUE(
        TCutSingleSheet2D::RectanglesIntersect(MakeHole(0, 0, 10, 10), MakeWaste(9, 9, 20, 20)));
    EXPECT_TRUE(
        TCutSingleSheet2D::RectanglesIntersect(MakeHole(2, 2, 4, 4), MakeWaste(0, 0, 10, 10)));
}

TEST_F(CandidateTest, HoleEdgesInsideTheTrimsAreNoCandidates) {
    SetSheet(100, 100);
    opt.SetTrimLeft(10);
    opt.SetTrimTop(20);
    const HoleRecord holes[] = {MakeHole(5, 30, 40, 50), MakeHole(10, 15, 40, 20),
                                MakeHole(60, 30, 70, 90)};
    const HoleCoordinateLists lists = opt.BuildHoleCoordinateLists(holes, 3);
    EXPECT_EQ(lists.Xs, (std::vector<int32_t>{10, 40, 60, 70}));
    EXPECT_EQ(lists.Ys, (std::vector<int32_t>{20, 30, 50, 90}));
    EXPECT_TRUE(opt.BuildHoleCoordinateLists(holes, 0).Xs.empty());
}

// A layout of two pieces on a 100 x 100 sheet, as the entry point leaves it.
class RepetitionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        opt.SetLength(100);
        opt.SetWidth(100);
        demand = {MakeDemand(40, 20, 1), MakeDemand(40, 20, 1), MakeDemand(20, 40, 1),
                  MakeDemand(40, 20, 1), MakeDemand(40, 20, 1), MakeDemand(40, 20, 0, 3),
                  MakeDemand(40, 20, 1)};
        for (size_t i = 0; i < demand.size(); ++i) demand[i].OwnIndex = int32_t(i);
        opt.DemandList = demand.data();
        opt.DemandCount = int32_t(demand.size());
        PlyraChromosome& r = opt.Result;
        r.Sheet.GeneCount = opt.DemandCount;
        r.Allocate();
        r.Reset();
        AddPlaced(0, 0, 0, 40, 20, 0);
        AddPlaced(1, 0, 30, 40, 50, 0);
        r.Placement[0] = r.Placement[1] = kPlacedInLayout;
    }
    void AddPlaced(int32_t d, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int8_t rotated) {
        PlacedPiece& p = opt.Result.Sheet.Pieces[opt.Result.Sheet.PieceCount++];
        p = MakePiece(x1, y1, x2, y2, d);
        p.Rotated = rotated;
        p.DemandExternalID = 100 + d;
    }

    TCutSingleSheet2D opt;
    std::vector<DemandPiece> demand;
};

TEST_F(RepetitionTest, CopiesTakeMatchingFreePiecesOfTheSamePriority) {
    for (DemandPiece& d : demand) d.ExternalID = 100 + d.OwnIndex;
    opt.ComputeRepetitions();
    // Free and matching: 2 (turned), 3, 4, 6; piece 5 has another priority.
    EXPECT_EQ(opt.GetRepetitions(), 3);
    EXPECT_EQ(opt.GetPieceCopyIndex(2), 1);
    EXPECT_EQ(opt.GetPieceCopyIndex(3), 1);
    EXPECT_EQ(opt.GetPieceCopyIndex(4), 2);
    EXPECT_EQ(opt.GetPieceCopyIndex(6), 2);
    EXPECT_EQ(opt.GetPieceCopyIndex(5), -1);
    int32_t x1 = -1, y1 = -1, x2 = -1, y2 = -1, d = -1, ext = -1;
    int8_t rot = -1;
    opt.GetPlacedPiece(1, 2, x1, y1, x2, y2, rot, d, ext);
    EXPECT_EQ(d, 6);
    EXPECT_EQ(ext, 106);
    EXPECT_EQ(y1, 30);
    opt.GetPlacedPiece(0, 3, x1, y1, x2, y2, rot, d, ext);  // no such copy: unchanged
    EXPECT_EQ(d, 6);
}

// Demand piece 2 (20 x 40) fills the 40 x 20 place of copy 1 turned, and the
// piece getter says so.
TEST_F(RepetitionTest, ACopyReportsTheOrientationItsPieceReallyHas) {
    opt.ComputeRepetitions();
    int32_t x1, y1, x2, y2, d = -1, ext;
    int8_t rot = -1;
    opt.GetPlacedPiece(0, 1, x1, y1, x2, y2, rot, d, ext);
    EXPECT_EQ(d, 2);
    EXPECT_EQ(rot, 1);
    opt.GetPlacedPiece(1, 1, x1, y1, x2, y2, rot, d, ext);
    EXPECT_EQ(d, 3);
    EXPECT_EQ(rot, 0);
    opt.GetPlacedPiece(0, 0, x1, y1, x2, y2, rot, d, ext);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(rot, 0);
}

TEST_F(RepetitionTest, ALayoutWithoutPiecesHasOneRepetition) {
    opt.Result.Sheet.PieceCount = 0;
    opt.ComputeRepetitions();
    EXPECT_EQ(opt.GetRepetitions(), 1);
}

TEST(Mirroring, TwiceRestoresEveryRectangleAndKerf) {
    PlyraChromosome layout;
    layout.Sheet.GeneCount = 2;
    layout.Allocate();
    layout.Reset();
    TSheet& s = layout.Sheet;
    s.Pieces[0] = PlacedPiece{10, 20, 40, 50, 30, 30, 0, 0, 0};
    s.PieceCount = 1;
    s.Cuts[0] = CutRecord{40, 0, 40, 100, 3, 0, 0, 0};  // vertical: band x 40..43
    s.Cuts[1] = CutRecord{0, 50, 40, 50, 3, 0, 0, 0};   // horizontal: band y 50..53
    s.CutCount = 2;
    s.Wastes[0] = MakeWaste(43, 0, 100, 100);
    s.WasteCount = 1;
    TCutSingleSheet2D::MirrorLayoutX(layout, 100);
    EXPECT_EQ(s.Pieces[0].TopX, 60);
    EXPECT_EQ(s.Pieces[0].BottomX, 90);
    EXPECT_EQ(s.Cuts[0].TopX, 57);  // band 57..60 mirrors 40..43
    EXPECT_EQ(s.Cuts[1].TopX, 60);
    EXPECT_EQ(s.Cuts[1].BottomX, 100);
    EXPECT_EQ(s.Wastes[0].TopX, 0);
    EXPECT_EQ(s.Wastes[0].BottomX, 57);
    TCutSingleSheet2D::MirrorLayoutX(layout, 100);
    TCutSingleSheet2D::MirrorLayoutY(layout, 100);
    EXPECT_EQ(s.Cuts[1].TopY, 47);  // band 47..50 mirrors 50..53
    TCutSingleSheet2D::MirrorLayoutY(layout, 100);
    EXPECT_EQ(s.Pieces[0].TopX, 10);
    EXPECT_EQ(s.Pieces[0].TopY, 20);
    EXPECT_EQ(s.Cuts[0].TopX, 40);
    EXPECT_EQ(s.Cuts[0].BottomY, 100);
    EXPECT_EQ(s.Cuts[1].TopY, 50);
    EXPECT_EQ(s.Wastes[0].TopX, 43);
}

}  // namespace
}  // namespace lumbrix

// Profile placement of nested individuals on small hand-made rectangles:
// lowest-then-leftmost positions, orientations, blade gaps, far edges, holes,
// the profile's normal form and the compaction of a guillotine layout.
#include "search/profile_placement.h"

#include <gtest/gtest.h>

#include <vector>

#include "search/individual_operations.h"
#include "support/layout_records.h"

namespace lumbrix {
namespace {

using testing::MakeDemand;
using testing::MakeHole;
using testing::MakePiece;

// A rectangle with its holes and the individual decoded on it; the
// candidates are placed in index order with the given rotation genes.
class Placement {
  public:
    Placement(int32_t length, int32_t width, int32_t blade, std::vector<DemandPiece> candidates,
              std::vector<HoleRecord> holes = {})
        : candidates_(std::move(candidates)), holes_(std::move(holes)) {
        for (size_t i = 0; i < candidates_.size(); ++i) candidates_[i].OwnIndex = int32_t(i);
        for (const HoleRecord& h : holes_) {
            lists_.Xs.insert(lists_.Xs.end(), {h.TopX, h.BottomX});
            lists_.Ys.insert(lists_.Ys.end(), {h.TopY, h.BottomY});
        }
        std::sort(lists_.Xs.begin(), lists_.Xs.end());
        std::sort(lists_.Ys.begin(), lists_.Ys.end());
        frame.Length = length;
        frame.Width = width;
        frame.Blade = blade;
        frame.Holes = holes_.data();
        frame.HoleCount = int32_t(holes_.size());
        frame.Lists = &lists_;
        const int32_t n = int32_t(candidates_.size());
        PrepareIndividual(individual, n, length, width, 1, n);
        for (int32_t i = 0; i < n; ++i) individual.Order[i] = i;
    }
    ~Placement() { individual.Free(); }

    void Decode(std::vector<uint8_t> rotation = {}) {
        for (size_t i = 0; i < rotation.size(); ++i) individual.Rotation[i] = rotation[i];
        DecodeNested(individual, candidates_.data(), int32_t(candidates_.size()), frame);
    }

    const PlacedPiece& Piece(int32_t i) const { return individual.Sheet.Pieces[i]; }
    const DemandPiece* Candidates() const { return candidates_.data(); }

    PlacementFrame frame;
    PlyraChromosomeNested individual;

  private:
    std::vector<DemandPiece> candidates_;
    std::vector<HoleRecord> holes_;
    HoleCoordinateLists lists_;
};

void ExpectCorners(const PlacedPiece& p, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    EXPECT_EQ(p.TopX, x1);
    EXPECT_EQ(p.TopY, y1);
    EXPECT_EQ(p.BottomX, x2);
    EXPECT_EQ(p.BottomY, y2);
    EXPECT_EQ(p.SizeX, x2 - x1);
    EXPECT_EQ(p.SizeY, y2 - y1);
}

// The smallest gap along x or y between two pieces: negative when they overlap.
int32_t Gap(const PlacedPiece& a, const PlacedPiece& b) {
    const int32_t gx = std::max(b.TopX - a.BottomX, a.TopX - b.BottomX);
    const int32_t gy = std::max(b.TopY - a.BottomY, a.TopY - b.BottomY);
    return std::max(gx, gy);
}

TEST(ProfilePlacement, APieceGoesToTheOriginInItsGenesOrientation) {
    for (uint8_t gene : {0, 1}) {
        Placement p(100, 100, 0, {MakeDemand(30, 10, 1)});
        p.Decode({gene});
        ASSERT_EQ(p.individual.Sheet.PieceCount, 1);
        ExpectCorners(p.Piece(0), 0, 0, gene ? 10 : 30, gene ? 30 : 10);
        EXPECT_EQ(p.Piece(0).Rotated, gene);
        EXPECT_EQ(p.individual.Rotation[0], gene);
        EXPECT_EQ(p.individual.Placed[0], 0);
        EXPECT_EQ(p.individual.UsedX, gene ? 10 : 30);
        EXPECT_EQ(p.individual.PlacedArea, 300.0);
    }
}

// A host's -1 for "may turn" turns like 1; a piece that fits nowhere stays out.
TEST(ProfilePlacement, AnyNonZeroTurnFlagTriesBothOrientations) {
    Placement p(100, 20, 0, {MakeDemand(10, 50, -1), MakeDemand(10, 50, 0)});
    p.Decode({0, 0});
    ASSERT_EQ(p.individual.Sheet.PieceCount, 1);
    ExpectCorners(p.Piece(0), 0, 0, 50, 10);
    EXPECT_EQ(p.Piece(0).Rotated, 1);
    EXPECT_EQ(p.individual.Placed[1], kGeneNotPlaced);
}

// With a blade of 5 the second piece stands a blade to the right of the
// first, the third a blade above; a piece may end within a blade of the far
// edge.
TEST(ProfilePlacement, PiecesKeepTheBladeButNotAtTheFarEdge) {
    Placement p(100, 100, 5,
                {MakeDemand(50, 40), MakeDemand(43, 40), MakeDemand(50, 30), MakeDemand(10, 10)});
    p.Decode();
    ASSERT_EQ(p.individual.Sheet.PieceCount, 4);
    ExpectCorners(p.Piece(0), 0, 0, 50, 40);
    ExpectCorners(p.Piece(1), 55, 0, 98, 40);
    ExpectCorners(p.Piece(2), 0, 45, 50, 75);
    ExpectCorners(p.Piece(3), 55, 45, 65, 55);
    EXPECT_EQ(p.individual.UsedY, 75);
}

// The first piece goes right after the hole's right edge, which lies lower
// than on the hole's bottom edge; the second may not then end right at the
// first piece's left edge, though the profile there holds the old height.
TEST(ProfilePlacement, APieceAfterAHoleEdgeKeepsTheBladeFromTheNextOne) {
    Placement p(100, 100, 3, {MakeDemand(50, 50), MakeDemand(20, 30)}, {MakeHole(0, 0, 20, 10)});
    p.Decode();
    ASSERT_EQ(p.individual.Sheet.PieceCount, 2);
    ExpectCorners(p.Piece(0), 20, 0, 70, 50);
    EXPECT_GE(Gap(p.Piece(0), p.Piece(1)), 3);
    const HoleRecord hole = MakeHole(0, 0, 20, 10);
    for (int32_t i = 0; i < 2; ++i) {
        WasteRectangle r = testing::MakeWaste(p.Piece(i).TopX, p.Piece(i).TopY, p.Piece(i).BottomX,
                                              p.Piece(i).BottomY);
        EXPECT_FALSE(TCutSingleSheet2D::OverlapsAnyHole(r, &hole, 1)) << i;
    }
}

// A piece may stand on a hole's bottom edge and start at its right edge.
TEST(ProfilePlacement, PiecesMayTouchAHole) {
    Placement p(60, 40, 0, {MakeDemand(60, 10), MakeDemand(40, 30), MakeDemand(20, 25)},
                {MakeHole(0, 10, 20, 15)});
    p.Decode();
    ASSERT_EQ(p.individual.Sheet.PieceCount, 3);
    ExpectCorners(p.Piece(0), 0, 0, 60, 10);
    ExpectCorners(p.Piece(1), 20, 10, 60, 40);
    ExpectCorners(p.Piece(2), 0, 15, 20, 40);
}

TEST(ProfilePlacement, NormalFormMergesEqualNeighboursAndEmptySegments) {
    struct Case {
        Profile In;
        Profile Out;
    };
    const std::vector<Case> cases = {
        {{{0, 10, 5}, {10, 10, 5}, {20, 5, 7}}, {{0, 20, 5}, {20, 5, 7}}},
        {{{0, 10, 5}, {10, 0, 9}, {10, 10, 5}}, {{0, 20, 5}}},
        {{{0, 10, 5}, {10, 10, 50}, {20, 5, 99}}, {{0, 10, 5}, {10, 15, 40}}},
        {{{0, 0, 3}, {0, 25, 4}}, {{0, 0, 0}, {0, 25, 4}}},
        {{{0, 20, 4}, {20, 10, 4}}, {{0, 25, 4}}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        Profile p = cases[i].In;
        NormalizeProfile(p, 25, 40);
        ASSERT_EQ(p.size(), cases[i].Out.size()) << i;
        for (size_t k = 0; k < p.size(); ++k) {
            EXPECT_EQ(p[k].Start, cases[i].Out[k].Start) << i << ":" << k;
            EXPECT_EQ(p[k].Length, cases[i].Out[k].Length) << i << ":" << k;
            EXPECT_EQ(p[k].Height, cases[i].Out[k].Height) << i << ":" << k;
        }
    }
}

// The guillotine layout's pieces move towards the origin; a candidate the
// layout left out is placed after them.
TEST(ProfilePlacement, CompactionMovesPiecesToTheOriginAndPlacesTheRest) {
    Placement p(100, 100, 2, {MakeDemand(30, 30), MakeDemand(40, 20), MakeDemand(25, 25)});
    PlyraChromosomeGuillotine g;
    PrepareIndividual(g, 3, 100, 100, 1, 3);
    for (int32_t i = 0; i < 3; ++i) {
        g.Order[i] = i;
        g.Rotation[i] = 0;
    }
    g.Sheet.Pieces[0] = MakePiece(10, 10, 40, 40, 0);
    g.Sheet.Pieces[1] = MakePiece(50, 5, 90, 25, 1);
    g.Sheet.PieceCount = 2;
    CompactLayoutToNested(g, p.individual, p.Candidates(), 3, p.frame);
    g.Free();
    ASSERT_EQ(p.individual.Sheet.PieceCount, 3);
    ExpectCorners(p.Piece(0), 0, 0, 30, 30);
    ExpectCorners(p.Piece(1), 32, 0, 72, 20);
    EXPECT_EQ(p.Piece(2).DemandIndex, 2);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(p.individual.Placed[i], 0) << i;
    EXPECT_GE(Gap(p.Piece(0), p.Piece(2)), 2);
    EXPECT_GE(Gap(p.Piece(1), p.Piece(2)), 2);
    EXPECT_EQ(p.individual.PlacedArea, 900.0 + 800.0 + 625.0);
}

// A piece of the guillotine layout that finds no place clear of the pieces
// after it is placed with the candidates the layout left out.
TEST(ProfilePlacement, APieceWithoutACompactPlaceComesInTheSecondPass) {
    Placement p(100, 50, 0, {MakeDemand(50, 50), MakeDemand(45, 50)});
    PlyraChromosomeGuillotine g;
    PrepareIndividual(g, 2, 100, 50, 1, 2);
    for (int32_t i = 0; i < 2; ++i) {
        g.Order[i] = i;
        g.Rotation[i] = 0;
    }
    g.Sheet.Pieces[0] = MakePiece(50, 0, 100, 50, 0);
    g.Sheet.Pieces[1] = MakePiece(0, 0, 45, 50, 1);
    g.Sheet.PieceCount = 2;
    EXPECT_FALSE(IsClearOfLaterPieces(g, 0, 0, 0, 0));
    CompactLayoutToNested(g, p.individual, p.Candidates(), 2, p.frame);
    g.Free();
    ASSERT_EQ(p.individual.Sheet.PieceCount, 2);
    ExpectCorners(p.Piece(0), 0, 0, 45, 50);
    EXPECT_EQ(p.Piece(0).DemandIndex, 1);
    ExpectCorners(p.Piece(1), 45, 0, 95, 50);
    EXPECT_EQ(p.Piece(1).DemandIndex, 0);
    EXPECT_EQ(p.individual.Placed[0], 0);
    EXPECT_EQ(p.individual.Placed[1], 0);
}

}  // namespace
}  // namespace lumbrix

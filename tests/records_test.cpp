// Construction and copying of the plain records and of stock pieces with holes.
#include <gtest/gtest.h>

#include "engine/stock_piece.h"

namespace lumbrix {
namespace {

TEST(DemandPieceTest, FreshPieceIsTurnableAndNotTurned) {
    DemandPiece p;
    EXPECT_EQ(p.CanRotate, -1);
    EXPECT_EQ(p.Turned, 0);
    EXPECT_EQ(p.Length, 0);
    EXPECT_EQ(p.OwnIndex, 0);
}

TEST(CutRecordTest, OrientationFollowsEqualCoordinates) {
    struct Case {
        CutRecord cut;
        bool horizontal;
    };
    const Case cases[] = {
        {{0, 5, 10, 5}, true},
        {{3, 0, 3, 9}, false},
        {{4, 4, 4, 4}, true},  // zero length counts as horizontal
    };
    for (const Case& c : cases) EXPECT_EQ(c.cut.IsHorizontal(), c.horizontal);
}

StockPiece WithHoles(int n, int base) {
    StockPiece s;
    s.Length = 100 + base;
    s.Width = 50 + base;
    s.TrimTop = 1;
    s.OwnIndex = base;
    s.NumberOfHoles = n;
    for (int i = 0; i < n; ++i) {
        HoleRecord h;
        h.TopX = base + i;
        h.ExternalID = 10 * base + i;
        s.Holes.push_back(h);
    }
    return s;
}

TEST(StockPieceTest, CopyReplacesHolesDeeply) {
    const struct { int sourceHoles, destinationHoles; } cases[] = {{3, 2}, {3, 3}, {0, 2}, {2, 0}};
    for (const auto& c : cases) {
        StockPiece src = WithHoles(c.sourceHoles, 7);
        StockPiece dst = WithHoles(c.destinationHoles, 1);
        dst = src;
        EXPECT_EQ(dst.Length, src.Length);
        EXPECT_EQ(dst.OwnIndex, 7);
        ASSERT_EQ(dst.NumberOfHoles, c.sourceHoles);
        ASSERT_EQ(dst.Holes.size(), size_t(c.sourceHoles));
        for (int i = 0; i < c.sourceHoles; ++i) EXPECT_EQ(dst.Holes[i].ExternalID, 70 + i);
        src.Holes.clear();  // the copy owns its own holes
        EXPECT_EQ(dst.Holes.size(), size_t(c.sourceHoles));
    }
}

TEST(StockPieceTest, FreeHolesKeepsCountAndCopyStaysInBounds) {
    StockPiece s = WithHoles(3, 2);
    s.FreeHoles();
    EXPECT_EQ(s.NumberOfHoles, 3);
    EXPECT_TRUE(s.Holes.empty());
    // Copying onto, and from, a piece whose holes were released never reads a
    // released array; missing entries arrive as constructed.
    StockPiece dst = WithHoles(3, 5);
    dst.FreeHoles();
    dst = WithHoles(3, 4);
    EXPECT_EQ(dst.Holes[2].ExternalID, 42);
    StockPiece copy = s;
    ASSERT_EQ(copy.Holes.size(), 3u);
    EXPECT_EQ(copy.Holes[0].ExternalID, 0);
}

}  // namespace
}  // namespace lumbrix

// Cut ordering of small hand-drawn layouts: the guillotine order, the
// stage-by-stage order and the exchange of strips and blocks.
#include "search/cut_ordering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "search/plyra_chromosome.h"
#include "support/layout_records.h"

namespace lumbrix {

void PrintTo(const Region& r, std::ostream* os) {
    *os << "(" << r.X1 << "," << r.Y1 << ")-(" << r.X2 << "," << r.Y2 << ")";
}

namespace {

using testing::MakeCut;
using testing::MakePiece;
using testing::MakeWaste;

// A layout drawn by hand; cuts are tagged with their position in `cuts`.
struct Drawing {
    int32_t length = 0;
    int32_t width = 0;
    std::vector<CutRecord> cuts;
    std::vector<PlacedPiece> pieces;
    std::vector<WasteRectangle> wastes;
};

void Load(PlyraChromosome& layout, const Drawing& d) {
    testing::LoadLayout(layout, d.length, d.width, d.cuts, d.pieces, d.wastes);
}

std::vector<int32_t> Tags(const PlyraChromosome& layout) {
    std::vector<int32_t> tags;
    for (int32_t i = 0; i < layout.Sheet.CutCount; ++i) tags.push_back(layout.Sheet.Cuts[i].Tag);
    return tags;
}

template <class Record>
std::vector<Region> Regions(const Record* records, int32_t count) {
    std::vector<Region> out;
    for (int32_t i = 0; i < count; ++i) out.push_back(RegionOf(records[i]));
    return out;
}

// ---- Guillotine order ----

TEST(OrderCutsGuillotineTest, OrdersNestedStripsDepthFirst) {
    PlyraChromosome layout;
    Load(layout, {100,
                  60,
                  {MakeCut(70, 34, 70, 60), MakeCut(0, 10, 40, 10), MakeCut(40, 0, 40, 30),
                   MakeCut(0, 30, 100, 30, 0, 4)},
                  {},
                  {}});
    EXPECT_TRUE(layout.OrderCutsGuillotine(0, 0, 100, 60));
    // The strip cut, then the upper strip (its column, the cut inside the
    // column), then the lower strip beyond the kerf.
    EXPECT_EQ(Tags(layout), (std::vector<int32_t>{3, 2, 1, 0}));
    EXPECT_EQ(layout.Sheet.Cuts[0].CutThickness, 4);
}

TEST(OrderCutsGuillotineTest, FullHeightCutAtTheRightEdgeGoesFirst) {
    PlyraChromosome layout;
    Load(layout, {100, 50, {MakeCut(0, 20, 100, 20), MakeCut(100, 0, 100, 50)}, {}, {}});
    EXPECT_TRUE(layout.OrderCutsGuillotine(0, 0, 100, 50));
    EXPECT_EQ(Tags(layout), (std::vector<int32_t>{1, 0}));
}

TEST(OrderCutsGuillotineTest, LayoutsWithoutAGuillotineOrderStayAsTheyAre) {
    struct Case {
        const char* name;
        std::vector<CutRecord> cuts;
    };
    const Case cases[] = {
        // Four cuts wound round a middle piece: none runs through the sheet.
        {"pinwheel",
         {MakeCut(0, 10, 20, 10), MakeCut(20, 0, 20, 20), MakeCut(10, 20, 30, 20),
          MakeCut(10, 10, 10, 30)}},
        // A through cut, and one below it that ends short of the sheet's edges.
        {"stray cut", {MakeCut(0, 10, 30, 10), MakeCut(5, 20, 25, 20)}},
        {"no cuts", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlyraChromosome layout;
        Load(layout, {30, 30, c.cuts, {}, {}});
        const std::vector<int32_t> before = Tags(layout);
        EXPECT_FALSE(layout.OrderCutsGuillotine(0, 0, 30, 30));
        EXPECT_EQ(Tags(layout), before);
        EXPECT_EQ(layout.Sheet.Cuts[0].TopY, c.cuts.empty() ? 0 : c.cuts[0].TopY);
    }
}

// ---- Stage-by-stage order ----

TEST(OrderCutsByStagesTest, AttachesStripsThenTheirColumns) {
    PlyraChromosome layout;
    // Columns listed before the strip cut they end on; the strip cut's kerf
    // lies below it, where the lower column starts.
    Load(layout,
         {100,
          60,
          {MakeCut(40, 0, 40, 30, 1), MakeCut(70, 34, 70, 60, 1), MakeCut(0, 30, 100, 30, 0, 4)},
          {},
          {}});
    layout.OrderCutsByStages(100, 60, 0);
    EXPECT_EQ(Tags(layout), (std::vector<int32_t>{2, 0, 1}));
}

TEST(OrderCutsByStagesTest, APassWithoutProgressDoesNotEndTheOrdering) {
    PlyraChromosome layout;
    // First direction horizontal, but both horizontal cuts end on the vertical
    // one, which only the second pass attaches.
    Load(layout, {100,
                  60,
                  {MakeCut(0, 20, 50, 20), MakeCut(54, 40, 100, 40), MakeCut(50, 0, 50, 60, 0, 4)},
                  {},
                  {}});
    layout.OrderCutsByStages(100, 60, 0);
    EXPECT_EQ(Tags(layout), (std::vector<int32_t>{2, 0, 1}));
}

TEST(OrderCutsByStagesTest, CutsThatNeverAttachFollowTheOthersInListOrder) {
    PlyraChromosome layout;
    Load(layout, {100,
                  60,
                  {MakeCut(10, 45, 20, 45),  // ends on nothing
                   MakeCut(40, 0, 40, 30), MakeCut(0, 30, 100, 30),
                   MakeCut(85, 40, 85, 50),  // ends on nothing
                   MakeCut(70, 30, 70, 60)},
                  {},
                  {}});
    for (const int32_t direction : {0, 1}) {
        SCOPED_TRACE(direction);
        PlyraChromosome copy;
        copy.Sheet.GeneCount = layout.Sheet.GeneCount;
        copy.Allocate();
        copy = layout;
        copy.OrderCutsByStages(100, 60, direction);
        EXPECT_EQ(Tags(copy), (std::vector<int32_t>{2, 1, 4, 0, 3}));
    }
}

// ---- Strip and block exchange ----

template <class Record>
Record Transposed(Record r) {
    std::swap(r.TopX, r.TopY);
    std::swap(r.BottomX, r.BottomY);
    if constexpr (requires { r.SizeX; }) std::swap(r.SizeX, r.SizeY);
    return r;
}

Drawing Transposed(const Drawing& d) {
    Drawing t{d.width, d.length, {}, {}, {}};
    for (const CutRecord& c : d.cuts) t.cuts.push_back(Transposed(c));
    for (const PlacedPiece& p : d.pieces) t.pieces.push_back(Transposed(p));
    for (const WasteRectangle& w : d.wastes) t.wastes.push_back(Transposed(w));
    return t;
}

// Reorders a drawing from level 0 over the whole sheet and compares every
// record with the expected drawing; then the same with both drawn turned
// (x and y exchanged) in the other first direction.
void ExpectReordered(const Drawing& before, const Drawing& after, int32_t direction,
                     int32_t stages = 2) {
    for (const bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "turned" : "as drawn");
        const Drawing in = turned ? Transposed(before) : before;
        const Drawing out = turned ? Transposed(after) : after;
        const int32_t dir = turned ? 1 - direction : direction;
        PlyraChromosome layout;
        Load(layout, in);
        EXPECT_TRUE(layout.ReorderStripBlocks(0, 0, 0, in.width, in.length, dir, stages));
        const TSheet& s = layout.Sheet;
        EXPECT_EQ(Regions(s.Cuts, s.CutCount), Regions(out.cuts.data(), int32_t(out.cuts.size())));
        EXPECT_EQ(Regions(s.Pieces, s.PieceCount),
                  Regions(out.pieces.data(), int32_t(out.pieces.size())));
        EXPECT_EQ(Regions(s.Wastes, s.WasteCount),
                  Regions(out.wastes.data(), int32_t(out.wastes.size())));
    }
}

TEST(ReorderStripBlocksTest, LargerStripComesFirstWithEverythingInIt) {
    // Two strips of heights 100 and 295 with 5 wide kerfs, a rest below.
    const Drawing before{
        500,
        450,
        {MakeCut(0, 100, 500, 100, 0, 5), MakeCut(200, 0, 200, 100, 1, 5),
         MakeCut(0, 400, 500, 400, 0, 5), MakeCut(300, 105, 300, 400, 1, 5)},
        {MakePiece(0, 0, 200, 100, 1), MakePiece(0, 105, 300, 400, 2)},
        {MakeWaste(205, 0, 500, 100), MakeWaste(305, 105, 500, 400), MakeWaste(0, 405, 500, 450)}};
    const Drawing after{
        500,
        450,
        {MakeCut(0, 295, 500, 295, 0, 5), MakeCut(200, 300, 200, 400, 1, 5),
         MakeCut(0, 400, 500, 400, 0, 5), MakeCut(300, 0, 300, 295, 1, 5)},
        {MakePiece(0, 300, 200, 400, 1), MakePiece(0, 0, 300, 295, 2)},
        {MakeWaste(205, 300, 500, 400), MakeWaste(305, 0, 500, 295), MakeWaste(0, 405, 500, 450)}};
    ExpectReordered(before, after, 0);
}

// Strips of the given heights, each filled by one piece, closed by a cut of
// level 0 (no kerf).
Drawing Strips(const std::vector<int32_t>& heights) {
    Drawing d{500, 0, {}, {}, {}};
    for (size_t k = 0; k < heights.size(); ++k) {
        if (heights[k] > 0) {
            d.pieces.push_back(MakePiece(0, d.width, 500, d.width + heights[k], int32_t(k)));
        }
        d.width += heights[k];
        d.cuts.push_back(MakeCut(0, d.width, 500, d.width));
    }
    return d;
}

TEST(ReorderStripBlocksTest, StripsEndSortedLargestFirst) {
    struct Case {
        std::vector<int32_t> heights;
        std::vector<int32_t> cutsAfter;    // y of each strip cut afterwards
        std::vector<int32_t> piecesAfter;  // top y of each piece afterwards
    };
    const Case cases[] = {
        {{100, 300}, {300, 400}, {300, 0}},
        {{200, 200}, {200, 400}, {0, 200}},
        {{100, 200, 300}, {300, 500, 600}, {500, 300, 0}},
        {{0, 100, 300}, {0, 300, 400}, {300, 0}},  // the empty strip stays where it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.heights));
        const Drawing before = Strips(c.heights);
        Drawing after = before;
        for (size_t k = 0; k < after.cuts.size(); ++k) {
            after.cuts[k].TopY = after.cuts[k].BottomY = c.cutsAfter[k];
        }
        for (size_t k = 0; k < after.pieces.size(); ++k) {
            const int32_t height = after.pieces[k].SizeY;
            after.pieces[k].TopY = c.piecesAfter[k];
            after.pieces[k].BottomY = c.piecesAfter[k] + height;
        }
        ExpectReordered(before, after, 0);
    }
}

// One strip of height 200 holding three blocks side by side; the first two,
// of used heights 50 and 150, change places with their wastes and inner cut.
Drawing BlocksBefore() {
    return {
        600,
        250,
        {MakeCut(0, 200, 600, 200, 0), MakeCut(100, 0, 100, 200, 1), MakeCut(300, 0, 300, 200, 1),
         MakeCut(100, 150, 300, 150, 2)},
        {MakePiece(0, 0, 100, 50), MakePiece(100, 0, 300, 150), MakePiece(300, 0, 600, 200)},
        {MakeWaste(0, 50, 100, 200), MakeWaste(100, 150, 300, 200), MakeWaste(0, 200, 600, 250)}};
}

TEST(ReorderStripBlocksTest, BlockWhosePiecesReachFurtherComesFirst) {
    const Drawing after{
        600,
        250,
        {MakeCut(0, 200, 600, 200, 0), MakeCut(200, 0, 200, 200, 1), MakeCut(300, 0, 300, 200, 1),
         MakeCut(0, 150, 200, 150, 2)},
        {MakePiece(200, 0, 300, 50), MakePiece(0, 0, 200, 150), MakePiece(300, 0, 600, 200)},
        {MakeWaste(200, 50, 300, 200), MakeWaste(0, 150, 200, 200), MakeWaste(0, 200, 600, 250)}};
    ExpectReordered(BlocksBefore(), after, 0);
}

TEST(ReorderStripBlocksTest, RestBelowTheLastStripIsReorderedWhileStagesRemain) {
    // The same blocks, but the strip is the rest of the sheet below a strip
    // cut at y 0: no cut closes it.
    Drawing before = BlocksBefore();
    before.cuts[0] = MakeCut(0, 0, 600, 0, 0);
    before.wastes.pop_back();
    before.width = 200;
    Drawing after = before;
    after.cuts[1] = MakeCut(200, 0, 200, 200, 1);
    after.cuts[3] = MakeCut(0, 150, 200, 150, 2);
    after.pieces[0] = MakePiece(200, 0, 300, 50);
    after.pieces[1] = MakePiece(0, 0, 200, 150);
    after.wastes[0] = MakeWaste(200, 50, 300, 200);
    after.wastes[1] = MakeWaste(0, 150, 200, 200);
    ExpectReordered(before, after, 0, 1);
    ExpectReordered(before, before, 0, 0);  // no stage left below level 0
}

TEST(ReorderStripBlocksTest, LevelsWithoutCutsAreNotDescendedWhateverTheStageCount) {
    // Strip cuts listed bottom first: the rest below the last one listed
    // still holds a cut, at every deeper level, up to the number of stages.
    const Drawing d{600, 200, {MakeCut(0, 150, 600, 150), MakeCut(0, 100, 600, 100)}, {}, {}};
    ExpectReordered(d, d, 0, 2000000000);
}

TEST(ShiftTwoRegionsTest, EveryRecordMovesByWhereItLayBefore) {
    PlyraChromosome layout;
    Load(layout, {300,
                  50,
                  {MakeCut(100, 0, 100, 50), MakeCut(50, 0, 50, 50), MakeCut(200, 0, 200, 50),
                   MakeCut(300, 0, 300, 50)},
                  {MakePiece(0, 0, 50, 50), MakePiece(100, 0, 300, 50), MakePiece(50, 0, 150, 50)},
                  {MakeWaste(50, 0, 100, 50), MakeWaste(100, 0, 200, 50)}});
    BlockExchange e;
    e.Axis = BlockAxis::kX;
    e.A = {0, 0, 100, 50};
    e.B = {100, 0, 300, 50};
    e.SizeA = 100;
    e.SizeB = 200;
    e.Between = 0;
    e.After = 3;
    ShiftTwoRegions(layout.Sheet, e);
    const TSheet& s = layout.Sheet;
    // A's records land inside B's old place and stay there.
    EXPECT_EQ(Regions(s.Pieces, s.PieceCount),
              (std::vector<Region>{{200, 0, 250, 50}, {0, 0, 200, 50}, {50, 0, 150, 50}}));
    EXPECT_EQ(Regions(s.Wastes, s.WasteCount),
              (std::vector<Region>{{250, 0, 300, 50}, {0, 0, 100, 50}}));
    EXPECT_EQ(Regions(s.Cuts, s.CutCount),
              (std::vector<Region>{
                  {100, 0, 100, 50}, {250, 0, 250, 50}, {100, 0, 100, 50}, {300, 0, 300, 50}}));
}

TEST(CutOrderingGeometryTest, InsideTests) {
    const Region strip{0, 100, 500, 300};
    EXPECT_TRUE(RectInsideRect({0, 100, 500, 100}, strip));
    EXPECT_FALSE(RectInsideRect({0, 99, 500, 100}, strip));
    EXPECT_TRUE(RectInsideStrictOnOneAxis({200, 100, 200, 300}, strip));  // column
    EXPECT_TRUE(RectInsideStrictOnOneAxis({0, 200, 500, 200}, strip));    // row
    EXPECT_FALSE(RectInsideStrictOnOneAxis({0, 100, 500, 100}, strip));   // on the border
    EXPECT_FALSE(RectInsideStrictOnOneAxis({0, 300, 500, 300}, strip));
    const PlacedPiece pieces[] = {MakePiece(0, 100, 50, 180), MakePiece(50, 100, 90, 250),
                                  MakePiece(400, 250, 600, 320)};
    EXPECT_EQ(MaxYInRegion(pieces, 3, strip), 250);
    EXPECT_EQ(MaxXInRegion(pieces, 3, strip), 90);
    EXPECT_EQ(MaxYInRegion(pieces, 0, strip), 100);
}

}  // namespace
}  // namespace lumbrix

// Guillotine piece addition on small hand-drawn sheets: where the piece is
// anchored, which dividing cuts and strips are made, what the call reports,
// and the additions it refuses.
#include <gtest/gtest.h>

#include "support/engine_runs.h"
#include "support/manual_edit.h"

namespace lumbrix {
namespace {

using testing::AddGuillotine;
using testing::Addition;
using testing::CaseNamer;
using testing::Corners;
using testing::CutsOf;
using testing::DrawEditSheet;
using testing::DrawnCut;
using testing::DrawnSheet;
using testing::GiveEditStock;
using testing::HoleInput;
using testing::kNotWritten;
using testing::ManualEventCounter;
using testing::PieceCorners;
using testing::StockInput;
using testing::WasteCorners;

// Draws a sheet of free rectangles, cuts and pieces by hand, adds one piece to it and compares the
// sheet and the reported values with worked-out corners. A fixture owns the engine and lays out a
// bare 1000 x 500 sheet before each test. Two case tables feed the parameterised tests, one for
// accepted additions and one for refused ones, and each case redraws the sheet first. The single
// tests after them change engine state between the drawing and the call: cut limit, optimisation
// mode, idle flag, sheet count or event switch.
const Corners kWholeSheet{0, 0, 1000, 500};

class ManualGuillotineAdditionTest : public ::testing::Test {
  protected:
    void SetUp() override { Prepare({1000, 500}, {{kWholeSheet}}); }
    // Sets up stock and drawing together. The 4 is the blade width behind the expected numbers: a
    // cut at x = 300 leaves the next waste starting at 304. Parameterised tests call this again
    // after SetUp, so it has to replace the default sheet, not add a second one.
    void Prepare(const StockInput& stock, const DrawnSheet& drawn) {
        GiveEditStock(engine, stock, 4);
        DrawEditSheet(engine, drawn);
    }
    // Reads the first sheet only, also in the test that adds a second one.
    Chromosome& Sheet() { return *engine.PublishedSolution.Sheets.Items(0); }

    TPlyraImpl engine;
};

struct PlacedCase {
    const char* Name;
    StockInput Stock;
    DrawnSheet Drawn;
    Corners Piece;
    // 0 lets the waste's shape decide: 1000 x 500 and the square 500 x 500 are cut vertically
    // first, 496 x 500 horizontally first. 1 forces the horizontal cut first, 2 the vertical one,
    // and 3 makes none.
    int32_t CutType;
    Corners Placed;
    std::vector<DrawnCut> Cuts;  // the whole cut array afterwards
    // Order matters: the surviving wastes, then those made by the dividing cuts, then the trim
    // strips.
    std::vector<Corners> Wastes;
    // An entry is -1 where nothing was made. Trim cuts and their strips appear in the arrays but
    // are not reported here.
    std::vector<int32_t> Indices;  // removed, inserted 1 and 2, cut 1 and 2
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const PlacedCase& c, std::ostream* out) {
    *out << c.Name;
}

// The blade explains most numbers. A piece anchored bottom right at (800, 400) has its cuts at 796
// and 396, and a left trim of 10 puts the trim cut at 6. With a piece 998 wide only 2 remain, so
// that cut is 2 thick and leaves no waste. In the case with three wastes, removing waste 0 moves
// the other two to 0 and 1, so the new ones get 2 and 3, while the new cuts follow the three
// existing ones as 3 and 4.
const PlacedCase kPlacedCases[] = {
    {"vertical first in a wide waste",
     {1000, 500},
     {{kWholeSheet}},
     {0, 0, 300, 200},
     0,
     {0, 0, 300, 200},
     {{{300, 0, 300, 500}, 4}, {{0, 200, 300, 200}, 4}},
     {{304, 0, 1000, 500}, {0, 204, 300, 500}},
     {0, 0, 1, 0, 1}},
    {"both corners reversed are exchanged",
     {1000, 500},
     {{kWholeSheet}},
     {300, 200, 0, 0},
     0,
     {0, 0, 300, 200},
     {{{300, 0, 300, 500}, 4}, {{0, 200, 300, 200}, 4}},
     {{304, 0, 1000, 500}, {0, 204, 300, 500}},
     {0, 0, 1, 0, 1}},
    {"trimmed top and left with strips",
     {1000, 500, 10, 10},
     {{kWholeSheet}},
     {0, 0, 300, 200},
     1,
     {10, 10, 310, 210},
     {{{0, 210, 1000, 210}, 4}, {{310, 0, 310, 210}, 4}, {{6, 0, 6, 210}, 4}, {{10, 6, 310, 6}, 4}},
     {{0, 214, 1000, 500}, {314, 0, 1000, 210}, {0, 0, 6, 210}, {10, 0, 310, 6}},
     {0, 0, 1, 0, 1}},
    {"lower right quarter anchors bottom right",
     {1000, 500},
     {{kWholeSheet}},
     {600, 300, 800, 400},
     0,
     {800, 400, 1000, 500},
     {{{796, 0, 796, 500}, 4}, {{800, 396, 1000, 396}, 4}},
     {{0, 0, 796, 500}, {800, 0, 1000, 396}},
     {0, 0, 1, 0, 1}},
    {"the midpoint counts as right and bottom",
     {1000, 500},
     {{kWholeSheet}},
     {500, 250, 700, 350},
     0,
     {800, 400, 1000, 500},
     {{{796, 0, 796, 500}, 4}, {{800, 396, 1000, 396}, 4}},
     {{0, 0, 796, 500}, {800, 0, 1000, 396}},
     {0, 0, 1, 0, 1}},
    {"a square waste is cut vertically first",
     {500, 500},
     {{{0, 0, 500, 500}}},
     {0, 0, 100, 100},
     0,
     {0, 0, 100, 100},
     {{{100, 0, 100, 500}, 4}, {{0, 100, 100, 100}, 4}},
     {{104, 0, 500, 500}, {0, 104, 100, 500}},
     {0, 0, 1, 0, 1}},
    {"a piece that fills the waste needs no cut",
     {1000, 500},
     {{kWholeSheet}},
     {0, 0, 1000, 500},
     0,
     {0, 0, 1000, 500},
     {},
     {},
     {0, -1, -1, -1, -1}},
    {"a rest within the blade goes with a thinner cut",
     {1000, 500},
     {{kWholeSheet}},
     {0, 0, 998, 200},
     1,
     {0, 0, 998, 200},
     {{{0, 200, 1000, 200}, 4}, {{998, 0, 998, 200}, 2}},
     {{0, 204, 1000, 500}},
     {0, 0, -1, 0, 1}},
    {"cut type 3 makes no dividing cut",
     {1000, 500},
     {{kWholeSheet}},
     {0, 0, 300, 200},
     3,
     {0, 0, 300, 200},
     {},
     {},
     {0, -1, -1, -1, -1}},
    {"new wastes are counted after the removal",
     {1000, 500},
     {{{0, 0, 496, 500}, {500, 0, 1000, 200}, {500, 300, 1000, 500}},
      {{{496, 0, 496, 500}, 4}, {{500, 200, 1000, 200}, 4}, {{500, 296, 1000, 296}, 4}},
      {{500, 204, 1000, 296}}},
     {0, 0, 100, 100},
     0,
     {0, 0, 100, 100},
     {{{496, 0, 496, 500}, 4},
      {{500, 200, 1000, 200}, 4},
      {{500, 296, 1000, 296}, 4},
      {{0, 100, 496, 100}, 4},
      {{100, 0, 100, 100}, 4}},
     {{500, 0, 1000, 200}, {500, 300, 1000, 500}, {0, 104, 496, 500}, {104, 0, 496, 100}},
     {0, 2, 3, 3, 4}},
    {"a shared border goes to the lower index when the piece fits",
     {1000, 500},
     {{{0, 0, 1000, 246}, {0, 246, 1000, 500}}},
     {0, 246, 100, 346},
     2,
     {0, 146, 100, 246},
     {{{100, 0, 100, 246}, 4}, {{0, 142, 100, 142}, 4}},
     {{0, 246, 1000, 500}, {104, 0, 1000, 246}, {0, 0, 100, 142}},
     {0, 1, 2, 0, 1}},
    {"otherwise the search goes on",
     {1000, 500},
     {{{0, 0, 1000, 246}, {0, 246, 1000, 500}}},
     {0, 246, 100, 496},
     2,
     {0, 246, 100, 496},
     {{{100, 246, 100, 500}, 4}, {{0, 496, 100, 496}, 4}},
     {{0, 0, 1000, 246}, {104, 246, 1000, 500}},
     {1, 1, -1, 0, 1}},
    {"a waste trimmed all round with a piece filling it across",
     {100, 150, 20, 20, 20, 20},
     {{{0, 0, 100, 150}}},
     {0, 0, 60, 50},
     0,
     {20, 20, 80, 70},
     {{{0, 70, 100, 70}, 4}, {{16, 0, 16, 70}, 4}, {{20, 16, 80, 16}, 4}, {{80, 0, 80, 70}, 4}},
     {{0, 74, 100, 150}, {0, 0, 16, 70}, {20, 0, 80, 16}, {84, 0, 100, 70}},
     {0, 0, -1, 0, -1}},
    {"a trimmed left edge moves the piece and leaves a strip",
     {1000, 500, 0, 10},
     {{kWholeSheet}},
     {0, 0, 300, 200},
     2,
     {10, 0, 310, 200},
     {{{310, 0, 310, 500}, 4}, {{0, 200, 310, 200}, 4}, {{6, 0, 6, 200}, 4}},
     {{314, 0, 1000, 500}, {0, 204, 310, 500}, {0, 0, 6, 200}},
     {0, 0, 1, 0, 1}},
};

class PlacedCases : public ManualGuillotineAdditionTest,
                    public ::testing::WithParamInterface<PlacedCase> {};

TEST_P(PlacedCases, AnchorsCutsAndReports) {
    const PlacedCase& c = GetParam();
    Prepare(c.Stock, c.Drawn);
    // Read after Prepare because a drawn sheet may already hold a piece; the new one is expected
    // at this index.
    const int32_t piecesBefore = Sheet().Sheet.PieceCount;
    const Addition a = AddGuillotine(engine, c.Piece, c.CutType, 0x101, 77);
    EXPECT_EQ(a.AllowAdd, 1);
    EXPECT_EQ(a.IndicesList(), c.Indices);
    // Fatal on purpose: the lines below read the last piece and index the array at piecesBefore.
    ASSERT_EQ(Sheet().Sheet.PieceCount, piecesBefore + 1);
    EXPECT_EQ(PieceCorners(Sheet()).back(), c.Placed);
    const PlacedPiece& p = Sheet().Sheet.Pieces[piecesBefore];
    EXPECT_EQ(p.SizeX, c.Placed.BottomX - c.Placed.TopX);
    EXPECT_EQ(p.SizeY, c.Placed.BottomY - c.Placed.TopY);
    // The call was given 0x101, yet the stored flag has to be exactly 1.
    EXPECT_EQ(p.Rotated, 1);
    EXPECT_EQ(p.DemandIndex, piecesBefore);
    EXPECT_EQ(p.DemandExternalID, 77);
    EXPECT_EQ(CutsOf(Sheet()), c.Cuts);
    EXPECT_EQ(WasteCorners(Sheet()), c.Wastes);
    // Sizes are stored beside the corners, so survivors, new wastes and trim strips are all
    // checked for agreement.
    for (int32_t w = 0; w < Sheet().Sheet.WasteCount; ++w) {
        const WasteRectangle& r = Sheet().Sheet.Wastes[w];
        EXPECT_EQ(r.SizeX, r.BottomX - r.TopX);
        EXPECT_EQ(r.SizeY, r.BottomY - r.TopY);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacedCases, ::testing::ValuesIn(kPlacedCases), CaseNamer());

TEST_F(ManualGuillotineAdditionTest, TotalsFollowTheAddition) {
    // A starting value that matches no piece shows that the area is added to the stored total, not
    // recomputed: 5 + 60000 = 60005.
    Sheet().UsedArea = 5;
    AddGuillotine(engine, {0, 0, 300, 200});
    EXPECT_DOUBLE_EQ(Sheet().UsedArea, 5 + 300.0 * 200.0);
    // The waste right of the first cut, 1000 - 304 = 696 wide, beats the 300 x 296 one below the
    // piece.
    EXPECT_DOUBLE_EQ(Sheet().LargestWaste, 696.0 * 500.0);
    EXPECT_EQ(engine.MaximalCutLength, kDefaultMaximalCutLength);
}

struct RefusedCase {
    const char* Name;
    StockInput Stock;
    DrawnSheet Drawn;
    Corners Piece;
    int32_t CutType;
    int32_t MaximalCutLength;  // 0: as the engine starts
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.Name;
}

// The same sheet that the first accepted case ends with, so the requested point lies inside a
// placed piece and in no waste.
const DrawnSheet kOnePlaced{{{304, 0, 1000, 500}, {0, 204, 300, 500}},
                            {{{300, 0, 300, 500}, 4}, {{0, 200, 300, 200}, 4}},
                            {{0, 0, 300, 200}}};

// Each case fails for its own reason. The waste that is too small misses by one, 596 against 597.
// With a limit of 600, cut type 1 fails on its first cut, which runs the full 1000. Cut type 2
// passes its first cut of 500 but fails on the second, which is as long as the piece, 700. Corners
// reversed in one coordinate only are refused, while the accepted table shows both reversed being
// exchanged.
const RefusedCase kRefusedCases[] = {
    {"outside the sheet", {1000, 500}, {{kWholeSheet}}, {1200, 100, 1300, 200}, 0, 0},
    {"over a piece", {1000, 500}, kOnePlaced, {100, 100, 150, 150}, 0, 0},
    {"over a hole",
     {1000, 500, 0, 0, 0, 0, 0, 0, {HoleInput{600, 0, 1000, 500}}},
     {{{0, 0, 596, 500}}},
     {700, 100, 750, 150},
     0,
     0},
    {"a waste too small",
     {1000, 500, 0, 0, 0, 0, 0, 0, {HoleInput{600, 0, 1000, 500}}},
     {{{0, 0, 596, 500}}},
     {0, 0, 597, 100},
     0,
     0},
    {"wider than the sheet", {1000, 500}, {{kWholeSheet}}, {0, 0, 1001, 100}, 0, 0},
    {"the first cut longer than the limit", {1000, 500}, {{kWholeSheet}}, {0, 0, 300, 200}, 1, 600},
    {"the second cut longer than the limit",
     {1000, 500},
     {{kWholeSheet}},
     {0, 0, 700, 200},
     2,
     600},
    {"reversed in one coordinate", {1000, 500}, {{kWholeSheet}}, {300, 0, 0, 200}, 0, 0},
    // The fit rule takes 77 to 80 here (within a blade of the near allowance),
    // but anchored 20 from one side the piece would cover the other trim.
    {"over the far trim of a waste trimmed all round",
     {100, 150, 20, 20, 20, 20},
     {{{0, 0, 100, 150}}},
     {0, 0, 80, 50},
     0,
     0},
};

class RefusedCases : public ManualGuillotineAdditionTest,
                     public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedCases, LeaveTheSheetAsItWas) {
    const RefusedCase& c = GetParam();
    Prepare(c.Stock, c.Drawn);
    // Zero in the table means leave the limit alone, so a stored limit of zero needs its own test
    // below.
    if (c.MaximalCutLength > 0) engine.set_MaximalCutLength(c.MaximalCutLength);
    const Chromosome before = Sheet();
    // Created after Prepare, so it counts just the events of the call under test.
    ManualEventCounter events(engine);
    const Addition a = AddGuillotine(engine, c.Piece, c.CutType);
    EXPECT_EQ(a.AllowAdd, 0);
    // A refusal after the search writes -1 into all five indices, unlike a call during a run,
    // which leaves them untouched.
    EXPECT_EQ(a.IndicesList(), std::vector<int32_t>(5, -1));
    EXPECT_EQ(events.Count, 1);
    EXPECT_EQ(PieceCorners(Sheet()), PieceCorners(before));
    EXPECT_EQ(CutsOf(Sheet()), CutsOf(before));
    EXPECT_EQ(WasteCorners(Sheet()), WasteCorners(before));
    EXPECT_EQ(Sheet().UsedArea, before.UsedArea);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedCases, ::testing::ValuesIn(kRefusedCases), CaseNamer());

// The counterpart of the refused case with the same piece and limit: cut type 2 needs cuts of 500
// and 300, both within 600, where type 1 would need 1000.
TEST_F(ManualGuillotineAdditionTest, ACutLimitWithinTheWasteAllowsTheOtherCutType) {
    engine.set_MaximalCutLength(600);
    EXPECT_EQ(AddGuillotine(engine, {0, 0, 300, 200}, 2).AllowAdd, 1);
}

// The two additions build on each other: the first must leave the zero in place, because the
// second starts from it and is the one that changes it.
TEST_F(ManualGuillotineAdditionTest, AStoredZeroLimitRefusesAndStays) {
    engine.set_MaximalCutLength(0);
    EXPECT_EQ(AddGuillotine(engine, {0, 0, 300, 200}).AllowAdd, 0);
    EXPECT_EQ(engine.MaximalCutLength, 0);
    // Without any cut there is nothing to measure, and the limit takes the
    // stock's longer side.
    EXPECT_EQ(AddGuillotine(engine, {0, 0, 300, 200}, 3).AllowAdd, 1);
    EXPECT_EQ(engine.MaximalCutLength, 1000);
}

// The same addition succeeds on this sheet in the accepted table; here only the mode differs.
TEST_F(ManualGuillotineAdditionTest, TheNestedModeFindsNoWaste) {
    engine.set_ManualArrangeOptimizationType(kNestedMethod);
    ManualEventCounter events(engine);
    const Addition a = AddGuillotine(engine, {0, 0, 300, 200});
    EXPECT_EQ(a.AllowAdd, 0);
    EXPECT_EQ(a.IndicesList(), std::vector<int32_t>(5, -1));
    EXPECT_EQ(events.Count, 1);
    EXPECT_EQ(Sheet().Sheet.PieceCount, 0);
}

TEST_F(ManualGuillotineAdditionTest, TheMultiStageModeHandsOver) {
    engine.set_ManualArrangeOptimizationType(kMultiStageMethod);
    engine.set_FirstDirectionMultiStages(0);
    ManualEventCounter events(engine);
    // The guillotine rule would cut this wide waste vertically first; the
    // multi-stage rule cuts along the horizontal bands.
    const Addition a = AddGuillotine(engine, {0, 0, 300, 200}, 2);
    EXPECT_EQ(a.AllowAdd, 1);
    EXPECT_EQ(CutsOf(Sheet()).front(), (DrawnCut{{0, 200, 1000, 200}, 4}));
    // Handing over must not raise a second event.
    EXPECT_EQ(events.Count, 1);
}

// The refusal flag is written and the event raised, but the index outputs keep their kNotWritten
// marker, so a caller must test AllowAdd before using them.
TEST_F(ManualGuillotineAdditionTest, WhileARunIsInProgressOnlyTheRefusalIsWritten) {
    engine.Idle = 0;
    ManualEventCounter events(engine);
    const Addition a = AddGuillotine(engine, {0, 0, 300, 200});
    EXPECT_EQ(a.AllowAdd, 0);
    EXPECT_EQ(a.IndicesList(), std::vector<int32_t>(5, kNotWritten));
    EXPECT_EQ(events.Count, 1);
    EXPECT_EQ(Sheet().Sheet.PieceCount, 0);
}

// With two sheets not even AllowAdd is written and no event is raised, so a caller sees whatever
// its variables held before.
TEST_F(ManualGuillotineAdditionTest, WithoutExactlyOneSheetNothingHappens) {
    engine.PublishedSolution.Sheets.Add(new Chromosome);
    ManualEventCounter events(engine);
    const Addition a = AddGuillotine(engine, {0, 0, 300, 200});
    EXPECT_EQ(a.AllowAdd, kNotWritten);
    EXPECT_EQ(a.IndicesList(), std::vector<int32_t>(5, kNotWritten));
    EXPECT_EQ(events.Count, 0);
    EXPECT_EQ(Sheet().Sheet.PieceCount, 0);
}

// Covers both outcomes with the switch off: the first piece fits, and the second starts at x =
// 2000, beyond the 1000 long sheet.
TEST_F(ManualGuillotineAdditionTest, InnerCallsRaiseNoEvent) {
    ManualEventCounter events(engine);
    engine.ManualArrangeRaiseEvent = 0;
    AddGuillotine(engine, {0, 0, 300, 200});
    AddGuillotine(engine, {2000, 0, 2300, 200});
    EXPECT_EQ(events.Count, 0);
}

}  // namespace
}  // namespace lumbrix

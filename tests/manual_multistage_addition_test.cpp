// Multi-stage piece addition on small hand-drawn sheets: band wastes only,
// the cut type from the band direction, the edge zones cut across the whole
// waste first, the strip-height rule, and the additions it refuses.
#include <gtest/gtest.h>

#include "support/engine_runs.h"
#include "support/manual_edit.h"

namespace lumbrix {
namespace {

using testing::Addition;
using testing::AddNStages;
using testing::CaseNamer;
using testing::Corners;
using testing::CutsOf;
using testing::DrawEditSheet;
using testing::DrawnCut;
using testing::DrawnSheet;
using testing::GiveEditStock;
using testing::IsValidPosition;
using testing::kNotWritten;
using testing::ManualEventCounter;
using testing::PieceCorners;
using testing::StockInput;
using testing::WasteCorners;

const Corners kWholeSheet{0, 0, 1000, 500};
const std::vector<int32_t> kNoneInserted(5, -1);

class ManualMultiStageAdditionTest : public ::testing::Test {
  protected:
    void SetUp() override { Prepare({1000, 500}, 0); }
    void Prepare(const StockInput& stock, int32_t firstDirection,
                 const DrawnSheet& drawn = {{kWholeSheet}}) {
        GiveEditStock(engine, stock, 4);
        engine.set_FirstDirectionMultiStages(firstDirection);
        DrawEditSheet(engine, drawn);
    }
    Chromosome& Sheet() { return *engine.PublishedSolution.Sheets.Items(0); }

    TPlyraImpl engine;
};

struct PlacedCase {
    const char* Name;
    StockInput Stock;
    int32_t FirstDirection;
    Corners Piece;
    Corners Placed;
    std::vector<DrawnCut> Cuts;
    std::vector<Corners> Wastes;
    std::vector<int32_t> Indices;  // removed, inserted 1 and 2, cut 1 and 2
};

void PrintTo(const PlacedCase& c, std::ostream* out) {
    *out << c.Name;
}

const PlacedCase kPlacedCases[] = {
    {"horizontal bands cut along the band first",
     {1000, 500},
     0,
     {0, 0, 300, 200},
     {0, 0, 300, 200},
     {{{0, 200, 1000, 200}, 4}, {{300, 0, 300, 200}, 4}},
     {{0, 204, 1000, 500}, {304, 0, 1000, 200}},
     {0, 0, 1, 0, 1}},
    {"vertical bands cut along the band first",
     {1000, 500},
     1,
     {0, 0, 300, 200},
     {0, 0, 300, 200},
     {{{300, 0, 300, 500}, 4}, {{0, 200, 300, 200}, 4}},
     {{304, 0, 1000, 500}, {0, 204, 300, 500}},
     {0, 0, 1, 0, 1}},
    {"direction 2 means vertical bands",
     {1000, 500},
     2,
     {0, 0, 300, 200},
     {0, 0, 300, 200},
     {{{300, 0, 300, 500}, 4}, {{0, 200, 300, 200}, 4}},
     {{304, 0, 1000, 500}, {0, 204, 300, 500}},
     {0, 0, 1, 0, 1}},
    {"the top trim is cut across the band first",
     {1000, 500, 10, 10},
     0,
     {0, 0, 300, 200},
     {10, 10, 310, 210},
     {{{0, 6, 1000, 6}, 4},
      {{0, 210, 1000, 210}, 4},
      {{310, 10, 310, 210}, 4},
      {{6, 10, 6, 210}, 4}},
     {{0, 0, 1000, 6}, {0, 214, 1000, 500}, {314, 10, 1000, 210}, {0, 10, 6, 210}},
     {0, 1, 2, 1, 2}},
    {"both trims along a vertical band",
     {1000, 500, 0, 10, 0, 10},
     1,
     {0, 0, 980, 200},
     {10, 0, 990, 200},
     {{{6, 0, 6, 500}, 4}, {{990, 0, 990, 500}, 4}, {{10, 200, 990, 200}, 4}},
     {{0, 0, 6, 500}, {994, 0, 1000, 500}, {10, 204, 990, 500}},
     {0, -1, 2, -1, 2}},
    // The far bottom strip beside a piece at the top right begins where the
    // left trim cut left the waste, not over the left trim's strip.
    {"the far bottom strip stops at the left trim cut",
     {1000, 500, 0, 10, 10, 0},
     1,
     {500, 0, 1490, 490},
     {10, 0, 1000, 490},
     {{{6, 0, 6, 500}, 4}, {{10, 490, 1000, 490}, 4}},
     {{0, 0, 6, 500}, {10, 494, 1000, 500}},
     {0, -1, -1, -1, -1}},
};

class PlacedCases : public ManualMultiStageAdditionTest,
                    public ::testing::WithParamInterface<PlacedCase> {};

TEST_P(PlacedCases, CutsTheBandAndReports) {
    const PlacedCase& c = GetParam();
    Prepare(c.Stock, c.FirstDirection);
    const Addition a = AddNStages(engine, c.Piece, 0, 5);
    EXPECT_EQ(a.AllowAdd, 1);
    EXPECT_EQ(a.IndicesList(), c.Indices);
    EXPECT_EQ(PieceCorners(Sheet()), std::vector<Corners>{c.Placed});
    EXPECT_EQ(Sheet().Sheet.Pieces[0].DemandExternalID, 5);
    EXPECT_EQ(CutsOf(Sheet()), c.Cuts);
    EXPECT_EQ(WasteCorners(Sheet()), c.Wastes);
    for (int32_t k = 0; k < Sheet().Sheet.CutCount; ++k) {
        EXPECT_EQ(Sheet().Sheet.Cuts[k].Level, 0);
        EXPECT_EQ(Sheet().Sheet.Cuts[k].Type, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacedCases, ::testing::ValuesIn(kPlacedCases), CaseNamer());

TEST_F(ManualMultiStageAdditionTest, TheRestOfABandTakesOnePieceAcrossIt) {
    engine.set_ManualArrangeOptimizationType(kMultiStageMethod);
    AddNStages(engine, {0, 0, 300, 200});
    EXPECT_DOUBLE_EQ(Sheet().LargestWaste, 1000.0 * 296.0);
    // Waste 1 is the rest of the first band: cut across the band first.
    const Addition a = AddNStages(engine, {304, 0, 404, 100});
    EXPECT_EQ(a.AllowAdd, 1);
    EXPECT_EQ(a.IndicesList(), (std::vector<int32_t>{1, 1, 2, 2, 3}));
    EXPECT_EQ(CutsOf(Sheet())[2], (DrawnCut{{404, 0, 404, 200}, 4}));
    EXPECT_EQ(CutsOf(Sheet())[3], (DrawnCut{{304, 100, 404, 100}, 4}));
    ASSERT_EQ(WasteCorners(Sheet())[2], (Corners{304, 104, 404, 200}));
    // Below the new piece the space is bounded by a cut that does not span
    // the sheet: no band, so nothing more goes in there.
    EXPECT_FALSE(engine.IsWasteOpenForNextStage(Sheet().Sheet.Wastes[2]));
    EXPECT_EQ(IsValidPosition(engine, {304, 104, 354, 150}), 0);
    EXPECT_EQ(AddNStages(engine, {304, 104, 354, 150}).AllowAdd, 0);
    // Beside it the band goes on.
    EXPECT_EQ(AddNStages(engine, {408, 0, 500, 200}).AllowAdd, 1);
}

struct HeightCase {
    const char* Name;
    int32_t Tolerance;
    Corners Piece;
    int32_t Allowed;
};

void PrintTo(const HeightCase& c, std::ostream* out) {
    *out << c.Name;
}

// After the first piece, waste 1 is the band rest [304, 1000] x [0, 200] and
// waste 0 the whole band [0, 1000] x [204, 500].
const HeightCase kHeightCases[] = {
    {"a band rest takes the band height", 0, {304, 0, 404, 200}, 1},
    {"but nothing lower without tolerance", 0, {304, 0, 404, 199}, 0},
    {"a tolerance admits lower pieces", 30, {304, 0, 404, 170}, 1},
    {"down to the tolerance", 30, {304, 0, 404, 169}, 0},
    {"a whole band takes any height", 0, {0, 204, 100, 254}, 1},
};

class HeightCases : public ManualMultiStageAdditionTest,
                    public ::testing::WithParamInterface<HeightCase> {};

TEST_P(HeightCases, OnlyPiecesOfTheBandHeightGoIntoItsRest) {
    const HeightCase& c = GetParam();
    AddNStages(engine, {0, 0, 300, 200});
    engine.set_OnlyPiecesOfTheSameHeightInAStrip(1);
    engine.set_HeightTolerance(c.Tolerance);
    engine.set_ManualArrangeOptimizationType(kMultiStageMethod);
    EXPECT_EQ(IsValidPosition(engine, c.Piece), c.Allowed);
    EXPECT_EQ(AddNStages(engine, c.Piece).AllowAdd, c.Allowed);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeightCases, ::testing::ValuesIn(kHeightCases), CaseNamer());

TEST_F(ManualMultiStageAdditionTest, AWasteThatIsNoBandIsPassedOver) {
    // Nothing closes the top of waste 0, so only waste 1 can take the piece.
    Prepare({1000, 500}, 0, {{{0, 100, 1000, 500}, kWholeSheet}, {}});
    EXPECT_EQ(AddNStages(engine, {0, 100, 300, 200}).WasteRemoved, 1);
    Prepare({1000, 500}, 0, {{{0, 100, 1000, 500}}, {}});
    ManualEventCounter events(engine);
    const Addition a = AddNStages(engine, {0, 100, 300, 200});
    EXPECT_EQ(a.AllowAdd, 0);
    EXPECT_EQ(a.IndicesList(), kNoneInserted);
    EXPECT_EQ(events.Count, 1);
    EXPECT_EQ(Sheet().Sheet.PieceCount, 0);
}

TEST_F(ManualMultiStageAdditionTest, AStoredZeroCutLengthRefusesEveryWaste) {
    engine.set_MaximalCutLength(0);
    const Addition a = AddNStages(engine, {0, 0, 300, 200});
    EXPECT_EQ(a.AllowAdd, 0);
    EXPECT_EQ(a.IndicesList(), kNoneInserted);
    EXPECT_EQ(engine.MaximalCutLength, 0);
    EXPECT_EQ(WasteCorners(Sheet()), std::vector<Corners>{kWholeSheet});
}

TEST_F(ManualMultiStageAdditionTest, TheCutLengthIsMeasuredForTheBandCutType) {
    // A waste where the bands begin is cut along them: its length counts.
    engine.set_MaximalCutLength(900);
    EXPECT_EQ(AddNStages(engine, {0, 0, 300, 200}).AllowAdd, 0);
    engine.set_MaximalCutLength(1000);
    EXPECT_EQ(AddNStages(engine, {0, 0, 300, 200}).AllowAdd, 1);
    // The band rest is cut across the band: its width and the piece's count.
    engine.set_MaximalCutLength(199);
    EXPECT_EQ(AddNStages(engine, {304, 0, 404, 100}).AllowAdd, 0);
    engine.set_MaximalCutLength(200);
    EXPECT_EQ(AddNStages(engine, {304, 0, 404, 100}).AllowAdd, 1);
}

TEST_F(ManualMultiStageAdditionTest, WhileARunIsInProgressOnlyTheRefusalIsWritten) {
    engine.Idle = 0;
    ManualEventCounter events(engine);
    const Addition a = AddNStages(engine, {0, 0, 300, 200});
    EXPECT_EQ(a.AllowAdd, 0);
    EXPECT_EQ(a.IndicesList(), std::vector<int32_t>(5, kNotWritten));
    EXPECT_EQ(events.Count, 1);
}

TEST_F(ManualMultiStageAdditionTest, WithoutExactlyOneSheetNothingHappens) {
    engine.PublishedSolution.Sheets.Add(new Chromosome);
    ManualEventCounter events(engine);
    const Addition a = AddNStages(engine, {0, 0, 300, 200});
    EXPECT_EQ(a.AllowAdd, kNotWritten);
    EXPECT_EQ(events.Count, 0);
}

}  // namespace
}  // namespace lumbrix

// Set-up of the edited sheet: count setters, record setters, the sheet they
// work on and the guards they keep.
#include <gtest/gtest.h>

#include "engine/plyra_impl.h"

namespace lumbrix {
namespace {

// Starts every test with one stock piece of 1000 by 500 and no edited sheet; the tests create the
// sheet through a count setter.
class ManualSetupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.set_NumberOfRepositoryPieces(1);
        engine.SetRepositoryPiece(0, 1000, 500, 0, 0, 0, 0, 7, 0, 0);
    }
    int32_t SheetCount() const { return engine.PublishedSolution.Sheets.Count; }
    // Looks the sheet up anew at each call and dereferences it unchecked, so a count setter must
    // have run before.
    Chromosome& Sheet(int32_t i = 0) { return *engine.PublishedSolution.Sheets.Items(i); }

    TPlyraImpl engine;
};

// The first count setter creates the sheet; here that is the waste count, which also takes the
// size from stock 0. Later count setters work on the same sheet, so the number of sheets stays 1.
TEST_F(ManualSetupTest, RecordSettersNeedTheSheetThatACountSetterCreates) {
    engine.ManualArrangeSetCut(0, 1, 2, 3, 2, 4);
    engine.ManualArrangeSetPiecePosition(0, 0, 0, 10, 10, 0, 1);
    engine.ManualArrangeSetWasteRectangle(0, 0, 0, 10, 10);
    EXPECT_EQ(SheetCount(), 0);
    engine.set_ManualArrangeNumberOfWastes(2);
    ASSERT_EQ(SheetCount(), 1);
    EXPECT_EQ(Sheet().StockIndex, 0);
    EXPECT_EQ(Sheet().Sheet.Length, 1000);
    EXPECT_EQ(Sheet().Sheet.Width, 500);
    EXPECT_EQ(Sheet().Sheet.WasteCount, 2);
    engine.set_ManualArrangeNumberOfCuts(1);
    engine.set_ManualArrangeNumberOfPieces(3);
    EXPECT_EQ(SheetCount(), 1);
    EXPECT_EQ(Sheet().Sheet.CutCount, 1);
    EXPECT_EQ(Sheet().Sheet.PieceCount, 3);
}

TEST_F(ManualSetupTest, NewRecordsStartEmpty) {
    engine.set_ManualArrangeNumberOfCuts(2);
    engine.set_ManualArrangeNumberOfPieces(2);
    engine.set_ManualArrangeNumberOfWastes(2);
    for (int32_t i = 0; i < 2; ++i) {
        const CutRecord& c = Sheet().Sheet.Cuts[i];
        // The OR of the fields is 0 only if each field is 0, since a set bit in one of them, also
        // of a negative value, survives.
        EXPECT_EQ(c.TopX | c.TopY | c.BottomX | c.BottomY | c.CutThickness | c.Level | c.Type, 0);
        const PlacedPiece& p = Sheet().Sheet.Pieces[i];
        EXPECT_EQ(p.TopX | p.TopY | p.BottomX | p.BottomY | p.SizeX | p.SizeY | p.Rotated |
                      p.DemandIndex | p.DemandExternalID,
                  0);
        const WasteRectangle& w = Sheet().Sheet.Wastes[i];
        EXPECT_EQ(w.TopX | w.TopY | w.BottomX | w.BottomY | w.SizeX | w.SizeY | w.StageLevel, 0);
    }
}

// The totals are made nonzero first, so that a 0 afterwards proves a reset: the piece gives a used
// area of 5000 and the waste of 900 by 500 a largest waste of 450000.
TEST_F(ManualSetupTest, CountBelowOneEmptiesAndResetsTotals) {
    engine.set_ManualArrangeNumberOfPieces(1);
    engine.set_ManualArrangeNumberOfWastes(1);
    engine.ManualArrangeSetPiecePosition(0, 0, 0, 100, 50, 0, 1);
    engine.ManualArrangeSetWasteRectangle(0, 100, 0, 1000, 500);
    // These three are written directly, because the setter calls above give no value to check
    // their reset against.
    Sheet().SurfaceCovered = 12;
    Sheet().SecondLargestWaste = 3;
    Sheet().ThirdLargestWaste = 2;
    // A size that differs from the stock tells the two setters apart: emptying the pieces leaves 1
    // by 2, emptying the wastes brings back 1000 by 500.
    Sheet().Sheet.Length = 1;  // the piece count setter keeps the size
    Sheet().Sheet.Width = 2;
    engine.set_ManualArrangeNumberOfPieces(0);
    EXPECT_EQ(Sheet().Sheet.PieceCount, 0);
    EXPECT_EQ(Sheet().Sheet.Pieces, nullptr);
    EXPECT_EQ(Sheet().UsedArea, 0);
    EXPECT_EQ(Sheet().SurfaceCovered, 0);
    EXPECT_EQ(Sheet().Sheet.Length, 1);
    EXPECT_EQ(Sheet().Sheet.Width, 2);
    // A negative count is stored as 0, not as given.
    engine.set_ManualArrangeNumberOfWastes(-3);
    EXPECT_EQ(Sheet().Sheet.WasteCount, 0);
    EXPECT_EQ(Sheet().Sheet.Wastes, nullptr);
    EXPECT_EQ(Sheet().LargestWaste, 0);
    EXPECT_EQ(Sheet().SecondLargestWaste, 0);
    EXPECT_EQ(Sheet().ThirdLargestWaste, 0);
    EXPECT_EQ(Sheet().Sheet.Length, 1000);
    EXPECT_EQ(Sheet().Sheet.Width, 500);
}

// Count setters need a sheet and take the first one, while record setters need exactly one sheet.
// A second sheet therefore stops the record setters only.
TEST_F(ManualSetupTest, WithTwoSheetsOnlyTheCountSettersActOnSheetZero) {
    engine.set_ManualArrangeNumberOfCuts(1);
    engine.PublishedSolution.Sheets.Add(new Chromosome);
    engine.set_ManualArrangeNumberOfCuts(3);
    engine.set_ManualArrangeNumberOfPieces(1);
    engine.set_ManualArrangeNumberOfWastes(1);
    EXPECT_EQ(Sheet(0).Sheet.CutCount, 3);
    EXPECT_EQ(Sheet(1).Sheet.CutCount, 0);
    engine.ManualArrangeSetCut(0, 1, 2, 3, 2, 4);
    engine.ManualArrangeSetPiecePosition(0, 0, 0, 10, 10, 0, 1);
    engine.ManualArrangeSetWasteRectangle(0, 0, 0, 10, 10);
    // Each refused call carried a nonzero bottom x, so a 0 here shows that the record was not
    // written.
    EXPECT_EQ(Sheet().Sheet.Cuts[0].BottomX, 0);
    EXPECT_EQ(Sheet().Sheet.Pieces[0].BottomX, 0);
    EXPECT_EQ(Sheet().Sheet.Wastes[0].BottomX, 0);
    EXPECT_EQ(Sheet().UsedArea, 0);
}

TEST_F(ManualSetupTest, NothingHappensWhileARunIsInProgress) {
    // One record of each kind exists before the run starts; without them the index check alone
    // could explain why the record setters write nothing.
    engine.set_ManualArrangeNumberOfCuts(1);
    engine.set_ManualArrangeNumberOfPieces(1);
    engine.set_ManualArrangeNumberOfWastes(1);
    engine.Idle = 0;
    engine.set_ManualArrangeNumberOfCuts(5);
    engine.set_ManualArrangeNumberOfPieces(5);
    engine.set_ManualArrangeNumberOfWastes(5);
    engine.ManualArrangeSetCut(0, 1, 2, 3, 2, 4);
    engine.ManualArrangeSetPiecePosition(0, 0, 0, 10, 10, 0, 1);
    engine.ManualArrangeSetWasteRectangle(0, 0, 0, 10, 10);
    EXPECT_EQ(Sheet().Sheet.CutCount, 1);
    EXPECT_EQ(Sheet().Sheet.PieceCount, 1);
    EXPECT_EQ(Sheet().Sheet.WasteCount, 1);
    EXPECT_EQ(Sheet().Sheet.Cuts[0].BottomX, 0);
    EXPECT_EQ(Sheet().Sheet.Pieces[0].BottomX, 0);
    EXPECT_EQ(Sheet().Sheet.Wastes[0].BottomX, 0);
}

// Corners as passed in, then as they must be stored. The cut test and the piece and waste test
// share the type but expect different results for a single reversed coordinate.
struct CornerCase {
    const char* name;
    int32_t topX, topY, bottomX, bottomY;
    int32_t storedTopX, storedTopY, storedBottomX, storedBottomY;
};

// The two corners change places as whole points; the coordinates are not sorted one by one. With x
// reversed, (30, 20) to (10, 40) is stored as (10, 40) to (30, 20), which leaves y reversed.
TEST_F(ManualSetupTest, CutCornersAreExchangedWhenEitherCoordinateIsReversed) {
    const CornerCase cases[] = {
        {"in order", 10, 20, 30, 20, 10, 20, 30, 20},
        {"both reversed", 30, 40, 10, 20, 10, 20, 30, 40},
        {"x reversed", 30, 20, 10, 40, 10, 40, 30, 20},
        {"y reversed", 10, 40, 30, 20, 30, 20, 10, 40},
    };
    engine.set_ManualArrangeNumberOfCuts(1);
    // The setter has no arguments for level and type, so these values must survive each call in
    // the loop.
    Sheet().Sheet.Cuts[0].Level = 2;
    Sheet().Sheet.Cuts[0].Type = 1;
    for (const CornerCase& c : cases) {
        engine.ManualArrangeSetCut(0, c.topX, c.topY, c.bottomX, c.bottomY, 4);
        const CutRecord& cut = Sheet().Sheet.Cuts[0];
        EXPECT_EQ(cut.TopX, c.storedTopX) << c.name;
        EXPECT_EQ(cut.TopY, c.storedTopY) << c.name;
        EXPECT_EQ(cut.BottomX, c.storedBottomX) << c.name;
        EXPECT_EQ(cut.BottomY, c.storedBottomY) << c.name;
        EXPECT_EQ(cut.CutThickness, 4) << c.name;
        EXPECT_EQ(cut.Level, 2) << c.name;
        EXPECT_EQ(cut.Type, 1) << c.name;
    }
    // With one cut, index 1 is the first one past the end. The setter must neither write there nor
    // lengthen the list.
    engine.ManualArrangeSetCut(1, 1, 1, 1, 1, 1);  // out of range
    engine.ManualArrangeSetCut(-1, 1, 1, 1, 1, 1);
    EXPECT_EQ(Sheet().Sheet.CutCount, 1);
}

// A single reversed coordinate is stored as given, unlike for cuts.
TEST_F(ManualSetupTest, PieceAndWasteCornersAreExchangedOnlyWhenBothAreReversed) {
    const CornerCase cases[] = {
        {"in order", 10, 20, 30, 60, 10, 20, 30, 60},
        {"both reversed", 30, 60, 10, 20, 10, 20, 30, 60},
        {"x reversed", 30, 20, 10, 60, 30, 20, 10, 60},
        {"y reversed", 10, 60, 30, 20, 10, 60, 30, 20},
    };
    for (const CornerCase& c : cases) {
        engine.set_ManualArrangeNumberOfPieces(1);
        engine.set_ManualArrangeNumberOfWastes(1);
        engine.ManualArrangeSetPiecePosition(0, c.topX, c.topY, c.bottomX, c.bottomY, 0, 9);
        engine.ManualArrangeSetWasteRectangle(0, c.topX, c.topY, c.bottomX, c.bottomY);
        const PlacedPiece& p = Sheet().Sheet.Pieces[0];
        const WasteRectangle& w = Sheet().Sheet.Wastes[0];
        // Taken from the stored corners without an absolute value: with x reversed the extents are
        // -20 and 40, so the used area is expected to be -800.
        const int32_t sizeX = c.storedBottomX - c.storedTopX;
        const int32_t sizeY = c.storedBottomY - c.storedTopY;
        EXPECT_EQ(p.TopX, c.storedTopX) << c.name;
        EXPECT_EQ(p.TopY, c.storedTopY) << c.name;
        EXPECT_EQ(p.BottomX, c.storedBottomX) << c.name;
        EXPECT_EQ(p.BottomY, c.storedBottomY) << c.name;
        EXPECT_EQ(p.SizeX, sizeX) << c.name;
        EXPECT_EQ(p.SizeY, sizeY) << c.name;
        EXPECT_EQ(w.TopX, c.storedTopX) << c.name;
        EXPECT_EQ(w.BottomY, c.storedBottomY) << c.name;
        EXPECT_EQ(w.SizeX, sizeX) << c.name;
        EXPECT_EQ(w.SizeY, sizeY) << c.name;
        // A single reversed coordinate gives a negative extent and area.
        EXPECT_EQ(Sheet().UsedArea, double(sizeX) * sizeY) << c.name;
    }
}

// Setting a piece takes its old area out before the new one goes in. The repeated call leaves
// 5000, the second piece of 30 by 10 makes 5300, and shrinking the first to 10 by 10 gives 5300 -
// 5000 + 100 = 400.
TEST_F(ManualSetupTest, PiecePositionKeepsThePlacedArea) {
    engine.set_ManualArrangeNumberOfPieces(2);
    engine.ManualArrangeSetPiecePosition(0, 0, 0, 100, 50, 0x1FF, 21);
    engine.ManualArrangeSetPiecePosition(0, 0, 0, 100, 50, 0x1FF, 21);
    EXPECT_EQ(Sheet().UsedArea, 5000);
    EXPECT_EQ(Sheet().Sheet.Pieces[0].Rotated, -1);  // the low byte 0xFF
    engine.ManualArrangeSetPiecePosition(1, 200, 0, 230, 10, 1, 22);
    EXPECT_EQ(Sheet().UsedArea, 5300);
    engine.ManualArrangeSetPiecePosition(0, 0, 0, 10, 10, 0, 21);
    EXPECT_EQ(Sheet().UsedArea, 400);
    const PlacedPiece& p = Sheet().Sheet.Pieces[1];
    // The demand index is the piece's own place in the list; the external ID is the last argument.
    EXPECT_EQ(p.DemandIndex, 1);
    EXPECT_EQ(p.DemandExternalID, 22);
    EXPECT_EQ(p.Rotated, 1);
}

// The size is copied from the stock before the index is checked, so even a refused call changes
// the sheet's length and width, but no piece and no area.
TEST_F(ManualSetupTest, PiecePositionOutOfRangeStillCopiesTheStockSize) {
    engine.set_ManualArrangeNumberOfPieces(1);
    ASSERT_EQ(Sheet().Sheet.Length, 0);  // the piece count setter sets no size
    engine.ManualArrangeSetPiecePosition(5, 0, 0, 10, 10, 0, 1);
    EXPECT_EQ(Sheet().Sheet.Length, 1000);
    EXPECT_EQ(Sheet().Sheet.Width, 500);
    EXPECT_EQ(Sheet().UsedArea, 0);
    EXPECT_EQ(Sheet().Sheet.Pieces[0].SizeX, 0);
}

// The largest waste is not worked out again from the list. Refilling slot 0 with 300 by 100, an
// area of 30000, leaves the figure at 10000, and the 50 by 50 in the empty slot 1 is too small to
// raise it.
TEST_F(ManualSetupTest, OnlyAnEmptyWasteSlotRaisesTheLargestWasteArea) {
    engine.set_ManualArrangeNumberOfWastes(2);
    engine.ManualArrangeSetWasteRectangle(0, 0, 0, 100, 100);
    EXPECT_EQ(Sheet().LargestWaste, 10000);
    engine.ManualArrangeSetWasteRectangle(0, 0, 0, 100, 100);
    EXPECT_EQ(Sheet().LargestWaste, 10000);
    engine.ManualArrangeSetWasteRectangle(0, 0, 0, 300, 100);  // a filled slot
    EXPECT_EQ(Sheet().LargestWaste, 10000);
    engine.ManualArrangeSetWasteRectangle(1, 0, 0, 50, 50);  // smaller
    EXPECT_EQ(Sheet().LargestWaste, 10000);
    // Setting the count again empties the slot and clears the largest area; otherwise 10000 would
    // hide the 2500 that follows.
    engine.set_ManualArrangeNumberOfWastes(1);
    engine.ManualArrangeSetWasteRectangle(0, 0, 0, 50, 50);
    EXPECT_EQ(Sheet().LargestWaste, 2500);
    EXPECT_EQ(Sheet().Sheet.Wastes[0].StageLevel, 0);
}

// Without a stock piece there is no size to copy, so length and width stay 0, even after the piece
// position call that would otherwise copy them.
TEST(ManualSetupWithoutStockTest, CountSettersWorkAndLeaveTheSizeAlone) {
    TPlyraImpl engine;
    engine.set_ManualArrangeNumberOfCuts(1);
    engine.set_ManualArrangeNumberOfWastes(1);
    engine.ManualArrangeSetPiecePosition(0, 0, 0, 10, 10, 0, 1);
    ASSERT_EQ(engine.PublishedSolution.Sheets.Count, 1);
    const Chromosome& sheet = *engine.PublishedSolution.Sheets.Items(0);
    EXPECT_EQ(sheet.Sheet.Length, 0);
    EXPECT_EQ(sheet.Sheet.Width, 0);
    EXPECT_EQ(sheet.Sheet.CutCount, 1);
}

}  // namespace
}  // namespace lumbrix

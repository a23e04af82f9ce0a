// The editor's cut helpers: which rectangles lie against a cut and on which
// side, which cuts end on another, when a cut may go, the merge of the wastes
// beside a removed cut and the removal of single records.
#include <gtest/gtest.h>

#include "manual/cut_sides.h"
#include "support/layout_records.h"
#include "support/manual_sheets.h"

namespace lumbrix::testing {
namespace {

// Checks the engine's cut helpers on hand-made records, mostly through tables in which each row is
// a small drawing in coordinates. The last number given to MakeCut is the thickness of the cut:
// its band runs from the line towards larger coordinates by that amount. The geometric questions
// are put to an engine without a sheet; the tests for removable cuts, merged wastes and removed
// records first place a sheet with LoadEditSheet and reach it through EditSheet.
constexpr int32_t kNoSide = -7;

// Side is what the output has to hold after the call. Rows that do not border expect kNoSide, a
// value set before the call, which shows that the helper leaves the output alone when it answers
// false.
struct BorderCase {
    const char* Name;
    CutRecord Cut;
    PlacedPiece Piece;
    bool Borders;
    int32_t Side;
};

TEST(ManualCutAdjacencyTest, RectanglesLieAgainstACutOnOneOfFourSides) {
    // This band covers y 50 to 53 over x 0 to 100, the next one x 40 to 42 over y 0 to 50. A
    // rectangle lies before a cut when it ends at 50 or 40, and after it when it starts at 53 or
    // 42.
    const CutRecord across = MakeCut(0, 50, 100, 50, 0, 3);
    const CutRecord down = MakeCut(40, 0, 40, 50, 0, 2);
    // The rectangle has to share a stretch of the span, not just a point. From x 50 to 150 it
    // shares 50 to 100 and borders the cut; from 100 to 150 it shares only x = 100 and does not.
    const BorderCase cases[] = {
        {"whole span after the band", across, MakePiece(0, 53, 100, 80), true,
         kSideAfterHorizontal},
        {"inside the span after the band", across, MakePiece(20, 53, 60, 80), true,
         kSideAfterHorizontal},
        {"reaching beyond one end", across, MakePiece(50, 53, 150, 80), true, kSideAfterHorizontal},
        {"ending at the line", across, MakePiece(0, 10, 100, 50), true, kSideBeforeHorizontal},
        {"touching the span's far end only", across, MakePiece(100, 53, 150, 80), false, kNoSide},
        {"touching the span's near end only", across, MakePiece(-20, 53, 0, 80), false, kNoSide},
        {"inside the band", across, MakePiece(0, 52, 100, 80), false, kNoSide},
        {"after a vertical band", down, MakePiece(42, 0, 90, 50), true, kSideAfterVertical},
        {"ending at a vertical line", down, MakePiece(0, 10, 40, 20), true, kSideBeforeVertical},
        {"below a vertical cut's span", down, MakePiece(42, 50, 90, 70), false, kNoSide},
    };
    TPlyraImpl engine;
    for (const BorderCase& c : cases) {
        int32_t side = kNoSide;
        EXPECT_EQ(engine.CutBordersRectangle(c.Cut, c.Piece, &side), c.Borders) << c.Name;
        EXPECT_EQ(side, c.Side) << c.Name;
        // The same corners are tried as a waste, since the piece and the waste versions have to
        // agree on each row.
        const WasteRectangle waste =
            MakeWaste(c.Piece.TopX, c.Piece.TopY, c.Piece.BottomX, c.Piece.BottomY);
        // The piece call may have written a side, so the marker is set again; otherwise an output
        // left unwritten by the waste call would go unnoticed.
        side = kNoSide;
        EXPECT_EQ(engine.CutBordersWaste(c.Cut, waste, &side), c.Borders) << c.Name;
        EXPECT_EQ(side, c.Side) << c.Name;
    }
}

// The check runs along the cut: x for a horizontal cut, y for a vertical one. Equal ends count as
// within, so 0 to 100 passes and 0 to 101 fails; on the vertical cut, 10 to 60 passes and 9 to 60
// fails.
TEST(ManualCutAdjacencyTest, WithinSpanIncludesTheBordersOnly) {
    TPlyraImpl engine;
    const CutRecord across = MakeCut(0, 50, 100, 50, 0, 3);
    const CutRecord down = MakeCut(40, 10, 40, 60, 0, 2);
    EXPECT_TRUE(engine.RectangleWithinCutSpan(across, MakeWaste(0, 0, 100, 50)));
    EXPECT_TRUE(engine.RectangleWithinCutSpan(across, MakeWaste(30, 0, 70, 50)));
    EXPECT_FALSE(engine.RectangleWithinCutSpan(across, MakeWaste(0, 0, 101, 50)));
    EXPECT_TRUE(engine.RectangleWithinCutSpan(down, MakeWaste(0, 10, 40, 60)));
    EXPECT_FALSE(engine.RectangleWithinCutSpan(down, MakeWaste(0, 9, 40, 60)));
}

// The order matters: A is the cut that ends and B the one it ends on.
struct EndsOnCase {
    const char* Name;
    CutRecord A;
    CutRecord B;
    bool EndsOn;
};

TEST(ManualCutAdjacencyTest, ACutEndsOnAPerpendicularCutItTouches) {
    // The three vertical cuts differ in thickness alone, so their bands end at x 42, 45 and 41. A
    // cut coming from the right has to start exactly there.
    const CutRecord down = MakeCut(40, 0, 40, 50, 0, 2);
    const CutRecord thickDown = MakeCut(40, 0, 40, 50, 0, 5);
    const CutRecord thinDown = MakeCut(40, 0, 40, 50, 0, 1);
    const CutRecord across = MakeCut(0, 50, 100, 50, 0, 2);
    // Along B it is enough that part of A's band meets the span. At y = 49 with thickness 2 the
    // band runs to 51, past the end at 50, and still counts; at y = 60 it lies wholly outside.
    const EndsOnCase cases[] = {
        {"starts a blade beyond", MakeCut(42, 20, 100, 20, 0, 2), down, true},
        {"ends at the line", MakeCut(0, 20, 40, 20, 0, 2), down, true},
        {"starts beyond the blade", MakeCut(43, 20, 100, 20, 0, 2), down, false},
        {"only its upper offset inside", MakeCut(42, 49, 100, 49, 0, 2), down, true},
        {"both offsets outside", MakeCut(42, 60, 100, 60, 0, 2), down, false},
        {"starts right after a thick band", MakeCut(45, 20, 100, 20, 0, 2), thickDown, true},
        {"a blade beyond a thick band is inside it", MakeCut(42, 20, 100, 20, 0, 2), thickDown,
         false},
        {"starts right after a thin band", MakeCut(41, 20, 100, 20, 0, 2), thinDown, true},
        {"a blade beyond a thin band is past it", MakeCut(42, 20, 100, 20, 0, 2), thinDown, false},
        {"vertical below a horizontal", MakeCut(30, 52, 30, 90, 0, 2), across, true},
        {"vertical above a horizontal", MakeCut(30, 0, 30, 50, 0, 2), across, true},
        {"parallel cuts", MakeCut(0, 52, 100, 52, 0, 2), across, false},
        {"parallel vertical cuts", MakeCut(42, 0, 42, 50, 0, 2), down, false},
    };
    TPlyraImpl engine;
    // Set to 2 so that the rows with thickness 5 and 1 mean something: if the engine's blade were
    // used in place of B's own thickness, a start at 42 would be accepted for both.
    engine.BladeWidth = 2;
    for (const EndsOnCase& c : cases) {
        EXPECT_EQ(engine.CutEndsOnCut(c.A, c.B), c.EndsOn) << c.Name;
    }
}

// Sheet 100 x 100, blade 2: a horizontal cut at y = 50 and a vertical cut
// that ends on it from below.
class ManualRemovableCutTest : public ::testing::Test {
  protected:
    // The vertical cut starts at y = 52, which is 50 plus the blade of 2, so it ends on the
    // horizontal one. No wastes are loaded.
    void Load(const std::vector<PlacedPiece>& pieces) {
        LoadEditSheet(engine, {100, 100}, pieces,
                      {MakeCut(0, 50, 100, 50, 0, 2), MakeCut(40, 52, 40, 100, 0, 2)}, {});
        // One flag for each cut, in the order of the sheet's cuts. A different number of cuts
        // above needs a different length here.
        engine.RemovedCutFlags.assign(2, 0);
    }
    // Index 0 is the horizontal cut and 1 the vertical one, the same numbering as in
    // RemovedCutFlags.
    bool Removable(int32_t i) {
        const Chromosome& sheet = *engine.EditSheet();
        return engine.IsCutRemovable(sheet, sheet.Sheet.Cuts[i]);
    }
    TPlyraImpl engine;
};

TEST_F(ManualRemovableCutTest, ACutGoesOnlyWhenNothingKeepsIt) {
    Load({});
    EXPECT_FALSE(Removable(0));  // the vertical cut ends on it
    EXPECT_TRUE(Removable(1));
    // Flagging is enough. The record stays in the sheet's list, but it no longer holds the cut it
    // ends on.
    engine.RemovedCutFlags[1] = 1;
    EXPECT_TRUE(Removable(0));  // only a removed cut ends on it
}

// The piece ends at y = 50, on the line of cut 0. The vertical cut is flagged as removed first, so
// the piece is the one thing left that can keep cut 0.
TEST_F(ManualRemovableCutTest, APieceAgainstTheCutAlwaysKeepsIt) {
    Load({MakePiece(0, 0, 30, 50)});
    engine.RemovedCutFlags[1] = 1;
    EXPECT_FALSE(Removable(0));
    const Chromosome& sheet = *engine.EditSheet();
    EXPECT_FALSE(engine.CutBordersNoPiece(sheet, sheet.Sheet.Cuts[0]));
    EXPECT_TRUE(engine.CutBordersNoPiece(sheet, sheet.Sheet.Cuts[1]));
}

// Kept and Removed are indexes into the list as it was before the merge, with -1 for none.
// Expected is the list afterwards, in its old order without the removed waste.
struct MergeCase {
    const char* Name;
    CutRecord Cut;
    std::vector<WasteRectangle> Wastes;
    std::vector<RecordCorners> Expected;
    int32_t Kept;
    int32_t Removed;
};

TEST(ManualCutAdjacencyTest, TheWastesBesideARemovedCutTakeItsBand) {
    const CutRecord across = MakeCut(0, 50, 100, 50, 0, 3);
    const CutRecord down = MakeCut(40, 0, 40, 50, 0, 2);
    // Of two wastes that merge, the one listed first grows and the other goes. Single wastes take
    // the band alone, 50 becoming 53. In the last row the joined height would be 1000 + 2147483000
    // = 2147484000, above INT32_MAX, so just the band is added.
    const MergeCase cases[] = {
        {"above and below merge",
         across,
         {MakeWaste(0, 0, 100, 50), MakeWaste(0, 53, 100, 120)},
         {{0, 0, 100, 120, 0}},
         0,
         1},
        {"below listed first",
         across,
         {MakeWaste(200, 0, 300, 10), MakeWaste(0, 53, 100, 120), MakeWaste(0, 0, 100, 50)},
         {{200, 0, 300, 10, 0}, {0, 0, 100, 120, 0}},
         1,
         2},
        {"one waste widens over the band",
         across,
         {MakeWaste(0, 0, 100, 50)},
         {{0, 0, 100, 53, 0}},
         0,
         -1},
        {"a waste reaching beyond the span does not count",
         across,
         {MakeWaste(0, 53, 120, 90), MakeWaste(0, 0, 100, 50)},
         {{0, 53, 120, 90, 0}, {0, 0, 100, 53, 0}},
         1,
         -1},
        {"left and right merge",
         down,
         {MakeWaste(42, 0, 100, 50), MakeWaste(0, 0, 40, 50)},
         {{0, 0, 100, 50, 0}},
         0,
         1},
        {"no waste beside it", down, {MakeWaste(60, 0, 100, 50)}, {{60, 0, 100, 50, 0}}, -1, -1},
        // Two wastes on the same side: the second is neither lost nor
        // stretched over the first.
        {"two on one side",
         across,
         {MakeWaste(0, 0, 40, 50), MakeWaste(42, 10, 100, 50)},
         {{0, 0, 40, 53, 0}, {42, 10, 100, 50, 0}},
         0,
         -1},
        // A waste on the far side over a different range is not merged: the
        // first would grow over space outside that waste.
        {"far side over another range",
         across,
         {MakeWaste(0, 0, 100, 50), MakeWaste(0, 53, 60, 90)},
         {{0, 0, 100, 53, 0}, {0, 53, 60, 90, 0}},
         0,
         -1},
        // The sums are formed wide: a band past the last coordinate is taken
        // up to it, and two wastes too long together for an extent stay apart.
        {"a band past the last x stops there",
         MakeCut(INT32_MAX - 1, 0, INT32_MAX - 1, 50, 0, 5),
         {MakeWaste(0, 0, INT32_MAX - 1, 50)},
         {{0, 0, INT32_MAX, 50, 0}},
         0,
         -1},
        {"a band past the last y stops there",
         MakeCut(0, INT32_MAX - 2, 100, INT32_MAX - 2, 0, 10),
         {MakeWaste(0, 7, 100, INT32_MAX - 2)},
         {{0, 7, 100, INT32_MAX, 0}},
         0,
         -1},
        {"too long together for one extent, the first takes the band",
         across,
         {MakeWaste(0, -2147483000, 100, 50), MakeWaste(0, 53, 100, 1000)},
         {{0, -2147483000, 100, 53, 0}, {0, 53, 100, 1000, 0}},
         0,
         -1},
    };
    for (const MergeCase& c : cases) {
        // The merge changes the sheet, so each row gets its own engine. The cut comes from the
        // table and is not among the sheet's cuts; the merge works from the record it is given.
        TPlyraImpl engine;
        LoadEditSheet(engine, {300, 200}, {}, {}, c.Wastes);
        const TPlyraImpl::MergedWastes merged =
            engine.RemoveCutMergeWastes(*engine.EditSheet(), c.Cut);
        EXPECT_EQ(WasteCorners(engine), c.Expected) << c.Name;
        EXPECT_EQ(merged.Kept, c.Kept) << c.Name;
        EXPECT_EQ(merged.Removed, c.Removed) << c.Name;
        const Chromosome& sheet = *engine.EditSheet();
        for (int32_t i = 0; i < sheet.Sheet.WasteCount; ++i) {
            const WasteRectangle& w = sheet.Sheet.Wastes[i];
            // The extents are stored beside the corners and have to be updated with them. After
            // the first row's merge SizeY must be 120, not the 50 the waste started with.
            EXPECT_EQ(w.SizeX, w.BottomX - w.TopX) << c.Name;
            EXPECT_EQ(w.SizeY, w.BottomY - w.TopY) << c.Name;
        }
    }
}

// Takes a record from the middle, from the end and as the last one left, which are the cases where
// closing the gap and adjusting the count can go wrong.
TEST(ManualCutAdjacencyTest, RemovingARecordKeepsTheOthersInOrder) {
    TPlyraImpl engine;
    LoadEditSheet(engine, {300, 200},
                  {MakePiece(0, 0, 10, 10), MakePiece(20, 0, 30, 10), MakePiece(40, 0, 50, 10)},
                  {MakeCut(10, 0, 10, 10, 0, 2), MakeCut(30, 0, 30, 10, 0, 2)},
                  {MakeWaste(0, 20, 10, 30)});
    Chromosome& sheet = *engine.EditSheet();
    engine.RemovePieceAt(sheet, 1);
    EXPECT_EQ(PieceCorners(engine),
              (std::vector<RecordCorners>{{0, 0, 10, 10, 0}, {40, 0, 50, 10, 0}}));
    // DemandIndex refers to the demand list, not to the place on the sheet. The third piece moves
    // from place 2 to place 1 and still has to point at demand piece 2.
    EXPECT_EQ(sheet.Sheet.Pieces[1].DemandIndex, 2);  // not renumbered
    engine.RemoveCutAt(sheet, 1);
    EXPECT_EQ(CutCorners(engine), (std::vector<RecordCorners>{{10, 0, 10, 10, 2}}));
    engine.RemoveWasteAt(sheet, 0);
    EXPECT_EQ(sheet.Sheet.WasteCount, 0);
    // With its last record gone a list is a null pointer with count 0, not an empty array, so code
    // walking the records has to go by the count.
    EXPECT_EQ(sheet.Sheet.Wastes, nullptr);
    engine.RemoveCutAt(sheet, 0);
    EXPECT_EQ(sheet.Sheet.CutCount, 0);
    EXPECT_EQ(sheet.Sheet.Cuts, nullptr);
}

}  // namespace
}  // namespace lumbrix::testing

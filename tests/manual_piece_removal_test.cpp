// Piece removal, the order in which cuts are taken out, the loose-cut
// clean-up and the move's restoration of a refused move, on hand-drawn sheets.
#include <gtest/gtest.h>

#include "support/layout_records.h"
#include "support/layout_validator.h"
#include "support/manual_sheets.h"

namespace lumbrix::testing {
namespace {

class ManualPieceRemovalTest : public ::testing::Test {
  protected:
    void Load(const ManualStock& stock, const std::vector<PlacedPiece>& pieces,
              const std::vector<CutRecord>& cuts, const std::vector<WasteRectangle>& wastes) {
        LoadEditSheet(engine, stock, pieces, cuts, wastes);
    }
    Chromosome& Sheet() { return *engine.EditSheet(); }

    TPlyraImpl engine;
    ManualEventCounter events{engine};
};

// 100 x 50, blade 2: a piece left of a vertical cut, waste right of it.
TEST_F(ManualPieceRemovalTest, TheOnlyPieceBecomesTheWholeSheetAgain) {
    Load({100, 50}, {MakePiece(0, 0, 40, 50)}, {MakeCut(40, 0, 40, 50, 0, 2)},
         {MakeWaste(42, 0, 100, 50)});
    ASSERT_EQ(Sheet().UsedArea, 2000);
    engine.ManualArrangeGuillotineRemovePiece(0);
    EXPECT_EQ(Sheet().Sheet.PieceCount, 0);
    EXPECT_EQ(Sheet().Sheet.CutCount, 0);
    EXPECT_EQ(WasteCorners(engine), (std::vector<RecordCorners>{{0, 0, 100, 50, 0}}));
    EXPECT_EQ(Sheet().Sheet.Wastes[0].SizeX, 100);
    EXPECT_EQ(Sheet().UsedArea, 0);
    EXPECT_EQ(Sheet().LargestWaste, 5000);
    EXPECT_EQ(events.Count, 1);
}

// 100 x 50, blade 2. Left of a vertical cut at x = 40: the removed piece
// above a horizontal cut at y = 20 and a waste below it. Right of it: a cut
// at y = 30 that ends on the vertical cut and has a piece against it, so the
// vertical cut stays while the horizontal one on the left goes.
TEST_F(ManualPieceRemovalTest, CutsThatStillSeparateSomethingStay) {
    Load({100, 50}, {MakePiece(0, 0, 40, 20), MakePiece(60, 0, 100, 30)},
         {MakeCut(40, 0, 40, 50, 0, 2), MakeCut(0, 20, 40, 20, 0, 2),
          MakeCut(42, 30, 100, 30, 0, 2), MakeCut(58, 0, 58, 30, 0, 2)},
         {MakeWaste(0, 22, 40, 50), MakeWaste(42, 0, 58, 30), MakeWaste(42, 32, 100, 50)});
    engine.ManualArrangeGuillotineRemovePiece(0);
    EXPECT_EQ(PieceCorners(engine), (std::vector<RecordCorners>{{60, 0, 100, 30, 0}}));
    EXPECT_EQ(
        CutCorners(engine),
        (std::vector<RecordCorners>{{40, 0, 40, 50, 2}, {42, 30, 100, 30, 2}, {58, 0, 58, 30, 2}}));
    EXPECT_EQ(
        WasteCorners(engine),
        (std::vector<RecordCorners>{{0, 0, 40, 50, 0}, {42, 0, 58, 30, 0}, {42, 32, 100, 50, 0}}));
    EXPECT_EQ(Sheet().UsedArea, 1200);
    EXPECT_EQ(Sheet().LargestWaste, 2000);
    EXPECT_EQ(events.Count, 1);
}

TEST_F(ManualPieceRemovalTest, ACutIsTakenOnlyAfterTheCutsThatEndOnIt) {
    TPlyraImpl& e = engine;
    e.BladeWidth = 2;
    // 0: vertical at x = 40; 1 and 2 end on it from both sides; 3 and 4 end
    // on each other.
    const std::vector<CutRecord> candidates = {
        MakeCut(40, 0, 40, 50, 0, 2), MakeCut(0, 20, 40, 20, 0, 2), MakeCut(42, 30, 100, 30, 0, 2),
        MakeCut(0, 70, 60, 70, 0, 2), MakeCut(60, 60, 60, 70, 0, 2)};
    EXPECT_EQ(e.CutRemovalOrder(candidates), (std::vector<int32_t>{1, 2, 0}));
    EXPECT_EQ(e.CutRemovalOrder({}), std::vector<int32_t>{});
}

TEST_F(ManualPieceRemovalTest, LooseCutsGoWhileCutsThatEndOnEachOtherStay) {
    // A horizontal cut between two wastes, a vertical cut ending on it from
    // below with wastes on both sides, and two cuts that end on each other.
    Load({100, 100}, {},
         {MakeCut(0, 50, 100, 50, 0, 2), MakeCut(40, 52, 40, 100, 0, 2),
          MakeCut(0, 20, 60, 20, 0, 2), MakeCut(60, 0, 60, 20, 0, 2)},
         {MakeWaste(0, 52, 40, 100), MakeWaste(42, 52, 100, 100), MakeWaste(0, 22, 100, 50)});
    engine.RemoveLooseCuts();
    EXPECT_EQ(CutCorners(engine),
              (std::vector<RecordCorners>{{0, 20, 60, 20, 2}, {60, 0, 60, 20, 2}}));
    EXPECT_EQ(WasteCorners(engine), (std::vector<RecordCorners>{{0, 22, 100, 100, 0}}));
    EXPECT_EQ(events.Count, 0);
    EXPECT_TRUE(engine.RemovedCutFlags.empty());
}

TEST_F(ManualPieceRemovalTest, NoCleanUpDuringARunOrWithoutASingleSheet) {
    Load({100, 100}, {}, {MakeCut(0, 50, 100, 50, 0, 2)},
         {MakeWaste(0, 0, 100, 50), MakeWaste(0, 52, 100, 100)});
    engine.Idle = 0;
    engine.RemoveLooseCuts();
    EXPECT_EQ(Sheet().Sheet.CutCount, 1);
    engine.Idle = 1;
    engine.PublishedSolution.Sheets.Add(new Chromosome);
    engine.RemoveLooseCuts();
    engine.ManualArrangeGuillotineRemovePiece(0);
    int32_t allowMove = 7;
    engine.ManualArrangeGuillotineMovePiece(0, 0, 0, 10, 10, 0, 0, &allowMove);
    EXPECT_EQ(allowMove, 7);
    EXPECT_EQ(engine.PublishedSolution.Sheets.Items(0)->Sheet.CutCount, 1);
    EXPECT_EQ(events.Count, 0);
    EXPECT_EQ(engine.ManualArrangeRaiseEvent, 1);
}

TEST_F(ManualPieceRemovalTest, AnIndexOutOfRangeOnlyCleansUp) {
    for (int32_t index : {-1, 1}) {
        Load({100, 100}, {MakePiece(0, 0, 100, 40)},
             {MakeCut(0, 40, 100, 40, 0, 2), MakeCut(0, 70, 100, 70, 0, 2)},
             {MakeWaste(0, 42, 100, 70), MakeWaste(0, 72, 100, 100)});
        events.Count = 0;
        engine.ManualArrangeGuillotineRemovePiece(index);
        EXPECT_EQ(PieceCorners(engine), (std::vector<RecordCorners>{{0, 0, 100, 40, 0}})) << index;
        EXPECT_EQ(CutCorners(engine), (std::vector<RecordCorners>{{0, 40, 100, 40, 2}})) << index;
        EXPECT_EQ(WasteCorners(engine), (std::vector<RecordCorners>{{0, 42, 100, 100, 0}}))
            << index;
        EXPECT_EQ(events.Count, 1) << index;
    }
}

// Without any cut to rebuild, the piece still leaves the sheet as a waste.
TEST_F(ManualPieceRemovalTest, APieceWithoutCutsStillBecomesWaste) {
    Load({100, 50}, {MakePiece(0, 0, 30, 50), MakePiece(30, 0, 60, 50)}, {},
         {MakeWaste(60, 0, 100, 50)});
    engine.ManualArrangeGuillotineRemovePiece(0);
    EXPECT_EQ(PieceCorners(engine), (std::vector<RecordCorners>{{30, 0, 60, 50, 0}}));
    EXPECT_EQ(WasteCorners(engine),
              (std::vector<RecordCorners>{{60, 0, 100, 50, 0}, {0, 0, 30, 50, 0}}));
    EXPECT_EQ(Sheet().UsedArea, 1500);
    EXPECT_EQ(Sheet().LargestWaste, 2000);
}

TEST_F(ManualPieceRemovalTest, NoRemovalDuringARun) {
    Load({100, 50}, {MakePiece(0, 0, 40, 50)}, {MakeCut(40, 0, 40, 50, 0, 2)},
         {MakeWaste(42, 0, 100, 50)});
    engine.Idle = 0;
    engine.ManualArrangeGuillotineRemovePiece(0);
    EXPECT_EQ(Sheet().Sheet.PieceCount, 1);
    EXPECT_EQ(Sheet().Sheet.CutCount, 1);
    EXPECT_EQ(events.Count, 1);
}

TEST_F(ManualPieceRemovalTest, ARefusedMoveRestoresTheSheet) {
    Load({100, 50}, {MakePiece(0, 0, 40, 50), MakePiece(42, 0, 100, 20)},
         {MakeCut(40, 0, 40, 50, 0, 2), MakeCut(42, 20, 100, 20, 0, 2)},
         {MakeWaste(42, 22, 100, 50)});
    Sheet().LargestWaste = 1234;
    const std::vector<RecordCorners> pieces = PieceCorners(engine);
    const std::vector<RecordCorners> cuts = CutCorners(engine);
    const std::vector<RecordCorners> wastes = WasteCorners(engine);
    const double used = Sheet().UsedArea;
    int32_t allowMove = 7;
    // Onto the other piece: no waste holds the point.
    engine.ManualArrangeGuillotineMovePiece(0, 50, 5, 60, 15, 0, 0, &allowMove);
    EXPECT_EQ(allowMove, 0);
    EXPECT_EQ(PieceCorners(engine), pieces);
    EXPECT_EQ(CutCorners(engine), cuts);
    EXPECT_EQ(WasteCorners(engine), wastes);
    EXPECT_EQ(Sheet().UsedArea, used);
    EXPECT_EQ(Sheet().LargestWaste, 1234);
    EXPECT_EQ(events.Count, 1);
    EXPECT_EQ(engine.ManualArrangeRaiseEvent, 1);
    engine.ManualArrangeGuillotineMovePiece(5, 50, 5, 60, 15, 0, 0, &allowMove);
    EXPECT_EQ(allowMove, 0);
    EXPECT_EQ(events.Count, 2);
}

// 1000 x 500, blade 4: the first piece of the worked addition, with a second
// piece beyond its vertical cut. Moving the first piece into the free corner
// takes it out (its cuts go, its wastes merge) and adds it there again.
TEST_F(ManualPieceRemovalTest, AMovedPieceIsAppendedWithItsIdentifier) {
    Load({1000, 500, 0, 0, 0, 0, 4}, {MakePiece(0, 0, 300, 200), MakePiece(304, 0, 504, 100)},
         {MakeCut(300, 0, 300, 500, 0, 4), MakeCut(0, 200, 300, 200, 0, 4),
          MakeCut(304, 100, 1000, 100, 0, 4), MakeCut(504, 0, 504, 100, 0, 4)},
         {MakeWaste(0, 204, 300, 500), MakeWaste(304, 104, 1000, 500),
          MakeWaste(508, 0, 1000, 100)});
    engine.MinimalWidthBreakage = 0;
    engine.MinimalLengthBreakage = 0;
    int32_t allowMove = 7;
    engine.ManualArrangeGuillotineMovePiece(0, 10, 450, 310, 650, 0, 0, &allowMove);
    EXPECT_EQ(allowMove, 1);
    ASSERT_EQ(Sheet().Sheet.PieceCount, 2);
    EXPECT_EQ(CornersOf(Sheet().Sheet.Pieces[0]), (RecordCorners{304, 0, 504, 100, 0}));
    const PlacedPiece& moved = Sheet().Sheet.Pieces[1];
    EXPECT_EQ(moved.SizeX, 300);
    EXPECT_EQ(moved.SizeY, 200);
    EXPECT_EQ(moved.DemandExternalID, 100);
    EXPECT_EQ(moved.DemandIndex, 1);
    EXPECT_EQ(Sheet().UsedArea, 80000);
    EXPECT_EQ(events.Count, 1);
    EXPECT_EQ(engine.ManualArrangeRaiseEvent, 1);
    // The pieces' DemandIndex follow their positions; their identifiers tell
    // which piece each is.
    const std::vector<DemandSize> demand = {{300, 200, false}, {200, 100, false}};
    SheetLayout layout = LayoutOf(Sheet().Sheet);
    for (PlacedPiece& piece : layout.Pieces) piece.DemandIndex = piece.DemandExternalID - 100;
    SheetGeometry geometry;
    geometry.Length = 1000;
    geometry.Width = 500;
    CutParameters parameters;
    parameters.BladeWidth = 4;
    const std::vector<std::string> faults = ValidateLayout(geometry, demand, parameters, layout);
    EXPECT_TRUE(faults.empty()) << JoinViolations(faults);
}

}  // namespace
}  // namespace lumbrix::testing

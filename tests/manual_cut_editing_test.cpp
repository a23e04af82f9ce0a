// Cut editing on hand-drawn sheets: new cuts that divide a waste, joins,
// removals, switches at crosses and turns of a cut's direction, each with its
// validity test, its outputs and its event.
#include <gtest/gtest.h>

#include "support/layout_records.h"
#include "support/manual_sheets.h"

namespace lumbrix::testing {
namespace {

// Outputs start at this value, which no case expects as an answer, so a test can tell an output
// the engine left alone from one it set to 0 or -1.
constexpr int32_t kUnset = 77;

class ManualCutEditingTest : public ::testing::Test {
  protected:
    void Load(const ManualStock& stock, const std::vector<PlacedPiece>& pieces,
              const std::vector<CutRecord>& cuts, const std::vector<WasteRectangle>& wastes) {
        LoadEditSheet(engine, stock, pieces, cuts, wastes);
        // Counting starts after the sheet is loaded, so an expected count covers just the calls
        // that the test itself makes.
        events.Count = 0;
    }
    // Four pieces around a horizontal cut at y = 50 through a 100 x 100
    // sheet, crossed at x = 40 by a cut above (index a) and one below (b).
    void LoadCross(int32_t a = 1, int32_t b = 2) {
        // Index 0 is the horizontal cut in either order; a and b must be 1 and 2, one each, or a
        // record stays empty. With thickness 2 the band of the horizontal cut covers y = 50 to 52,
        // so the lower cut starts at 52, and the pieces on the right start at x = 42 for the same
        // reason.
        std::vector<CutRecord> cuts(3);
        cuts[0] = MakeCut(0, 50, 100, 50, 0, 2);
        cuts[static_cast<size_t>(a)] = MakeCut(40, 0, 40, 50, 0, 2);
        cuts[static_cast<size_t>(b)] = MakeCut(40, 52, 40, 100, 0, 2);
        Load({100, 100},
             {MakePiece(0, 0, 40, 50), MakePiece(42, 0, 100, 50), MakePiece(0, 52, 40, 100),
              MakePiece(42, 52, 100, 100)},
             cuts, {});
    }
    // A default-built value stands for a call that wrote none of its outputs, so comparing with
    // AddOutputs{} checks that all five were left alone.
    struct AddOutputs {
        int32_t Allow = kUnset, Cut = kUnset, Removed = kUnset, Added1 = kUnset, Added2 = kUnset;
        bool operator==(const AddOutputs& o) const {
            return Allow == o.Allow && Cut == o.Cut && Removed == o.Removed && Added1 == o.Added1 &&
                   Added2 == o.Added2;
        }
    };
    AddOutputs AddCut(int32_t x, int32_t y, int32_t type, int32_t thickness) {
        AddOutputs out;
        engine.ManualArrangeAddCut(x, y, type, thickness, &out.Allow, &out.Cut, &out.Removed,
                                   &out.Added1, &out.Added2);
        return out;
    }
    // Starts from kUnset like the addition, so a validity test that gives no answer shows up as 77
    // and not as a refusal.
    int32_t ValidAddCut(int32_t x, int32_t y, int32_t type, int32_t thickness) {
        int32_t allow = kUnset;
        engine.ManualArrangeIsValidAddCut(x, y, type, thickness, &allow);
        return allow;
    }

    int32_t ValidSwitch(int32_t cut) {
        int32_t allow = kUnset;
        engine.ManualArrangeIsValidSwitchCut(cut, &allow);
        return allow;
    }
    int32_t Switch(int32_t cut) {
        int32_t joined = kUnset;
        engine.ManualArrangeSwitchCut(cut, &joined);
        return joined;
    }

    TPlyraImpl engine;
    // Declared after the engine because it is built from it: members are constructed in the order
    // of declaration and destroyed in reverse.
    ManualEventCounter events{engine};
};

// The blade is 3. A horizontal cut (type 1) at y = 20 takes 20 to 23 and leaves wastes 0 to 20 and
// 23 to 60. The divided waste leaves its index 0, the other waste moves down into that place, and
// the two new ones go to the end, which is why the outputs read removed 0, added 1 and 2.
TEST_F(ManualCutEditingTest, ANewCutDividesTheWasteThatHoldsThePoint) {
    Load({300, 100, 0, 0, 0, 0, 3}, {}, {},
         {MakeWaste(0, 0, 100, 60), MakeWaste(150, 0, 300, 100)});
    EXPECT_EQ(ValidAddCut(50, 20, 1, 3), 1);
    EXPECT_EQ(AddCut(50, 20, 1, 3), (AddOutputs{1, 0, 0, 1, 2}));
    EXPECT_EQ(CutCorners(engine), (std::vector<RecordCorners>{{0, 20, 100, 20, 3}}));
    EXPECT_EQ(WasteCorners(engine),
              (std::vector<RecordCorners>{
                  {150, 0, 300, 100, 0}, {0, 0, 100, 20, 0}, {0, 23, 100, 60, 0}}));
    const TSheet& sheet = engine.EditSheet()->Sheet;
    // The height beyond the cut is 60 - 23 = 37; the band belongs to neither waste.
    EXPECT_EQ(sheet.Wastes[2].SizeY, 37);
    EXPECT_EQ(sheet.Cuts[0].Level, 0);
    // The record holds 0 here although the call passed type 1, so the direction of a cut has to be
    // read from its corners.
    EXPECT_EQ(sheet.Cuts[0].Type, 0);
    // The wide waste sits at index 0 by now, so again 0 is removed; three wastes less one leaves
    // two, and the new ones land at 2 and 3. The vertical cut at x = 200 parts 150 to 300 into 150
    // to 200 and 203 to 300.
    EXPECT_EQ(AddCut(200, 50, 2, 3), (AddOutputs{1, 1, 0, 2, 3}));
    EXPECT_EQ(CutCorners(engine)[1], (RecordCorners{200, 0, 200, 100, 3}));
    EXPECT_EQ(WasteCorners(engine), (std::vector<RecordCorners>{{0, 0, 100, 20, 0},
                                                                {0, 23, 100, 60, 0},
                                                                {150, 0, 200, 100, 0},
                                                                {203, 0, 300, 100, 0}}));
    // One event for each of the two additions, none for the validity test.
    EXPECT_EQ(events.Count, 2);
}

// CutType is the requested direction: 1 for horizontal, 2 for vertical, 0 to let the engine
// choose. Allow is the answer expected from both the validity test and the addition.
struct AddCutCase {
    const char* Name;
    int32_t Mode;
    int32_t FirstDirection;
    int32_t WidthBreakage;
    int32_t LengthBreakage;
    WasteRectangle Waste;
    int32_t X, Y, CutType, Thickness;
    int32_t Allow;
    RecordCorners Cut;  // when allowed
};

// Each case on a sheet holding the one waste; the validity test must give the
// addition's answer.
TEST_F(ManualCutEditingTest, DistancesDirectionsAndModesDecideTheNewCut) {
    const WasteRectangle top = MakeWaste(0, 0, 100, 60);
    const WasteRectangle inner = MakeWaste(110, 0, 200, 60);
    // Equal sides leave the choice of direction open. In its case the length breakage is 40 and no
    // width breakage is set, so a horizontal cut at y = 20 would pass; the expected refusal shows
    // that a vertical cut at x = 30 was chosen, with just 30 units to its left.
    const WasteRectangle square = MakeWaste(0, 0, 60, 60);
    // With blade 3, a cut at y = 55 ends at 58 and leaves 2 of 60, less than a breakage of 10 but
    // fine when it is unset (-1); at y = 58 the band would end at 61, outside the waste. At y = 9
    // the strip above is too narrow, and at x = 75 the 22 units to the right fall short of 30. In
    // multi-stage mode the passed type does not decide: type 2 yields a horizontal cut in the
    // first band, type 1 a vertical one in the inner waste.
    const AddCutCase cases[] = {
        {"breakage below the cut", 0, 0, 10, -1, top, 50, 55, 1, 3, 0, {}},
        {"unset breakage", 0, 0, -1, -1, top, 50, 55, 1, 3, 1, {0, 55, 100, 55, 3}},
        {"band beyond the waste", 0, 0, -1, -1, top, 50, 58, 1, 3, 0, {}},
        {"breakage above the cut", 0, 0, 10, -1, top, 50, 9, 1, 3, 0, {}},
        {"vertical breakage", 0, 0, -1, 30, top, 75, 5, 2, 3, 0, {}},
        {"chosen in a wide waste", 0, 0, -1, -1, top, 30, 20, 0, 3, 1, {30, 0, 30, 60, 3}},
        {"chosen in a square waste", 0, 0, -1, 40, square, 30, 20, 0, 3, 0, {}},
        {"unknown direction", 0, 0, -1, -1, top, 30, 20, 3, 3, 0, {}},
        {"nested keeps the direction", 1, 0, -1, -1, top, 30, 20, 1, 3, 1, {0, 20, 100, 20, 3}},
        {"nested does not choose", 1, 0, -1, -1, top, 30, 20, 0, 3, 0, {}},
        {"multi-stage first band", 2, 0, -1, -1, top, 30, 20, 2, 3, 1, {0, 20, 100, 20, 3}},
        {"multi-stage inner waste", 2, 0, -1, -1, inner, 130, 20, 1, 3, 1, {130, 0, 130, 60, 3}},
        {"multi-stage vertical bands", 2, 1, -1, -1, top, 30, 20, 1, 3, 1, {30, 0, 30, 60, 3}},
        {"no waste at the point", 0, 0, -1, -1, top, 105, 20, 1, 3, 0, {}},
        {"thicker than the blade", 0, 0, -1, -1, top, 30, 20, 1, 4, 0, {}},
        {"negative thickness", 0, 0, -1, -1, top, 30, 20, 1, -1, 0, {}},
    };
    for (const AddCutCase& c : cases) {
        // The engine is shared by all cases, so each one reloads the sheet and sets all four
        // settings; otherwise a cut or a limit from the case before would carry over.
        Load({300, 100, 0, 0, 0, 0, 3}, {}, {}, {c.Waste});
        engine.set_ManualArrangeOptimizationType(c.Mode);
        engine.set_FirstDirectionMultiStages(c.FirstDirection);
        engine.MinimalWidthBreakage = c.WidthBreakage;
        engine.MinimalLengthBreakage = c.LengthBreakage;
        // Asked before the addition and on the same sheet, so the test must not change anything
        // that the addition then depends on.
        EXPECT_EQ(ValidAddCut(c.X, c.Y, c.CutType, c.Thickness), c.Allow) << c.Name;
        const AddOutputs out = AddCut(c.X, c.Y, c.CutType, c.Thickness);
        EXPECT_EQ(out.Allow, c.Allow) << c.Name;
        if (c.Allow == 1) {
            EXPECT_EQ(CutCorners(engine), std::vector<RecordCorners>{c.Cut}) << c.Name;
            // An accepted cut replaces the single waste by the two beside it.
            EXPECT_EQ(engine.EditSheet()->Sheet.WasteCount, 2) << c.Name;
        } else {
            EXPECT_EQ(engine.EditSheet()->Sheet.CutCount, 0) << c.Name;
            EXPECT_EQ(WasteCorners(engine), std::vector<RecordCorners>{CornersOf(c.Waste)})
                << c.Name;
            // There are two kinds of refusal. A thickness outside 0 to 3 is turned down before the
            // indices are written, so they keep 77; a refusal on any other ground in the table
            // sets all four indices to -1.
            const bool thicknessRefused = c.Thickness < 0 || c.Thickness > 3;
            const int32_t index = thicknessRefused ? kUnset : -1;
            EXPECT_EQ(out, (AddOutputs{0, index, index, index, index})) << c.Name;
        }
        // A refused addition raises its event too, while the validity test raises none.
        EXPECT_EQ(events.Count, 1) << c.Name;
    }
}

// The two obstacles behave differently. While the engine is not idle, both calls leave their
// outputs alone, yet the addition raises its event. With a second sheet in the solution, the
// addition writes nothing and raises nothing, and the validity test answers 0.
TEST_F(ManualCutEditingTest, AddingACutNeedsIdleAndOneSheet) {
    Load({100, 60, 0, 0, 0, 0, 3}, {}, {}, {MakeWaste(0, 0, 100, 60)});
    engine.Idle = 0;
    EXPECT_EQ(AddCut(50, 20, 1, 3), AddOutputs{});
    EXPECT_EQ(ValidAddCut(50, 20, 1, 3), kUnset);
    EXPECT_EQ(events.Count, 1);
    engine.Idle = 1;
    engine.PublishedSolution.Sheets.Add(new Chromosome);
    EXPECT_EQ(AddCut(50, 20, 1, 3), AddOutputs{});
    EXPECT_EQ(ValidAddCut(50, 20, 1, 3), 0);
    EXPECT_EQ(events.Count, 1);
    // Thickness 4 exceeds the blade of 3, so this call gets an explicit 0 and an event even with
    // two sheets present, where a valid thickness got neither.
    EXPECT_EQ(AddCut(50, 20, 1, 4).Allow, 0);  // the thickness is tested first
    EXPECT_EQ(events.Count, 2);
}

// Cut1 to Cut3 are the indices as passed. New1 is where the joined cut ends up, New2 the part of
// the split cut before it and New3 the part beyond it.
struct GlueCase {
    const char* Name;
    int32_t Cut1, Cut2, Cut3;
    int32_t New1, New2, New3;
};

TEST_F(ManualCutEditingTest, TwoCollinearCutsJoinAcrossAThirdInAnyOrder) {
    // Index 0 is the horizontal cut, 1 the upper and 2 the lower vertical one. The first three
    // orders all join into index 1, keep the left part at 0 and put the right part into the freed
    // index 2. Passing 0, 2, 1 joins into index 2 instead, and the right part goes to 1.
    const GlueCase cases[] = {
        {"split cut first", 0, 1, 2, 1, 0, 2},
        {"split cut second", 1, 0, 2, 1, 0, 2},
        {"split cut third", 2, 1, 0, 1, 0, 2},
        {"lower cut runs through", 0, 2, 1, 2, 0, 1},
    };
    for (const GlueCase& c : cases) {
        LoadCross();
        int32_t out[4] = {kUnset, kUnset, kUnset, kUnset};
        engine.ManualArrangeGlueCuts(c.Cut1, c.Cut2, c.Cut3, &out[0], &out[1], &out[2], &out[3]);
        EXPECT_EQ(out[3], 1) << c.Name;
        EXPECT_EQ(out[0], c.New1) << c.Name;
        EXPECT_EQ(out[1], c.New2) << c.Name;
        EXPECT_EQ(out[2], c.New3) << c.Name;
        // The expected records are placed by the returned indices, so the comparison also proves
        // that each output names the right record. The joined cut spans 0 to 100 and its band
        // takes x = 40 to 42, so the split cut resumes at 42.
        std::vector<RecordCorners> expected(3);
        expected[static_cast<size_t>(c.New1)] = {40, 0, 40, 100, 2};
        expected[static_cast<size_t>(c.New2)] = {0, 50, 40, 50, 2};
        expected[static_cast<size_t>(c.New3)] = {42, 50, 100, 50, 2};
        EXPECT_EQ(CutCorners(engine), expected) << c.Name;
        EXPECT_EQ(events.Count, 1) << c.Name;
    }
}

TEST_F(ManualCutEditingTest, AJoinIsRefusedUnlessTheCutsMeetAcrossTheThird) {
    struct Refusal {
        const char* Name;
        std::vector<CutRecord> Cuts;
        int32_t Mode;
    };
    const CutRecord h = MakeCut(0, 50, 100, 50, 0, 2);
    const CutRecord above = MakeCut(40, 0, 40, 50, 0, 2);
    const CutRecord below = MakeCut(40, 52, 40, 100, 0, 2);
    // Each entry spoils one condition of the join. The band of the horizontal cut ends at 52, so a
    // lower cut starting at 53 does not meet it; a cut that begins at x = 50 is not crossed at 40.
    // In the overflow case the part beyond would start at INT32_MAX - 1 + 2, one more than 32 bits
    // can hold. The last two use cuts that do join in mode 0.
    const Refusal refusals[] = {
        {"three parallel cuts",
         {h, MakeCut(0, 20, 100, 20, 0, 2), MakeCut(0, 80, 100, 80, 0, 2)},
         0},
        {"collinear cuts of two thicknesses", {h, above, MakeCut(40, 52, 40, 100, 0, 1)}, 0},
        {"split cut of another thickness in the middle",
         {above, MakeCut(0, 50, 100, 50, 0, 1), below},
         0},
        {"not in line", {h, above, MakeCut(41, 52, 41, 100, 0, 2)}, 0},
        {"not beyond the band", {h, above, MakeCut(40, 53, 40, 100, 0, 2)}, 0},
        {"outside the span", {MakeCut(50, 50, 100, 50, 0, 2), above, below}, 0},
        {"the part beyond would start past the last coordinate",
         {MakeCut(0, 50, INT32_MAX, 50, 0, 2), MakeCut(INT32_MAX - 1, 0, INT32_MAX - 1, 50, 0, 2),
          MakeCut(INT32_MAX - 1, 52, INT32_MAX - 1, 100, 0, 2)},
         0},
        {"nested mode", {h, above, below}, 1},
        {"multi-stage mode", {h, above, below}, 2},
    };
    for (const Refusal& r : refusals) {
        Load({100, 100}, {}, r.Cuts, {});
        engine.set_ManualArrangeOptimizationType(r.Mode);
        int32_t out[4] = {kUnset, kUnset, kUnset, kUnset};
        // Only cuts without a piece: the clean-up keeps those that end on each
        // other and takes the rest, so compare against a clean-up alone.
        engine.ManualArrangeGlueCuts(0, 1, 2, &out[0], &out[1], &out[2], &out[3]);
        // A refusal answers 0 and leaves the first index output as it was, so a caller must look
        // at the flag before using the indices.
        EXPECT_EQ(out[3], 0) << r.Name;
        EXPECT_EQ(out[0], kUnset) << r.Name;
        // A second engine with the same sheet provides the expected cuts, because a refused join
        // still runs the clean-up and these sheets have no pieces to hold the cuts.
        TPlyraImpl cleaned;
        LoadEditSheet(cleaned, {100, 100}, {}, r.Cuts, {});
        cleaned.RemoveLooseCuts();
        EXPECT_EQ(CutCorners(engine), CutCorners(cleaned)) << r.Name;
        EXPECT_EQ(events.Count, 1) << r.Name;
    }
}

TEST_F(ManualCutEditingTest, ACutGoesOnlyWhenNoPieceAndNoCutKeepIt) {
    Load({100, 100}, {MakePiece(0, 0, 100, 40)},
         {MakeCut(0, 40, 100, 40, 0, 2), MakeCut(0, 70, 100, 70, 0, 2),
          MakeCut(50, 72, 50, 100, 0, 2)},
         {MakeWaste(0, 42, 100, 70), MakeWaste(0, 72, 50, 100), MakeWaste(52, 72, 100, 100)});
    int32_t allow = kUnset;
    engine.ManualArrangeIsValidRemoveCut(0, &allow);
    EXPECT_EQ(allow, 0);  // the piece lies against it
    engine.ManualArrangeIsValidRemoveCut(1, &allow);
    EXPECT_EQ(allow, 0);  // the vertical cut ends on it
    engine.ManualArrangeIsValidRemoveCut(2, &allow);
    EXPECT_EQ(allow, 1);
    // Index 3 is one past the last cut; it is answered with 0 like a cut that must stay.
    engine.ManualArrangeIsValidRemoveCut(3, &allow);
    EXPECT_EQ(allow, 0);
    // The validity tests must leave no removal flags behind and raise no event.
    EXPECT_TRUE(engine.RemovedCutFlags.empty());
    EXPECT_EQ(events.Count, 0);

    int32_t unused[3] = {kUnset, kUnset, kUnset};
    // Nothing holds cut 2, and cut 1 is held only by cut 2, so both go. The three wastes and the
    // freed bands then form one waste from y = 42 to 100.
    engine.ManualArrangeRemoveCut(0, &unused[0], &unused[1], &unused[2]);
    // Refused, but the clean-up still takes the loose cuts below.
    EXPECT_EQ(CutCorners(engine), (std::vector<RecordCorners>{{0, 40, 100, 40, 2}}));
    EXPECT_EQ(WasteCorners(engine), (std::vector<RecordCorners>{{0, 42, 100, 100, 0}}));
    EXPECT_EQ(events.Count, 1);
    EXPECT_EQ(unused[0], kUnset);
}

TEST_F(ManualCutEditingTest, RemovingACutMergesTheWastesBesideIt) {
    Load({100, 100}, {MakePiece(0, 0, 100, 40)},
         {MakeCut(0, 40, 100, 40, 0, 2), MakeCut(0, 70, 100, 70, 0, 2)},
         {MakeWaste(0, 42, 100, 70), MakeWaste(0, 72, 100, 100)});
    int32_t unused[3];
    // The freed band from y = 70 to 72 joins the wastes on both sides: 42 to 70 and 72 to 100
    // become 42 to 100.
    engine.ManualArrangeRemoveCut(1, &unused[0], &unused[1], &unused[2]);
    EXPECT_EQ(CutCorners(engine), (std::vector<RecordCorners>{{0, 40, 100, 40, 2}}));
    EXPECT_EQ(WasteCorners(engine), (std::vector<RecordCorners>{{0, 42, 100, 100, 0}}));
    // An index past the end is accepted without effect on the count of events: this call raises
    // one as well, which makes two.
    engine.ManualArrangeRemoveCut(5, &unused[0], &unused[1], &unused[2]);
    EXPECT_EQ(events.Count, 2);
}

TEST_F(ManualCutEditingTest, SwitchingACrossMakesTheOtherCutRunThrough) {
    // With the pair swapped, index 1 is the lower cut, and the joined cut still lands at index 1.
    for (const auto& [a, b] : {std::pair{1, 2}, std::pair{2, 1}}) {
        LoadCross(a, b);
        EXPECT_EQ(ValidSwitch(0), 1);
        EXPECT_EQ(Switch(0), 1);
        // The lower index of the pair runs through, whichever side it is on.
        EXPECT_EQ(CutCorners(engine),
                  (std::vector<RecordCorners>{
                      {0, 50, 40, 50, 2}, {40, 0, 40, 100, 2}, {42, 50, 100, 50, 2}}))
            << a << b;
        EXPECT_EQ(events.Count, 1);
        // Index 0 is now just the part from x = 0 to 40, which ends at the vertical cut, so it has
        // no cross left to switch.
        EXPECT_EQ(ValidSwitch(0), 0);
        EXPECT_EQ(engine.ManualArrangeRaiseEvent, 1);
    }
}

TEST_F(ManualCutEditingTest, SwitchingACutSwitchesEveryCrossAlongItWithOneEvent) {
    Load({100, 100},
         {MakePiece(0, 0, 30, 50), MakePiece(32, 0, 70, 50), MakePiece(72, 0, 100, 50),
          MakePiece(0, 52, 30, 100), MakePiece(32, 52, 70, 100), MakePiece(72, 52, 100, 100)},
         {MakeCut(0, 50, 100, 50, 0, 2), MakeCut(30, 0, 30, 50, 0, 2),
          MakeCut(30, 52, 30, 100, 0, 2), MakeCut(70, 0, 70, 50, 0, 2),
          MakeCut(70, 52, 70, 100, 0, 2)},
         {});
    // The cut has crosses at x = 30 and x = 70. Switching the first leaves a remainder from 32 to
    // 100 that holds the second, so the work has to go on in that remainder. The parts end up at
    // indices 0, 2 and 4, the joined cuts at 1 and 3.
    EXPECT_EQ(Switch(0), 1);
    EXPECT_EQ(CutCorners(engine), (std::vector<RecordCorners>{{0, 50, 30, 50, 2},
                                                              {30, 0, 30, 100, 2},
                                                              {32, 50, 70, 50, 2},
                                                              {70, 0, 70, 100, 2},
                                                              {72, 50, 100, 50, 2}}));
    // Two joins, but a single event for the whole switch, and the flag reads 1 again afterwards.
    EXPECT_EQ(events.Count, 1);
    EXPECT_EQ(engine.ManualArrangeRaiseEvent, 1);
}

// A cut thinner than the blade, with a pair of vertical cuts at x = 40 that
// ends at its line and starts again at y = 50 + `start`: a cross only when
// that is right after the cut's own band, and the switch then leaves no gap
// after the vertical cut's band.
TEST_F(ManualCutEditingTest, ACrossIsMetRightAfterTheCutsOwnBand) {
    // Cross is the answer expected from the validity test and from the switch; when it is 0, Cuts
    // equals the cuts as loaded.
    struct ThinCross {
        const char* Name;
        int32_t Thickness;
        int32_t Start;
        int32_t Cross;
        std::vector<RecordCorners> Cuts;  // after the switch
    };
    // A cut of thickness 1 at y = 50 ends at 51, so a lower cut at 51 meets it and one at 52 does
    // not; thickness 0 ends at 50. After the switch the right part starts at x = 42, since the
    // vertical cut is 2 thick whatever the thickness of the horizontal one.
    const ThinCross cases[] = {
        {"a blade beyond a cut of thickness 0",
         0,
         2,
         0,
         {{0, 50, 100, 50, 0}, {40, 0, 40, 50, 2}, {40, 52, 40, 100, 2}}},
        {"right after a cut of thickness 1",
         1,
         1,
         1,
         {{0, 50, 40, 50, 1}, {40, 0, 40, 100, 2}, {42, 50, 100, 50, 1}}},
        {"a blade beyond a cut of thickness 1",
         1,
         2,
         0,
         {{0, 50, 100, 50, 1}, {40, 0, 40, 50, 2}, {40, 52, 40, 100, 2}}},
    };
    for (const ThinCross& c : cases) {
        // The lower pieces start where the lower cut does, so pieces lie against the vertical pair
        // in every case.
        const int32_t below = 50 + c.Start;
        Load({100, 100},
             {MakePiece(0, 0, 40, 50), MakePiece(0, below, 40, 100), MakePiece(42, 0, 100, 50),
              MakePiece(42, below, 100, 100)},
             {MakeCut(0, 50, 100, 50, 0, c.Thickness), MakeCut(40, 0, 40, 50, 0, 2),
              MakeCut(40, below, 40, 100, 0, 2)},
             {});
        EXPECT_EQ(ValidSwitch(0), c.Cross) << c.Name;
        EXPECT_EQ(Switch(0), c.Cross) << c.Name;
        EXPECT_EQ(CutCorners(engine), c.Cuts) << c.Name;
    }
}

// Left of a cut at x = 40 above y = 50, a piece kept by a short cut; wastes
// everywhere else. Turning the horizontal cut at x = 40 adds the vertical
// continuation below, joins it through, and the two loose halves of the
// horizontal cut go with their wastes merged.
TEST_F(ManualCutEditingTest, TurningACutAddsTheContinuationAndDropsTheLooseParts) {
    Load(
        {100, 100}, {MakePiece(0, 0, 40, 30)},
        {MakeCut(0, 50, 100, 50, 0, 2), MakeCut(40, 0, 40, 50, 0, 2), MakeCut(0, 30, 40, 30, 0, 2)},
        {MakeWaste(0, 32, 40, 50), MakeWaste(42, 0, 100, 50), MakeWaste(0, 52, 100, 100)});
    int32_t allow = kUnset;
    // The point (45, 80) is not on the cut; the turn happens at x = 40, where the upper vertical
    // cut meets it.
    engine.ManualArrangeIsValidSwitchCutOrientation(0, 45, 80, &allow);
    EXPECT_EQ(allow, 1);
    EXPECT_EQ(events.Count, 0);
    allow = kUnset;
    engine.ManualArrangeSwitchCutOrientation(0, 45, 80, &allow);
    EXPECT_EQ(allow, 1);
    // Both halves of the turned cut are gone, so the joined cut moves up to index 0 and the short
    // cut that holds the piece to index 1.
    EXPECT_EQ(CutCorners(engine),
              (std::vector<RecordCorners>{{40, 0, 40, 100, 2}, {0, 30, 40, 30, 2}}));
    // Left of x = 40 the wastes 32 to 50 and 52 to 100 merge across the freed band into 32 to 100;
    // on the right the same happens from 0 to 100, starting at x = 42.
    EXPECT_EQ(WasteCorners(engine),
              (std::vector<RecordCorners>{{0, 32, 40, 100, 0}, {42, 0, 100, 100, 0}}));
    // Adding, joining and cleaning up are steps of one edit, so the host sees one event.
    EXPECT_EQ(events.Count, 1);
    EXPECT_EQ(engine.ManualArrangeRaiseEvent, 1);
}

TEST_F(ManualCutEditingTest, TurningAtAnExistingContinuationJoinsIt) {
    LoadCross();
    int32_t allow = kUnset;
    engine.ManualArrangeIsValidSwitchCutOrientation(0, 10, 10, &allow);
    EXPECT_EQ(allow, 1);
    // The lower cut is already there, so no new one is added and the count stays at three; the
    // result equals that of switching the cross.
    engine.ManualArrangeSwitchCutOrientation(0, 10, 10, &allow);
    EXPECT_EQ(allow, 1);
    // The pieces keep both parts of the horizontal cut.
    EXPECT_EQ(CutCorners(engine),
              (std::vector<RecordCorners>{
                  {0, 50, 40, 50, 2}, {40, 0, 40, 100, 2}, {42, 50, 100, 50, 2}}));
    EXPECT_EQ(events.Count, 1);
}

TEST_F(ManualCutEditingTest, SwitchingNeedsTheGuillotineModeAndAPerpendicularCut) {
    for (int32_t mode : {1, 2}) {
        LoadCross();
        engine.set_ManualArrangeOptimizationType(mode);
        const std::vector<RecordCorners> before = CutCorners(engine);
        int32_t answers[4] = {kUnset, kUnset, kUnset, kUnset};
        engine.ManualArrangeIsValidSwitchCut(0, &answers[0]);
        engine.ManualArrangeSwitchCut(0, &answers[1]);
        engine.ManualArrangeIsValidSwitchCutOrientation(0, 40, 10, &answers[2]);
        engine.ManualArrangeSwitchCutOrientation(0, 40, 10, &answers[3]);
        // Refused calls write 0 here and do not leave their output unset.
        for (int32_t answer : answers) EXPECT_EQ(answer, 0) << mode;
        EXPECT_EQ(CutCorners(engine), before) << mode;
        // The two edits raise an event each even when refused; the two validity tests raise none.
        EXPECT_EQ(events.Count, 2) << mode;
    }
    // No vertical cut ends on this horizontal one, so there is nothing to turn it into.
    Load({100, 100}, {MakePiece(0, 0, 100, 50)}, {MakeCut(0, 50, 100, 50, 0, 2)},
         {MakeWaste(0, 52, 100, 100)});
    // The loop left the engine in mode 2, which alone would cause a refusal, so the mode goes back
    // to 0 to test the lack of a perpendicular cut.
    engine.set_ManualArrangeOptimizationType(0);
    int32_t allow = kUnset;
    engine.ManualArrangeIsValidSwitchCutOrientation(0, 40, 10, &allow);
    EXPECT_EQ(allow, 0);
    engine.ManualArrangeSwitchCutOrientation(0, 40, 10, &allow);
    EXPECT_EQ(allow, 0);
    EXPECT_EQ(events.Count, 1);
}

// A run builds into the published solution: the cut tests answer 0 and the
// cut edits change nothing, while the edits still raise their event.
TEST_F(ManualCutEditingTest, NoCutEditDuringARun) {
    LoadCross();
    const std::vector<RecordCorners> before = CutCorners(engine);
    // Set after loading, so that the cross is complete and would be switchable but for the run.
    engine.Idle = 0;
    int32_t answers[4] = {kUnset, kUnset, kUnset, kUnset};
    engine.ManualArrangeIsValidRemoveCut(0, &answers[0]);
    engine.ManualArrangeIsValidSwitchCut(0, &answers[1]);
    engine.ManualArrangeSwitchCut(0, &answers[2]);
    engine.ManualArrangeSwitchCutOrientation(0, 40, 10, &answers[3]);
    for (int32_t answer : answers) EXPECT_EQ(answer, 0);
    int32_t out[4] = {kUnset, kUnset, kUnset, kUnset};
    engine.ManualArrangeGlueCuts(0, 1, 2, &out[0], &out[1], &out[2], &out[3]);
    // Unlike an addition during a run, which leaves its outputs alone, the join writes an explicit
    // 0.
    EXPECT_EQ(out[3], 0);
    engine.ManualArrangeRemoveCut(1, &out[0], &out[1], &out[2]);
    EXPECT_EQ(CutCorners(engine), before);
    // Switch, turn, join and removal make four events; the two validity tests add none.
    EXPECT_EQ(events.Count, 4);
}

}  // namespace
}  // namespace lumbrix::testing

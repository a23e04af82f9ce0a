// The layout validator on hand-made layouts (one table per rule: a valid
// layout passes, each violation is reported) and the random job generator.
#include "support/layout_validator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <tuple>

#include "support/job_generator.h"
#include "support/layout_records.h"

namespace lumbrix::testing {
namespace {

// Pieces may be turned; cuts are first-stage lines of the given thickness.
PlacedPiece Piece(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t demand,
                  int8_t rotated = 0) {
    // The turned flag is set after MakePiece, which takes the corners and the demand index but no
    // flag; a piece is unturned unless the caller passes 1.
    PlacedPiece p = MakePiece(x1, y1, x2, y2, demand);
    p.Rotated = rotated;
    return p;
}

// The two points give the near edge of the kerf, which extends from there towards larger
// coordinates: Cut(30, 0, 30, 60, 2) takes x from 30 to 32, so a neighbour may start at 32.
CutRecord Cut(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t thickness) {
    return MakeCut(x1, y1, x2, y2, 0, thickness);
}

// Everything one validation reads.
struct Job {
    SheetGeometry sheet;
    // A piece's DemandIndex is a position in this list, so reordering the entries changes which
    // sizes the placed pieces are measured against.
    std::vector<DemandSize> demand;
    CutParameters params;
    SheetLayout layout;
    ValidatorOptions options;

    // Reads the members as they are at the time of the call, so a test can change a field and
    // validate the same job again. An empty result means that no rule was broken.
    std::vector<std::string> Validate() const {
        return ValidateLayout(sheet, demand, params, layout, options);
    }
};

// A guillotine layout on a 100 x 60 sheet with blade 2 and no trims:
// piece 0 (30 x 20) at the origin, piece 2 (20 x 20) under it after a kerf,
// piece 1 (40 x 10, turned) right of the first vertical kerf; every cut lies
// in a gap, the wastes cover free space only.
Job BaseJob() {
    Job j;
    j.sheet.Length = 100;
    j.sheet.Width = 60;
    j.params.BladeWidth = 2;
    // Entry 3 (50 x 25) is not placed in the base layout. It is kept for the case that lays a
    // turnable piece unturned.
    j.demand = {{30, 20, false}, {40, 10, true}, {20, 20, false}, {50, 25, true}};
    // Demand 1 is 40 x 10, so turned it takes 10 along x and 40 along y: (32,0)-(42,40). Piece 2
    // starts at y = 22, which is the bottom of piece 0 at 20 plus the blade of 2.
    j.layout.Pieces = {Piece(0, 0, 30, 20, 0), Piece(32, 0, 42, 40, 1, 1), Piece(0, 22, 20, 42, 2)};
    j.layout.Cuts = {Cut(30, 0, 30, 60, 2), Cut(0, 20, 30, 20, 2), Cut(42, 0, 42, 60, 2),
                     Cut(0, 42, 30, 42, 2), Cut(20, 22, 20, 42, 2)};
    // Wastes start where a kerf ends, for example at x = 44 after the cut at 42. Many cases
    // address pieces, cuts and wastes by their position in these lists, so new entries belong at
    // the end.
    j.layout.Wastes = {MakeWaste(44, 0, 100, 60), MakeWaste(32, 42, 42, 60),
                       MakeWaste(0, 44, 30, 60), MakeWaste(22, 22, 30, 42)};
    return j;
}

// One row of a table: a single change to a valid job and the rule it must break.
struct Case {
    const char* name;
    std::function<void(Job&)> change;  // applied to a copy of the base job
    const char* rule;                  // nullptr: the layout stays valid
};

using Change = std::function<void(Job&)>;

// Moves piece i, keeping its size and demand, so that its top corner is (x, y).
Change Move(size_t i, int32_t x, int32_t y) {
    // Captures by value, because the returned function runs after Move has returned and its
    // parameters are gone.
    return [=](Job& j) {
        PlacedPiece& p = j.layout.Pieces[i];
        // The new piece is fully built from the old extents before the assignment overwrites p, so
        // reading p on the right-hand side is sound. The demand index and the turned flag are
        // carried over.
        p = Piece(x, y, x + p.SizeX, y + p.SizeY, p.DemandIndex, p.Rotated);
    };
}

// Applies a first and then b to the same job, so b sees what a has changed and wins where both
// write the same field.
Change Both(Change a, Change b) {
    return [=](Job& j) {
        a(j);
        b(j);
    };
}

// Each case gets its own copy of the base job, so changes do not add up and the order of the rows
// does not matter.
void RunCases(const Job& base, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        Job j = base;
        c.change(j);
        const std::vector<std::string> found = j.Validate();
        // The two kinds of case differ in strictness. A valid case allows no violation at all,
        // while a failing case asks for its named rule and tolerates others beside it. Laying
        // piece 0 turned as (0,0)-(20,30), for instance, also overlaps piece 2, which starts at y
        // = 22.
        if (c.rule == nullptr) {
            EXPECT_TRUE(found.empty()) << c.name << ":\n" << JoinViolations(found);
        } else {
            EXPECT_TRUE(HasViolation(found, c.rule))
                << c.name << ": expected " << c.rule << ", found:\n"
                << JoinViolations(found);
        }
    }
}

// Keeps the size rule and the turn rule apart. With its flag cleared, piece 1 measures 10 x 40
// against a demand of 40 x 10, which is a size error. Piece 2 is square, so its sides match either
// way and the flag alone must be reported.
TEST(LayoutValidatorTest, PieceSizeTurnAndDemand) {
    RunCases(
        BaseJob(),
        {
            {"valid", [](Job&) {}, nullptr},
            {"one side short", [](Job& j) { j.layout.Pieces[0] = Piece(0, 0, 30, 19, 0); },
             kRulePieceSize},
            {"turned extents without the turned flag",
             [](Job& j) { j.layout.Pieces[1].Rotated = 0; }, kRulePieceSize},
            {"turned flag on a fixed square piece", [](Job& j) { j.layout.Pieces[2].Rotated = 1; },
             kRulePieceTurned},
            {"fixed piece laid turned",
             [](Job& j) { j.layout.Pieces[0] = Piece(0, 0, 20, 30, 0, 1); }, kRulePieceTurned},
            {"turnable piece laid as given",
             [](Job& j) {
                 // Takes the place of piece 0, so demand 0 is simply left unplaced, and a demand
                 // that goes unused is no violation. The 50 x 25 piece covers x 44 to 94 and y 0
                 // to 25.
                 j.layout.Pieces[0] = Piece(44, 0, 94, 25, 3);
                 // Waste 0 covered the spot where the piece now lies, so it has to shrink for the
                 // layout to stay valid. It begins at 27, the piece's bottom edge at 25 plus the
                 // blade of 2.
                 j.layout.Wastes[0] = MakeWaste(44, 27, 100, 60);
             },
             nullptr},
            {"demand index past the list", [](Job& j) { j.layout.Pieces[1].DemandIndex = 4; },
             kRulePieceDemand},
            {"negative demand index", [](Job& j) { j.layout.Pieces[1].DemandIndex = -1; },
             kRulePieceDemand},
            {"one demand piece used twice",
             [](Job& j) { j.layout.Pieces.push_back(Piece(44, 0, 74, 20, 0)); }, kRulePieceDemand},
            {"zero extent", [](Job& j) { j.layout.Pieces[2] = Piece(0, 22, 0, 42, 2); },
             kRulePieceExtent},
            {"stored extent disagrees with corners", [](Job& j) { j.layout.Pieces[0].SizeX = 29; },
             kRulePieceExtent},
        });
}

// A 100 x 60 sheet with trims top 3, left 4, bottom 5, right 6 and one hole.
Job TrimmedJob() {
    Job j;
    // The trims are listed in the order top, left, bottom, right. They leave x from 4 to 94 and y
    // from 3 to 55, and the hole takes x 40 to 50 and y 10 to 20.
    j.sheet = {100, 60, 3, 4, 5, 6, {MakeHole(40, 10, 50, 20)}};
    j.params.BladeWidth = 2;
    j.demand = {{30, 20, false}};
    // Starts on the left trim line and lies below the hole, whose bottom is at y = 20.
    j.layout.Pieces = {Piece(4, 25, 34, 45, 0)};
    return j;
}

TEST(LayoutValidatorTest, PieceInsideTrimsAndOffHoles) {
    // Moves the 30 x 20 piece by its top corner. The last allowed position is x = 94 - 30 = 64 and
    // y = 55 - 20 = 35, so 65 and 36 are each one unit too far. At (10, 10) the piece ends at x =
    // 40, exactly on the hole's left edge; at (11, 10) it reaches 41.
    auto at = [](int32_t x, int32_t y) { return Move(0, x, y); };
    RunCases(TrimmedJob(), {
                               {"valid", [](Job&) {}, nullptr},
                               {"on the top and left trim lines", at(4, 3), nullptr},
                               {"on the bottom and right trim lines", at(64, 35), nullptr},
                               {"in the left trim", at(3, 25), kRulePieceOutside},
                               {"in the top trim", at(4, 2), kRulePieceOutside},
                               {"in the right trim", at(65, 35), kRulePieceOutside},
                               {"in the bottom trim", at(64, 36), kRulePieceOutside},
                               {"touching the hole's left edge", at(10, 10), nullptr},
                               {"touching the hole's top edge", at(40, 20), nullptr},
                               {"one unit on the hole", at(11, 10), kRulePieceOnHole},
                               {"around the hole", at(30, 5), kRulePieceOnHole},
                               {"hole given with its corners exchanged",
                                [](Job& j) {
                                    // The first corner is the larger one here, so the hole must be
                                    // recognised whichever corner comes first. The piece at
                                    // (35,5)-(65,25) encloses it completely.
                                    j.sheet.Holes = {MakeHole(50, 20, 40, 10)};
                                    j.layout.Pieces[0] = Piece(35, 5, 65, 25, 0);
                                },
                                kRulePieceOnHole},
                           });
}

// Holes without width or height, lines and points, are kept free like any
// other: the trimmed job's piece covers (4, 25)-(34, 45).
TEST(LayoutValidatorTest, PieceOffLinesAndPoints) {
    // A line or a point has no area to share with a piece, so what counts is whether it runs
    // strictly inside. The line x = 20 does, as 4 < 20 < 34; the line x = 34 lies on the edge and
    // is allowed, and so is one that begins at the bottom edge y = 45.
    auto hole = [](HoleRecord h) { return [h](Job& j) { j.sheet.Holes = {h}; }; };
    RunCases(TrimmedJob(),
             {
                 {"across a line", hole(MakeHole(20, 0, 20, 60)), kRulePieceOnHole},
                 {"across a line along x", hole(MakeHole(0, 30, 100, 30)), kRulePieceOnHole},
                 {"along a line at its right edge", hole(MakeHole(34, 0, 34, 60)), nullptr},
                 {"ending where a line ends", hole(MakeHole(20, 45, 20, 60)), nullptr},
                 {"over a point", hole(MakeHole(10, 30, 10, 30)), kRulePieceOnHole},
                 {"a point on its edge", hole(MakeHole(4, 30, 4, 30)), nullptr},
                 {"a point at its corner", hole(MakeHole(34, 45, 34, 45)), nullptr},
             });
}

// A sheet whose trims take a whole side or more has no place for a piece.
TEST(LayoutValidatorTest, NoPieceFitsBetweenTrimsThatLeaveNoRoom) {
    // Covers both ways to run out of room: the trims meet exactly (4 + 96 = 100) or one trim is
    // larger than the sheet.
    RunCases(TrimmedJob(), {
                               {"trims that take the whole length",
                                [](Job& j) { j.sheet.TrimRight = 96; }, kRulePieceOutside},
                               {"a sheet narrower than its left trim",
                                [](Job& j) {
                                    // The sheet is 1 long and its left trim is 5, so the usable
                                    // range would begin beyond its end. The piece fits the bare
                                    // sheet exactly and matches its demand, which leaves the trim
                                    // as the reason to reject it.
                                    j.sheet = {1, 1000, 0, 5, 0, 0, {}};
                                    j.demand = {{1, 100, false}};
                                    j.layout.Pieces = {Piece(0, 0, 1, 100, 0)};
                                },
                                kRulePieceOutside},
                           });
}

// Two 20 x 10 pieces with blade 3; the second one moves.
TEST(LayoutValidatorTest, PiecesApartByTheBlade) {
    Job base;
    base.sheet.Length = 100;
    base.sheet.Width = 60;
    base.params.BladeWidth = 3;
    base.demand = {{20, 10, false}, {20, 10, false}};
    // The second piece starts at 23, the first one's right edge at 20 plus the blade of 3.
    base.layout.Pieces = {Piece(0, 0, 20, 10, 0), Piece(23, 0, 43, 10, 1)};
    auto second = [](int32_t x, int32_t y) { return Move(1, x, y); };
    // Shadows the base blade with 0 and then moves the second piece, so edges may touch while a
    // shared area is still an overlap.
    auto blade0 = [](int32_t x, int32_t y) {
        return Both([](Job& j) { j.params.BladeWidth = 0; }, Move(1, x, y));
    };
    // A full blade along one axis is enough. At (22, 13) the gaps are 2 and 3, which passes; at
    // (22, 12) both are 2, which fails. Pieces that share area come under the overlap rule, pieces
    // that are merely too close under the gap rule.
    RunCases(base, {
                       {"a blade apart along x", [](Job&) {}, nullptr},
                       {"a blade apart along y", second(0, 13), nullptr},
                       {"diagonal, a blade apart along y only", second(22, 13), nullptr},
                       {"less than a blade along x", second(22, 0), kRulePieceGap},
                       {"less than a blade along y", second(5, 12), kRulePieceGap},
                       {"diagonal, less than a blade both ways", second(22, 12), kRulePieceGap},
                       {"overlapping by one", second(19, 0), kRulePieceOverlap},
                       {"on top of each other", second(0, 0), kRulePieceOverlap},
                       {"blade 0, touching", blade0(20, 0), nullptr},
                       {"blade 0, touching at a corner", blade0(20, 10), nullptr},
                       {"blade 0, overlapping", blade0(19, 9), kRulePieceOverlap},
                   });
}

TEST(LayoutValidatorTest, Cuts) {
    // The added cut joins the five valid ones. It may lie on top of one of them: the thickness 0
    // line along y = 20 repeats the place of cut 1 and still passes.
    auto add = [](CutRecord cut) { return [cut](Job& j) { j.layout.Cuts.push_back(cut); }; };
    // The longest base cuts, at x = 30 and x = 42, measure 60. A limit of 60 therefore passes and
    // 59 fails, while 0 switches the limit off.
    auto limit = [](int32_t c) { return [c](Job& j) { j.params.MaximalCutLength = c; }; };
    // The kerf's whole thickness is tested, not just its line. From x = 29 with thickness 2 it
    // reaches 31 and enters piece 0, which ends at 30; from x = 99 it reaches 101 and leaves the
    // sheet.
    RunCases(
        BaseJob(),
        {
            {"valid", [](Job&) {}, nullptr},
            {"thickness 0 along a piece edge", add(Cut(0, 20, 30, 20, 0)), nullptr},
            {"kerf ending at a piece", add(Cut(32, 40, 42, 40, 2)), nullptr},
            {"end points given in reverse", add(Cut(30, 60, 30, 0, 2)), nullptr},
            {"thickness 0 on the sheet's far edge", add(Cut(100, 0, 100, 60, 0)), nullptr},
            {"thickness 0 line through a piece", add(Cut(0, 10, 30, 10, 0)), kRuleCutThroughPiece},
            {"kerf reaching into a piece", add(Cut(29, 0, 29, 20, 2)), kRuleCutThroughPiece},
            {"cut ending inside a piece", add(Cut(44, 30, 35, 30, 2)), kRuleCutThroughPiece},
            {"thicker than the blade", [](Job& j) { j.layout.Cuts[2].CutThickness = 3; },
             kRuleCutThickness},
            {"negative thickness", [](Job& j) { j.layout.Cuts[2].CutThickness = -1; },
             kRuleCutThickness},
            {"slanted", add(Cut(50, 0, 60, 10, 2)), kRuleCutAxis},
            {"kerf past the far edge", add(Cut(99, 0, 99, 60, 2)), kRuleCutOutside},
            {"starting before the sheet", add(Cut(-5, 50, 30, 50, 2)), kRuleCutOutside},
            {"limit below the longest cut", limit(59), kRuleCutLength},
            {"limit equal to the longest cut", limit(60), nullptr},
            {"no limit", limit(0), nullptr},
        });
}

TEST(LayoutValidatorTest, Wastes) {
    // The added waste is checked against the base wastes too. The valid one, (42,40)-(44,42), lies
    // within the kerf at x = 42, so a waste may cover a kerf as long as it takes no area from a
    // piece or another waste.
    auto add = [](WasteRectangle w) { return [w](Job& j) { j.layout.Wastes.push_back(w); }; };
    RunCases(BaseJob(),
             {
                 {"valid", [](Job&) {}, nullptr},
                 {"touching a piece and a waste", add(MakeWaste(42, 40, 44, 42)), nullptr},
                 {"zero extent", add(MakeWaste(50, 0, 50, 60)), kRuleWasteExtent},
                 {"stored extent disagrees", [](Job& j) { j.layout.Wastes[0].SizeY = 59; },
                  kRuleWasteExtent},
                 {"past the sheet", [](Job& j) { j.layout.Wastes[0] = MakeWaste(44, 0, 101, 60); },
                  kRuleWasteOutside},
                 {"on a piece", add(MakeWaste(20, 0, 31, 10)), kRuleWasteOnPiece},
                 {"inside another waste", add(MakeWaste(90, 50, 100, 60)), kRuleWasteOverlap},
             });
}

// A pinwheel of five pieces: four around a centre one, no straight cut through.
Job PinwheelJob(int32_t blade) {
    // With blade 2 the outer pieces are (0,0)-(20,10), (22,0)-(32,22), (12,24)-(32,34) and
    // (0,12)-(10,34), with the centre at (12,12)-(20,22). Each gap is one blade wide, yet a line
    // along any of them runs into another piece: the kerf at x = 20 meets the third one.
    const int32_t g = blade;
    Job j;
    j.sheet.Length = 40;
    j.sheet.Width = 40;
    j.params.BladeWidth = blade;
    // The sizes depend on the blade so that the gaps stay exactly one blade wide. The centre loses
    // that width, 10 - 2 = 8, which requires a blade below 10.
    j.demand = {{20, 10, false},
                {10, 20 + g, false},
                {20, 10, false},
                {10, 20 + g, false},
                {10 - g, 10, false}};
    j.layout.Pieces = {Piece(0, 0, 20, 10, 0), Piece(20 + g, 0, 30 + g, 20 + g, 1),
                       Piece(10 + g, 20 + 2 * g, 30 + g, 30 + 2 * g, 2),
                       Piece(0, 10 + g, 10, 30 + 2 * g, 3), Piece(10 + g, 10 + g, 20, 20 + g, 4)};
    return j;
}

TEST(LayoutValidatorTest, GuillotineSeparation) {
    RunCases(BaseJob(), {{"valid", [](Job&) {}, nullptr}});
    for (int32_t blade : {0, 2}) {
        SCOPED_TRACE(blade);
        Job j = PinwheelJob(blade);
        const std::vector<std::string> found = j.Validate();
        // Exactly one violation proves that the pinwheel keeps the size, gap and sheet rules, so
        // the rule checked next cannot be hidden among others.
        ASSERT_EQ(found.size(), 1u) << JoinViolations(found);  // only the pinwheel
        EXPECT_TRUE(HasViolation(found, kRuleGuillotine));
        j.options.CheckGuillotine = false;  // as for a nested layout
        EXPECT_TRUE(j.Validate().empty());
    }
    // Two pieces a unit apart: no kerf of the blade fits between them.
    Job narrow = BaseJob();
    // Clears the base cuts and wastes so that the two pieces stand alone. A gap of 1 with a blade
    // of 2 is also too small for the gap rule, so this looks for the guillotine rule among the
    // findings and does not count them.
    narrow.layout = {};
    narrow.layout.Pieces = {Piece(0, 0, 30, 20, 0), Piece(31, 0, 51, 20, 2)};
    EXPECT_TRUE(HasViolation(narrow.Validate(), kRuleGuillotine));
}

// The base layout comes apart by the kerf at x = 30 and then the one at
// y = 20: two stages beginning vertically; beginning horizontally the first
// stage finds no cut, so three.
TEST(LayoutValidatorTest, StageDepth) {
    auto stages = [](int32_t most, bool horizontal) {
        return [=](Job& j) {
            j.options.MaxStages = most;
            j.options.FirstStageHorizontal = horizontal;
        };
    };
    // Each direction is tried at the smallest depth that passes and at one below it. The cut at x
    // = 20 that frees piece 2 from waste does not count as a further stage, otherwise two would be
    // too few when beginning vertically.
    RunCases(BaseJob(), {{"vertical, two", stages(2, false), nullptr},
                         {"vertical, one", stages(1, false), kRuleStages},
                         {"horizontal, three", stages(3, true), nullptr},
                         {"horizontal, two", stages(2, true), kRuleStages}});
}

// The border cut on the edge x = Length is measured like any cut unless it
// is to be skipped; a cut elsewhere is measured either way.
TEST(LayoutValidatorTest, BorderCutOption) {
    auto only = [](CutRecord cut, bool skip) {
        return [=](Job& j) {
            // Replaces all base cuts, since two of them are 60 long and would break the limit of
            // 50 by themselves.
            j.layout.Cuts = {cut};
            j.params.MaximalCutLength = 50;
            j.options.SkipBorderCut = skip;
        };
    };
    // Both cuts are 60 long and have thickness 0. They differ in position, so the skip option
    // alone decides whether the border cut is reported.
    const CutRecord border = Cut(100, 0, 100, 60, 0);
    const CutRecord inside = Cut(99, 0, 99, 60, 0);
    RunCases(BaseJob(), {{"border measured", only(border, false), kRuleCutLength},
                         {"border skipped", only(border, true), nullptr},
                         {"inside measured", only(inside, true), kRuleCutLength}});
}

// Trim allowances max(trim, breakage + blade): left max(3, 12) = 12, right
// max(20, 12) = 20, top max(4, 7) = 7; the bottom edge has no trim.
TEST(LayoutValidatorTest, TrimBreakageOption) {
    Job base;
    // Top 4, left 3, bottom 0, right 20. The sides are chosen so that breakage decides at the left
    // and top and the trim itself at the right.
    base.sheet = {100, 60, 4, 3, 0, 20, {}};
    // Blade 2, breakage 10 along the length and 5 along the width, no cut limit.
    base.params = {2, 10, 5, 0};
    base.demand = {{30, 20, false}};
    base.layout.Pieces = {Piece(12, 7, 42, 27, 0)};
    base.options.CheckTrimBreakage = true;
    // At x = 50 the piece ends at 80 = 100 - 20, the last allowed place. At x = 5 it clears the
    // trim of 3 but not the allowance of 12, and at y = 6 it clears 4 but not 7.
    auto at = [](int32_t x, int32_t y) { return Move(0, x, y); };
    // Position (5, 6) breaks both allowances but neither plain trim, so it becomes valid once the
    // option is off.
    auto atWithoutOption = [](int32_t x, int32_t y) {
        return Both([](Job& j) { j.options.CheckTrimBreakage = false; }, Move(0, x, y));
    };
    RunCases(base, {
                       {"at the left and top allowances", [](Job&) {}, nullptr},
                       {"at the right allowance", at(50, 7), nullptr},
                       {"on the untrimmed bottom edge", at(12, 40), nullptr},
                       {"past the left trim, inside its allowance", at(5, 7), kRuleTrimBreakage},
                       {"inside the top allowance", at(12, 6), kRuleTrimBreakage},
                       {"one into the right trim", at(51, 7), kRuleTrimBreakage},
                       {"same without the option", atWithoutOption(5, 6), nullptr},
                   });
}

// The trimmed job's piece with a waste beside it; with the option every
// waste keeps out of the trims.
TEST(LayoutValidatorTest, WastesInsideTrimsOption) {
    auto waste = [](WasteRectangle w, bool inside) {
        return [=](Job& j) {
            j.layout.Wastes = {w};
            j.options.WastesInsideTrims = inside;
        };
    };
    // As large as the option allows: it starts one blade after the piece (34 + 2) and ends on the
    // trim lines x = 94 and y = 55. One unit more, 95, is already in the right trim.
    const WasteRectangle beside = MakeWaste(36, 25, 94, 55);
    // Lies on the sheet but wholly within the top trim, so it is a violation under the option and
    // acceptable without it.
    const WasteRectangle topTrim = MakeWaste(0, 0, 100, 3);
    RunCases(
        TrimmedJob(),
        {
            {"inside the trims", waste(beside, true), nullptr},
            {"the top trim strip", waste(topTrim, true), kRuleWasteInTrim},
            {"one into the right trim", waste(MakeWaste(36, 25, 95, 55), true), kRuleWasteInTrim},
            {"the trim strip without the option", waste(topTrim, false), nullptr},
        });
}

TEST(LayoutValidatorTest, CoveredShare) {
    // The base pieces cover 600 + 400 + 400 of 6000: 23.333... percent.
    auto share = [](double s) { return [s](Job& j) { j.layout.CoveredShare = s; }; };
    // The share refers to the whole sheet area. 23.34 is off by about 0.007 and passes, 23.353 by
    // about 0.02 and fails. A share left at its default is not checked, but an explicit 0 is a
    // reported value and must match.
    RunCases(BaseJob(), {
                            {"not reported", [](Job&) {}, nullptr},
                            {"exact", share(1400.0 / 60.0), nullptr},
                            {"within the tolerance", share(23.34), nullptr},
                            {"off by 0.02", share(23.353), kRuleCoveredShare},
                            {"far off", share(100.0), kRuleCoveredShare},
                            {"zero", share(0.0), kRuleCoveredShare},
                        });
}

TEST(LayoutValidatorTest, ViolationLinesNameTheEntries) {
    Job j = BaseJob();
    // Shares x 10 to 30 and y 10 to 20 with piece 0, crosses the kerf at y 20 to 22 and covers
    // part of waste 3, which starts at (22, 22). One move thus yields all the lines examined
    // below.
    j.layout.Pieces[2] = Piece(10, 10, 30, 30, 2);  // on piece 0, across a cut and a waste
    const std::vector<std::string> found = j.Validate();
    auto line = [&](const char* rule) {
        for (const std::string& v : found) {
            // A search limited to position 0 is a starts-with test. The colon keeps a rule from
            // matching another whose name merely begins with the same text.
            if (v.rfind(std::string(rule) + ":", 0) == 0) return v;
        }
        // Without a match the line is empty, so the find calls below return npos and the
        // expectations fail with a normal message.
        return std::string();
    };
    EXPECT_NE(line(kRulePieceOverlap).find("piece 0 (0,0)-(30,20)"), std::string::npos);
    EXPECT_NE(line(kRulePieceOverlap).find("piece 2 (10,10)-(30,30)"), std::string::npos);
    // Cut 0 is not the one named, because its kerf starts at x = 30, where the moved piece ends.
    EXPECT_NE(line(kRuleCutThroughPiece).find("cut 1 (0,20)-(30,20)"), std::string::npos);
    EXPECT_NE(line(kRuleWasteOnPiece).find("waste 3"), std::string::npos);
}

TEST(LayoutValidatorTest, SheetWithoutExtentIsReported) {
    Job j = BaseJob();
    j.sheet.Width = 0;
    EXPECT_TRUE(HasViolation(j.Validate(), kRuleSheet));
}

TEST(LayoutValidatorTest, LayoutOfReadsTheSheetArrays) {
    Job j = BaseJob();
    TSheet head;
    head.Length = 100;
    head.Width = 60;
    // The sheet record holds plain pointers into the vectors of j, so j must stay alive and its
    // vectors must not grow until LayoutOf has read them.
    head.Pieces = j.layout.Pieces.data();
    // One less than the array holds, which shows that the count and not the array decides how many
    // pieces are read.
    head.PieceCount = 2;
    head.Cuts = j.layout.Cuts.data();
    head.CutCount = 5;
    const SheetLayout copy = LayoutOf(head, 25.0);
    ASSERT_EQ(copy.Pieces.size(), 2u);
    EXPECT_EQ(copy.Pieces[1].DemandIndex, 1);
    EXPECT_EQ(copy.Cuts.size(), 5u);
    EXPECT_TRUE(copy.Wastes.empty());
    EXPECT_EQ(copy.CoveredShare, 25.0);

    DemandPiece pieces[2];
    pieces[0].Length = 7;
    pieces[0].Width = 5;
    pieces[0].CanRotate = 0;
    // Any non-zero value has to count as turnable, not just 1.
    pieces[1].CanRotate = -1;
    const std::vector<DemandSize> sizes = DemandSizesOf(pieces, 2);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0].Length, 7);
    EXPECT_FALSE(sizes[0].CanRotate);
    EXPECT_TRUE(sizes[1].CanRotate);
}

// --- the job generator ---

bool SameJob(const GeneratedJob& a, const GeneratedJob& b) {
    // Holes enter the tuple by number only; their corners are compared in the last loop.
    auto sheet = [](const SheetGeometry& s) {
        return std::tuple(s.Length, s.Width, s.TrimTop, s.TrimLeft, s.TrimBottom, s.TrimRight,
                          s.Holes.size());
    };
    auto params = [](const CutParameters& p) {
        return std::tuple(p.BladeWidth, p.MinimalLengthBreakage, p.MinimalWidthBreakage,
                          p.MaximalCutLength);
    };
    // Also a guard for the loops below, which index b with the sizes of a.
    if (sheet(a.Sheet) != sheet(b.Sheet) || params(a.Parameters) != params(b.Parameters) ||
        a.Demand.size() != b.Demand.size()) {
        return false;
    }
    for (size_t i = 0; i < a.Demand.size(); ++i) {
        const DemandPiece& p = a.Demand[i];
        const DemandPiece& q = b.Demand[i];
        if (p.Length != q.Length || p.Width != q.Width || p.CanRotate != q.CanRotate ||
            p.Priority != q.Priority) {
            return false;
        }
    }
    for (size_t h = 0; h < a.Sheet.Holes.size(); ++h) {
        if (a.Sheet.Holes[h].TopX != b.Sheet.Holes[h].TopX ||
            a.Sheet.Holes[h].BottomY != b.Sheet.Holes[h].BottomY) {
            return false;
        }
    }
    return true;
}

TEST(JobGeneratorTest, SameSeedSameJobs) {
    // All three generators advance once per round, so job n is compared with job n of the others.
    // A missed call to one of them would shift every later comparison.
    JobGenerator a(7), b(7), other(8);
    int differing = 0;
    for (int n = 0; n < 50; ++n) {
        const GeneratedJob ja = a.Next();
        EXPECT_TRUE(SameJob(ja, b.Next())) << "job " << n;
        differing += SameJob(ja, other.Next()) ? 0 : 1;
    }
    // Different seeds may give equal jobs by chance, so up to nine matches in 50 are tolerated.
    EXPECT_GT(differing, 40);
}

TEST(JobGeneratorTest, JobsAreWellFormedAndCoverTheVariety) {
    // The fixed seed makes the variety checks at the end repeatable. A change in how the generator
    // draws its numbers can make them fail although each job is still well formed.
    JobGenerator jobs(20261231);
    std::set<int> trimSets, holeCounts, blades;
    bool cutLimit = false, noCutLimit = false, turnable = false, fixed = false, run = false,
         tooLarge = false, breakage = false, noBreakage = false;
    for (int n = 0; n < 320; ++n) {
        const GeneratedJob job = jobs.Next();
        const SheetGeometry& s = job.Sheet;
        ASSERT_GT(s.Length, 0);
        ASSERT_GT(s.Width, 0);
        // Strictly less, so at least one unit of sheet remains between opposite trims.
        EXPECT_LT(s.TrimLeft + s.TrimRight, s.Length);
        EXPECT_LT(s.TrimTop + s.TrimBottom, s.Width);
        // Packs the trimmed sides into four bits: top 1, left 2, bottom 4, right 8. Trims at top
        // and right give 1 + 8 = 9. The shifts bind tighter than the bitwise or, so each
        // comparison result moves to its own bit.
        trimSets.insert((s.TrimTop > 0) | (s.TrimLeft > 0) << 1 | (s.TrimBottom > 0) << 2 |
                        (s.TrimRight > 0) << 3);
        holeCounts.insert(static_cast<int>(s.Holes.size()));
        for (const HoleRecord& h : s.Holes) {
            EXPECT_TRUE(h.TopX >= 0 && h.TopY >= 0 && h.BottomX <= s.Length &&
                        h.BottomY <= s.Width);
            EXPECT_EQ(h.SizeX, h.BottomX - h.TopX);
            EXPECT_EQ(h.SizeY, h.BottomY - h.TopY);
            EXPECT_GT(h.SizeX, 0);
        }
        const CutParameters& p = job.Parameters;
        blades.insert(p.BladeWidth);
        (p.MaximalCutLength > 0 ? cutLimit : noCutLimit) = true;
        (p.MinimalLengthBreakage > 0 || p.MinimalWidthBreakage > 0 ? breakage : noBreakage) = true;
        ASSERT_FALSE(job.Demand.empty());
        for (int32_t i = 0; i < job.DemandCount(); ++i) {
            const DemandPiece& d = job.Demand[i];
            EXPECT_EQ(d.OwnIndex, i);
            EXPECT_GT(d.Length, 0);
            EXPECT_GT(d.Width, 0);
            (d.CanRotate ? turnable : fixed) = true;
            // Tries both directions on the full sheet, ignoring the turn flag and the trims, so a
            // piece that fails here cannot fit in any way.
            const bool fits = (d.Length <= s.Length && d.Width <= s.Width) ||
                              (d.Width <= s.Length && d.Length <= s.Width);
            tooLarge |= !fits;
            if (i > 0) {
                const DemandPiece& e = job.Demand[i - 1];
                // Notes whether two neighbours in the list agree in size and turn flag. Priority
                // may differ within such a run.
                run |= d.Length == e.Length && d.Width == e.Width && d.CanRotate == e.CanRotate;
            }
        }
    }
    // Sixteen values are all the combinations of four sides, from no trim to trims all round.
    EXPECT_EQ(trimSets.size(), 16u);
    EXPECT_EQ(holeCounts, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(blades.count(0) && blades.count(10));
    EXPECT_TRUE(cutLimit && noCutLimit && turnable && fixed && run && tooLarge && breakage &&
                noBreakage);
}

// Shelf layouts of generated jobs: rows from the trim allowances, pieces a
// blade apart, a kerf after each piece and under each row, holes avoided.
// Such layouts keep every rule, so the validator must find nothing in them.
Job ShelfLayout(const GeneratedJob& g) {
    Job j;
    j.sheet = g.Sheet;
    j.params = g.Parameters;
    // The row cuts span the whole usable length and could exceed a generated limit, so the limit
    // is switched off.
    j.params.MaximalCutLength = 0;
    j.demand = DemandSizesOf(g.Demand.data(), g.DemandCount());
    j.options.CheckTrimBreakage = true;
    const SheetGeometry& s = g.Sheet;
    const int32_t b = j.params.BladeWidth;
    auto allowance = [&](int32_t trim, int32_t breakage) {
        // An untrimmed side needs no allowance. Otherwise trim 3 with breakage 10 and blade 2
        // gives 12, while trim 20 stays 20.
        return trim > 0 ? std::max(trim, breakage + b) : 0;
    };
    const int32_t x0 = allowance(s.TrimLeft, j.params.MinimalLengthBreakage);
    const int32_t xEnd = s.Length - allowance(s.TrimRight, j.params.MinimalLengthBreakage);
    const int32_t yEnd = s.Width - allowance(s.TrimBottom, j.params.MinimalWidthBreakage);
    // (x, y) is the next free corner and rowHeight the tallest piece in the open row; 0 means that
    // the row is still empty.
    int32_t x = x0, y = allowance(s.TrimTop, j.params.MinimalWidthBreakage), rowHeight = 0;
    double area = 0;
    auto closeRow = [&]() {
        // The cut must be recorded before y moves on. Its thickness is cut down to what is left of
        // the sheet: with width 60 and a row ending at 59, blade 2 gives 1, as a full kerf would
        // lie outside.
        j.layout.Cuts.push_back(
            Cut(x0, y + rowHeight, xEnd, y + rowHeight, std::min(b, s.Width - y - rowHeight)));
        y += rowHeight + b;
        x = x0;
        rowHeight = 0;
    };
    for (int32_t d = 0; d < g.DemandCount(); ++d) {
        const DemandPiece& p = g.Demand[d];
        // An empty row is not closed, since a new row would offer the same length and just add a
        // needless cut.
        if (x + p.Length > xEnd && rowHeight > 0) closeRow();
        // Tested again with the corner of the new row. A piece that still does not fit is passed
        // over, and a smaller one later in the list may take the spot.
        if (x + p.Length > xEnd || y + p.Width > yEnd) continue;
        const PlacedPiece placed = Piece(x, y, x + p.Length, y + p.Width, d);
        bool onHole = false;
        for (const HoleRecord& h : s.Holes) {
            // Strict comparisons, so a piece may touch a hole, as the validator allows.
            onHole |= placed.TopX < h.BottomX && h.TopX < placed.BottomX &&
                      placed.TopY < h.BottomY && h.TopY < placed.BottomY;
        }
        // Leaves x unchanged, so the next piece is tried at the same corner.
        if (onHole) continue;
        j.layout.Pieces.push_back(placed);
        // Runs along the piece's own height and, like the row cut, gets thinner at the far edge of
        // the sheet.
        j.layout.Cuts.push_back(Cut(placed.BottomX, y, placed.BottomX, y + p.Width,
                                    std::min(b, s.Length - placed.BottomX)));
        // One factor is converted first, so that the product is not computed in 32-bit integers,
        // where it could overflow.
        area += double(p.Length) * p.Width;
        x = placed.BottomX + b;
        rowHeight = std::max(rowHeight, p.Width);
    }
    // Divides by the full sheet area, trims and holes included, to match the way the validator
    // measures the share.
    j.layout.CoveredShare = 100.0 * area / (double(s.Length) * s.Width);
    return j;
}

TEST(LayoutValidatorTest, ShelfLayoutsOfGeneratedJobsPass) {
    JobGenerator jobs(99);
    int withPieces = 0;
    for (int n = 0; n < 400; ++n) {
        const Job j = ShelfLayout(jobs.Next());
        withPieces += j.layout.Pieces.size() > 1;
        const std::vector<std::string> found = j.Validate();
        EXPECT_TRUE(found.empty()) << "job " << n << ":\n" << JoinViolations(found);
        // Without pieces there is nothing to lay twice, but the empty layout has already been
        // checked as valid.
        if (j.layout.Pieces.empty()) continue;
        // The counterpart to the clean pass: it shows that the validator does look at these
        // generated layouts and does not just stay silent.
        Job twice = j;  // the first piece laid again on itself
        twice.layout.Pieces.push_back(j.layout.Pieces[0]);
        EXPECT_TRUE(HasViolation(twice.Validate(), kRulePieceOverlap)) << "job " << n;
    }
    // Keeps the test from passing on mostly empty layouts: more than 100 of the 400 must hold at
    // least two pieces.
    EXPECT_GT(withPieces, 100);
}

}  // namespace
}  // namespace lumbrix::testing

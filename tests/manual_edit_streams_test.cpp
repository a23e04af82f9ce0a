// Edit streams replayed through the editor's operations from an emptied
// sheet, and hand-drawn sheets with cuts that meet at the ends of a cut's
// span: every operation returns, answers what its validity test said, and
// leaves no cell in two records and no record outside the sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/layout_records.h"
#include "support/manual_edit.h"
#include "support/manual_generated_sheets.h"
#include "support/manual_sheets.h"

namespace lumbrix::testing {
namespace {

constexpr int32_t kLeftUnset = -1;  // a parameter the stream never sets

int32_t IndexOfCut(const TPlyraImpl& engine, const RecordCorners& corners) {
    const std::vector<RecordCorners> cuts = CutCorners(engine);
    for (size_t i = 0; i < cuts.size(); ++i) {
        const RecordCorners& c = cuts[i];
        if (std::equal(c.begin(), c.begin() + 4, corners.begin())) return static_cast<int32_t>(i);
    }
    return -1;
}

enum class Op { Add, NStages, RemovePiece, Move, AddCut, SwitchCut, Turn };

// One editing call with its arguments as the host passes them (the switches
// name their cut by its corners) and the answer it must give: AllowAdd,
// AllowMove, AllowCut, JoinPerformed or AllowSwitchOrientation, and for the
// switches also their validity test's answer.
struct Step {
    Op Kind;
    std::vector<int32_t> Args;
    int32_t Answer = 0;
};

struct StreamSettings {
    StockInput Stock;
    int32_t Blade = 0;
    int32_t WidthBreakage = kLeftUnset;
    int32_t LengthBreakage = kLeftUnset;
    int32_t FirstDirection = kLeftUnset;
    int32_t HeightTolerance = kLeftUnset;
};

struct StreamCase {
    const char* Name;
    StreamSettings Settings;
    std::vector<Step> Steps;
};

void Prepare(TPlyraImpl& engine, const StreamSettings& s) {
    GiveInputs(engine, {}, {s.Stock});
    engine.set_BladeWidth(s.Blade);
    if (s.WidthBreakage != kLeftUnset) engine.set_MinimalWidthBreakage(s.WidthBreakage);
    if (s.LengthBreakage != kLeftUnset) engine.set_MinimalLengthBreakage(s.LengthBreakage);
    if (s.FirstDirection != kLeftUnset) engine.set_FirstDirectionMultiStages(s.FirstDirection);
    if (s.HeightTolerance != kLeftUnset) engine.set_HeightTolerance(s.HeightTolerance);
    engine.set_OnlyPiecesOfTheSameHeightInAStrip(0);
    engine.set_ManualArrangeOptimizationType(kGuillotineMethod);
    engine.set_ManualArrangeNumberOfCuts(0);
    engine.set_ManualArrangeNumberOfPieces(0);
    engine.set_ManualArrangeNumberOfWastes(1);
    engine.ManualArrangeSetWasteRectangle(0, 0, 0, s.Stock.Length, s.Stock.Width);
}

// Runs the step; returns its answer, or its validity test's when that differs.
int32_t RunStep(TPlyraImpl& engine, const Step& step, std::string* mismatch) {
    const std::vector<int32_t>& a = step.Args;
    int32_t out[6] = {-9, -9, -9, -9, -9, -9};
    switch (step.Kind) {
        case Op::Add:
            engine.ManualArrangeGuillotineAddPiece(a[0], a[1], a[2], a[3], a[4], a[5], a[6],
                                                   &out[0], &out[1], &out[2], &out[3], &out[4],
                                                   &out[5]);
            return out[5];
        case Op::NStages:
            engine.ManualArrangeNStagesAddPiece(a[0], a[1], a[2], a[3], a[4], a[5], &out[0],
                                                &out[1], &out[2], &out[3], &out[4], &out[5]);
            return out[5];
        case Op::RemovePiece:
            engine.ManualArrangeGuillotineRemovePiece(a[0]);
            return 0;
        case Op::Move:
            engine.ManualArrangeGuillotineMovePiece(a[0], a[1], a[2], a[3], a[4], a[5], a[6],
                                                    &out[0]);
            return out[0];
        case Op::AddCut:
            engine.ManualArrangeAddCut(a[0], a[1], a[2], a[3], &out[0], &out[1], &out[2], &out[3],
                                       &out[4]);
            return out[0];
        case Op::SwitchCut:
        case Op::Turn:
            break;
    }
    const int32_t cut = IndexOfCut(engine, {a[0], a[1], a[2], a[3], 0});
    if (cut < 0) *mismatch = "no such cut";
    if (step.Kind == Op::SwitchCut) {
        engine.ManualArrangeIsValidSwitchCut(cut, &out[0]);
        engine.ManualArrangeSwitchCut(cut, &out[1]);
    } else {
        engine.ManualArrangeIsValidSwitchCutOrientation(cut, a[4], a[5], &out[0]);
        engine.ManualArrangeSwitchCutOrientation(cut, a[4], a[5], &out[1]);
    }
    if (out[0] != out[1]) *mismatch = "the validity test answered " + std::to_string(out[0]);
    return out[1];
}

Step Add(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t rotated, int32_t cutType,
         int32_t id, int32_t answer = 1) {
    return {Op::Add, {x1, y1, x2, y2, rotated, cutType, id}, answer};
}
Step AddCut(int32_t x, int32_t y, int32_t cutType, int32_t thickness, int32_t answer) {
    return {Op::AddCut, {x, y, cutType, thickness}, answer};
}
Step RemovePiece(int32_t index) {
    return {Op::RemovePiece, {index}, 0};
}

// In the first two streams a horizontal cut ends from the left at the
// vertical cut at x = 30 from y = 90 to 100, and a vertical cut added at
// (30, 90) would land in a waste without height: it is refused, so that no
// point cut can form a cross with it. In the last one such cuts would reach
// past the sheet's bottom edge.
const StreamCase kStreams[] = {
    {"switch where one cut of the cross is a point, blade 0",
     {{100, 100}, 0},
     {Add(0, 0, 100, 90, 0, 1, 1), Add(60, 90, 130, 100, 0, 2, 2), AddCut(10, 90, 1, 0, 1),
      AddCut(30, 90, 2, 0, 0), Step{Op::SwitchCut, {30, 90, 30, 100}, 0}}},
    {"switch where one cut of the cross is a point, blade 4 and cuts of thickness 0",
     {{100, 100}, 4},
     {AddCut(50, 90, 1, 0, 1), Add(0, 0, 100, 90, 0, 1, 1), AddCut(30, 95, 2, 0, 1),
      Add(30, 90, 100, 100, 0, 1, 2), AddCut(10, 90, 1, 0, 1), AddCut(30, 90, 2, 0, 0),
      Step{Op::SwitchCut, {30, 90, 30, 100}, 0}}},
    {"turn at the end of a span that another cut continues",
     {{251, 72, 0, 7, 12, 0}, 10, 11, 3, 2, 19},
     {Step{Op::NStages, {120, 36, 168, 74, 0, 863}, 1}, RemovePiece(0),
      Add(61, 42, 81, 87, 1, 2, 47), Add(251, 0, 411, 9, 0, 0, 668),
      Step{Op::Move, {1, 214, 63, 374, 72, 0, 2}, 1}, RemovePiece(0),
      Add(251, 10, 411, 38, 0, 2, 928), Add(71, 2, 91, 49, 1, 0, 181),
      Add(61, 59, 81, 74, 1, 2, 680), Add(31, 52, 46, 57, 1, 0, 289), AddCut(0, 36, 1, 10, 1),
      Add(23, 24, 26, 25, 0, 0, 864), Add(18, 36, 19, 37, 1, 0, 465), RemovePiece(4),
      Step{Op::Turn, {0, 36, 13, 36, 13, 36}, 0}}},
    {"vertical cuts in the flat waste at the sheet's bottom edge",
     {{100, 50}, 4},
     {Add(0, 0, 100, 46, 0, 1, 1), AddCut(30, 50, 2, 4, 0), AddCut(26, 50, 2, 4, 0),
      RemovePiece(-1)}},
};

void PrintTo(const StreamCase& c, std::ostream* out) {
    *out << c.Name;
}

class ManualEditStreamsTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(ManualEditStreamsTest, EveryStepAnswersAsExpectedAndKeepsRecordsApart) {
    const StreamCase& c = GetParam();
    TPlyraImpl engine;
    Prepare(engine, c.Settings);
    for (size_t i = 0; i < c.Steps.size(); ++i) {
        std::string mismatch;
        const int32_t answer = RunStep(engine, c.Steps[i], &mismatch);
        EXPECT_EQ(mismatch, "") << "step " << i;
        if (c.Steps[i].Kind != Op::RemovePiece) {
            EXPECT_EQ(answer, c.Steps[i].Answer) << "step " << i;
        }
        EXPECT_EQ(OverlapFaults(engine), "") << "step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, ManualEditStreamsTest, ::testing::ValuesIn(kStreams),
                         CaseNamer());

// Hand-drawn sheets of 100 x 100 and the one operation on them.
enum class CutEdit { Switch, Turn, Glue };

struct SpanEndCase {
    const char* Name;
    int32_t Blade;
    std::vector<PlacedPiece> Pieces;
    std::vector<CutRecord> Cuts;
    std::vector<WasteRectangle> Wastes;
    CutEdit Edit;
    std::vector<int32_t> Args;  // the cut indices, and for a turn the point
    int32_t Answer;
    std::vector<RecordCorners> CutsAfter;  // empty: as before
};

// A horizontal line at y = 50 made of two cuts that meet at x = 40, or at 41,
// and a vertical pair at x = 40 meeting the line from both sides; the four
// pieces cover the rest. Without the second cut of the line its cells lie in
// no record, as a remainder would.
std::vector<PlacedPiece> FourPieces() {
    return {MakePiece(0, 0, 40, 50), MakePiece(42, 0, 100, 50), MakePiece(0, 52, 40, 100),
            MakePiece(42, 52, 100, 100)};
}
std::vector<CutRecord> LineMeetingAt(int32_t x) {
    return {MakeCut(0, 50, x, 50, 0, 2), MakeCut(x, 50, 100, 50, 0, 2),
            MakeCut(40, 0, 40, 50, 0, 2), MakeCut(40, 52, 40, 100, 0, 2)};
}
const std::vector<RecordCorners> kPairRunsThrough = {
    {0, 50, 40, 50, 2}, {40, 0, 40, 100, 2}, {42, 50, 100, 50, 2}};

// The last sheet is the one the first stream above would build if the point
// cut were accepted: the horizontal cut ending at x = 30 and the point at
// (30, 90) form a cross on the vertical cut, and their join only exchanges
// the records. The switch joins them once and returns.
const SpanEndCase kSpanEnds[] = {
    {"switch at the end of the span",
     2,
     FourPieces(),
     LineMeetingAt(40),
     {},
     CutEdit::Switch,
     {0},
     0,
     {}},
    {"switch at the start of the span",
     2,
     FourPieces(),
     LineMeetingAt(40),
     {},
     CutEdit::Switch,
     {1},
     1,
     kPairRunsThrough},
    {"switch with the band one unit past the end",
     2,
     FourPieces(),
     LineMeetingAt(41),
     {},
     CutEdit::Switch,
     {0},
     0,
     {}},
    {"turn at the end of the span",
     2,
     FourPieces(),
     LineMeetingAt(40),
     {},
     CutEdit::Turn,
     {0, 40, 20},
     0,
     {}},
    {"turn at the start of the span",
     2,
     FourPieces(),
     LineMeetingAt(40),
     {},
     CutEdit::Turn,
     {1, 40, 20},
     1,
     kPairRunsThrough},
    {"glue at the end of the span",
     2,
     FourPieces(),
     LineMeetingAt(40),
     {},
     CutEdit::Glue,
     {0, 2, 3},
     0,
     {}},
    {"switch past the end over cells no record holds",
     2,
     FourPieces(),
     {MakeCut(0, 50, 40, 50, 0, 2), MakeCut(40, 0, 40, 50, 0, 2), MakeCut(40, 52, 40, 100, 0, 2)},
     {},
     CutEdit::Switch,
     {0},
     1,
     {{0, 50, 40, 50, 2}, {40, 0, 40, 100, 2}}},
    {"switch at the end of a cut without thickness",
     2,
     {MakePiece(0, 0, 40, 50), MakePiece(40, 0, 100, 50), MakePiece(0, 52, 100, 100)},
     {MakeCut(40, 0, 40, 50, 0, 0), MakeCut(0, 50, 40, 50, 0, 2), MakeCut(40, 50, 100, 50, 0, 2)},
     {},
     CutEdit::Switch,
     {0},
     1,
     {{40, 0, 40, 50, 0}, {0, 50, 100, 50, 2}}},
    {"join that only exchanges the records",
     0,
     {MakePiece(0, 0, 100, 90), MakePiece(30, 90, 100, 100)},
     {MakeCut(0, 90, 100, 90), MakeCut(100, 0, 100, 90), MakeCut(30, 90, 30, 100),
      MakeCut(30, 100, 100, 100), MakeCut(0, 90, 30, 90), MakeCut(30, 90, 30, 90)},
     {MakeWaste(100, 0, 100, 90), MakeWaste(30, 100, 100, 100), MakeWaste(0, 90, 30, 100),
      MakeWaste(0, 90, 30, 90), MakeWaste(30, 90, 30, 90)},
     CutEdit::Switch,
     {2},
     1,
     {{0, 90, 100, 90, 0},
      {100, 0, 100, 90, 0},
      {30, 90, 30, 90, 0},
      {30, 100, 100, 100, 0},
      {0, 90, 30, 90, 0},
      {30, 90, 30, 100, 0}}},
};

void PrintTo(const SpanEndCase& c, std::ostream* out) {
    *out << c.Name;
}

class ManualSpanEndTest : public ::testing::TestWithParam<SpanEndCase> {};

TEST_P(ManualSpanEndTest, ACutBandNeverRunsPastTheSpanItCrosses) {
    const SpanEndCase& c = GetParam();
    TPlyraImpl engine;
    LoadEditSheet(engine, {100, 100, 0, 0, 0, 0, c.Blade}, c.Pieces, c.Cuts, c.Wastes);
    TPlyraImpl cleanedOnly;
    LoadEditSheet(cleanedOnly, {100, 100, 0, 0, 0, 0, c.Blade}, c.Pieces, c.Cuts, c.Wastes);
    cleanedOnly.RemoveLooseCuts();
    int32_t valid = -9;
    int32_t answer = -9;
    const std::vector<int32_t>& a = c.Args;
    int32_t out[3];
    switch (c.Edit) {
        case CutEdit::Switch:
            engine.ManualArrangeIsValidSwitchCut(a[0], &valid);
            engine.ManualArrangeSwitchCut(a[0], &answer);
            break;
        case CutEdit::Turn:
            engine.ManualArrangeIsValidSwitchCutOrientation(a[0], a[1], a[2], &valid);
            engine.ManualArrangeSwitchCutOrientation(a[0], a[1], a[2], &answer);
            break;
        case CutEdit::Glue:
            engine.ManualArrangeGlueCuts(a[0], a[1], a[2], &out[0], &out[1], &out[2], &answer);
            valid = answer;
            break;
    }
    EXPECT_EQ(valid, c.Answer);
    EXPECT_EQ(answer, c.Answer);
    EXPECT_EQ(CutCorners(engine), c.CutsAfter.empty() ? CutCorners(cleanedOnly) : c.CutsAfter);
    if (c.CutsAfter.empty()) {
        EXPECT_EQ(WasteCorners(engine), WasteCorners(cleanedOnly));
    }
    EXPECT_EQ(OverlapFaults(engine), "");
}

INSTANTIATE_TEST_SUITE_P(Sheets, ManualSpanEndTest, ::testing::ValuesIn(kSpanEnds), CaseNamer());

}  // namespace
}  // namespace lumbrix::testing

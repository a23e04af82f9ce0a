// Position validity tests: the answer for a piece at a place, by the waste
// search and cut-length test of the additions, for each editor mode; the
// cut-length default they set; and that they change no record.
#include <gtest/gtest.h>

#include "support/engine_runs.h"
#include "support/manual_edit.h"

namespace lumbrix {
namespace {

using testing::CaseNamer;
using testing::Corners;
using testing::CutsOf;
using testing::DrawEditSheet;
using testing::DrawnSheet;
using testing::GiveEditStock;
using testing::GiveInputs;
using testing::IsValidPosition;
using testing::kNotWritten;
using testing::ManualEventCounter;
using testing::PieceCorners;
using testing::WasteCorners;

// Waste 0 has no band above it; waste 1 is the rest of a band; waste 2 a
// whole band.
const DrawnSheet kBands{{{0, 100, 300, 200}, {304, 0, 1000, 200}, {0, 204, 1000, 500}},
                        {{{0, 200, 1000, 200}, 4}, {{300, 0, 300, 200}, 4}},
                        {{0, 0, 300, 100}}};

// One row of the table: the editor settings, the piece and cut type asked about, and the answer
// expected, 1 for valid and 0 for not.
struct PositionCase {
    const char* Name;
    int32_t Mode;
    int32_t FirstDirection;
    int32_t MaximalCutLength;  // 0: never given
    Corners Piece;
    int32_t CutType;
    int32_t Allowed;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the row's name in messages
// instead of its raw bytes.
void PrintTo(const PositionCase& c, std::ostream* out) {
    *out << c.Name;
}

// With the limit 600, waste 2 is 1000 wide and 296 high: cut type 1 needs a first cut of 1000 and
// fails, type 2 one of 296 and passes. A piece 700 wide then fails on its own cut. The multi-stage
// rows pass a cut type that must not decide: type 2 at a band start is still measured along the
// band, 1000 over 900, and type 1 in a band rest across it, 200 against 200, so a cut equal to the
// limit is allowed.
const PositionCase kPositionCases[] = {
    {"guillotine: a piece that fits its waste", 0, 0, 0, {0, 100, 200, 150}, 0, 1},
    {"guillotine: a point in no waste", 0, 0, 0, {100, 50, 150, 60}, 0, 0},
    {"guillotine: the piece fits no containing waste", 0, 0, 0, {0, 100, 301, 150}, 0, 0},
    {"guillotine: the first cut over the limit", 0, 0, 600, {0, 204, 100, 300}, 1, 0},
    {"guillotine: the other cut type within it", 0, 0, 600, {0, 204, 100, 300}, 2, 1},
    {"guillotine: a wide waste is cut vertically", 0, 0, 600, {0, 204, 100, 300}, 0, 1},
    {"guillotine: the piece's cut over the limit", 0, 0, 600, {0, 204, 700, 300}, 2, 0},
    {"guillotine: cut type 3 is not measured", 0, 0, 1, {0, 204, 700, 300}, 3, 1},
    {"guillotine: reversed in one coordinate", 0, 0, 0, {200, 100, 0, 150}, 0, 0},
    {"multi-stage: no band is passed over", 2, 0, 0, {0, 100, 200, 150}, 0, 0},
    {"multi-stage: the rest of a band", 2, 0, 0, {304, 0, 400, 100}, 0, 1},
    {"multi-stage: a band start is cut along the band", 2, 0, 900, {0, 204, 100, 300}, 2, 0},
    {"multi-stage: a band rest is cut across it", 2, 0, 200, {304, 0, 400, 100}, 1, 1},
    {"multi-stage: vertical bands", 2, 1, 0, {304, 0, 400, 100}, 0, 0},
    {"nested: no place is valid", 1, 0, 0, {0, 204, 100, 300}, 0, 0},
};

class PositionCases : public ::testing::TestWithParam<PositionCase> {};

TEST_P(PositionCases, AnswerAndChangeNothing) {
    const PositionCase& c = GetParam();
    TPlyraImpl engine;
    GiveEditStock(engine, {1000, 500}, 4);
    engine.set_FirstDirectionMultiStages(c.FirstDirection);
    // A limit of 0 given through the setter would still count as given, so the setter is skipped
    // to leave the engine to its default.
    if (c.MaximalCutLength > 0) engine.set_MaximalCutLength(c.MaximalCutLength);
    engine.set_ManualArrangeOptimizationType(c.Mode);
    DrawEditSheet(engine, kBands);
    // Held by value, since a reference would make the comparisons below compare the sheet with
    // itself.
    const Chromosome before = *engine.PublishedSolution.Sheets.Items(0);
    // Attached after the set-up, so that only events raised by the position questions are counted.
    ManualEventCounter events(engine);
    EXPECT_EQ(IsValidPosition(engine, c.Piece, c.CutType), c.Allowed);
    int32_t other = kNotWritten;
    // Asks the engine's guillotine entry point directly, in the other modes too; the marker in the
    // result shows up if nothing is written.
    engine.ManualArrangeGuillotineIsValidPositionForAPiece(
        c.Piece.TopX, c.Piece.TopY, c.Piece.BottomX, c.Piece.BottomY, c.CutType, &other);
    EXPECT_EQ(other, c.Allowed);
    const Chromosome& after = *engine.PublishedSolution.Sheets.Items(0);
    EXPECT_EQ(WasteCorners(after), WasteCorners(before));
    EXPECT_EQ(CutsOf(after), CutsOf(before));
    EXPECT_EQ(PieceCorners(after), PieceCorners(before));
    EXPECT_EQ(events.Count, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, PositionCases, ::testing::ValuesIn(kPositionCases), CaseNamer());

class ManualPositionValidityTest : public ::testing::Test {
  protected:
    // The width is the longer side here, so a default taken from the length alone would give 400
    // and not 900.
    void SetUp() override { GiveInputs(engine, {}, {{400, 900}}); }
    TPlyraImpl engine;
};

// The default is set even when the question gets no answer: first there is no sheet, then a run is
// in progress. The second answer is 0 although there is still no sheet, so the run is checked
// before the sheet count.
TEST_F(ManualPositionValidityTest, AnUngivenCutLengthBecomesTheLongerSideFirst) {
    EXPECT_EQ(IsValidPosition(engine, {0, 0, 10, 10}), kNotWritten);
    EXPECT_EQ(engine.MaximalCutLength, 900);
    // Written to the field and not through the setter, so the length still counts as never given
    // and is replaced by 900.
    engine.MaximalCutLength = 5;
    engine.Idle = 0;
    EXPECT_EQ(IsValidPosition(engine, {0, 0, 10, 10}), 0);
    EXPECT_EQ(engine.MaximalCutLength, 900);
}

// A vertical cut through this waste is 900 long and fails the limit 300. Cut type 3 is not
// measured, so it passes even with the limit 0.
TEST_F(ManualPositionValidityTest, AGivenCutLengthStays) {
    engine.set_MaximalCutLength(300);
    DrawEditSheet(engine, {{{0, 0, 400, 900}}});
    EXPECT_EQ(IsValidPosition(engine, {0, 0, 10, 10}, 2), 0);
    EXPECT_EQ(engine.MaximalCutLength, 300);
    engine.set_MaximalCutLength(0);  // stored 0, still given
    EXPECT_EQ(IsValidPosition(engine, {0, 0, 10, 10}, 3), 1);
    EXPECT_EQ(engine.MaximalCutLength, 0);
}

TEST_F(ManualPositionValidityTest, WhileARunIsInProgressNothingIsValid) {
    DrawEditSheet(engine, {{{0, 0, 400, 900}}});
    EXPECT_EQ(IsValidPosition(engine, {0, 0, 10, 10}), 1);
    engine.Idle = 0;
    EXPECT_EQ(IsValidPosition(engine, {0, 0, 10, 10}), 0);
}

// The caller's variable keeps its old value, which differs from the 0 written during a run.
TEST_F(ManualPositionValidityTest, WithTwoSheetsNothingIsWritten) {
    DrawEditSheet(engine, {{{0, 0, 400, 900}}});
    engine.PublishedSolution.Sheets.Add(new Chromosome);
    EXPECT_EQ(IsValidPosition(engine, {0, 0, 10, 10}), kNotWritten);
}

}  // namespace
}  // namespace lumbrix

// Stage eligibility of a waste: which wastes count as whole bands of the
// sheet, closed on both long sides by an edge or by a cut over the sheet.
#include <gtest/gtest.h>

#include "support/engine_runs.h"
#include "support/manual_edit.h"

namespace lumbrix {
namespace {

using testing::CaseNamer;
using testing::Corners;
using testing::DrawEditSheet;
using testing::DrawnCut;
using testing::GiveInputs;
using testing::StockInput;

// One row: the stock and settings, the cuts drawn, the waste asked about and whether it counts as
// a band.
struct BandCase {
    const char* Name;
    int32_t FirstDirection;
    // Length and width, then the trims in the order top, left, bottom, right; trims left out are
    // 0.
    StockInput Stock;
    // At a trimmed edge the clearance is the larger of the trim and breakage plus blade. Trim 10
    // with 5 + 3 gives 10, so a cut may start at 10 but not at 8. Trim 1 with the breakage unset
    // gives 0 + 3 = 3, so 3 is accepted and 2 is not.
    int32_t LengthBreakage;  // -1: never set
    int32_t Blade;
    std::vector<DrawnCut> Cuts;
    Corners Waste;
    bool Open;
};

// Keeps failure messages to the row's name; the row holds a vector and nested structs that would
// print badly.
void PrintTo(const BandCase& c, std::ostream* out) {
    *out << c.Name;
}

// A cut closes the side after it where its thickness ends: at 200 and 3 thick it closes a waste
// that starts at 203. It closes the side before it on its own line, so a waste must end at 200,
// and one that ends at 196 stays open there. With a right trim of 12, a cut may end at 988 or at
// 1000.
const BandCase kBandCases[] = {
    {"horizontal: from the top to the bottom edge",
     0,
     {1000, 500},
     0,
     4,
     {},
     {0, 0, 300, 500},
     true},
    {"horizontal: short of the bottom edge", 0, {1000, 500}, 0, 4, {}, {0, 0, 1000, 400}, false},
    {"vertical: from the left to the right edge",
     1,
     {1000, 500},
     0,
     4,
     {},
     {0, 0, 1000, 300},
     true},
    {"vertical: short of the right edge", 1, {1000, 500}, 0, 4, {}, {0, 0, 900, 500}, false},
    {"direction 2 is vertical", 2, {1000, 500}, 0, 4, {}, {0, 0, 1000, 300}, true},
    {"direction 2 is not horizontal", 2, {1000, 500}, 0, 4, {}, {0, 0, 300, 500}, false},
    {"a cut from the left trim line closes the top",
     0,
     {1000, 500, 0, 10},
     5,
     3,
     {{{10, 200, 1000, 200}, 3}},
     {0, 203, 1000, 500},
     true},
    {"a cut from inside the trim zone closes nothing",
     0,
     {1000, 500, 0, 10},
     5,
     3,
     {{{8, 200, 1000, 200}, 3}},
     {0, 203, 1000, 500},
     false},
    {"a cut to the right trim line spans the sheet",
     0,
     {1000, 500, 0, 0, 0, 12},
     5,
     3,
     {{{0, 200, 988, 200}, 3}},
     {0, 203, 1000, 500},
     true},
    {"a cut to the right edge spans the sheet",
     0,
     {1000, 500, 0, 0, 0, 12},
     5,
     3,
     {{{0, 200, 1000, 200}, 3}},
     {0, 203, 1000, 500},
     true},
    {"a cut to the trim's width does not",
     0,
     {1000, 500, 0, 0, 0, 12},
     5,
     3,
     {{{0, 200, 12, 200}, 3}},
     {0, 203, 1000, 500},
     false},
    {"a cut short of both right lines does not",
     0,
     {1000, 500},
     0,
     4,
     {{{0, 200, 900, 200}, 4}},
     {0, 204, 1000, 500},
     false},
    {"an unset breakage counts as 0 in the clearance",
     0,
     {1000, 500, 0, 1},
     -1,
     3,
     {{{3, 200, 1000, 200}, 3}},
     {0, 203, 1000, 500},
     true},
    {"so a cut one short of that trim line closes nothing",
     0,
     {1000, 500, 0, 1},
     -1,
     3,
     {{{2, 200, 1000, 200}, 3}},
     {0, 203, 1000, 500},
     false},
    {"a thin cut on the waste's top line closes it",
     0,
     {1000, 500},
     0,
     4,
     {{{0, 200, 1000, 200}, 0}},
     {0, 200, 1000, 500},
     true},
    {"a cut on the waste's bottom line closes it",
     0,
     {1000, 500},
     0,
     4,
     {{{0, 200, 1000, 200}, 4}},
     {0, 0, 1000, 200},
     true},
    {"a cut that ends one blade early closes nothing",
     0,
     {1000, 500},
     0,
     4,
     {{{0, 200, 1000, 200}, 4}},
     {0, 0, 1000, 196},
     false},
    {"vertical cuts do not close horizontal bands",
     0,
     {1000, 500},
     0,
     4,
     {{{300, 0, 300, 200}, 4}},
     {0, 0, 1000, 200},
     false},
    {"a vertical cut over the sheet closes the left",
     1,
     {1000, 500},
     0,
     4,
     {{{300, 0, 300, 500}, 4}},
     {304, 0, 1000, 500},
     true},
    {"a vertical cut from the top trim line",
     1,
     {1000, 500, 10},
     0,
     4,
     {{{300, 10, 300, 500}, 4}},
     {304, 0, 1000, 500},
     true},
    {"a vertical cut short of the bottom",
     1,
     {1000, 500},
     0,
     4,
     {{{300, 0, 300, 450}, 4}},
     {304, 0, 1000, 500},
     false},
};

class BandCases : public ::testing::TestWithParam<BandCase> {};

TEST_P(BandCases, AnswerWhetherTheWasteIsABand) {
    const BandCase& c = GetParam();
    TPlyraImpl engine;
    GiveInputs(engine, {}, {c.Stock});
    engine.set_FirstDirectionMultiStages(c.FirstDirection);
    engine.set_BladeWidth(c.Blade);
    // The setter is skipped for -1, because the row is about a minimum never set and not about a
    // negative one that was given.
    if (c.LengthBreakage >= 0) engine.set_MinimalLengthBreakage(c.LengthBreakage);
    DrawEditSheet(engine, {{c.Waste}, c.Cuts});
    // Read back from the drawn sheet, so the question uses the record as the engine holds it.
    const WasteRectangle waste = engine.PublishedSolution.Sheets.Items(0)->Sheet.Wastes[0];
    EXPECT_EQ(engine.IsWasteOpenForNextStage(waste), c.Open);
}

// GoogleTest accepts only letters, digits and underscores in these names and refuses duplicates,
// so the row names, with their spaces and colons, go through the namer and must stay distinct.
INSTANTIATE_TEST_SUITE_P(Cases, BandCases, ::testing::ValuesIn(kBandCases), CaseNamer());

// The same waste is asked about with no sheet, one and two, so only the number of sheets can
// change the answer.
TEST(StageEligibilityTest, WithoutExactlyOneSheetNoWasteIsABand) {
    TPlyraImpl engine;
    GiveInputs(engine, {}, {{1000, 500}});
    // Built by hand, since at first there is no sheet to take it from. It reaches all four edges
    // and so is a band in either direction, which is why no first direction is set.
    WasteRectangle whole;
    whole.BottomX = whole.SizeX = 1000;
    whole.BottomY = whole.SizeY = 500;
    EXPECT_FALSE(engine.IsWasteOpenForNextStage(whole));
    DrawEditSheet(engine, {{{0, 0, 1000, 500}}});
    EXPECT_TRUE(engine.IsWasteOpenForNextStage(whole));
    // The first sheet still holds the whole waste, but a second one is enough to turn the answer
    // to false.
    engine.PublishedSolution.Sheets.Add(new Chromosome);
    EXPECT_FALSE(engine.IsWasteOpenForNextStage(whole));
}

}  // namespace
}  // namespace lumbrix

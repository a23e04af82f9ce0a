// The basic machine-control cut list and text of hand-drawn multi-stage
// layouts, and which layouts the multi-stage finishing gives one.
#include "search/basic_cnc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "lumbrix/ansi_string.h"
#include "search/plyra_chromosome.h"
#include "support/layout_records.h"

namespace lumbrix {
namespace {

using testing::MakeCut;
using testing::MakePiece;

// Kerf given to the real cuts of the builder cases: the builder ignores it,
// its records must carry it for real cuts and 0 for added ones.
constexpr int32_t kKerf = 5;

// A layout drawn by hand, cuts listed in the order the builder reads them.
struct Drawing {
    int32_t length = 0;
    int32_t width = 0;
    std::vector<CutRecord> cuts;
    std::vector<PlacedPiece> pieces;
};

// Cuts are tagged with their position in the drawing and given the kerf.
void Load(PlyraChromosome& layout, const Drawing& d, int32_t kerf = 0) {
    testing::LoadLayout(layout, d.length, d.width, d.cuts, d.pieces, {});
    for (int32_t i = 0; i < layout.Sheet.CutCount; ++i) layout.Sheet.Cuts[i].CutThickness = kerf;
}

// A basic cut record, every field that the host can read.
struct Line {
    int32_t x1, y1, x2, y2, level, thickness, type, tag;
    bool operator==(const Line&) const = default;
};

void PrintTo(const Line& l, std::ostream* os) {
    *os << "(" << l.x1 << "," << l.y1 << ")-(" << l.x2 << "," << l.y2 << ") level " << l.level
        << " kerf " << l.thickness << " type " << l.type << " tag " << l.tag;
}

Line LineOf(const CutRecord& r) {
    return {r.TopX, r.TopY, r.BottomX, r.BottomY, r.Level, r.CutThickness, r.Type, r.Tag};
}

// The copy of drawing cut `i` with kerf `kerf`, or an added line.
Line Real(const Drawing& d, int32_t i, int32_t kerf = kKerf) {
    Line l = LineOf(d.cuts[i]);
    l.thickness = kerf;
    l.type = kBasicCutReal;
    l.tag = i;
    return l;
}
Line Added(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t level) {
    return {x1, y1, x2, y2, level, 0, kBasicCutAdded, 0};
}

std::vector<Line> BasicLines(const PlyraChromosome& layout) {
    std::vector<Line> out;
    for (int32_t i = 0; i < layout.BasicCutCount; ++i) out.push_back(LineOf(layout.BasicCuts[i]));
    return out;
}

std::vector<int32_t> Tags(const PlyraChromosome& layout) {
    std::vector<int32_t> tags;
    for (int32_t i = 0; i < layout.Sheet.CutCount; ++i) tags.push_back(layout.Sheet.Cuts[i].Tag);
    return tags;
}

std::vector<int32_t> Levels(const PlyraChromosome& layout) {
    std::vector<int32_t> levels;
    for (int32_t i = 0; i < layout.Sheet.CutCount; ++i) {
        levels.push_back(layout.Sheet.Cuts[i].Level);
    }
    return levels;
}

// Two panels of vertical first-stage cuts (the second closed by the border
// cut) with horizontal strips; both panels end with a strip whose piece
// reaches the sheet's bottom corner, which adds a closing strip step.
Drawing TwoPanels() {
    return {1000,
            500,
            {MakeCut(600, 0, 600, 500, 0), MakeCut(0, 200, 600, 200, 1),
             MakeCut(250, 0, 250, 200, 2), MakeCut(0, 350, 600, 350, 1),
             MakeCut(1000, 0, 1000, 500, 0), MakeCut(600, 300, 1000, 300, 1)},
            {MakePiece(0, 0, 250, 200), MakePiece(250, 0, 550, 200), MakePiece(0, 200, 600, 350),
             MakePiece(0, 350, 600, 500), MakePiece(600, 0, 1000, 300),
             MakePiece(600, 300, 1000, 500)}};
}

// Horizontal first-stage strips. In the first a column holds a third-stage
// cut whose closing step comes at once and a second-stage cut whose closing
// step waits for it; the last strip has no cut at its bottom, which adds one.
Drawing NestedColumns() {
    return {1000,
            600,
            {MakeCut(0, 300, 1000, 300, 0), MakeCut(400, 0, 400, 300, 1),
             MakeCut(0, 120, 400, 120, 2), MakeCut(150, 0, 150, 120, 3),
             MakeCut(700, 0, 700, 300, 1), MakeCut(500, 300, 500, 600, 1)},
            {MakePiece(0, 0, 150, 120), MakePiece(150, 0, 400, 100), MakePiece(0, 120, 380, 300),
             MakePiece(400, 0, 700, 250), MakePiece(700, 0, 1000, 300), MakePiece(0, 300, 500, 600),
             MakePiece(500, 300, 900, 550)}};
}

// Horizontal first-stage strips whose last column has no second-stage cut at
// its right end: an added one opens it, spanning the strip.
Drawing OpenColumns() {
    return {1000,
            700,
            {MakeCut(0, 300, 1000, 300, 0), MakeCut(400, 0, 400, 300, 1),
             MakeCut(400, 150, 1000, 150, 2), MakeCut(0, 600, 1000, 600, 0),
             MakeCut(500, 300, 500, 600, 1), MakeCut(500, 450, 1000, 450, 2)},
            {MakePiece(400, 150, 1000, 300), MakePiece(500, 450, 1000, 600)}};
}

// One strip whose right column is cut twice along its length: only the last
// of the two cuts gets the closing step.
Drawing TwoCutsInAColumn(int32_t offset = 0) {
    const int32_t o = offset;
    return {1000,
            600 + o,
            {MakeCut(0, o + 300, 1000, o + 300, 0), MakeCut(400, o, 400, o + 300, 1),
             MakeCut(400, o + 100, 1000, o + 100, 2), MakeCut(400, o + 150, 1000, o + 150, 2)},
            {MakePiece(400, o, 1000, o + 100), MakePiece(400, o + 100, 900, o + 150),
             MakePiece(400, o + 150, 1000, o + 300), MakePiece(0, o, 400, o + 300)}};
}

struct BuildCase {
    const char* name;
    Drawing drawing;
    int32_t stages;
    std::string text;
    std::vector<Line> lines;
};

std::vector<BuildCase> BuildCases() {
    const Drawing a = TwoPanels();
    const Drawing b = NestedColumns();
    const Drawing c = OpenColumns();
    const Drawing g = TwoCutsInAColumn();
    const std::vector<Line> bLines = {Real(b, 0),
                                      Real(b, 1),
                                      Real(b, 2),
                                      Real(b, 3),
                                      Added(400, 0, 400, 120, 3),
                                      Added(0, 300, 400, 300, 2),
                                      Real(b, 4),
                                      Added(0, 600, 1000, 600, 0),
                                      Real(b, 5)};
    return {
        {"two panels",
         a,
         2,
         "L0C600NL1C200NL2C250NL1C150NL1C150VL0C400NL1C300NL1C200V",
         {Real(a, 0), Real(a, 1), Real(a, 2), Real(a, 3), Added(600, 500, 600, 500, 1), Real(a, 4),
          Real(a, 5), Added(1000, 500, 1000, 500, 1)}},
        // The third-stage steps stay in the list; with two stages they give
        // no text. The closing step at 300 equals the strip's own step and
        // stays absolute against it.
        {"nested columns, two stages", b, 2, "L0C300NL1C400NL2C120NL2C180VL1C300NL0C300VL1C500N",
         bLines},
        {"nested columns, three stages", b, 3,
         "L0C300NL1C400NL2C120NL3C150NL3C250VL2C180VL1C300NL0C300VL1C500N", bLines},
        {"open columns",
         c,
         2,
         "L0C300NL1C400NL1C600VL2C150NL2C150VL0C300NL1C500NL1C500VL2C150NL2C150V",
         {Real(c, 0), Real(c, 1), Added(1000, 0, 1000, 300, 1), Real(c, 2),
          Added(400, 300, 1000, 300, 2), Real(c, 3), Real(c, 4), Added(1000, 300, 1000, 600, 1),
          Real(c, 5), Added(500, 600, 1000, 600, 2)}},
        {"two cuts in a column",
         g,
         2,
         "L0C300NL1C400NL1C600VL2C100NL2C50NL2C150V",
         {Real(g, 0), Real(g, 1), Added(1000, 0, 1000, 300, 1), Real(g, 2), Real(g, 3),
          Added(400, 300, 1000, 300, 2)}},
    };
}

TEST(BuildBasicCNCTest, HandDrawnLayouts) {
    for (const BuildCase& bc : BuildCases()) {
        SCOPED_TRACE(bc.name);
        PlyraChromosome layout;
        Load(layout, bc.drawing, kKerf);
        MyAnsiString text("stale");
        layout.BuildBasicCNC(text, bc.stages);
        EXPECT_STREQ(text.c_str(), bc.text.c_str());
        EXPECT_EQ(text.Length(), static_cast<int32_t>(bc.text.size()));
        EXPECT_EQ(BasicLines(layout), bc.lines);
        // The sheet's own cuts are left as they were.
        std::vector<int32_t> drawn(bc.drawing.cuts.size());
        std::iota(drawn.begin(), drawn.end(), 0);
        EXPECT_EQ(Tags(layout), drawn);
    }
}

TEST(BuildBasicCNCTest, WithoutCutsTheTextAndTheListAreEmpty) {
    PlyraChromosome layout;
    Load(layout, {1000, 500, {}, {MakePiece(0, 0, 1000, 500)}});
    layout.BasicCutCount = 3;  // left from an earlier layout
    MyAnsiString text("L0C5N");
    layout.BuildBasicCNC(text, 2);
    EXPECT_STREQ(text.c_str(), "");
    EXPECT_EQ(text.Length(), 0);
    EXPECT_EQ(layout.BasicCutCount, 0);
}

// A record without room for the list (none at all here) gets an array that
// holds every step.
TEST(BuildBasicCNCTest, ARecordWithoutRoomForTheListGetsIt) {
    const Drawing a = TwoPanels();
    PlyraChromosome layout;
    Load(layout, a);
    delete[] layout.BasicCuts;
    layout.BasicCuts = nullptr;
    layout.BasicCutCapacity = 0;
    MyAnsiString text;
    layout.BuildBasicCNC(text, 2);
    ASSERT_EQ(layout.BasicCutCount, 8);
    EXPECT_GE(layout.BasicCutCapacity, 8);
    EXPECT_EQ(LineOf(layout.BasicCuts[7]), Added(1000, 500, 1000, 500, 1));
    EXPECT_EQ(LineOf(layout.BasicCuts[5]), Real(a, 4, 0));
}

// Many strips of the "two cuts in a column" kind one below the other: every
// strip's positions become relative to its own strip, and the text grows
// through many buffer sizes.
TEST(BuildBasicCNCTest, ALongLayoutRepeatsTheStripText) {
    constexpr int32_t kStrips = 400;
    constexpr int32_t kStripHeight = 300;
    Drawing d{1000, kStrips * kStripHeight, {}, {}};
    for (int32_t k = 0; k < kStrips; ++k) {
        const Drawing strip = TwoCutsInAColumn(k * kStripHeight);
        d.cuts.insert(d.cuts.end(), strip.cuts.begin(), strip.cuts.end());
        d.pieces.insert(d.pieces.end(), strip.pieces.begin(), strip.pieces.end());
    }
    PlyraChromosome layout;
    Load(layout, d);
    MyAnsiString text;
    layout.BuildBasicCNC(text, 2);

    const std::string strip = "L0C300NL1C400NL1C600VL2C100NL2C50NL2C150V";
    std::string expected;
    for (int32_t k = 0; k < kStrips; ++k) expected += strip;
    EXPECT_EQ(std::string(text.c_str()), expected);
    EXPECT_EQ(text.Length(), static_cast<int32_t>(expected.size()));
    EXPECT_EQ(text.Capacity() % 16, 0);
    EXPECT_GT(text.Capacity(), text.Length());

    ASSERT_EQ(layout.BasicCutCount, 6 * kStrips);
    const int32_t o = (kStrips - 1) * kStripHeight;
    const int32_t last = 6 * (kStrips - 1);
    // The opening line of the last strip's column spans that strip.
    EXPECT_EQ(LineOf(layout.BasicCuts[last + 2]), Added(1000, o, 1000, o + kStripHeight, 1));
    EXPECT_EQ(LineOf(layout.BasicCuts[last + 5]),
              Added(400, o + kStripHeight, 1000, o + kStripHeight, 2));
    EXPECT_EQ(LineOf(layout.BasicCuts[last + 3]), Real(d, 4 * (kStrips - 1) + 2, 0));
}

// ---- Which layouts get a machine-control list ----

// Horizontal first strips as the decoder lays them, out of cutting order:
// strips of heights 300 and 150 with one column each, and waste below.
Drawing DecoderStrips() {
    return {1000,
            500,
            {MakeCut(0, 450, 1000, 450, 0), MakeCut(600, 0, 600, 300, 1),
             MakeCut(500, 300, 500, 450, 1), MakeCut(0, 300, 1000, 300, 0)},
            {MakePiece(0, 0, 600, 300), MakePiece(600, 0, 1000, 250), MakePiece(0, 300, 500, 450),
             MakePiece(500, 300, 900, 450)}};
}

MultiStageFinishSettings Eligible() {
    MultiStageFinishSettings s;
    s.CutAllStripsFirst = 0;
    s.GenerateBasicCNC = 1;
    s.FirstDirection = 0;
    s.NumberOfStages = 2;
    return s;
}

TEST(FinishMultiStageLayoutTest, EligibleLayoutGetsTheBorderCutAndTheList) {
    const Drawing d = DecoderStrips();
    PlyraChromosome layout;
    Load(layout, d);
    MyAnsiString text;
    FinishMultiStageLayout(layout, Eligible(), text);

    // The border cut (tag 0 of a fresh record) goes first; every decoder cut
    // is one level deeper.
    EXPECT_EQ(Tags(layout), (std::vector<int32_t>{0, 3, 1, 0, 2}));
    EXPECT_EQ(Levels(layout), (std::vector<int32_t>{0, 1, 2, 1, 2}));
    EXPECT_EQ(LineOf(layout.Sheet.Cuts[0]), (Line{1000, 0, 1000, 500, 0, 0, 0, 0}));
    EXPECT_STREQ(text.c_str(), "L0C1000NL1C300NL2C600NL2C400VL1C150NL2C500N");
    const auto deeper = [&](int32_t i) {
        Line l = Real(d, i, 0);
        ++l.level;
        return l;
    };
    EXPECT_EQ(BasicLines(layout),
              (std::vector<Line>{Line{1000, 0, 1000, 500, 0, 0, 0, 0}, deeper(3), deeper(1),
                                 Added(1000, 0, 1000, 300, 2), deeper(0), deeper(2)}));
}

TEST(FinishMultiStageLayoutTest, IneligibleLayoutsHaveNoList) {
    struct Case {
        const char* name;
        MultiStageFinishSettings settings;
        std::vector<int32_t> tags;    // the sheet's cuts afterwards
        std::vector<int32_t> levels;  // and their levels
    };
    const std::vector<int32_t> asDrawn = {0, 1, 2, 3};
    const std::vector<int32_t> drawnLevels = {0, 1, 1, 0};
    MultiStageFinishSettings holes = Eligible();
    holes.NumberOfHoles = 1;
    MultiStageFinishSettings top = Eligible();
    top.TrimTop = 10;
    MultiStageFinishSettings left = Eligible();
    left.TrimLeft = 10;
    MultiStageFinishSettings byStages = Eligible();
    byStages.CutAllStripsFirst = 1;
    MultiStageFinishSettings notAsked = Eligible();
    notAsked.GenerateBasicCNC = 0;
    const Case cases[] = {
        {"holes", holes, asDrawn, drawnLevels},
        {"top trim", top, asDrawn, drawnLevels},
        {"left trim", left, asDrawn, drawnLevels},
        // Strips first, then their columns; no border cut.
        {"cut all strips first", byStages, {0, 3, 1, 2}, {0, 0, 1, 1}},
        // Guillotine order, but no border cut and no list.
        {"not asked for", notAsked, {3, 1, 0, 2}, {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlyraChromosome layout;
        Load(layout, DecoderStrips());
        layout.BasicCutCount = 2;  // left from an earlier layout
        MyAnsiString text("L0C1N");
        FinishMultiStageLayout(layout, c.settings, text);
        EXPECT_STREQ(text.c_str(), "");
        EXPECT_EQ(layout.BasicCutCount, 0);
        EXPECT_EQ(Tags(layout), c.tags);
        EXPECT_EQ(Levels(layout), c.levels);
    }
}

TEST(FinishMultiStageLayoutTest, CutsWithoutAGuillotineOrderGetNoList) {
    // Four cuts wound round a middle piece; the one ending at the right edge
    // still brings in the border cut, which stays.
    PlyraChromosome layout;
    Load(layout, {1000,
                  500,
                  {MakeCut(0, 200, 600, 200, 0), MakeCut(600, 0, 600, 300, 1),
                   MakeCut(400, 300, 1000, 300, 0), MakeCut(400, 200, 400, 500, 1)},
                  {MakePiece(400, 200, 600, 300)}});
    layout.BasicCutCount = 2;
    MyAnsiString text("L0C1N");
    FinishMultiStageLayout(layout, Eligible(), text);
    EXPECT_STREQ(text.c_str(), "");
    EXPECT_EQ(layout.BasicCutCount, 0);
    EXPECT_EQ(Tags(layout), (std::vector<int32_t>{0, 1, 2, 3, 0}));
    EXPECT_EQ(Levels(layout), (std::vector<int32_t>{1, 2, 1, 2, 0}));
}

// The border cut fits even when the record's cut array is full.
TEST(FinishMultiStageLayoutTest, BorderCutFitsIntoAFullCutArray) {
    const Drawing d = DecoderStrips();
    PlyraChromosome layout;
    Load(layout, d);
    auto* exact = new CutRecord[d.cuts.size()];
    std::copy_n(layout.Sheet.Cuts, d.cuts.size(), exact);
    delete[] layout.Sheet.Cuts;
    layout.Sheet.Cuts = exact;
    layout.CutCapacity = static_cast<int32_t>(d.cuts.size());
    MyAnsiString text;
    FinishMultiStageLayout(layout, Eligible(), text);
    EXPECT_EQ(layout.Sheet.CutCount, 5);
    EXPECT_GE(layout.CutCapacity, 5);
    EXPECT_STREQ(text.c_str(), "L0C1000NL1C300NL2C600NL2C400VL1C150NL2C500N");
}

}  // namespace
}  // namespace lumbrix

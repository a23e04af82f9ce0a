// The two multi-stage decoders on small hand-made sheets: where the blocks
// go, the cuts with their stage levels, the free rectangles that remain and
// the rules that decide which rectangle may take which block.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "search/cut_single_sheet.h"
#include "search/individual_operations.h"
#include "search/multistage_individual.h"
#include "support/layout_records.h"
#include "support/layout_validator.h"

namespace lumbrix {
namespace {

using testing::MakeDemand;
using testing::MakeHole;

// One sheet, its candidates in gene order and an individual to decode.
class DecoderRig {
  public:
    DecoderRig(int32_t length, int32_t width, int32_t stages, int32_t firstDirection) {
        opt.SetLength(length);
        opt.SetWidth(width);
        opt.SetNumberOfStages(stages);
        opt.SetFirstDirectionMultiStages(firstDirection);
        opt.MaximalCutLength = std::max(length, width);
    }
    ~DecoderRig() { c.Free(); }
    DecoderRig(const DecoderRig&) = delete;
    DecoderRig& operator=(const DecoderRig&) = delete;

    void SetHoles(const std::vector<HoleRecord>& holes) {
        opt.SetHoleCount(int32_t(holes.size()));
        for (size_t i = 0; i < holes.size(); ++i) {
            const HoleRecord& h = holes[i];
            opt.SetHole(int32_t(i), h.TopX, h.TopY, h.BottomX, h.BottomY, 0);
        }
    }

    // Decodes the candidates in their order, with the given rotation genes
    // (none: all 0).
    void Decode(bool singlePieceStrips, const std::vector<uint8_t>& rotation = {}) {
        const int32_t n = int32_t(candidates.size());
        for (int32_t i = 0; i < n; ++i) candidates[size_t(i)].OwnIndex = i;
        c.Free();
        c = PlyraChromosomeNStages{};
        PrepareIndividual(c, n, opt.Length, opt.Width, 1, n);
        for (int32_t i = 0; i < n; ++i) {
            c.Order[i] = i;
            c.Rotation[i] = rotation.empty() ? 0 : rotation[size_t(i)];
        }
        ComputeRuns(c, candidates.data());
        BuildFactorPairTable(n);
        const HoleCoordinateLists lists =
            opt.BuildHoleCoordinateLists(opt.Holes, opt.NumberOfHoles);
        WasteRectangle sheet;
        sheet.BottomX = sheet.SizeX = opt.Length;
        sheet.BottomY = sheet.SizeY = opt.Width;
        if (singlePieceStrips) {
            opt.DecodeNStagesSinglePieceStrips(c, candidates.data(), n, sheet, opt.Holes,
                                               opt.NumberOfHoles, lists);
        } else {
            opt.DecodeNStages(c, candidates.data(), n, sheet, opt.Holes, opt.NumberOfHoles, lists);
        }
        FreeFactorPairTable(0);
    }

    std::vector<PlacedPiece> Pieces() const {
        return {c.Sheet.Pieces, c.Sheet.Pieces + c.Sheet.PieceCount};
    }
    std::vector<CutRecord> Cuts() const { return {c.Sheet.Cuts, c.Sheet.Cuts + c.Sheet.CutCount}; }
    std::vector<WasteRectangle> Wastes() const {
        return {c.Sheet.Wastes, c.Sheet.Wastes + c.Sheet.WasteCount};
    }

    TCutSingleSheet2D opt;
    std::vector<DemandPiece> candidates;
    PlyraChromosomeNStages c;
};

// (x1, y1, x2, y2, level) of each cut, for comparing whole cut lists.
using CutLine = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>;

std::vector<CutLine> Lines(const std::vector<CutRecord>& cuts) {
    std::vector<CutLine> lines;
    for (const CutRecord& k : cuts)
        lines.emplace_back(k.TopX, k.TopY, k.BottomX, k.BottomY, k.Level);
    return lines;
}

std::tuple<int32_t, int32_t, int32_t, int32_t> Corners(const WasteRectangle& w) {
    return {w.TopX, w.TopY, w.BottomX, w.BottomY};
}

// Five pieces as long as the sheet is wide fill it as one strip of five
// columns: no strip cut and no cut beside the block, whose rests are empty.
TEST(MultiStageDecoder, ARunThatFillsTheSheetIsOneStripOfColumns) {
    DecoderRig rig(100, 50, 2, 0);
    rig.candidates.assign(5, MakeDemand(20, 50));
    rig.Decode(false);
    ASSERT_EQ(rig.c.Sheet.PieceCount, 5);
    EXPECT_EQ(Lines(rig.Cuts()),
              (std::vector<CutLine>{
                  {20, 0, 20, 50, 1}, {40, 0, 40, 50, 1}, {60, 0, 60, 50, 1}, {80, 0, 80, 50, 1}}));
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(rig.c.Sheet.Pieces[i].TopX, 20 * i);
    RemoveEmptyWastes(rig.c);
    EXPECT_EQ(rig.c.Sheet.WasteCount, 0);
    EXPECT_EQ(rig.c.PlacedArea, 5000.0);
    EXPECT_EQ(rig.c.UsedX, 100);
    EXPECT_EQ(rig.c.UsedY, 50);
}

// A block that fills its rectangle's length leaves the rest of its strip
// one blade short: no cut beside the block, and the negative rest counts in
// the waste total until the empty wastes are removed.
TEST(MultiStageDecoder, ABlockFillingTheLengthLeavesANegativeRest) {
    DecoderRig rig(100, 50, 2, 0);
    rig.opt.SetBladeWidth(2);
    rig.candidates.assign(2, MakeDemand(49, 20));
    rig.Decode(false);
    EXPECT_EQ(Lines(rig.Cuts()), (std::vector<CutLine>{{49, 0, 49, 20, 1}, {0, 20, 100, 20, 0}}));
    ASSERT_EQ(rig.c.Sheet.WasteCount, 2);
    EXPECT_EQ(rig.c.Sheet.Wastes[0].SizeX, -2);
    EXPECT_EQ(rig.c.Sheet.Wastes[0].StageLevel, 1);
    EXPECT_EQ(Corners(rig.c.Sheet.Wastes[1]), std::make_tuple(0, 22, 100, 50));
    EXPECT_EQ(rig.c.TotalWasteArea, -2.0 * 20 + 100.0 * 28);
    RemoveEmptyWastes(rig.c);
    EXPECT_EQ(rig.c.Sheet.WasteCount, 1);
}

// With two stages the sheet takes a grid, every opened rectangle single rows
// (level 0) or single columns (level 1): the rest of the first strip takes
// a column of three pieces, cut at level 2 between them.
TEST(MultiStageDecoder, TwoStagesGiveAGridThenSingleColumns) {
    DecoderRig rig(100, 60, 2, 0);
    rig.candidates = {MakeDemand(40, 30), MakeDemand(40, 30), MakeDemand(40, 30),
                      MakeDemand(40, 30), MakeDemand(20, 10), MakeDemand(20, 10),
                      MakeDemand(20, 10)};
    rig.Decode(false);
    ASSERT_EQ(rig.c.Sheet.PieceCount, 7);
    // The grid: two columns by two rows fill 80 x 60.
    EXPECT_EQ(rig.c.Sheet.Pieces[3].TopX, 40);
    EXPECT_EQ(rig.c.Sheet.Pieces[3].TopY, 30);
    for (int32_t i = 4; i < 7; ++i) {
        EXPECT_EQ(rig.c.Sheet.Pieces[i].TopX, 80);
        EXPECT_EQ(rig.c.Sheet.Pieces[i].TopY, 10 * (i - 4));
    }
    const std::vector<CutLine> cuts = Lines(rig.Cuts());
    EXPECT_NE(std::find(cuts.begin(), cuts.end(), CutLine{80, 10, 100, 10, 2}), cuts.end());
    EXPECT_NE(std::find(cuts.begin(), cuts.end(), CutLine{40, 0, 40, 60, 1}), cuts.end());
}

// One stage: every block is a single row, and the rest of a strip is never
// used again.
TEST(MultiStageDecoder, OneStageLaysSingleRows) {
    DecoderRig rig(100, 60, 1, 0);
    rig.candidates = {MakeDemand(40, 30), MakeDemand(40, 30), MakeDemand(40, 30),
                      MakeDemand(10, 5)};
    rig.Decode(false);
    // Two pieces fit along the first strip; the third opens the second one,
    // and the small piece finds only the rests beside the two rows.
    ASSERT_EQ(rig.c.Sheet.PieceCount, 3);
    EXPECT_EQ(rig.c.Sheet.Pieces[1].TopX, 40);
    EXPECT_EQ(rig.c.Sheet.Pieces[2].TopY, 30);
    EXPECT_EQ(rig.c.Placed[3], kGeneNotPlaced);
}

// A maximal cut length below the sheet's length: no strip along x can be cut
// off the sheet, while strips along y can.
TEST(MultiStageDecoder, TheMaximalCutLengthBindsTheStripCut) {
    for (int32_t direction : {0, 1}) {
        SCOPED_TRACE(direction);
        DecoderRig rig(100, 50, 2, direction);
        rig.opt.MaximalCutLength = 80;
        rig.candidates.assign(2, MakeDemand(20, 20));
        rig.Decode(false);
        EXPECT_EQ(rig.c.Sheet.PieceCount, direction == 0 ? 0 : 2);
        for (const CutRecord& k : rig.Cuts()) {
            EXPECT_LE(std::max(k.BottomX - k.TopX, k.BottomY - k.TopY), 80);
        }
    }
}

// A top trim with a bottom trim stays on the top edge: the first strip
// starts max(breakage + blade, trim) below it, and a level-2 cut a blade
// above the block cuts the trim off over the block.
TEST(MultiStageDecoder, ATopTrimIsCutOffAboveTheFirstBlock) {
    DecoderRig rig(100, 50, 2, 0);
    rig.opt.SetBladeWidth(2);
    rig.opt.SetMinimalWidthBreakage(10);
    rig.opt.SetTrimTop(5);
    rig.opt.SetTrimBottom(3);
    rig.candidates = {MakeDemand(30, 20)};
    rig.Decode(false);
    ASSERT_EQ(rig.c.Sheet.PieceCount, 1);
    EXPECT_EQ(rig.c.Sheet.Pieces[0].TopY, 12);
    const std::vector<CutLine> cuts = Lines(rig.Cuts());
    EXPECT_NE(std::find(cuts.begin(), cuts.end(), CutLine{0, 10, 30, 10, 2}), cuts.end());
    EXPECT_NE(std::find(cuts.begin(), cuts.end(), CutLine{0, 32, 100, 32, 0}), cuts.end());
}

// A hole edge nearer the rectangle's edge than breakage plus blade moves the
// block to breakage plus blade from the edge, and the block is tested there:
// the 33 long piece would pass between the holes from x = 3 but meets the
// second hole from x = 10, so it goes past that hole; the 20 long piece then
// lies at x = 10 in the gap left of it.
TEST(MultiStageDecoder, ABlockIsTestedWhereItWillLie) {
    for (const bool single : {false, true}) {
        SCOPED_TRACE(single);
        DecoderRig rig(100, 50, 2, 0);
        rig.opt.SetMinimalLengthBreakage(10);
        rig.SetHoles({MakeHole(0, 0, 3, 50), MakeHole(40, 0, 45, 50)});
        rig.candidates = {MakeDemand(33, 50), MakeDemand(20, 50)};
        rig.Decode(single);
        ASSERT_EQ(rig.c.Sheet.PieceCount, 2);
        EXPECT_EQ(rig.c.Sheet.Pieces[0].TopX, 45);
        EXPECT_EQ(rig.c.Sheet.Pieces[1].TopX, 10);
    }
}

// With blade 0 a position gap of exactly the breakage minimum takes the trim
// form; in a rectangle away from the sheet's edge the gap rectangle and its
// cut still lie between the rectangle's edge (y = 20) and the block (y = 30),
// not a breakage below the sheet's edge, across the first strip's piece.
TEST(MultiStageDecoder, AGapAwayFromTheSheetEdgeLiesInItsRectangle) {
    DecoderRig rig(100, 60, 2, 0);
    rig.opt.SetMinimalWidthBreakage(10);
    rig.SetHoles({MakeHole(0, 20, 5, 30)});
    rig.candidates = {MakeDemand(100, 20), MakeDemand(30, 20)};
    rig.Decode(false);
    ASSERT_EQ(rig.c.Sheet.PieceCount, 2);
    EXPECT_EQ(rig.c.Sheet.Pieces[1].TopY, 30);
    const std::vector<CutLine> cuts = Lines(rig.Cuts());
    EXPECT_NE(std::find(cuts.begin(), cuts.end(), CutLine{0, 30, 30, 30, 2}), cuts.end());
    const std::vector<WasteRectangle> wastes = rig.Wastes();
    EXPECT_TRUE(std::any_of(wastes.begin(), wastes.end(), [](const WasteRectangle& w) {
        return Corners(w) == std::make_tuple(0, 20, 30, 30);
    }));
    for (const CutRecord& k : rig.Cuts()) EXPECT_FALSE(k.TopY == k.BottomY && k.TopY < 20);
}

// A sheet with one hole on which a decoder lays pieces out in gene order.
struct HoledSheetCase {
    const char* name;
    bool singlePieceStrips;
    int32_t stages;
    int32_t firstDirection;
    int32_t length, width;
    HoleRecord hole;
    std::vector<DemandPiece> pieces;
    int32_t placed;        // pieces the layout holds
    int32_t lastX, lastY;  // where the last of them lies
};

// A block laid past a hole edge leaves gap rectangles between the hole's
// side of the rectangle and the block, inside the block's strip. Pieces
// laid in a gap later are cut off only after the gap is parted from the
// block, so the layout must still come apart within the stage count (plus
// the stage that parts the pieces of one strip section): the hole lies in
// the waste, and the independent validator counts the stages the pieces
// need. With one stage the small pieces no longer go into the gap beside
// the hole (two of them there took three stages); over a 2 x 2 grid with
// three stages a gap still takes a piece that crosses the grid's inner cut,
// as the grid's other cuts go with the gap's.
TEST(MultiStageDecoder, PiecesInTheGapsBesideAHoleKeepTheStageCount) {
    const std::vector<DemandPiece> besideTheHole = {MakeDemand(150, 70), MakeDemand(30, 20),
                                                    MakeDemand(30, 20)};
    const std::vector<DemandPiece> besideTheHoleTurned = {MakeDemand(70, 150), MakeDemand(20, 30),
                                                          MakeDemand(20, 30)};
    std::vector<DemandPiece> underTheGrid(4, MakeDemand(40, 20));
    underTheGrid.push_back(MakeDemand(20, 65));
    underTheGrid.push_back(MakeDemand(50, 20));
    std::vector<DemandPiece> besideTheGrid(4, MakeDemand(20, 40));
    besideTheGrid.push_back(MakeDemand(65, 20));
    besideTheGrid.push_back(MakeDemand(10, 50));
    const HoledSheetCase cases[] = {
        {"x gap, one stage", false, 1, 0, 200, 100, MakeHole(40, 60, 50, 100), besideTheHole, 2, 0,
         70},
        {"y gap, one stage, strips along y", false, 1, 1, 100, 200, MakeHole(60, 40, 100, 50),
         besideTheHoleTurned, 2, 70, 0},
        {"x gap, single-piece strips", true, 1, 0, 200, 100, MakeHole(40, 60, 50, 100),
         besideTheHole, 2, 0, 70},
        {"y gap, single-piece strips along y", true, 1, 1, 100, 200, MakeHole(60, 40, 100, 50),
         besideTheHoleTurned, 2, 70, 0},
        {"y gap of a grid", false, 3, 0, 100, 100, MakeHole(0, 0, 10, 25), underTheGrid, 6, 10, 0},
        {"x gap of a grid, strips along y", false, 3, 1, 100, 100, MakeHole(15, 0, 25, 80),
         besideTheGrid, 6, 0, 0},
    };
    for (const HoledSheetCase& k : cases) {
        SCOPED_TRACE(k.name);
        DecoderRig rig(k.length, k.width, k.stages, k.firstDirection);
        rig.SetHoles({k.hole});
        rig.candidates = k.pieces;
        rig.Decode(k.singlePieceStrips);
        RemoveEmptyWastes(rig.c);
        EXPECT_EQ(rig.c.Sheet.PieceCount, k.placed);
        testing::SheetGeometry sheet;
        sheet.Length = k.length;
        sheet.Width = k.width;
        sheet.Holes = {k.hole};
        testing::ValidatorOptions options;
        options.MaxStages = k.stages + 1;
        options.FirstStageHorizontal = k.firstDirection == 0;
        const auto faults = testing::ValidateLayout(
            sheet, testing::DemandSizesOf(rig.candidates.data(), int32_t(rig.candidates.size())),
            {}, testing::LayoutOf(rig.c.Sheet), options);
        EXPECT_TRUE(faults.empty()) << testing::JoinViolations(faults);
        const PlacedPiece last = rig.Pieces().back();
        EXPECT_EQ(last.TopX, k.lastX);
        EXPECT_EQ(last.TopY, k.lastY);
    }
}

// Single-piece strips: a row of three across the sheet, each piece cut off
// as its own sub-strip; the rest of the strip is opened at level 0, the rest
// below stays untouched and takes the strip rest's place in the list.
TEST(SinglePieceStripDecoder, ARowAcrossTheSheet) {
    DecoderRig rig(100, 60, 2, 0);
    rig.candidates.assign(3, MakeDemand(30, 20));
    rig.Decode(true);
    ASSERT_EQ(rig.c.Sheet.PieceCount, 3);
    EXPECT_EQ(
        Lines(rig.Cuts()),
        (std::vector<CutLine>{
            {30, 0, 30, 20, 1}, {60, 0, 60, 20, 1}, {90, 0, 90, 20, 1}, {0, 20, 100, 20, 0}}));
    ASSERT_EQ(rig.c.Sheet.WasteCount, 2);
    const WasteRectangle& below = rig.c.Sheet.Wastes[0];
    const WasteRectangle& rest = rig.c.Sheet.Wastes[1];
    EXPECT_EQ(Corners(below), std::make_tuple(0, 20, 100, 60));
    EXPECT_EQ(below.StageLevel * 10 + below.Opened, 0);
    EXPECT_EQ(Corners(rest), std::make_tuple(90, 0, 100, 20));
    EXPECT_EQ(rest.StageLevel * 10 + rest.Opened, 1);
    EXPECT_EQ(rig.c.UsedX, 0);  // this decoder keeps the used extents
}

// A 30 x 20 piece and a 20 x 30 piece turned by its gene make one row; the
// second is reported turned.
TEST(SinglePieceStripDecoder, PiecesAlikeByTheirGenesShareARow) {
    DecoderRig rig(100, 60, 2, 0);
    rig.candidates = {MakeDemand(30, 20, 1), MakeDemand(20, 30, 1)};
    rig.Decode(true, {0, 1});
    ASSERT_EQ(rig.c.Sheet.PieceCount, 2);
    const PlacedPiece& a = rig.c.Sheet.Pieces[0];
    const PlacedPiece& b = rig.c.Sheet.Pieces[1];
    EXPECT_EQ(std::make_tuple(a.TopX, a.TopY, a.SizeX, a.SizeY, a.Rotated),
              std::make_tuple(0, 0, 30, 20, int8_t(0)));
    EXPECT_EQ(std::make_tuple(b.TopX, b.TopY, b.SizeX, b.SizeY, b.Rotated),
              std::make_tuple(30, 0, 30, 20, int8_t(1)));
}

// Outside an untouched rectangle each gene places one piece, whatever the run
// of identical pieces: two small pieces go one by one into the rest of the
// first strip, each cut off across the strip with its own rest below it,
// before the rest of the run fills a row of the untouched rest below.
TEST(SinglePieceStripDecoder, OnePiecePerGeneOutsideUntouchedRectangles) {
    DecoderRig rig(100, 60, 2, 0);
    rig.candidates = {MakeDemand(30, 20), MakeDemand(30, 20), MakeDemand(30, 20), MakeDemand(5, 10),
                      MakeDemand(5, 10),  MakeDemand(5, 10),  MakeDemand(5, 10)};
    rig.Decode(true);
    ASSERT_EQ(rig.c.Sheet.PieceCount, 7);
    EXPECT_EQ(rig.c.Sheet.Pieces[3].TopX, 90);
    EXPECT_EQ(rig.c.Sheet.Pieces[4].TopX, 95);
    EXPECT_EQ(rig.c.Sheet.Pieces[4].TopY, 0);
    EXPECT_EQ(rig.c.Sheet.Pieces[5].TopY, 20);
    EXPECT_EQ(rig.c.Sheet.Pieces[6].TopY, 20);
    const std::vector<CutLine> cuts = Lines(rig.Cuts());
    // The first small piece: cut off across the strip, its rest under it.
    EXPECT_NE(std::find(cuts.begin(), cuts.end(), CutLine{95, 0, 95, 20, 1}), cuts.end());
    EXPECT_NE(std::find(cuts.begin(), cuts.end(), CutLine{90, 10, 95, 10, 2}), cuts.end());
}

// One stage: only untouched rectangles are searched, so nothing goes into
// the rest of a strip.
TEST(SinglePieceStripDecoder, OneStageUsesOnlyUntouchedRectangles) {
    DecoderRig rig(100, 60, 1, 0);
    rig.candidates = {MakeDemand(30, 20), MakeDemand(30, 20), MakeDemand(30, 20),
                      MakeDemand(5, 10)};
    rig.Decode(true);
    ASSERT_EQ(rig.c.Sheet.PieceCount, 4);
    EXPECT_EQ(rig.c.Sheet.Pieces[3].TopY, 20);
}

// All four trims, the right one 4: from the breakage offset x = 10 the piece
// turned by its gene (30 along x) would end at x = 40, less than a blade from
// the sheet's edge at 41 but inside the trim, which ends at 37. Both decoders
// lay it as it is given, clear of every trim.
TEST(MultiStageDecoder, APieceNeverEndsInTheFarTrim) {
    for (const bool single : {false, true}) {
        SCOPED_TRACE(single);
        DecoderRig rig(41, 72, 1, 1);
        rig.opt.SetTrimTop(3);
        rig.opt.SetTrimLeft(3);
        rig.opt.SetTrimBottom(7);
        rig.opt.SetTrimRight(4);
        rig.opt.SetBladeWidth(3);
        rig.opt.SetMinimalLengthBreakage(7);
        rig.opt.SetMinimalWidthBreakage(13);
        rig.candidates = {MakeDemand(12, 30, 1)};
        rig.Decode(single, {1});
        ASSERT_EQ(rig.c.Sheet.PieceCount, 1);
        const PlacedPiece& p = rig.c.Sheet.Pieces[0];
        EXPECT_EQ(std::make_tuple(p.TopX, p.TopY, p.BottomX, p.BottomY),
                  std::make_tuple(10, 16, 22, 46));
    }
}

}  // namespace
}  // namespace lumbrix

// The guillotine decoder on small hand-made sheets, and its bookkeeping on
// many random individuals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

#include "search/cut_single_sheet.h"
#include "search/guillotine_individual.h"
#include "search/piece_orders.h"
#include "support/layout_records.h"

namespace lumbrix {
namespace {

using testing::MakeDemand;
using testing::MakeHole;

// An optimiser set up for one sheet and one individual of its candidates,
// decoded the way the search decodes.
class DecoderFixture {
  public:
    DecoderFixture(int32_t length, int32_t width, std::vector<DemandPiece> candidates)
        : candidates_(std::move(candidates)) {
        opt.SetLength(length);
        opt.SetWidth(width);
        for (size_t i = 0; i < candidates_.size(); ++i) candidates_[i].OwnIndex = int32_t(i);
    }
    ~DecoderFixture() {
        c.Free();
        FreeFactorPairTable(0);
    }

    void Prepare() {
        const int32_t n = int32_t(candidates_.size());
        if (!opt.MaximalCutLengthGiven) opt.MaximalCutLength = std::max(opt.Length, opt.Width);
        c.Sheet.GeneCount = n;
        c.Sheet.Length = opt.Length;
        c.Sheet.Width = opt.Width;
        c.GroupCount = 1;
        c.MaxPieces = n;
        c.Allocate();
        for (int32_t j = 0; j < n; ++j) {
            c.Order[j] = j;
            c.Rotation[j] = 0;
            c.SplitGenes[j] = 0;
        }
        BuildFactorPairTable(n);
    }

    void Decode() {
        ComputeRuns(c, candidates_.data());
        WasteRectangle sheet;
        sheet.BottomX = sheet.SizeX = opt.Length;
        sheet.BottomY = sheet.SizeY = opt.Width;
        const HoleCoordinateLists lists =
            opt.BuildHoleCoordinateLists(opt.Holes, opt.NumberOfHoles);
        opt.DecodeGuillotine(c, candidates_.data(), int32_t(candidates_.size()), sheet, opt.Holes,
                             opt.NumberOfHoles, lists);
    }

    void SetHoles(const std::vector<HoleRecord>& holes) {
        opt.SetHoleCount(int32_t(holes.size()));
        for (size_t i = 0; i < holes.size(); ++i) {
            const HoleRecord& h = holes[i];
            opt.SetHole(int32_t(i), h.TopX, h.TopY, h.BottomX, h.BottomY, 0);
        }
    }

    TCutSingleSheet2D opt;
    PlyraChromosomeGuillotine c;

  private:
    std::vector<DemandPiece> candidates_;
};

TEST(GuillotineDecoder, FourSquaresFillTheSheetAsOneGrid) {
    DecoderFixture f(100, 100, std::vector<DemandPiece>(4, MakeDemand(50, 50)));
    f.Prepare();
    f.Decode();
    const TSheet& s = f.c.Sheet;
    ASSERT_EQ(s.PieceCount, 4);
    // Column by column, row by row.
    EXPECT_EQ(s.Pieces[1].TopX, 0);
    EXPECT_EQ(s.Pieces[1].TopY, 50);
    EXPECT_EQ(s.Pieces[2].TopX, 50);
    EXPECT_EQ(s.Pieces[2].TopY, 0);
    ASSERT_EQ(s.CutCount, 3);
    int vertical = 0;
    for (int32_t i = 0; i < s.CutCount; ++i) vertical += s.Cuts[i].TopY != s.Cuts[i].BottomY;
    EXPECT_EQ(vertical, 1);
    EXPECT_EQ(f.c.SplitGenes[0], 0);  // the grid fills the width: direction 0
    ASSERT_EQ(s.WasteCount, 1);       // the part beside the grid, x extent 0
    EXPECT_EQ(s.Wastes[0].SizeX, 0);
    EXPECT_EQ(f.c.TotalWasteArea, 0.0);
    EXPECT_EQ(f.c.PlacedArea, 10000.0);
    RemoveEmptyWastes(f.c);
    EXPECT_EQ(s.WasteCount, 0);
}

TEST(GuillotineDecoder, APieceThatFitsNowhereStaysUnplaced) {
    DecoderFixture f(100, 50, {MakeDemand(60, 50), MakeDemand(60, 50), MakeDemand(40, 50)});
    f.Prepare();
    f.Decode();
    EXPECT_EQ(f.c.Sheet.PieceCount, 2);
    EXPECT_EQ(f.c.Placed[0], 0);
    EXPECT_EQ(f.c.Placed[1], kGeneNotPlaced);
    EXPECT_EQ(f.c.Placed[2], 0);
}

TEST(GuillotineDecoder, TopAndLeftTrimsOpenStripsAroundTheFirstBlock) {
    DecoderFixture f(100, 100, {MakeDemand(30, 20)});
    f.opt.SetTrimTop(7);
    f.opt.SetTrimLeft(4);
    f.opt.SetBladeWidth(2);
    f.opt.SetMinimalLengthBreakage(3);
    f.opt.SetMinimalWidthBreakage(1);
    f.Prepare();
    f.Decode();
    ASSERT_EQ(f.c.Sheet.PieceCount, 1);
    EXPECT_EQ(f.c.Sheet.Pieces[0].TopX, 5);  // max(3 + 2, 4)
    EXPECT_EQ(f.c.Sheet.Pieces[0].TopY, 7);  // max(1 + 2, 7)
    // Left strip 0..3 and top strip 5..35 x 0..5, each closed by its cut.
    bool left = false, top = false;
    for (int32_t i = 0; i < f.c.Sheet.WasteCount; ++i) {
        const WasteRectangle& w = f.c.Sheet.Wastes[i];
        left |= w.TopX == 0 && w.BottomX == 3 && w.TopY == 0 && w.BottomY == 27;
        top |= w.TopX == 5 && w.BottomX == 35 && w.TopY == 0 && w.BottomY == 5;
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(top);
}

// A hole edge lies 3 from the rectangle's edge, inside the breakage gap: a
// block there is laid at the gap (x = 10), so it is tested there and, with a
// hole at 55..58, it goes behind that hole instead.
TEST(GuillotineDecoder, ABlockIsTestedWhereItIsLaid) {
    DecoderFixture f(200, 20, {MakeDemand(50, 20)});
    f.opt.SetMinimalLengthBreakage(10);
    f.SetHoles({MakeHole(0, 0, 3, 20), MakeHole(55, 0, 58, 20)});
    f.Prepare();
    f.Decode();
    ASSERT_EQ(f.c.Sheet.PieceCount, 1);
    EXPECT_EQ(f.c.Sheet.Pieces[0].TopX, 58);
    EXPECT_EQ(f.c.Sheet.Pieces[0].BottomX, 108);
}

TEST(GuillotineDecoder, ARectangleLongerThanTheMaximalCutTakesNoBlock) {
    DecoderFixture f(100, 100, {MakeDemand(10, 10)});
    f.opt.SetMaximalCutLength(90);
    f.Prepare();
    f.Decode();
    EXPECT_EQ(f.c.Sheet.PieceCount, 0);
}

// Below a hole across the sheet's top the only position is y = 120; a 50 x 100
// block there would leave a second cut from y = 0 to 220, longer than the
// maximal cut length of 150, so it is not laid. A block of the sheet's full
// width is cut vertical-first there and needs no such cut.
TEST(GuillotineDecoder, NoCutBecomesLongerThanTheMaximalCutLength) {
    for (const int32_t length : {50, 100}) {
        DecoderFixture f(100, 300, {MakeDemand(length, 100)});
        f.opt.SetMaximalCutLength(150);
        f.SetHoles({MakeHole(0, 0, 100, 120)});
        f.Prepare();
        f.Decode();
        ASSERT_EQ(f.c.Sheet.PieceCount, length == 100 ? 1 : 0) << length;
        for (int32_t i = 0; i < f.c.Sheet.CutCount; ++i) {
            const CutRecord& c = f.c.Sheet.Cuts[i];
            EXPECT_LE(std::abs(c.BottomX - c.TopX) + std::abs(c.BottomY - c.TopY), 150);
        }
    }
}

// Every link of every rectangle names an existing cut of the right
// orientation, also after joins have moved and removed cuts; and the pieces
// the decoder lays never overlap each other or a hole.
TEST(GuillotineDecoder, LinksNameExistingCutsOnRandomSheets) {
    std::mt19937 rng(12345);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int job = 0; job < 400; ++job) {
        const int32_t length = pick(40, 300), width = pick(40, 300);
        std::vector<DemandPiece> pieces;
        const int kinds = pick(1, 6);
        for (int k = 0; k < kinds; ++k) {
            const DemandPiece p =
                MakeDemand(pick(5, length / 2 + 5), pick(5, width / 2 + 5), int8_t(pick(0, 1)));
            for (int copies = pick(1, 8); copies > 0; --copies) pieces.push_back(p);
        }
        DecoderFixture f(length, width, pieces);
        f.opt.SetBladeWidth(pick(0, 4));
        f.opt.SetMinimalLengthBreakage(pick(0, 1) * pick(0, 8));
        f.opt.SetMinimalWidthBreakage(pick(0, 1) * pick(0, 8));
        if (pick(0, 3) == 0) f.opt.SetTrimTop(pick(1, 6));
        if (pick(0, 3) == 0) f.opt.SetTrimLeft(pick(1, 6));
        if (pick(0, 3) == 0) f.opt.SetTrimBottom(pick(1, 6));
        if (pick(0, 3) == 0) f.opt.SetTrimRight(pick(1, 6));
        std::vector<HoleRecord> holes;
        for (int h = pick(0, 2); h > 0; --h) {
            const int32_t x = pick(0, length - 10), y = pick(0, width - 10);
            holes.push_back(MakeHole(x, y, x + pick(1, 10), y + pick(1, 10)));
        }
        f.SetHoles(holes);
        f.Prepare();
        const int32_t n = int32_t(pieces.size());
        std::shuffle(f.c.Order, f.c.Order + n, rng);
        for (int32_t j = 0; j < n; ++j) {
            f.c.Rotation[j] = uint8_t(pieces[j].CanRotate ? pick(0, 1) : 0);
            f.c.SplitGenes[j] = pick(0, 1);
        }
        f.c.SplitStrategy = pick(0, 1);
        f.Decode();
        const TSheet& s = f.c.Sheet;
        for (int32_t i = 0; i < s.WasteCount; ++i) {
            const WasteRectangle& w = s.Wastes[i];
            for (int32_t link : {w.TopCut, w.BottomCut, w.LeftCut, w.RightCut}) {
                ASSERT_TRUE(link == kNoLink || (link >= 0 && link < s.CutCount))
                    << "job " << job << " rect " << i << " link " << link;
            }
            auto isVertical = [&](int32_t k) { return s.Cuts[k].TopY != s.Cuts[k].BottomY; };
            auto hasLength = [&](int32_t k) {
                return s.Cuts[k].TopX != s.Cuts[k].BottomX || s.Cuts[k].TopY != s.Cuts[k].BottomY;
            };
            for (int32_t link : {w.TopCut, w.BottomCut}) {
                if (link != kNoLink && hasLength(link)) {
                    ASSERT_FALSE(isVertical(link)) << job;
                }
            }
            for (int32_t link : {w.LeftCut, w.RightCut}) {
                if (link != kNoLink && hasLength(link)) {
                    ASSERT_TRUE(isVertical(link)) << job;
                }
            }
        }
        for (int32_t i = 0; i < s.PieceCount; ++i) {
            const PlacedPiece& a = s.Pieces[i];
            ASSERT_GE(a.TopX, 0);
            ASSERT_GE(a.TopY, 0);
            ASSERT_LE(a.BottomX, length);
            ASSERT_LE(a.BottomY, width);
            for (const HoleRecord& h : holes) {
                ASSERT_FALSE(a.TopX < h.BottomX && h.TopX < a.BottomX && a.TopY < h.BottomY &&
                             h.TopY < a.BottomY)
                    << "job " << job << " piece " << i;
            }
            for (int32_t j = i + 1; j < s.PieceCount; ++j) {
                const PlacedPiece& b = s.Pieces[j];
                ASSERT_FALSE(a.TopX < b.BottomX && b.TopX < a.BottomX && a.TopY < b.BottomY &&
                             b.TopY < a.BottomY)
                    << "job " << job << " pieces " << i << " " << j;
            }
        }
    }
}

}  // namespace
}  // namespace lumbrix

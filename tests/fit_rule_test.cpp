// The fit rule on every row of its table of trim cases, the worked examples,
// rectangles inside the sheet, turned pieces and very large values.
#include "engine/fit_rule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/plyra_impl.h"
#include "support/layout_records.h"

namespace lumbrix {
namespace {

constexpr int32_t kMax = INT32_MAX;

struct Trims {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
};

// Blade 4, breakage 10 along x and 6 along y, on a 100 x 150 stock piece.
class FitRuleTest : public ::testing::Test {
  protected:
    FitRuleTest() {
        engine.set_BladeWidth(4);
        engine.set_MinimalLengthBreakage(10);
        engine.set_MinimalWidthBreakage(6);
        stock.Length = 100;
        stock.Width = 150;
    }

    void SetTrims(const Trims& t) {
        stock.TrimTop = t.top;
        stock.TrimLeft = t.left;
        stock.TrimBottom = t.bottom;
        stock.TrimRight = t.right;
    }

    WasteRectangle WholeSheet() const {
        return testing::MakeWaste(0, 0, stock.Length, stock.Width);
    }

    bool Fits(int32_t length, int32_t width, int32_t orientation = 0) const {
        return FitsIn(WholeSheet(), length, width, orientation);
    }

    bool FitsIn(const WasteRectangle& r, int32_t length, int32_t width,
                int32_t orientation = 0) const {
        DemandPiece piece;
        piece.Length = length;
        piece.Width = width;
        return engine.PieceFitsInWaste(piece, stock, r, orientation);
    }

    TPlyraImpl engine;
    StockPiece stock;
};

// Probe extents and, for each axis test, which of them fit (worked out by hand
// for trims of 20, i.e. an allowance of 20 on every present edge).
//   x: A = 100, breakage + blade = 14.   y: A = 150, breakage + blade = 10.
const int32_t kProbesX[] = {60, 61, 66, 70, 76, 77, 80, 81, 86, 90, 96};
const int32_t kProbesY[] = {110, 111, 124, 125, 127, 130, 131, 140, 141, 146};

std::vector<bool> ExpectedX(AxisTest test) {
    switch (test) {
        case AxisTest::Free:
            return {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1};  // <= 86 or 96..100
        case AxisTest::Far:
            return {1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0};  // <= 80
        case AxisTest::NearFirstForm:
            return {1, 1, 1, 0, 1, 1, 1, 0, 0, 0, 0};  // <= 66, 76..80
        case AxisTest::NearSecondForm:
            return {1, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0};  // <= 70, 80
        case AxisTest::Both:
            return {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // <= 60
        case AxisTest::BothSecondForm:
            return {1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0};  // <= 60, 77..80
    }
    return {};
}

std::vector<bool> ExpectedY(AxisTest test) {
    switch (test) {
        case AxisTest::Free:
            return {1, 1, 1, 1, 1, 1, 1, 1, 0, 1};  // <= 140 or 146..150
        case AxisTest::Far:
            return {1, 1, 1, 1, 1, 1, 0, 0, 0, 0};  // <= 130
        case AxisTest::NearSecondForm:
            return {1, 1, 1, 0, 0, 1, 0, 0, 0, 0};  // <= 124, 130
        case AxisTest::Both:
            return {1, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // <= 110
        case AxisTest::BothSecondForm:
            return {1, 0, 0, 0, 1, 1, 0, 0, 0, 0};  // <= 110, 127..130
        case AxisTest::NearFirstForm:
            break;  // the y axis never takes it
    }
    return {};
}

TEST_F(FitRuleTest, EveryRowOfTheTrimTable) {
    using enum AxisTest;
    struct Row {
        bool top, left, bottom, right;
        AxisTest x, y;
    };
    const Row rows[] = {
        {0, 0, 0, 0, Free, Free},
        {0, 0, 0, 1, Far, Free},
        {0, 0, 1, 0, Free, Far},
        {0, 0, 1, 1, Far, Far},
        {0, 1, 0, 0, NearFirstForm, Free},
        {0, 1, 0, 1, Both, Free},
        {0, 1, 1, 0, NearFirstForm, Far},
        {0, 1, 1, 1, Both, Far},
        {1, 0, 0, 0, Free, NearSecondForm},
        {1, 0, 0, 1, Far, NearSecondForm},
        {1, 0, 1, 0, Free, Both},
        {1, 0, 1, 1, Far, Both},
        {1, 1, 0, 0, NearSecondForm, NearSecondForm},
        {1, 1, 0, 1, Both, NearSecondForm},
        {1, 1, 1, 0, NearSecondForm, Both},
        {1, 1, 1, 1, BothSecondForm, BothSecondForm},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("top ") + (row.top ? "yes" : "no") + ", left " +
                     (row.left ? "yes" : "no") + ", bottom " + (row.bottom ? "yes" : "no") +
                     ", right " + (row.right ? "yes" : "no"));
        SetTrims({row.top ? 20 : 0, row.left ? 20 : 0, row.bottom ? 20 : 0, row.right ? 20 : 0});
        const std::vector<bool> x = ExpectedX(row.x);
        for (size_t i = 0; i < x.size(); ++i) {
            EXPECT_EQ(Fits(kProbesX[i], 1), x[i]) << "length " << kProbesX[i];
        }
        const std::vector<bool> y = ExpectedY(row.y);
        for (size_t i = 0; i < y.size(); ++i) {
            EXPECT_EQ(Fits(1, kProbesY[i]), y[i]) << "width " << kProbesY[i];
        }
    }
}

TEST_F(FitRuleTest, WorkedExamples) {
    struct Case {
        Trims trims;
        int32_t length, width;
        bool fits;
    };
    const Trims none, right20{0, 0, 0, 20}, left20{0, 20, 0, 0}, top5left20{5, 20, 0, 0},
        all20{20, 20, 20, 20};
    std::vector<Case> cases = {
        {none, 100, 1, true},        {none, 97, 1, true},        {none, 96, 1, true},
        {none, 86, 1, true},         {none, 85, 1, true},        {none, 95, 1, false},
        {right20, 80, 1, true},      {right20, 81, 1, false},    {left20, 80, 1, true},
        {left20, 77, 1, true},       {left20, 76, 1, true},      {left20, 66, 1, true},
        {left20, 75, 1, false},      {left20, 67, 1, false},     {top5left20, 80, 1, true},
        {top5left20, 70, 1, true},   {top5left20, 77, 1, false}, {top5left20, 71, 1, false},
        {top5left20, 1, 140, true},  {top5left20, 1, 134, true}, {top5left20, 1, 135, false},
        {top5left20, 1, 139, false}, {all20, 81, 1, false},
    };
    for (int32_t length = 1; length <= 60; ++length) cases.push_back({all20, length, 1, true});
    for (int32_t length = 61; length <= 76; ++length) cases.push_back({all20, length, 1, false});
    for (int32_t length = 77; length <= 80; ++length) cases.push_back({all20, length, 1, true});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " x " + std::to_string(c.width));
        SetTrims(c.trims);
        EXPECT_EQ(Fits(c.length, c.width), c.fits);
    }
}

TEST_F(FitRuleTest, TrimsCountOnlyOnTheEdgesTheRectangleTouches) {
    SetTrims({5000, 5000, 5000, 5000});
    const WasteRectangle inside = testing::MakeWaste(20, 30, 70, 130);  // 50 x 100, no edge
    EXPECT_TRUE(FitsIn(inside, 50, 100));
    EXPECT_TRUE(FitsIn(inside, 36, 90));
    EXPECT_FALSE(FitsIn(inside, 40, 100));  // leftover 10: more than the blade, too narrow
    EXPECT_FALSE(FitsIn(inside, 51, 100));

    // Touching only the right edge: the right trim counts, no other.
    SetTrims({0, 0, 0, 20});
    const WasteRectangle atRight = testing::MakeWaste(40, 30, 100, 130);  // 60 x 100
    EXPECT_TRUE(FitsIn(atRight, 40, 100));
    EXPECT_FALSE(FitsIn(atRight, 41, 100));
}

TEST_F(FitRuleTest, OrientationOnePutsTheWidthAlongX) {
    // 150 along x does not fit a length of 100; turned, it lies along y.
    EXPECT_FALSE(Fits(150, 100, 0));
    EXPECT_TRUE(Fits(150, 100, 1));
    EXPECT_TRUE(Fits(140, 86, 1));
    EXPECT_FALSE(Fits(140, 95, 1));  // 95 along x leaves 5
}

TEST_F(FitRuleTest, PieceLargerThanTheRectangleNeverFits) {
    for (const Trims& t : {Trims{}, Trims{20, 20, 20, 20}, Trims{0, 20, 0, 0}}) {
        SetTrims(t);
        EXPECT_FALSE(Fits(101, 1));
        EXPECT_FALSE(Fits(1, 151));
    }
}

// Outside a run a minimum never set is taken as a run settles it, so even with
// no blade a piece one longer than the rectangle does not fit.
TEST(FitRuleBreakageTest, UnsetMinimumsAreSettledAsInARun) {
    TPlyraImpl engine;
    StockPiece stock;
    stock.Length = 100;
    stock.Width = 150;
    WasteRectangle sheet;
    sheet.BottomX = sheet.SizeX = 100;
    sheet.BottomY = sheet.SizeY = 150;
    DemandPiece piece;
    piece.Width = 1;
    piece.Length = 101;
    EXPECT_FALSE(engine.PieceFitsInWaste(piece, stock, sheet, 0));
    piece.Length = 99;  // leftover 1, no breakage minimum: usable
    EXPECT_TRUE(engine.PieceFitsInWaste(piece, stock, sheet, 0));

    // Only the width minimum given: the length minimum takes its value.
    engine.set_MinimalWidthBreakage(12);
    piece.Length = 89;  // leftover 11 < 12
    EXPECT_FALSE(engine.PieceFitsInWaste(piece, stock, sheet, 0));
    piece.Length = 88;
    EXPECT_TRUE(engine.PieceFitsInWaste(piece, stock, sheet, 0));
}

// Sums of lengths beyond 32 bits must not wrap around into a fit.
TEST(FitRuleOverflowTest, HugeValuesDoNotWrapIntoAFit) {
    struct Case {
        const char* what;
        int32_t pieceX, pieceY, blade, lengthBreakage;
        Trims trims;
        bool fits;
    };
    const Case cases[] = {
        {"huge length with a blade", kMax, 1, 4, 0, {}, false},
        {"huge length, huge breakage", kMax, 1, 4, kMax, {}, false},
        {"huge breakage, leftover 50", 50, 1, 4, kMax, {}, false},
        {"huge breakage, leftover within the blade", 97, 1, 4, kMax, {}, true},
        {"huge trims on both x edges", 1, 1, 4, 10, {0, kMax, 0, kMax}, false},
        {"huge trims on all edges", 1, 1, 4, 10, {kMax, kMax, kMax, kMax}, false},
        {"huge near trim, second form", 1, 1, 4, 10, {kMax, kMax, 0, 0}, false},
        {"huge far trim", 1, 1, 4, 10, {0, 0, 0, kMax}, false},
        {"huge length with a left trim", kMax, 1, 4, 10, {0, 20, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StockPiece stock;
        stock.Length = 100;
        stock.Width = 150;
        stock.TrimTop = c.trims.top;
        stock.TrimLeft = c.trims.left;
        stock.TrimBottom = c.trims.bottom;
        stock.TrimRight = c.trims.right;
        WasteRectangle sheet;
        sheet.BottomX = sheet.SizeX = 100;
        sheet.BottomY = sheet.SizeY = 150;
        const FitAllowances allowances{c.blade, c.lengthBreakage, 6};
        EXPECT_EQ(PieceFitsInRectangle(c.pieceX, c.pieceY, stock, sheet, allowances), c.fits);
    }
}

TEST(FitRuleOverflowTest, HugeSheetStillAcceptsAHugePiece) {
    StockPiece stock;
    stock.Length = kMax;
    stock.Width = kMax;
    WasteRectangle sheet;
    sheet.BottomX = sheet.SizeX = kMax;
    sheet.BottomY = sheet.SizeY = kMax;
    const FitAllowances allowances{4, 10, 6};
    EXPECT_TRUE(PieceFitsInRectangle(kMax, kMax, stock, sheet, allowances));
    EXPECT_TRUE(PieceFitsInRectangle(kMax - 14, kMax - 10, stock, sheet, allowances));
    EXPECT_FALSE(PieceFitsInRectangle(kMax - 5, 1, stock, sheet, allowances));
}

}  // namespace
}  // namespace lumbrix

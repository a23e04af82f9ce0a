// The editor's cut-thickness rule along one axis: no cut, a cut that takes the
// rest, or a blade-wide cut with a new waste beyond it.
#include <gtest/gtest.h>

#include "engine/plyra_impl.h"

namespace lumbrix {
namespace {

// Marks a thickness that the rule did not write; the cases without a dividing cut expect it back.
constexpr int32_t kUntouched = 77;

// The rest is the span less the piece and the trim at the piece's own end: the start trim for side
// 0, the end trim for side 1. The other trim is the free edge zone.
struct ThicknessCase {
    const char* name;
    int32_t blade;
    int32_t lengthBreakage;  // along x
    int32_t widthBreakage;   // along y
    int32_t axis;
    int32_t piece;
    int32_t span;
    int32_t startTrim;
    int32_t endTrim;
    int32_t side;
    int32_t result;
    int32_t thickness;
};

constexpr int32_t X = kManualAxisX;
constexpr int32_t Y = kManualAxisY;

// With blade 4 and no trims, a rest of 5 gives a full cut and a waste of 1, a rest of 4 a cut that
// takes it all, and a rest of 1 a cut of thickness 1. An unset breakage (-1) turns the rest of 4
// into a cut with waste. A breakage of 10 needs more than 4 + 10 = 14: 14 gives no cut, 15 does.
// With a free trim of 2 and a breakage of 3 the limit is 7, so 7 fails and 8 passes.
const ThicknessCase kCases[] = {
    {"side 2 is no side", 4, 0, 0, X, 50, 100, 0, 0, 2, kNoDividingCut, kUntouched},
    {"side -1 is no side", 4, 0, 0, X, 50, 100, 0, 0, -1, kNoDividingCut, kUntouched},
    {"piece fills the span", 4, 0, 0, X, 100, 100, 0, 0, 0, kNoDividingCut, kUntouched},
    {"piece fills the span after its trim", 4, 0, 0, X, 90, 100, 10, 0, 0, kNoDividingCut,
     kUntouched},
    {"rest of the free edge zone", 4, 0, 0, X, 90, 100, 0, 10, 0, kNoDividingCut, kUntouched},
    {"rest one beyond the free edge zone", 4, 0, 0, X, 89, 100, 0, 10, 0, kCutWithWaste, 4},
    {"no trims, rest blade plus one", 4, 0, 0, X, 95, 100, 0, 0, 0, kCutWithWaste, 4},
    {"no trims, rest of one blade", 4, 0, 0, X, 96, 100, 0, 0, 0, kCutWithoutWaste, 4},
    {"no trims, rest below a blade", 4, 0, 0, Y, 99, 100, 0, 0, 1, kCutWithoutWaste, 1},
    {"unset breakage, rest of one blade", 4, -1, -1, X, 96, 100, 0, 0, 0, kCutWithWaste, 4},
    {"unset breakage, rest below a blade", 4, -1, -1, X, 97, 100, 0, 0, 0, kCutWithoutWaste, 3},
    {"rest narrower than a breakage strip", 4, 10, 10, X, 86, 100, 0, 0, 0, kNoDividingCut,
     kUntouched},
    {"rest of a breakage strip", 4, 10, 10, X, 90, 100, 0, 0, 0, kNoDividingCut, kUntouched},
    {"rest beyond a breakage strip", 4, 10, 10, X, 85, 100, 0, 0, 0, kCutWithWaste, 4},
    {"trim at the piece's end moves the rest", 4, 0, 0, X, 50, 100, 10, 0, 0, kCutWithWaste, 4},
    {"trim at the piece's end, side 1", 4, 0, 0, X, 50, 100, 0, 10, 1, kCutWithWaste, 4},
    {"free start trim, side 1", 4, 0, 0, X, 90, 100, 10, 0, 1, kNoDividingCut, kUntouched},
    {"small trims clear by a breakage strip", 4, 3, 3, Y, 93, 100, 0, 2, 0, kNoDividingCut,
     kUntouched},
    {"one beyond the breakage clearance", 4, 3, 3, Y, 92, 100, 0, 2, 0, kCutWithWaste, 4},
    {"x uses the length breakage", 4, 10, 0, X, 90, 100, 0, 0, 0, kNoDividingCut, kUntouched},
    {"y uses the width breakage", 4, 10, 0, Y, 90, 100, 0, 0, 0, kCutWithWaste, 4},
    {"piece larger than the span", 4, 0, 0, X, 120, 100, 0, 0, 0, kNoDividingCut, kUntouched},
};

TEST(ManualCutThicknessTest, DecidesCutAndWasteAlongOneAxis) {
    for (const ThicknessCase& c : kCases) {
        // A new engine for each case keeps the blade and the breakages of one from reaching the
        // next.
        TPlyraImpl engine;
        engine.BladeWidth = c.blade;
        engine.MinimalLengthBreakage = c.lengthBreakage;
        engine.MinimalWidthBreakage = c.widthBreakage;
        int32_t thickness = kUntouched;
        const int32_t result = engine.DecideCutThickness(c.piece, c.span, c.startTrim, c.endTrim,
                                                         c.side, &thickness, c.axis);
        EXPECT_EQ(result, c.result) << c.name;
        // Checked for every result, so a case without a cut also proves that the output was not
        // touched.
        EXPECT_EQ(thickness, c.thickness) << c.name;
    }
}

TEST(ManualCutThicknessTest, BreakageStripBeyond32BitsDoesNotWrapAround) {
    TPlyraImpl engine;
    engine.BladeWidth = 1 << 30;
    // In 32 bits the sum would wrap to a negative number, and the rest of 2^31 - 1 would seem
    // larger than the strip and get a cut. Computed wider, the rest is one short of 2^31, so no
    // cut is made.
    engine.MinimalLengthBreakage = 1 << 30;  // blade plus breakage is 2^31
    int32_t thickness = kUntouched;
    EXPECT_EQ(engine.DecideCutThickness(0, INT32_MAX, 0, 0, 0, &thickness, kManualAxisX),
              kNoDividingCut);
    EXPECT_EQ(thickness, kUntouched);
}

}  // namespace
}  // namespace lumbrix

// The fit rule with its table of trim cases. All sums are formed in 64 bits so
// that large lengths, trims or minimums cannot wrap around.
#include "engine/fit_rule.h"

#include <algorithm>

#include "engine/plyra_impl.h"

namespace lumbrix {

namespace {

using enum AxisTest;

// Indexed by top * 8 + left * 4 + bottom * 2 + right (1 when the trim is present).
constexpr FitCase kFitCases[16] = {
    {Free, Free},                      // - - - -
    {Far, Free},                       // - - - right
    {Free, Far},                       // - - bottom -
    {Far, Far},                        // - - bottom right
    {NearFirstForm, Free},             // - left - -
    {Both, Free},                      // - left - right
    {NearFirstForm, Far},              // - left bottom -
    {Both, Far},                       // - left bottom right
    {Free, NearSecondForm},            // top - - -
    {Far, NearSecondForm},             // top - - right
    {Free, Both},                      // top - bottom -
    {Far, Both},                       // top - bottom right
    {NearSecondForm, NearSecondForm},  // top left - -
    {Both, NearSecondForm},            // top left - right
    {NearSecondForm, Both},            // top left bottom -
    {BothSecondForm, BothSecondForm},  // top left bottom right
};

// Leftover A - p either usable (at least breakage plus blade) or gone with the cut.
bool LeftoverUsableOrCut(int64_t p, int64_t A, int64_t b, int64_t blade) {
    return p + b + blade <= A || (A - p >= 0 && A - p <= blade);
}

}  // namespace

FitCase FitCaseForTrims(bool top, bool left, bool bottom, bool right) {
    return kFitCases[(top ? 8 : 0) + (left ? 4 : 0) + (bottom ? 2 : 0) + (right ? 1 : 0)];
}

bool AxisFits(AxisTest test, int64_t p, int64_t A, int64_t b, int64_t blade, int64_t nearTrim,
              int64_t farTrim) {
    const int64_t nearAllowance = nearTrim != 0 ? std::max(b + blade, nearTrim) : 0;
    const int64_t farAllowance = farTrim != 0 ? std::max(b + blade, farTrim) : 0;
    const int64_t afterNear = A - nearAllowance;
    switch (test) {
        case Free:
            return LeftoverUsableOrCut(p, A, b, blade);
        case Far:
            return p <= A - farAllowance;
        case NearFirstForm:
            return LeftoverUsableOrCut(p, afterNear, b, blade);
        case NearSecondForm:
            return p + b <= afterNear || p == afterNear;
        case Both:
            return p <= afterNear - farAllowance;
        case BothSecondForm:
            return p <= afterNear - farAllowance || (afterNear - p >= 0 && afterNear - p < blade);
    }
    return false;
}

bool PieceFitsInRectangle(int32_t pieceX, int32_t pieceY, const StockPiece& stock,
                          const WasteRectangle& rectangle, const FitAllowances& allowances) {
    // A trim counts only where the rectangle touches its edge.
    const int32_t top = rectangle.TopY == 0 ? stock.TrimTop : 0;
    const int32_t left = rectangle.TopX == 0 ? stock.TrimLeft : 0;
    const int32_t bottom = rectangle.BottomY == stock.Width ? stock.TrimBottom : 0;
    const int32_t right = rectangle.BottomX == stock.Length ? stock.TrimRight : 0;
    const FitCase fitCase = FitCaseForTrims(top != 0, left != 0, bottom != 0, right != 0);
    return AxisFits(fitCase.X, pieceX, rectangle.SizeX, allowances.LengthBreakage,
                    allowances.BladeWidth, left, right) &&
           AxisFits(fitCase.Y, pieceY, rectangle.SizeY, allowances.WidthBreakage,
                    allowances.BladeWidth, top, bottom);
}

// Outside a run a breakage minimum may still be unset; the rule then uses the
// values a run would settle, so a piece larger than the rectangle never fits.
bool TPlyraImpl::PieceFitsInWaste(const DemandPiece& piece, const StockPiece& stock,
                                  const WasteRectangle& rectangle, int32_t orientation) const {
    const BreakageMinimums minimums = SettledBreakageMinimums();
    const FitAllowances allowances{BladeWidth, minimums.Length, minimums.Width};
    const bool turned = orientation == 1;
    return PieceFitsInRectangle(turned ? piece.Width : piece.Length,
                                turned ? piece.Length : piece.Width, stock, rectangle, allowances);
}

}  // namespace lumbrix

// The cut-thickness rule: along one axis of a waste that receives a piece,
// whether a dividing cut is made on the piece's free side, and whether a
// waste remains beyond it. Breakage minimums are used as stored (-1 while
// never set), except in the clearance at a trimmed edge, which is the one the
// piece is anchored by; sums are formed wide.
#include "manual/edit_sheet.h"
#include "manual/piece_placement.h"

namespace lumbrix {

int32_t TPlyraImpl::DecideCutThickness(int32_t PieceSize, int32_t SpanExtent, int32_t StartTrim,
                                       int32_t EndTrim, int32_t Side, int32_t* Thickness,
                                       int32_t Axis) const {
    if (Side != 0 && Side != 1) return kNoDividingCut;
    const int32_t blade = EditBladeWidth(*this);
    const int64_t breakage = Axis == kManualAxisX ? MinimalLengthBreakage : MinimalWidthBreakage;
    const int64_t breakStrip = int64_t{blade} + breakage;
    // How far a piece stays from a trimmed sheet edge.
    auto clearance = [&](int64_t trim) { return EdgeClearance(trim, breakage, blade); };
    const int64_t pieceTrim = Side == 0 ? StartTrim : EndTrim;
    const int64_t freeTrim = Side == 0 ? EndTrim : StartTrim;
    const int64_t rest = int64_t{SpanExtent} - PieceSize - clearance(pieceTrim);
    if (freeTrim != 0) {
        // A rest no wider than the edge zone stays part of it, without a cut.
        if (rest <= clearance(freeTrim)) return kNoDividingCut;
        *Thickness = blade;
        return kCutWithWaste;
    }
    if (rest > breakStrip) {
        *Thickness = blade;
        return kCutWithWaste;
    }
    if (rest <= 0) return kNoDividingCut;
    if (rest <= blade) {
        // The blade takes the whole rest: a cut that wide and no waste.
        *Thickness = static_cast<int32_t>(rest);
        return kCutWithoutWaste;
    }
    return kNoDividingCut;  // narrower than a breakage strip: left uncut
}

}  // namespace lumbrix

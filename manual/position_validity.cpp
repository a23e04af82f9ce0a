// The position validity tests: whether a piece may be added where the host
// points, by the waste search and the cut-length test of the additions,
// without changing any record.
#include "manual/piece_placement.h"

namespace lumbrix {

void TPlyraImpl::ManualArrangeIsValidPositionForAPiece(int32_t TopX, int32_t TopY, int32_t BottomX,
                                                       int32_t BottomY, int32_t CutType,
                                                       int32_t* AllowCut) {
    const StockPiece* stock = EditStock();
    // A host that never gave a cut length gets the sheet's longer side, on
    // every call and before any guard.
    if (MaximalCutLengthGiven == 0 && stock != nullptr) MaximalCutLength = LongerSide(*stock);
    const PieceRequest piece = RequestOf(TopX, TopY, BottomX, BottomY);
    if (Idle == 0) {
        *AllowCut = 0;
        return;
    }
    const Chromosome* sheet = EditSheet();
    if (sheet == nullptr) return;
    const PlacementRules rules = RulesOfMode(ManualArrangeOptimizationType);
    const int32_t w =
        stock == nullptr ? -1 : FindWasteForPiece(*this, *sheet, *stock, piece, rules);
    if (w < 0) {
        *AllowCut = 0;
        return;
    }
    const WasteRectangle& waste = sheet->Sheet.Wastes[w];
    const int32_t cutType = CutTypeUnder(*this, rules, waste, CutType);
    *AllowCut = CutLengthAllows(MaximalCutLength, cutType, waste, piece) ? 1 : 0;
}

void TPlyraImpl::ManualArrangeGuillotineIsValidPositionForAPiece(int32_t TopX, int32_t TopY,
                                                                 int32_t BottomX, int32_t BottomY,
                                                                 int32_t CutType,
                                                                 int32_t* AllowCut) {
    ManualArrangeIsValidPositionForAPiece(TopX, TopY, BottomX, BottomY, CutType, AllowCut);
}

}  // namespace lumbrix

// The guillotine piece addition: a piece laid by hand into the first waste
// that holds its top corner and takes it, the waste divided by up to two
// guillotine cuts and the strips along trimmed sheet edges. In the
// multi-stage mode the multi-stage addition acts instead.
#include "manual/waste_division.h"

namespace lumbrix {

void TPlyraImpl::ManualArrangeGuillotineAddPiece(int32_t TopX, int32_t TopY, int32_t BottomX,
                                                 int32_t BottomY, int32_t Rotated, int32_t CutType,
                                                 int32_t ExternalID, int32_t* IndexWasteRemoved,
                                                 int32_t* IndexWasteInserted1,
                                                 int32_t* IndexWasteInserted2,
                                                 int32_t* IndexCutInserted1,
                                                 int32_t* IndexCutInserted2, int32_t* AllowAdd) {
    if (ManualArrangeOptimizationType == kMultiStageMethod) {
        ManualArrangeNStagesAddPiece(TopX, TopY, BottomX, BottomY, Rotated, ExternalID,
                                     IndexWasteRemoved, IndexWasteInserted1, IndexWasteInserted2,
                                     IndexCutInserted1, IndexCutInserted2, AllowAdd);
        return;
    }
    if (Idle == 0) {
        *AllowAdd = 0;
    } else {
        Chromosome* sheet = EditSheet();
        if (sheet == nullptr) return;
        AdditionIndices indices;
        *AllowAdd = AddPieceToSheet(*this, *sheet, RequestOf(TopX, TopY, BottomX, BottomY),
                                    RulesOfMode(ManualArrangeOptimizationType), CutType, Rotated,
                                    ExternalID, indices);
        WriteAdditionIndices(indices, IndexWasteRemoved, IndexWasteInserted1, IndexWasteInserted2,
                             IndexCutInserted1, IndexCutInserted2);
    }
    RemoveLooseCuts();
    RaiseAfterManualArrange();
}

}  // namespace lumbrix

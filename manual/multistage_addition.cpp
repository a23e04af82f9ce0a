// The multi-stage piece addition: a piece laid by hand only into a whole band
// of the sheet or the rest of one. The edge zones along the bands are cut off
// across the whole waste first; the first dividing cut runs along the bands
// in a waste where they begin and across the band in the rest of one.
#include "manual/waste_division.h"

namespace lumbrix {

void TPlyraImpl::ManualArrangeNStagesAddPiece(int32_t TopX, int32_t TopY, int32_t BottomX,
                                              int32_t BottomY, int32_t Rotated, int32_t ExternalID,
                                              int32_t* IndexWasteRemoved,
                                              int32_t* IndexWasteInserted1,
                                              int32_t* IndexWasteInserted2,
                                              int32_t* IndexCutInserted1,
                                              int32_t* IndexCutInserted2, int32_t* AllowAdd) {
    if (Idle == 0) {
        *AllowAdd = 0;
    } else {
        Chromosome* sheet = EditSheet();
        if (sheet == nullptr) return;
        AdditionIndices indices;
        *AllowAdd = AddPieceToSheet(*this, *sheet, RequestOf(TopX, TopY, BottomX, BottomY),
                                    PlacementRules::MultiStage, kCutTypeChosen, Rotated, ExternalID,
                                    indices);
        WriteAdditionIndices(indices, IndexWasteRemoved, IndexWasteInserted1, IndexWasteInserted2,
                             IndexCutInserted1, IndexCutInserted2);
    }
    RemoveLooseCuts();
    RaiseAfterManualArrange();
}

}  // namespace lumbrix

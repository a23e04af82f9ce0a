// PLACEHOLDERS for the manual arrangement editor, which does not exist yet: each
// operation has no effect and writes no output (the answer the editor gives when
// the published solution does not hold exactly one sheet). The editor's own
// sources replace this file.
#include "engine/plyra_impl.h"

namespace lumbrix {

void TPlyraImpl::ManualArrangeGuillotineAddPiece(int32_t, int32_t, int32_t, int32_t, int32_t,
                                                 int32_t, int32_t, int32_t*, int32_t*, int32_t*,
                                                 int32_t*, int32_t*, int32_t*) {}
void TPlyraImpl::ManualArrangeIsValidPositionForAPiece(int32_t, int32_t, int32_t, int32_t, int32_t,
                                                       int32_t*) {}
void TPlyraImpl::ManualArrangeNStagesAddPiece(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                              int32_t*, int32_t*, int32_t*, int32_t*, int32_t*,
                                              int32_t*) {}
void TPlyraImpl::ManualArrangeGuillotineIsValidPositionForAPiece(int32_t, int32_t, int32_t, int32_t,
                                                                 int32_t, int32_t*) {}

}  // namespace lumbrix

// A compare plug-in for tests that turns the built-in preference around: of two sheet
// layouts, and of two whole solutions, the one with fewer placed pieces is better.
#include "lumbrix/plugin.h"

namespace {

int32_t FewerFirst(int32_t a, int32_t b) {
    if (a < b) return -1;
    return a > b ? 1 : 0;
}

}  // namespace

extern "C" {

// Every search individual begins with its sheet head.
__attribute__((visibility("default"))) int32_t CompareSheets(const void* first,
                                                             const void* second) {
    return FewerFirst(static_cast<const lumbrix::TSheet*>(first)->PieceCount,
                      static_cast<const lumbrix::TSheet*>(second)->PieceCount);
}

__attribute__((visibility("default"))) int32_t CompareGlobalSolutions(
    const lumbrix::TGlobalSolution* first, const lumbrix::TGlobalSolution* second) {
    return FewerFirst(first->TotalPieces, second->TotalPieces);
}

}  // extern "C"

// Construction of the engine object, its version text, plug-in functions and
// method marks.
#include "engine/plyra_impl.h"

#include <algorithm>

namespace lumbrix {

// Every field starts from its initialiser in the class.
TPlyraImpl::TPlyraImpl() = default;

TPlyraImpl::~TPlyraImpl() = default;

char16_t* TPlyraImpl::CopyVersionText(char16_t* buffer) const {
    std::copy(VersionText.begin(), VersionText.end(), buffer);
    buffer[VersionText.size()] = u'\0';
    return buffer;
}

void TPlyraImpl::SetCompareFunctions(TCompareSheetsFunc compareSheets,
                                     TCompareGlobalSolutionsFunc compareGlobalSolutions) {
    // A start made from a callback of the running run must not replace the
    // functions that run is using.
    if (IsRunInProgress()) return;
    CompareSheets = compareSheets;
    CompareGlobalSolutions = compareGlobalSolutions;
}

void TPlyraImpl::get_WhichStartMethodStarted(int32_t* Value) const {
    if (GuillotineRun != 0) {
        *Value = kGuillotineMethod;
    } else if (NestedRun != 0) {
        *Value = kNestedMethod;
    } else if (MultiStageRun != 0) {
        *Value = kMultiStageMethod;
    } else {
        *Value = kNoMethod;
    }
}

void TPlyraImpl::get_ManualArrangeOptimizationType(int32_t* Value) const {
    *Value = ManualArrangeOptimizationType;
}

void TPlyraImpl::set_ManualArrangeOptimizationType(int32_t Value) {
    if (Value >= kGuillotineMethod && Value <= kMultiStageMethod) {
        ManualArrangeOptimizationType = Value;
    }
}

}  // namespace lumbrix

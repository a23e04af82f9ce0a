// A library for tests that a compare plug-in links: it exports CompareGlobalSolutions,
// which must never be taken for the plug-in's own, and counts the calls of both kinds that
// reach it.
#include <cstdint>

namespace {

int32_t sheetCalls = 0;
int32_t solutionCalls = 0;

}  // namespace

extern "C" {

// Makes every new solution the best one, so that a run using it would show.
__attribute__((visibility("default"))) int32_t CompareGlobalSolutions(const void*, const void*) {
    ++solutionCalls;
    return -1;
}

__attribute__((visibility("default"))) void SolutionsLibraryNoteSheetCall() {
    ++sheetCalls;
}

__attribute__((visibility("default"))) int32_t SolutionsLibrarySheetCalls() {
    return sheetCalls;
}

__attribute__((visibility("default"))) int32_t SolutionsLibrarySolutionCalls() {
    return solutionCalls;
}

}  // extern "C"

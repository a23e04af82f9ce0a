// A compare plug-in for tests that exports only CompareSheets, which calls every pair equal,
// but links a library that exports CompareGlobalSolutions.
#include <cstdint>

extern "C" {

void SolutionsLibraryNoteSheetCall();

__attribute__((visibility("default"))) int32_t CompareSheets(const void*, const void*) {
    SolutionsLibraryNoteSheetCall();
    return 0;
}

}  // extern "C"

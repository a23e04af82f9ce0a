// A compare plug-in for tests that exports only _CompareSheets, which counts its calls and
// calls every pair equal, and the count for the test to read.
#include <cstdint>

namespace {

int32_t calls = 0;

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t _CompareSheets(const void*, const void*) {
    ++calls;
    return 0;
}

__attribute__((visibility("default"))) int32_t UnderscoreCompareSheetsCalls() {
    return calls;
}

}  // extern "C"

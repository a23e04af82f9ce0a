// A library for tests that loads but exports none of the compare functions.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) int32_t NotACompareFunction() {
    return 0;
}

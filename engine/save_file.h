// Results of writing the save file, a text shaped as a source-code example of
// driving the automation object, for reproducing a job by hand.
#pragma once

#include <cstdint>

namespace lumbrix {

// Results of TPlyraImpl::SaveToFile.
inline constexpr int32_t kSaveWritten = 0;  // the whole text was written and the file closed
inline constexpr int32_t kSaveFailed = -1;  // not opened, or a write or the close failed

}  // namespace lumbrix

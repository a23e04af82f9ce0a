// The side on which a piece or waste lies against a cut of the manual editor.
#pragma once

#include <cstdint>

namespace lumbrix {

enum CutSide : int32_t {
    kSideAfterHorizontal = 0,   // starts right after a horizontal cut's band
    kSideBeforeVertical = 1,    // ends at a vertical cut's line
    kSideBeforeHorizontal = 2,  // ends at a horizontal cut's line
    kSideAfterVertical = 3,     // starts right after a vertical cut's band
};

}  // namespace lumbrix

// Release for objects on the heap that destroy themselves with their last reference.
#pragma once

#include "lumbrix/com_types.h"

namespace lumbrix {

// Called by Release with the count that is left: destroys the object when none is left.
template <class T>
ULONG DeleteWhenUnused(T* object, ULONG left) {
    if (left == 0) delete object;
    return left;
}

}  // namespace lumbrix

// Index checks of the host's queries: an index addresses an entry only below its count and,
// for the engine's own arrays, inside the array it holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumbrix {

inline bool InRange(int32_t index, int32_t count) {
    return index >= 0 && index < count;
}

template <class Record>
bool ValidIndex(int32_t index, int32_t count, const std::vector<Record>& records) {
    return InRange(index, count) && static_cast<size_t>(index) < records.size();
}

}  // namespace lumbrix

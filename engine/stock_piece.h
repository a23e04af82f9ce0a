// A repository (stock) piece with its trims and holes.
#pragma once

#include <cstdint>
#include <vector>

#include "lumbrix/records.h"

namespace lumbrix {

struct StockPiece {
    int32_t Length = 0;
    int32_t Width = 0;
    int32_t ExternalID = 0;
    int32_t TrimTop = 0;     // along the edge y = 0
    int32_t TrimLeft = 0;    // along the edge x = 0
    int32_t TrimBottom = 0;  // along the edge y = Width
    int32_t TrimRight = 0;   // along the edge x = Length
    int32_t Priority = 0;
    int32_t OwnIndex = 0;
    int32_t NumberOfHoles = 0;
    std::vector<HoleRecord> Holes;  // empty when the piece owns no holes

    StockPiece() = default;
    StockPiece(const StockPiece& other) { *this = other; }
    StockPiece& operator=(const StockPiece& other);

    // Releases the hole array; NumberOfHoles keeps its value.
    void FreeHoles();
};

}  // namespace lumbrix

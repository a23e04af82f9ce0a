// Builds placed pieces, cuts, wastes and holes from their corners, and demand pieces, for
// hand-drawn layouts in tests.
#pragma once

#include <cstdint>
#include <vector>

#include "lumbrix/records.h"
#include "search/plyra_chromosome.h"

namespace lumbrix::testing {

CutRecord MakeCut(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t level = 0,
                  int32_t thickness = 0);
// Extents follow from the corners.
PlacedPiece MakePiece(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t demand = 0);
WasteRectangle MakeWaste(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
HoleRecord MakeHole(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// A demand piece with the given sides; every other field as constructed.
DemandPiece MakeDemand(int32_t length, int32_t width, int8_t canRotate = 0, int32_t priority = 0);

// Allocates and resets the layout for the largest of the three lists (at
// least one gene) and fills it with them; each cut's Tag becomes its position
// in `cuts`.
void LoadLayout(PlyraChromosome& layout, int32_t length, int32_t width,
                const std::vector<CutRecord>& cuts, const std::vector<PlacedPiece>& pieces,
                const std::vector<WasteRectangle>& wastes);

}  // namespace lumbrix::testing

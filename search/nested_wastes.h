// The waste rectangles of a nested layout: the uncovered part of the
// rectangle cut along the edges of the placed pieces widened by the blade
// width, column by column, with side-by-side runs merged and a blade width
// left between wastes that touch.
#pragma once

#include <cstdint>
#include <vector>

#include "lumbrix/individuals.h"
#include "lumbrix/records.h"

namespace lumbrix {

// The grid of a layout's wastes: its lines along x and y, and for each cell
// (column by column) whether it lies inside a placed piece widened by the
// blade. Each cell lies wholly inside or wholly outside each widened piece,
// since the grid runs along their edges.
struct WasteGrid {
    std::vector<int32_t> Xs;
    std::vector<int32_t> Ys;
    std::vector<uint8_t> Covered;

    bool IsFree(size_t column, size_t row) const {
        return Covered[column * (Ys.size() - 1) + row] == 0;
    }
};

// The grid lines along one axis: the near edges minus the blade and the far
// edges plus the blade that lie in [0, extent], and both ends; ascending,
// without repeats.
std::vector<int32_t> WasteGridLines(const PlyraChromosomeNested& individual, bool alongX,
                                    int32_t extent, int32_t blade);

// The grid of the individual's layout in a rectangle of the given extents.
WasteGrid BuildWasteGrid(const PlyraChromosomeNested& individual, int32_t length, int32_t width,
                         int32_t blade);

// Whether (x, y) lies strictly inside some placed piece widened by the blade.
bool PointInPlacedPiece(const PlyraChromosomeNested& individual, int32_t x, int32_t y,
                        int32_t blade);

// Gives the individual the waste rectangles of its layout in a rectangle of
// the given extents with its origin at (0, 0), and their statistics.
void BuildWasteRectangles(PlyraChromosomeNested& individual, int32_t length, int32_t width,
                          int32_t blade);

}  // namespace lumbrix

// Waste rectangles of nested layouts.
#include "search/nested_wastes.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "search/individual_operations.h"
#include "search/nested_individual.h"

namespace lumbrix {
namespace {

WasteRectangle MakeWaste(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    WasteRectangle w;
    w.TopX = x1;
    w.TopY = y1;
    w.BottomX = x2;
    w.BottomY = y2;
    w.SizeX = x2 - x1;
    w.SizeY = y2 - y1;
    w.TopCut = w.LeftCut = w.BottomCut = w.RightCut = w.SplitFrom = 0;
    return w;
}

// The free runs of every grid column, each run one waste.
std::vector<WasteRectangle> ColumnWastes(const WasteGrid& grid) {
    std::vector<WasteRectangle> wastes;
    const std::vector<int32_t>& xs = grid.Xs;
    const std::vector<int32_t>& ys = grid.Ys;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        for (size_t j = 0; j + 1 < ys.size(); ++j) {
            if (!grid.IsFree(i, j)) continue;
            const int32_t xa = xs[i], xb = xs[i + 1], ya = ys[j], yb = ys[j + 1];
            if (!wastes.empty()) {
                WasteRectangle& last = wastes.back();
                if (last.TopX == xa && last.BottomX == xb && last.BottomY == ya) {
                    last.BottomY = yb;
                    last.SizeY = last.BottomY - last.TopY;
                    continue;
                }
            }
            wastes.push_back(MakeWaste(xa, ya, xb, yb));
        }
    }
    return wastes;
}

// Merges each waste with a later one of the same y range that starts where
// it ends, as long as such a one is found.
void MergeSideBySide(std::vector<WasteRectangle>& wastes) {
    size_t i = 0;
    while (i < wastes.size()) {
        WasteRectangle& a = wastes[i];
        size_t found = wastes.size();
        for (size_t j = i + 1; j < wastes.size() && wastes[j].TopX <= a.BottomX; ++j) {
            const WasteRectangle& b = wastes[j];
            if (b.TopX == a.BottomX && b.TopY == a.TopY && b.BottomY == a.BottomY) {
                found = j;
                break;
            }
        }
        if (found == wastes.size()) {
            ++i;
            continue;
        }
        a.BottomX = wastes[found].BottomX;
        a.SizeX = a.BottomX - a.TopX;
        wastes.erase(wastes.begin() + std::ptrdiff_t(found));
    }
}

void ShrinkRight(WasteRectangle& w, int32_t blade) {
    w.BottomX -= blade;
    w.SizeX -= blade;
    if (w.SizeX < 0) {
        w.SizeX = 0;
        w.BottomX = w.TopX;
    }
}

void ShrinkLeft(WasteRectangle& w, int32_t blade) {
    w.TopX += blade;
    w.SizeX -= blade;
    if (w.SizeX < 0) {
        w.SizeX = 0;
        w.TopX = w.BottomX;
    }
}

// Of two wastes that touch along a vertical line, one gives up a blade width
// there for the cut between them.
void LeaveBladeBetweenTouching(WasteRectangle* wastes, int32_t count, int32_t blade) {
    for (int32_t i = 0; i < count; ++i) {
        for (int32_t j = 0; j < count; ++j) {
            WasteRectangle& a = wastes[i];
            WasteRectangle& b = wastes[j];
            if (a.BottomX != b.TopX) continue;
            const int64_t centres =
                std::llabs((int64_t{a.TopY} + a.BottomY) - (int64_t{b.TopY} + b.BottomY));
            if (centres >= int64_t{a.SizeY} + b.SizeY) continue;
            if (a.TopY == b.TopY) {
                if (a.BottomY < b.BottomY) {
                    ShrinkRight(a, blade);
                } else {
                    ShrinkLeft(b, blade);
                }
            } else if (b.TopY < a.TopY) {
                ShrinkRight(a, blade);
            } else {
                ShrinkLeft(b, blade);
            }
        }
    }
}

}  // namespace

// The grid lines along one axis: the near edges minus the blade and the far
// edges plus the blade that lie in [0, extent], and both ends; sorted, without
// repeats.
std::vector<int32_t> WasteGridLines(const PlyraChromosomeNested& c, bool alongX, int32_t extent,
                                    int32_t blade) {
    std::vector<int32_t> lines;
    lines.reserve(size_t(2 * c.Sheet.PieceCount + 2));
    for (int32_t i = 0; i < c.Sheet.PieceCount; ++i) {
        const PlacedPiece& p = c.Sheet.Pieces[i];
        const int64_t nearEdge = int64_t{alongX ? p.TopX : p.TopY} - blade;
        const int64_t farEdge = int64_t{alongX ? p.BottomX : p.BottomY} + blade;
        if (nearEdge >= 0) lines.push_back(int32_t(nearEdge));
        if (farEdge <= extent) lines.push_back(int32_t(farEdge));
    }
    lines.push_back(0);
    lines.push_back(extent);
    // The values are plain ints: any sort gives the same list.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

WasteGrid BuildWasteGrid(const PlyraChromosomeNested& c, int32_t length, int32_t width,
                         int32_t blade) {
    WasteGrid grid;
    grid.Xs = WasteGridLines(c, true, length, blade);
    grid.Ys = WasteGridLines(c, false, width, blade);
    const size_t columns = grid.Xs.size() - 1, rows = grid.Ys.size() - 1;
    grid.Covered.assign(columns * rows, 0);
    // The cells of a widened piece: those between its edges, which are grid
    // lines unless they lie beyond the rectangle.
    auto cells = [](const std::vector<int32_t>& lines, int64_t from, int64_t to) {
        const size_t first =
            size_t(std::lower_bound(lines.begin(), lines.end(), from) - lines.begin());
        const size_t end = size_t(std::upper_bound(lines.begin(), lines.end(), to) - lines.begin());
        return std::make_pair(first, end == 0 ? size_t{0} : end - 1);
    };
    for (int32_t k = 0; k < c.Sheet.PieceCount; ++k) {
        const PlacedPiece& p = c.Sheet.Pieces[k];
        const auto [i1, i2] = cells(grid.Xs, int64_t{p.TopX} - blade, int64_t{p.BottomX} + blade);
        const auto [j1, j2] = cells(grid.Ys, int64_t{p.TopY} - blade, int64_t{p.BottomY} + blade);
        for (size_t i = i1; i < i2; ++i) {
            for (size_t j = j1; j < j2; ++j) grid.Covered[i * rows + j] = 1;
        }
    }
    return grid;
}

bool PointInPlacedPiece(const PlyraChromosomeNested& c, int32_t x, int32_t y, int32_t blade) {
    const int64_t px = x, py = y;
    for (int32_t i = 0; i < c.Sheet.PieceCount; ++i) {
        const PlacedPiece& p = c.Sheet.Pieces[i];
        if (int64_t{p.TopX} - blade < px && px < int64_t{p.BottomX} + blade &&
            int64_t{p.TopY} - blade < py && py < int64_t{p.BottomY} + blade) {
            return true;
        }
    }
    return false;
}

void BuildWasteRectangles(PlyraChromosomeNested& c, int32_t length, int32_t width, int32_t blade) {
    std::vector<WasteRectangle> wastes = ColumnWastes(BuildWasteGrid(c, length, width, blade));
    MergeSideBySide(wastes);
    c.ReplaceWastes(int32_t(wastes.size()));
    std::copy(wastes.begin(), wastes.end(), c.Sheet.Wastes);
    LeaveBladeBetweenTouching(c.Sheet.Wastes, c.Sheet.WasteCount, blade);
    RemoveEmptyWastes(c.Sheet);
    ComputeWasteStatistics(c);
}

}  // namespace lumbrix

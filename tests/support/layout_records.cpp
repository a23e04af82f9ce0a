// Records of hand-drawn layouts.
#include "support/layout_records.h"

#include <algorithm>

namespace lumbrix::testing {

CutRecord MakeCut(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t level,
                  int32_t thickness) {
    CutRecord c;
    c.TopX = x1;
    c.TopY = y1;
    c.BottomX = x2;
    c.BottomY = y2;
    c.Level = level;
    c.CutThickness = thickness;
    return c;
}

// Sets the corners and the extents taken from them; every other field stays as constructed.
// (10,20)-(110,70) gives 100 x 50. Corners are not put in order, so reversed ones give negative
// extents.
template <class Record>
Record WithCorners(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Record r;
    r.TopX = x1;
    r.TopY = y1;
    r.BottomX = x2;
    r.BottomY = y2;
    r.SizeX = x2 - x1;
    r.SizeY = y2 - y1;
    return r;
}

PlacedPiece MakePiece(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t demand) {
    PlacedPiece p = WithCorners<PlacedPiece>(x1, y1, x2, y2);
    // ValidateLayout reports a demand index used twice, so a layout of several pieces needs a
    // distinct index for each.
    p.DemandIndex = demand;
    return p;
}

WasteRectangle MakeWaste(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return WithCorners<WasteRectangle>(x1, y1, x2, y2);
}

HoleRecord MakeHole(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return WithCorners<HoleRecord>(x1, y1, x2, y2);
}

DemandPiece MakeDemand(int32_t length, int32_t width, int8_t canRotate, int32_t priority) {
    DemandPiece p;
    p.Length = length;
    p.Width = width;
    p.CanRotate = canRotate;
    p.Priority = priority;
    return p;
}

void LoadLayout(PlyraChromosome& layout, int32_t length, int32_t width,
                const std::vector<CutRecord>& cuts, const std::vector<PlacedPiece>& pieces,
                const std::vector<WasteRectangle>& wastes) {
    // One gene count serves all three arrays, so it takes the longest list: 3 cuts, 2 pieces and
    // no wastes give 3. It must be set before Allocate. size_t{1} matches the type of the sizes,
    // as std::max over a list needs.
    layout.Sheet.GeneCount =
        static_cast<int32_t>(std::max({cuts.size(), pieces.size(), wastes.size(), size_t{1}}));
    layout.Allocate();
    layout.Reset();
    TSheet& s = layout.Sheet;
    s.Length = length;
    s.Width = width;
    s.CutCount = static_cast<int32_t>(cuts.size());
    s.PieceCount = static_cast<int32_t>(pieces.size());
    s.WasteCount = static_cast<int32_t>(wastes.size());
    // std::copy checks no bounds; the copies fit because GeneCount is at least each list's size.
    std::copy(cuts.begin(), cuts.end(), s.Cuts);
    // Overwrites any Tag the caller's records carried.
    for (int32_t i = 0; i < s.CutCount; ++i) s.Cuts[i].Tag = i;
    std::copy(pieces.begin(), pieces.end(), s.Pieces);
    std::copy(wastes.begin(), wastes.end(), s.Wastes);
}

}  // namespace lumbrix::testing

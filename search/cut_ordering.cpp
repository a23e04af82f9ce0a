// Bringing a layout's cuts into an order a saw can follow: the recursive
// guillotine order, the stage-by-stage order, and the reordering of strips and
// blocks so that within each stage the larger ones come first.
#include "search/cut_ordering.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace lumbrix {
namespace {

bool Between(int32_t value, int32_t lo, int32_t hi) {
    return lo <= value && value <= hi;
}
bool StrictlyBetween(int32_t value, int32_t lo, int32_t hi) {
    return lo < value && value < hi;
}

bool EdgesWithin(int32_t a1, int32_t a2, int32_t lo, int32_t hi) {
    return Between(a1, lo, hi) && Between(a2, lo, hi);
}

bool EdgesStrictlyWithin(int32_t a1, int32_t a2, int32_t lo, int32_t hi) {
    return StrictlyBetween(a1, lo, hi) && StrictlyBetween(a2, lo, hi);
}

}  // namespace

bool RectInsideRect(const Region& a, const Region& b) {
    return EdgesWithin(a.X1, a.X2, b.X1, b.X2) && EdgesWithin(a.Y1, a.Y2, b.Y1, b.Y2);
}

bool RectInsideStrictOnOneAxis(const Region& a, const Region& b) {
    return (EdgesStrictlyWithin(a.X1, a.X2, b.X1, b.X2) && EdgesWithin(a.Y1, a.Y2, b.Y1, b.Y2)) ||
           (EdgesStrictlyWithin(a.Y1, a.Y2, b.Y1, b.Y2) && EdgesWithin(a.X1, a.X2, b.X1, b.X2));
}

int32_t MaxXInRegion(const PlacedPiece* pieces, int32_t count, const Region& region) {
    int32_t best = region.X1;
    for (int32_t i = 0; i < count; ++i) {
        if (RectInsideRect(RegionOf(pieces[i]), region)) best = std::max(best, pieces[i].BottomX);
    }
    return best;
}

int32_t MaxYInRegion(const PlacedPiece* pieces, int32_t count, const Region& region) {
    int32_t best = region.Y1;
    for (int32_t i = 0; i < count; ++i) {
        if (RectInsideRect(RegionOf(pieces[i]), region)) best = std::max(best, pieces[i].BottomY);
    }
    return best;
}

namespace {

enum class Block : uint8_t { kNone, kA, kB };

template <class Record>
std::vector<Block> Classify(const Record* records, int32_t count, const BlockExchange& e) {
    std::vector<Block> side(static_cast<size_t>(std::max(count, 0)), Block::kNone);
    for (int32_t i = 0; i < count; ++i) {
        const Region r = RegionOf(records[i]);
        if (RectInsideRect(r, e.A)) {
            side[i] = Block::kA;
        } else if (RectInsideRect(r, e.B)) {
            side[i] = Block::kB;
        }
    }
    return side;
}

template <class Record>
void Move(Record& r, BlockAxis axis, int32_t delta) {
    if (axis == BlockAxis::kY) {
        r.TopY += delta;
        r.BottomY += delta;
    } else {
        r.TopX += delta;
        r.BottomX += delta;
    }
}

template <class Record>
void MoveBlocks(Record* records, const std::vector<Block>& side, const BlockExchange& e) {
    const int32_t towardsB = e.SizeB + e.Thickness;
    const int32_t towardsA = -(e.SizeA + e.Thickness);
    for (size_t i = 0; i < side.size(); ++i) {
        if (side[i] == Block::kA) Move(records[i], e.Axis, towardsB);
        if (side[i] == Block::kB) Move(records[i], e.Axis, towardsA);
    }
}

}  // namespace

void ShiftTwoRegions(TSheet& sheet, const BlockExchange& e) {
    const std::vector<Block> pieces = Classify(sheet.Pieces, sheet.PieceCount, e);
    const std::vector<Block> wastes = Classify(sheet.Wastes, sheet.WasteCount, e);
    std::vector<Block> cuts = Classify(sheet.Cuts, sheet.CutCount, e);
    for (const int32_t fixed : {e.Before, e.Between, e.After}) {
        if (fixed >= 0 && fixed < sheet.CutCount) cuts[fixed] = Block::kNone;
    }
    MoveBlocks(sheet.Pieces, pieces, e);
    MoveBlocks(sheet.Wastes, wastes, e);
    MoveBlocks(sheet.Cuts, cuts, e);
}

// ---- Guillotine order ----

namespace {

// The horizontal cut that spans the region exactly, highest first; dropped
// when a full-height vertical cut stands at its end.
int32_t ThroughHorizontal(const PlyraChromosome& layout, const Region& r) {
    const CutRecord* cuts = layout.Sheet.Cuts;
    int32_t h = kNoLink;
    for (int32_t i = 0; i < layout.Sheet.CutCount; ++i) {
        const CutRecord& c = cuts[i];
        if (layout.CutTaken[i] || !c.IsHorizontal()) continue;
        if (c.TopX != r.X1 || c.BottomX != r.X2 || !Between(c.TopY, r.Y1, r.Y2)) continue;
        if (h == kNoLink || c.TopY < cuts[h].TopY) h = i;
    }
    if (h == kNoLink) return h;
    for (int32_t i = 0; i < layout.Sheet.CutCount; ++i) {
        const CutRecord& v = cuts[i];
        if (layout.CutTaken[i] || v.IsHorizontal()) continue;
        if (v.TopY == r.Y1 && v.BottomY == r.Y2 && Between(v.TopX, r.X1, r.X2) &&
            v.TopX == cuts[h].BottomX) {
            return kNoLink;
        }
    }
    return h;
}

// The vertical cut that spans the region exactly in y, leftmost first.
int32_t ThroughVertical(const PlyraChromosome& layout, const Region& r) {
    const CutRecord* cuts = layout.Sheet.Cuts;
    int32_t v = kNoLink;
    for (int32_t i = 0; i < layout.Sheet.CutCount; ++i) {
        const CutRecord& c = cuts[i];
        if (layout.CutTaken[i] || c.IsHorizontal()) continue;
        if (c.TopY != r.Y1 || c.BottomY != r.Y2 || !Between(c.TopX, r.X1, r.X2)) continue;
        if (v == kNoLink || c.TopX < cuts[v].TopX) v = i;
    }
    return v;
}

}  // namespace

bool PlyraChromosome::OrderCutsGuillotine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int32_t count = Sheet.CutCount;
    if (count <= 0 || Sheet.Cuts == nullptr) return false;
    CutTaken.assign(static_cast<size_t>(count), 0);
    TakenCount = 0;
    NewCutOrder.clear();
    NewCutOrder.reserve(static_cast<size_t>(count) + 1);
    OrderCutsInRect(x1, y1, x2, y2);
    const bool complete = TakenCount == count;
    if (complete) std::copy(NewCutOrder.begin(), NewCutOrder.end(), Sheet.Cuts);
    NewCutOrder.clear();
    return complete;
}

// Takes the through cut of the region, then orders the part before it and the
// part beyond its kerf, depth first (an explicit stack instead of recursion,
// since a layout may hold thousands of cuts).
void PlyraChromosome::OrderCutsInRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    std::vector<Region> pending{{x1, y1, x2, y2}};
    while (!pending.empty()) {
        const Region r = pending.back();
        pending.pop_back();
        int32_t chosen = ThroughHorizontal(*this, r);
        if (chosen == kNoLink) chosen = ThroughVertical(*this, r);
        if (chosen == kNoLink) continue;
        const CutRecord& c = Sheet.Cuts[chosen];
        NewCutOrder.push_back(c);
        CutTaken[chosen] = 1;
        ++TakenCount;
        const int32_t t = c.CutThickness;
        if (c.IsHorizontal()) {
            pending.push_back({r.X1, c.TopY + t, r.X2, r.Y2});
            pending.push_back({r.X1, r.Y1, r.X2, c.TopY});
        } else {
            pending.push_back({c.TopX + t, r.Y1, r.X2, r.Y2});
            pending.push_back({r.X1, r.Y1, c.TopX, r.Y2});
        }
    }
}

// ---- Stage-by-stage order ----

namespace {

// A horizontal cut c attaches when one attached vertical line ends (with its
// kerf) where c starts and one ends where c ends, both reaching over c's y;
// a vertical cut likewise with the axes exchanged.
bool Attaches(const CutRecord& c, const std::vector<CutRecord>& attached) {
    const bool horizontal = c.IsHorizontal();
    bool start = false;
    bool end = false;
    for (const CutRecord& a : attached) {
        if (a.IsHorizontal() == horizontal) continue;
        if (horizontal) {
            if (!(c.TopY >= a.TopY && c.BottomY <= a.BottomY)) continue;
            start = start || a.BottomX + a.CutThickness == c.TopX;
            end = end || c.BottomX == a.BottomX;
        } else {
            if (!(c.TopX >= a.TopX && c.BottomX <= a.BottomX)) continue;
            start = start || a.BottomY + a.CutThickness == c.TopY;
            end = end || c.BottomY == a.BottomY;
        }
        if (start && end) return true;
    }
    return false;
}

CutRecord Border(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    CutRecord c;
    c.TopX = x1;
    c.TopY = y1;
    c.BottomX = x2;
    c.BottomY = y2;
    return c;
}

}  // namespace

void PlyraChromosome::OrderCutsByStages(int32_t length, int32_t width, int32_t firstDirection) {
    const int32_t count = Sheet.CutCount;
    if (count <= 0 || Sheet.Cuts == nullptr) return;
    std::vector<CutRecord> attached = {Border(0, 0, length, 0), Border(0, width, length, width),
                                       Border(0, 0, 0, width), Border(length, 0, length, width)};
    constexpr size_t kBorders = 4;
    attached.reserve(kBorders + static_cast<size_t>(count));
    std::vector<uint8_t> done(static_cast<size_t>(count), 0);
    bool horizontalPass = firstDirection == 0;
    // One pass without progress may be followed by one of the other direction
    // that makes some; after two in a row nothing can attach any more.
    int emptyPasses = 0;
    while (attached.size() - kBorders < static_cast<size_t>(count) && emptyPasses < 2) {
        bool progress = false;
        for (int32_t i = 0; i < count; ++i) {
            const CutRecord& c = Sheet.Cuts[i];
            if (done[i] || c.IsHorizontal() != horizontalPass || !Attaches(c, attached)) continue;
            attached.push_back(c);
            done[i] = 1;
            progress = true;
        }
        emptyPasses = progress ? 0 : emptyPasses + 1;
        horizontalPass = !horizontalPass;
    }
    // Cuts that never attached keep their list order behind the others.
    for (int32_t i = 0; i < count; ++i) {
        if (!done[i]) attached.push_back(Sheet.Cuts[i]);
    }
    std::copy(attached.begin() + kBorders, attached.end(), Sheet.Cuts);
}

// ---- Strip and block reordering ----

namespace {

// The cuts of one level that lie inside a region, in list order.
std::vector<int32_t> CutsOfLevel(const TSheet& sheet, int32_t level, const Region& r) {
    std::vector<int32_t> found;
    for (int32_t i = 0; i < sheet.CutCount; ++i) {
        const CutRecord& c = sheet.Cuts[i];
        if (c.Level == level && RectInsideRect(RegionOf(c), r)) found.push_back(i);
    }
    return found;
}

bool SomeCutStrictlyInside(const TSheet& sheet, const Region& r) {
    for (int32_t i = 0; i < sheet.CutCount; ++i) {
        if (RectInsideStrictOnOneAxis(RegionOf(sheet.Cuts[i]), r)) return true;
    }
    return false;
}

// The extents that decide whether the blocks A (before cut i) and B (between
// i and j) change places; p is the cut before A, or none.
struct BlockMeasures {
    int64_t A = 0;
    int64_t B = 0;
};

int64_t Distance(int64_t a, int64_t b) {
    return std::llabs(a - b);
}

BlockMeasures MeasureBlocks(const TSheet& sheet, const Region& r, int32_t direction,
                            const CutRecord* p, const CutRecord& i, const CutRecord& j) {
    const int64_t t = i.CutThickness;
    if (direction == 0 && i.IsHorizontal()) {
        const int64_t start = p ? int64_t{p->TopY} + p->CutThickness : r.Y1;
        return {Distance(i.TopY, start), Distance(j.TopY, i.TopY + t)};
    }
    if (direction != 0 && !i.IsHorizontal()) {
        const int64_t start = p ? int64_t{p->TopX} + p->CutThickness : r.X1;
        return {Distance(i.TopX, start), Distance(j.TopX, i.TopX + t)};
    }
    if (direction == 0) {  // blocks of a horizontal strip: the height their pieces use
        const Region a{p ? p->TopX + p->CutThickness : r.X1, r.Y1, i.TopX, r.Y2};
        const Region b{i.TopX + i.CutThickness, i.TopY, j.BottomX, j.BottomY};
        return {Distance(MaxYInRegion(sheet.Pieces, sheet.PieceCount, a), r.Y1),
                Distance(MaxYInRegion(sheet.Pieces, sheet.PieceCount, b), i.TopY)};
    }
    // blocks of a vertical strip: the width their pieces use
    const Region a{r.X1, p ? p->TopY + p->CutThickness : r.Y1, r.X2, i.TopY};
    const Region b{i.TopX, i.TopY + i.CutThickness, j.BottomX, j.BottomY};
    return {Distance(MaxXInRegion(sheet.Pieces, sheet.PieceCount, a), r.X1),
            Distance(MaxXInRegion(sheet.Pieces, sheet.PieceCount, b), i.TopX)};
}

// Puts block B before block A by moving their contents and cut i.
void ExchangeBlocks(TSheet& sheet, const Region& r, int32_t p, int32_t i, int32_t j) {
    CutRecord& cut = sheet.Cuts[i];
    const CutRecord& after = sheet.Cuts[j];
    const CutRecord* before = p == kNoLink ? nullptr : &sheet.Cuts[p];
    BlockExchange e;
    e.Before = p;
    e.Between = i;
    e.After = j;
    e.Thickness = cut.CutThickness;
    int32_t s = 0;
    if (cut.IsHorizontal()) {
        s = before ? before->TopY + before->CutThickness : r.Y1;
        e.Axis = BlockAxis::kY;
        e.A = {r.X1, s, r.X2, cut.TopY};
        e.B = {r.X1, cut.TopY + e.Thickness, r.X2, after.TopY};
        e.SizeA = cut.TopY - s;
        e.SizeB = after.TopY - (cut.TopY + e.Thickness);
    } else {
        s = before ? before->TopX + before->CutThickness : r.X1;
        e.Axis = BlockAxis::kX;
        e.A = {s, r.Y1, cut.TopX, r.Y2};
        e.B = {cut.TopX + e.Thickness, r.Y1, after.TopX, r.Y2};
        e.SizeA = cut.TopX - s;
        e.SizeB = after.TopX - (cut.TopX + e.Thickness);
    }
    ShiftTwoRegions(sheet, e);
    if (cut.IsHorizontal()) {
        cut.TopY = cut.BottomY = s + e.SizeB;
    } else {
        cut.TopX = cut.BottomX = s + e.SizeB;
    }
}

// One pass over the cuts of the level inside r: each pair of neighbouring
// blocks whose first is the smaller changes places. Answers whether any did.
bool ExchangePass(TSheet& sheet, int32_t level, const Region& r, int32_t direction) {
    const std::vector<int32_t> cuts = CutsOfLevel(sheet, level, r);
    bool exchanged = false;
    int32_t p = kNoLink;
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        const int32_t i = cuts[k];
        const int32_t j = cuts[k + 1];
        const CutRecord* before = p == kNoLink ? nullptr : &sheet.Cuts[p];
        const BlockMeasures m =
            MeasureBlocks(sheet, r, direction, before, sheet.Cuts[i], sheet.Cuts[j]);
        if (m.A != 0 && m.B != 0 && m.A < m.B) {
            ExchangeBlocks(sheet, r, p, i, j);
            exchanged = true;
        }
        p = i;
    }
    return exchanged;
}

// Levels above `highest` hold no cut, so nothing below them can move.
void ReorderRegion(TSheet& sheet, int32_t level, const Region& r, int32_t direction, int32_t stages,
                   int32_t highest) {
    if (level > highest) return;
    int32_t x = r.X1;
    int32_t y = r.Y1;
    for (const int32_t i : CutsOfLevel(sheet, level, r)) {
        const CutRecord& c = sheet.Cuts[i];
        ReorderRegion(sheet, level + 1, {x, y, c.BottomX, c.BottomY}, direction, stages, highest);
        x = sheet.Cuts[i].TopX;
        y = sheet.Cuts[i].TopY;
    }
    const Region rest{x, y, r.X2, r.Y2};
    if (level < stages && rest.X2 != rest.X1 && rest.Y2 != rest.Y1 &&
        SomeCutStrictlyInside(sheet, rest)) {
        ReorderRegion(sheet, level + 1, rest, direction, stages, highest);
    }
    while (ExchangePass(sheet, level, r, direction)) {
    }
}

}  // namespace

bool PlyraChromosome::ReorderStripBlocks(int32_t level, int32_t y1, int32_t x1, int32_t y2,
                                         int32_t x2, int32_t firstDirection,
                                         int32_t numberOfStages) {
    int32_t highest = level - 1;
    for (int32_t i = 0; i < Sheet.CutCount; ++i) highest = std::max(highest, Sheet.Cuts[i].Level);
    ReorderRegion(Sheet, level, {x1, y1, x2, y2}, firstDirection, numberOfStages, highest);
    return true;
}

}  // namespace lumbrix

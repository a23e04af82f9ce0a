// The hole index: a regular grid over the holes' extents whose cells list the
// holes that touch them.
#include "search/hole_index.h"

#include <algorithm>
#include <cmath>

#include "search/cut_single_sheet.h"

namespace lumbrix {
namespace {

// Up to this many holes every test tries them all: the grid would not pay.
constexpr int32_t kScannedHoles = 8;
// About this many cells per hole.
constexpr double kCellsPerHole = 1.0;
// A hole that touches more cells than this (and than its share of all the
// cells) is tried by every test instead.
constexpr int64_t kMostCellsPerHole = 16;
// The grid never has more cells than this, which keeps every cell
// computation within 64 bits.
constexpr int64_t kMostCells = int64_t{1} << 20;

}  // namespace

WasteRectangle PieceRectangle(int64_t x, int64_t y, int64_t sizeX, int64_t sizeY) {
    WasteRectangle r;
    r.TopX = int32_t(x);
    r.TopY = int32_t(y);
    r.SizeX = int32_t(sizeX);
    r.SizeY = int32_t(sizeY);
    r.BottomX = int32_t(r.TopX + sizeX);
    r.BottomY = int32_t(r.TopY + sizeY);
    return r;
}

HoleIndex::HoleIndex(const HoleRecord* holes, int32_t count)
    : holes_(holes), count_(std::max(count, 0)) {
    if (count_ > kScannedHoles) BuildGrid();
}

HoleIndex HoleIndex::Scanning(const HoleRecord* holes, int32_t count) {
    HoleIndex index;
    index.holes_ = holes;
    index.count_ = std::max(count, 0);
    return index;
}

template <class Record>
HoleIndex::Span HoleIndex::SpanOf(const Record& r) {
    const int64_t x = int64_t{r.TopX} + r.BottomX, y = int64_t{r.TopY} + r.BottomY;
    return Span{x - r.SizeX, x + r.SizeX, y - r.SizeY, y + r.SizeY};
}

int64_t HoleIndex::FarEdge(int64_t high) {
    return high > 0 ? (high + 1) / 2 : high / 2;
}

// A rectangle's doubled low side is twice its left (top), so it overlaps the
// span after a move right (down) as long as twice the new left (top) stays
// below the span's high side.
HoleIndex::Reach HoleIndex::ReachOf(const Span& s) {
    return Reach{FarEdge(s.HighX), FarEdge(s.HighY)};
}

// Any mapping that never decreases along the axis files and finds the holes
// alike; this one scales the offset from the grid's edge.
inline int32_t HoleIndex::Column(int64_t x) const {
    if (x <= minX_) return 0;
    return int32_t(std::min<int64_t>(int64_t(double(x - minX_) * scaleX_), columns_ - 1));
}

inline int32_t HoleIndex::Row(int64_t y) const {
    if (y <= minY_) return 0;
    return int32_t(std::min<int64_t>(int64_t(double(y - minY_) * scaleY_), rows_ - 1));
}

// A hole with a negative extent has its sides the wrong way round and can
// overlap only a rectangle that reaches across it: it is not filed.
bool HoleIndex::Fileable(const HoleRecord& h) {
    return h.SizeX >= 0 && h.SizeY >= 0;
}

void HoleIndex::BuildGrid() {
    grid_ = true;
    int64_t fileable = 0;
    for (int32_t i = 0; i < count_; ++i) {
        const Span s = SpanOf(holes_[i]);
        if (!Fileable(holes_[i])) {
            everywhere_.push_back(s);
            continue;
        }
        minX_ = fileable == 0 ? s.LowX : std::min(minX_, s.LowX);
        maxX_ = fileable == 0 ? s.HighX : std::max(maxX_, s.HighX);
        minY_ = fileable == 0 ? s.LowY : std::min(minY_, s.LowY);
        maxY_ = fileable == 0 ? s.HighY : std::max(maxY_, s.HighY);
        ++fileable;
    }
    if (fileable == 0) return;
    SizeGrid(fileable);
    FileHoles();
}

// About kCellsPerHole cells per hole, about as long as wide.
void HoleIndex::SizeGrid(int64_t holes) {
    const double spanX = double(std::max<int64_t>(maxX_ - minX_, 1));
    const double spanY = double(std::max<int64_t>(maxY_ - minY_, 1));
    const double cells = std::clamp(kCellsPerHole * double(holes), 1.0, double(kMostCells));
    const double columns = std::clamp(std::round(std::sqrt(cells * spanX / spanY)), 1.0, cells);
    columns_ = int32_t(columns);
    rows_ = int32_t(std::clamp(std::round(cells / columns), 1.0, cells));
    scaleX_ = columns_ / spanX;
    scaleY_ = rows_ / spanY;
}

// Counts the holes of each cell, then files each hole from the end of each
// of its cells' room, so that first_ ends up at each cell's start.
void HoleIndex::FileHoles() {
    const int64_t cellCount = int64_t{columns_} * rows_;
    const int64_t most = std::max(kMostCellsPerHole, cellCount / 8);
    auto eachCell = [&](const Span& s, auto&& visit) {
        const int32_t c1 = Column(s.LowX), c2 = Column(s.HighX);
        const int32_t r1 = Row(s.LowY), r2 = Row(s.HighY);
        if (int64_t{c2 - c1 + 1} * (r2 - r1 + 1) > most) return false;
        for (int32_t r = r1; r <= r2; ++r) {
            for (int32_t c = c1; c <= c2; ++c) visit(size_t(r) * size_t(columns_) + size_t(c));
        }
        return true;
    };
    first_.assign(size_t(cellCount + 1), 0);
    for (int32_t i = 0; i < count_; ++i) {
        if (!Fileable(holes_[i])) continue;
        const Span s = SpanOf(holes_[i]);
        if (!eachCell(s, [&](size_t c) { ++first_[c]; })) everywhere_.push_back(s);
    }
    for (size_t c = 1; c < size_t(cellCount); ++c) first_[c] += first_[c - 1];
    first_[size_t(cellCount)] = first_[size_t(cellCount - 1)];
    cells_.resize(size_t(first_.back()));
    for (int32_t i = 0; i < count_; ++i) {
        if (!Fileable(holes_[i])) continue;
        const Span s = SpanOf(holes_[i]);
        eachCell(s, [&](size_t c) { cells_[size_t(--first_[c])] = s; });
    }
}

// A hole and the rectangle overlap only where both their spans reach, so a
// hole that overlaps the rectangle is filed in some cell that the
// rectangle's span touches (or in none only when the rectangle lies wholly
// outside the grid).
template <class Visit>
bool HoleIndex::AnyNear(const Span& s, Visit visit) const {
    for (const Span& h : everywhere_) {
        if (visit(h)) return true;
    }
    if (columns_ == 0) return false;
    const int64_t x1 = std::min(s.LowX, s.HighX), x2 = std::max(s.LowX, s.HighX);
    const int64_t y1 = std::min(s.LowY, s.HighY), y2 = std::max(s.LowY, s.HighY);
    if (x2 < minX_ || x1 > maxX_ || y2 < minY_ || y1 > maxY_) return false;
    const int32_t c1 = Column(x1), c2 = Column(x2);
    const int32_t r1 = Row(y1), r2 = Row(y2);
    for (int32_t r = r2; r >= r1; --r) {
        const int32_t* cell = first_.data() + size_t(r) * size_t(columns_);
        for (int32_t k = cell[c2 + 1]; k-- > cell[c1];) {
            if (visit(cells_[size_t(k)])) return true;
        }
    }
    return false;
}

bool HoleIndex::Overlaps(const WasteRectangle& rect) const {
    if (count_ == 0) return false;
    if (!grid_) return TCutSingleSheet2D::OverlapsAnyHole(rect, holes_, count_);
    const Span s = SpanOf(rect);
    return AnyNear(s, [&](const Span& h) { return h.Overlaps(s); });
}

HoleIndex::Reach HoleIndex::ReachInto(const WasteRectangle& rect) const {
    Reach to;
    if (!grid_) {
        for (int32_t i = 0; i < count_; ++i) {
            if (!TCutSingleSheet2D::RectanglesIntersect(holes_[i], rect)) continue;
            const Reach hole = ReachOf(SpanOf(holes_[i]));
            if (hole.ToY > to.ToY) to = hole;
        }
        return to;
    }
    const Span s = SpanOf(rect);
    AnyNear(s, [&](const Span& h) {
        if (!h.Overlaps(s)) return false;
        to = ReachOf(h);
        return true;
    });
    return to;
}

HoleIndex::Reach HoleIndex::PieceReach(int64_t x, int64_t y, int64_t px, int64_t py,
                                       bool mayTurn) const {
    if (count_ == 0) return Reach{};
    return EveryOrientation(px, py, mayTurn, [&](int64_t sizeX, int64_t sizeY) {
        return ReachInto(PieceRectangle(x, y, sizeX, sizeY));
    });
}

}  // namespace lumbrix

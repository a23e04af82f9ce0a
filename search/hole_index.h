// The holes of a sheet (or of a working rectangle) as the decoders test them
// against a piece: a view of the hole array that, for more than a few holes,
// also files each hole in the cells of a regular grid that it touches, so
// that a test looks only at the holes in the cells of the tested rectangle
// instead of at every hole. Answers exactly as OverlapsAnyHole does.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "lumbrix/records.h"

namespace lumbrix {

// The rectangle of a piece of sizeX by sizeY with its top corner at (x, y),
// as the fit tests hand it to the hole tests.
WasteRectangle PieceRectangle(int64_t x, int64_t y, int64_t sizeX, int64_t sizeY);

class HoleIndex {
  public:
    // No holes.
    HoleIndex() = default;
    // The holes, filed in the grid when there are more than a few.
    HoleIndex(const HoleRecord* holes, int32_t count);
    // The holes, every one tried in turn by each test.
    static HoleIndex Scanning(const HoleRecord* holes, int32_t count);

    static constexpr int64_t kNotBlocked = std::numeric_limits<int64_t>::min();

    // Where a rectangle stops reaching into one hole it overlaps: moved right
    // to a left before ToX and down to a top before ToY (either or both), it
    // still overlaps that hole. Both kNotBlocked when it overlaps no hole.
    struct Reach {
        int64_t ToX = kNotBlocked;
        int64_t ToY = kNotBlocked;

        bool Blocked() const { return ToY != kNotBlocked; }
    };

    int32_t Count() const { return count_; }
    // Whether the rectangle (corners and extents) overlaps some hole, by the
    // rule of TCutSingleSheet2D::RectanglesIntersect.
    bool Overlaps(const WasteRectangle& rect) const;
    // Not blocked when the rectangle overlaps no hole; otherwise the far
    // edges of one hole it overlaps (sought from the far side along y).
    Reach ReachInto(const WasteRectangle& rect) const;
    // The same for a piece of px by py with its top corner at (x, y), which
    // also may lie turned (py by px) when mayTurn is set (EveryOrientation).
    Reach PieceReach(int64_t x, int64_t y, int64_t px, int64_t py, bool mayTurn) const;

    // The reach into a piece of px by py that also may lie turned (py by px)
    // when mayTurn is set, from reachOf(sizeX, sizeY), the reach into one
    // orientation: not blocked unless every orientation is, else the nearer
    // of the far edges each way, so that at a left before ToX and a top
    // before ToY every orientation is blocked. The turned orientation is
    // asked only when the lying one is blocked.
    template <class ReachOf>
    static Reach EveryOrientation(int64_t px, int64_t py, bool mayTurn, ReachOf reachOf) {
        const Reach lying = reachOf(px, py);
        if (!lying.Blocked() || !mayTurn) return lying;
        const Reach turned = reachOf(py, px);
        if (!turned.Blocked()) return turned;
        return Reach{std::min(lying.ToX, turned.ToX), std::min(lying.ToY, turned.ToY)};
    }

  private:
    // A rectangle in doubled coordinates: each side is the sum of the
    // corners less or plus the extent, so that two rectangles overlap
    // exactly when each one's low side lies below the other's high side on
    // both axes.
    struct Span {
        int64_t LowX, HighX, LowY, HighY;

        bool Overlaps(const Span& o) const {
            return LowX < o.HighX && o.LowX < HighX && LowY < o.HighY && o.LowY < HighY;
        }
    };

    template <class Record>
    static Span SpanOf(const Record& r);
    // The least left or top at which a rectangle no longer reaches into the
    // span along x or y: half the doubled high side, rounded up.
    static int64_t FarEdge(int64_t high);
    static Reach ReachOf(const Span& s);
    static bool Fileable(const HoleRecord& h);
    void BuildGrid();
    void SizeGrid(int64_t holes);
    void FileHoles();
    int32_t Column(int64_t x) const;
    int32_t Row(int64_t y) const;
    // Calls visit(hole) for the spans of the holes that might overlap s
    // (some more than once), those with cells farther along y first and,
    // within a row of cells, those farther along x first, until it returns
    // true; returns whether it did.
    template <class Visit>
    bool AnyNear(const Span& s, Visit visit) const;

    const HoleRecord* holes_ = nullptr;
    int32_t count_ = 0;
    bool grid_ = false;
    // The grid covers the holes' doubled extents from (minX_, minY_) to
    // (maxX_, maxY_) in columns_ x rows_ cells; cell c holds the spans
    // cells_[first_[c]] .. cells_[first_[c + 1] - 1].
    int64_t minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
    int32_t columns_ = 0, rows_ = 0;
    double scaleX_ = 0.0, scaleY_ = 0.0;  // cells per unit along x and y
    std::vector<int32_t> first_;
    std::vector<Span> cells_;
    // Holes tried by every test: those whose extents are negative, and those
    // that touch too many cells to be filed in each.
    std::vector<Span> everywhere_;
};

}  // namespace lumbrix

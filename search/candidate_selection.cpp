// Candidate selection, the fit and hole tests, the hole-edge coordinates, the
// repetitions of a finished layout and the mirroring of a layout.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "search/cut_single_sheet.h"

namespace lumbrix {
namespace {

// One run of equal neighbouring candidates. Area is that of a single piece, and Members is the
// length of the whole run, even when fewer of its pieces were copied to the output.
struct CandidateGroup {
    double Area = 0.0;
    int32_t Members = 0;
};

// The upper estimate of how many candidates can lie on a sheet of area A:
// smallest groups first, the last one rounded up.
int32_t PieceBound(std::vector<CandidateGroup>& groups, double sheetArea) {
    // Taking the smallest areas first gives the largest count. With a sheet of 100 and groups of 2
    // pieces of 30 and 5 of 50, the first group gives 2 and leaves 40, the second gives ceil(40 /
    // 50) = 1, so the bound is 3.
    std::sort(groups.begin(), groups.end(),
              [](const CandidateGroup& a, const CandidateGroup& b) { return a.Area < b.Area; });
    double rest = sheetArea;
    int64_t bound = 0;
    for (const CandidateGroup& g : groups) {
        // Rounding up can push the rest below zero. Going on from there would add zero or negative
        // counts and lower the bound.
        if (rest <= 0.01) break;
        const int64_t k = std::min<int64_t>(int64_t(std::ceil(rest / g.Area)), g.Members);
        bound += k;
        rest -= double(k) * g.Area;
    }
    return int32_t(bound);
}

// Members of a run share one fit result, so everything the fit test reads from a piece must be
// compared here. Sides are compared as recorded: 30 x 20 and 20 x 30 start separate runs.
bool SameRunMember(const DemandPiece& a, const DemandPiece& b) {
    return a.Length == b.Length && a.Width == b.Width && a.CanRotate == b.CanRotate;
}

// The four fit tests along one axis: room, piece extent, breakage minimum,
// blade width and the gap to the far edge.
bool FreeTest(int64_t room, int64_t p, int64_t minimum, int64_t blade) {
    // The remainder must either vanish in the kerf or be wide enough to break off after a cut.
    // With p 100, minimum 10 and blade 4, rooms of 100 to 104 and from 114 up pass, while 105 to
    // 113 fail.
    return (room - p >= 0 && room - p <= blade) || room >= p + minimum + blade;
}

bool FarTest(int64_t room, int64_t p, int64_t gap) {
    // An exact fit fails whenever the gap is positive: with a gap of 14, a piece of 100 needs a
    // room of 114.
    return room - gap >= p;
}

bool StartTest(int64_t room, int64_t p, int64_t minimum) {
    // The blade plays no part here. With p 100 and minimum 10, a room of exactly 100 passes, as
    // does one of 110 or more.
    return room == p || room >= p + minimum;
}

// A piece may also take the room up to less than a blade from its end, but
// never reach into the trim at that end (farTrim, 0 for the size-only test).
bool BothTest(int64_t room, int64_t p, int64_t gap, int64_t blade, int64_t farTrim) {
    // With p 100, gap 14, blade 4 and farTrim 2, rooms of 102, 103 and from 114 up pass. Once
    // farTrim reaches the blade width, the second alternative can no longer hold.
    return room - gap >= p || (p <= room - farTrim && room < p + blade);
}

enum class AxisTest { kFree, kFar, kStart, kBoth };

bool RunAxisTest(AxisTest test, int64_t room, int64_t p, int64_t minimum, int64_t blade,
                 int64_t gap, int64_t farTrim) {
    switch (test) {
        case AxisTest::kFree:
            return FreeTest(room, p, minimum, blade);
        case AxisTest::kFar:
            return FarTest(room, p, gap);
        case AxisTest::kStart:
            return StartTest(room, p, minimum);
        case AxisTest::kBoth:
            return BothTest(room, p, gap, blade, farTrim);
    }
    return false;
}

// Which tests apply, by the trims that bind the rectangle.
void ChooseAxisTests(bool top, bool left, bool bottom, bool right, AxisTest& x, AxisTest& y) {
    // The start test is used on y when the top trim binds, but on x only when the top and left
    // trims both bind.
    if (!top || !left) {
        x = right ? AxisTest::kFar : AxisTest::kFree;
        if (!top) {
            y = bottom ? AxisTest::kFar : AxisTest::kFree;
        } else {
            y = bottom ? AxisTest::kFar : AxisTest::kStart;
        }
        return;
    }
    if (right && bottom) {
        x = y = AxisTest::kBoth;
        return;
    }
    x = right ? AxisTest::kFar : AxisTest::kStart;
    y = bottom ? AxisTest::kFar : AxisTest::kStart;
}

// The ends change roles, so the lower coordinate stays in a1: 10..30 in an extent of 100 becomes
// 70..90.
void MirrorSpan(int32_t& a1, int32_t& a2, int32_t extent) {
    const int32_t first = a1;
    a1 = extent - a2;
    a2 = extent - first;
}

// Mirrors every waste, piece and cut along one axis, given by the cut's two
// coordinates on it; the cuts across that axis then move by their thickness,
// so that each again names the near side of its kerf.
void MirrorLayout(PlyraChromosome& layout, int32_t extent, int32_t CutRecord::*low,
                  int32_t CutRecord::*high, bool alongY) {
    TSheet& s = layout.Sheet;
    for (int32_t i = 0; i < s.WasteCount; ++i) {
        WasteRectangle& w = s.Wastes[i];
        alongY ? MirrorSpan(w.TopY, w.BottomY, extent) : MirrorSpan(w.TopX, w.BottomX, extent);
    }
    for (int32_t i = 0; i < s.PieceCount; ++i) {
        PlacedPiece& p = s.Pieces[i];
        alongY ? MirrorSpan(p.TopY, p.BottomY, extent) : MirrorSpan(p.TopX, p.BottomX, extent);
    }
    for (int32_t i = 0; i < s.CutCount; ++i) {
        CutRecord& c = s.Cuts[i];
        MirrorSpan(c.*low, c.*high, extent);
        // A vertical cut at x = 30 with thickness 4 fills 30..34. In a length of 100 it mirrors to
        // 70, but its kerf now fills 66..70, so the cut must be recorded at 66.
        if (c.IsHorizontal() == alongY) {
            c.*low -= c.CutThickness;
            c.*high -= c.CutThickness;
        }
    }
}

}  // namespace

// Pieces with a side of zero or less are never offered: nothing can be laid
// or counted with them.
void TCutSingleSheet2D::SelectCandidatePieces(const DemandPiece* list, int32_t count,
                                              const WasteRectangle& rect, DemandPiece* out,
                                              int32_t& m, int32_t& bound) const {
    const double area = double(rect.SizeX) * double(rect.SizeY);
    std::vector<CandidateGroup> groups;
    m = 0;
    int32_t i = 0;
    while (i < count) {
        const DemandPiece& piece = list[i];
        int32_t r = 0;
        if (piece.Length <= 0 || piece.Width <= 0 || !FitsAtOrigin(piece, rect, r)) {
            ++i;
            continue;
        }
        int32_t end = i + 1;
        while (end < count && SameRunMember(list[end], piece)) ++end;
        const double pieceArea = double(piece.Length) * double(piece.Width);
        double sum = 0.0;
        int32_t taken = 0;
        // Copies no more of a run than the rectangle's area can hold, counting each run by itself:
        // with an area of 100, a run of five pieces of 30 yields three.
        for (int32_t k = i; k < end && sum + pieceArea <= area; ++k, ++taken) {
            sum += pieceArea;
            DemandPiece& c = out[m++];
            c = list[k];
            c.Turned = uint8_t(r);
            // The output piece has its sides as laid, with Length along x. Turned keeps the fact
            // that they were exchanged.
            if (r == 1) std::swap(c.Length, c.Width);
        }
        if (taken > 0) groups.push_back({pieceArea, end - i});
        i = end;
    }
    bound = PieceBound(groups, area);
}

// Whether the piece fits the rectangle as recorded (r = 0) or, when it may
// turn, turned (r = 1).
bool TCutSingleSheet2D::FitsAtOrigin(const DemandPiece& piece, const WasteRectangle& rect,
                                     int32_t& r) const {
    // The value of r means something only when the answer is true; after a failure it is left at
    // 1. This is the size-only test, which returns before it looks at the holes.
    r = 0;
    if (PieceFitsAt(piece, rect, 0, 0, 0, false, Holes, NumberOfHoles)) return true;
    r = 1;
    return piece.CanRotate != 0 && PieceFitsAt(piece, rect, 1, 0, 0, false, Holes, NumberOfHoles);
}

bool TCutSingleSheet2D::PieceFitsAt(const DemandPiece& piece, const WasteRectangle& rect, int32_t r,
                                    int32_t x, int32_t y, bool atPosition, const HoleRecord* holes,
                                    int32_t holeCount) const {
    return PieceFitsAt(piece, rect, r, x, y, atPosition, HoleIndex::Scanning(holes, holeCount));
}

bool TCutSingleSheet2D::PieceFitsAt(const DemandPiece& piece, const WasteRectangle& rect, int32_t r,
                                    int32_t x, int32_t y, bool atPosition,
                                    const HoleIndex& holes) const {
    const int64_t p = r == 0 ? piece.Length : piece.Width;
    const int64_t q = r == 0 ? piece.Width : piece.Length;
    // Turns away pieces larger than the bare rectangle before any trim or gap is worked out.
    if (p > rect.SizeX || q > rect.SizeY) return false;
    const int64_t blade = BladeWidth, mL = MinimalLengthBreakage, mW = MinimalWidthBreakage;
    // A trim binds only where the rectangle touches that edge of the sheet; elsewhere it counts as
    // zero.
    const int64_t tTop = rect.TopY == 0 ? TrimTop : 0;
    const int64_t tLeft = rect.TopX == 0 ? TrimLeft : 0;
    const int64_t tBottom = rect.BottomY == Width ? TrimBottom : 0;
    const int64_t tRight = rect.BottomX == Length ? TrimRight : 0;
    const int64_t gapX = std::max(mL + blade, tRight), gapY = std::max(mW + blade, tBottom);
    // A piece beside a trimmed near edge must leave a strip that can be cut and broken off. With
    // trim 10, minimum 8 and blade 4, the offset is 12.
    const int64_t offX = tLeft != 0 ? std::max(mL + blade, tLeft) : 0;
    const int64_t offY = tTop != 0 ? std::max(mW + blade, tTop) : 0;
    int64_t roomX = rect.SizeX, roomY = rect.SizeY;
    int64_t dx = 0, dy = 0;
    if (atPosition) {
        // x and y are sheet coordinates. A position inside the near offset is moved inwards to it,
        // so the place tested can differ from the one passed in, and the hole test below uses the
        // moved one.
        dx = std::max(int64_t{x} - rect.TopX, offX);
        dy = std::max(int64_t{y} - rect.TopY, offY);
        roomX -= dx;
        roomY -= dy;
    }
    AxisTest testX, testY;
    ChooseAxisTests(tTop != 0, tLeft != 0, tBottom != 0, tRight != 0, testX, testY);
    // Only a positioned piece has a far end that could lie in a trim.
    const int64_t farX = atPosition ? tRight : 0, farY = atPosition ? tBottom : 0;
    if (!RunAxisTest(testX, roomX, p, mL, blade, gapX, farX) ||
        !RunAxisTest(testY, roomY, q, mW, blade, gapY, farY)) {
        return false;
    }
    // The hole test, the dearest, comes last.
    if (!atPosition || holes.Count() == 0) return true;
    return !holes.Overlaps(PieceRectangle(rect.TopX + dx, rect.TopY + dy, p, q));
}

bool TCutSingleSheet2D::OverlapsAnyHole(const WasteRectangle& rect, const HoleRecord* holes,
                                        int32_t holeCount) {
    for (int32_t i = 0; i < holeCount; ++i) {
        if (RectanglesIntersect(holes[i], rect)) return true;
    }
    return false;
}

bool TCutSingleSheet2D::RectanglesIntersect(const HoleRecord& a, const WasteRectangle& b) {
    // The sums of opposite edges are twice the centres, so no halving is needed. Rectangles that
    // only touch do not intersect: 0..10 and 10..30 give 30 < 30, which is false, while 0..10 and
    // 9..29 give 28 < 30.
    const int64_t dx = std::llabs((int64_t{a.TopX} + a.BottomX) - (int64_t{b.TopX} + b.BottomX));
    const int64_t dy = std::llabs((int64_t{a.TopY} + a.BottomY) - (int64_t{b.TopY} + b.BottomY));
    return dx < int64_t{a.SizeX} + b.SizeX && dy < int64_t{a.SizeY} + b.SizeY;
}

HoleCoordinateLists TCutSingleSheet2D::BuildHoleCoordinateLists(const HoleRecord* holes,
                                                                int32_t holeCount) const {
    HoleCoordinateLists lists;
    if (holeCount <= 0) return lists;
    for (int32_t i = 0; i < holeCount; ++i) {
        lists.Xs.push_back(holes[i].TopX);
        lists.Xs.push_back(holes[i].BottomX);
        lists.Ys.push_back(holes[i].TopY);
        lists.Ys.push_back(holes[i].BottomY);
    }
    auto keep = [](std::vector<int32_t>& values, int32_t trim) {
        // Both lower_bound and unique rely on this sort. With a trim of 5, the values 20, 3, 5, 20
        // become 5, 20; a value equal to the trim stays.
        std::sort(values.begin(), values.end());
        values.erase(values.begin(), std::lower_bound(values.begin(), values.end(), trim));
        values.erase(std::unique(values.begin(), values.end()), values.end());
    };
    keep(lists.Xs, TrimLeft);
    keep(lists.Ys, TrimTop);
    return lists;
}

// Repeats the finished layout for as long as unplaced demand can supply every one of its pieces.
// Each complete round uses up n demand entries, so the loop ends.
void TCutSingleSheet2D::ComputeRepetitions() {
    Repetitions = 1;
    const int32_t n = Result.Sheet.PieceCount;
    if (n == 0) return;
    PlacedPiece* pieces = Result.Sheet.Pieces;
    int32_t* placement = Result.Placement;
    for (;;) {
        const int32_t k = Repetitions;
        bool complete = true;
        for (int32_t i = 0; i < n && complete; ++i) {
            int32_t d = 0;
            // Takes the first free entry that matches. Marking it with k at once keeps a later
            // piece of the same copy from claiming it again.
            while (d < DemandCount &&
                   (placement[d] != kNotPlaced || !PieceMatchesRect(DemandList, d, pieces[i]))) {
                ++d;
            }
            complete = d < DemandCount;
            if (!complete) break;
            placement[d] = k;
            // Copy k occupies the n slots from k * n, so the array needs room beyond PieceCount.
            // Only the demand index and external ID are written there; the position is that of
            // piece i.
            pieces[k * n + i].DemandIndex = d;
            pieces[k * n + i].DemandExternalID = DemandList[d].ExternalID;
        }
        if (!complete) {
            // A copy counts only as a whole, so the entries claimed for the failed one are
            // released.
            for (int32_t d = 0; d < DemandCount; ++d) {
                if (placement[d] == k) placement[d] = kNotPlaced;
            }
            return;
        }
        ++Repetitions;
    }
}

bool TCutSingleSheet2D::PieceMatchesRect(const DemandPiece* list, int32_t d,
                                         const PlacedPiece& placed) const {
    const DemandPiece& piece = list[d];
    // The priority comes from the demand entry the placed piece was made from, so a copy never
    // mixes in a piece of another priority.
    if (piece.Priority != list[placed.DemandIndex].Priority) return false;
    const int32_t sx = std::abs(placed.BottomX - placed.TopX);
    const int32_t sy = std::abs(placed.BottomY - placed.TopY);
    if (sx == piece.Length && sy == piece.Width) return true;
    // The right to turn is that of the candidate entry, not of the piece already placed.
    return piece.CanRotate != 0 && sx == piece.Width && sy == piece.Length;
}

// The length must be the extent the coordinates are measured in. Mirroring twice with the same
// value restores the layout.
void TCutSingleSheet2D::MirrorLayoutX(PlyraChromosome& layout, int32_t length) {
    MirrorLayout(layout, length, &CutRecord::TopX, &CutRecord::BottomX, false);
}

// Here the horizontal cuts get the kerf correction: one at y = 20 with thickness 4 in a width of
// 60 goes to 40 and then to 36.
void TCutSingleSheet2D::MirrorLayoutY(PlyraChromosome& layout, int32_t width) {
    MirrorLayout(layout, width, &CutRecord::TopY, &CutRecord::BottomY, true);
}

}  // namespace lumbrix

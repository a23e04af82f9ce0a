// The guillotine decoder: turns one individual's genes into placed pieces,
// guillotine cuts and free rectangles, laying runs of identical pieces out as
// grids. It works only in the individual's preallocated arrays.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>
#include <vector>

#include "engine/sorting.h"
#include "search/cut_single_sheet.h"
#include "search/guillotine_individual.h"
#include "search/hole_index.h"
#include "search/individual_operations.h"
#include "search/piece_orders.h"

namespace lumbrix {
namespace {

constexpr double kAreaTolerance = 0.01;
constexpr int32_t kTagGridCut = 1;
constexpr int32_t kTagStripCut = 0;
constexpr int32_t kLeftStripLevel = 2;
constexpr int32_t kTopStripLevel = 3;
constexpr int64_t kNoRoom = std::numeric_limits<int64_t>::max();
constexpr int64_t kMostCoordinate = std::numeric_limits<int32_t>::max();
constexpr int32_t kHorizontalFirst = 0;
constexpr int32_t kVerticalFirst = 1;

void SetCorners(WasteRectangle& w, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    w.TopX = int32_t(x1);
    w.TopY = int32_t(y1);
    w.BottomX = int32_t(x2);
    w.BottomY = int32_t(y2);
    w.SizeX = int32_t(x2 - x1);
    w.SizeY = int32_t(y2 - y1);
}

void ClearLinks(WasteRectangle& w) {
    w.TopCut = w.LeftCut = w.BottomCut = w.RightCut = w.SplitFrom = kNoLink;
}

// Distances of a block position from its rectangle's corner.
struct Offsets {
    int64_t GapX, GapY;  // breakage gaps to the position, 0 at the corner
    int64_t OX, OY;      // trim offsets, 0 without a trim
    int64_t OffX, OffY;  // where the block stands
};

// One decoding of one individual.
class GuillotineDecoder {
  public:
    GuillotineDecoder(const TCutSingleSheet2D& sheet, PlyraChromosomeGuillotine& c,
                      const DemandPiece* candidates, const HoleRecord* holes, int32_t holeCount,
                      const HoleCoordinateLists& lists)
        : s_(sheet),
          c_(c),
          cand_(candidates),
          holes_(holes, holeCount),
          lists_(lists),
          blade_(sheet.BladeWidth),
          mL_(sheet.MinimalLengthBreakage),
          mW_(sheet.MinimalWidthBreakage),
          maxCut_(sheet.MaximalCutLength) {}

    void Run(int32_t n, const WasteRectangle& sheet);

  private:
    int32_t PX(int32_t p) const { return c_.Rotation[p] ? cand_[p].Width : cand_[p].Length; }
    int32_t PY(int32_t p) const { return c_.Rotation[p] ? cand_[p].Length : cand_[p].Width; }
    WasteRectangle& Rect(int32_t i) { return c_.Sheet.Wastes[i]; }
    CutRecord& Cut(int32_t i) { return c_.Sheet.Cuts[i]; }

    Offsets OffsetsAt(const WasteRectangle& r, int32_t x, int32_t y) const;
    // Whether the blocks of gene g may also be laid with the pieces turned.
    bool MayTurn(int32_t g) const;
    // The place search of one gene in one rectangle: the gene, the
    // rectangle, the piece's extents as its gene orients it, whether it may
    // be tried turned at all and for blocks, the first y and the hole edges
    // along y within the rectangle.
    struct RectangleSearch {
        int32_t Gene;
        int32_t Index;
        int64_t PX, PY;
        bool Turnable, MayTurn;
        int32_t FirstY;
        std::span<const int32_t> Ys;
        bool MayPass;  // whether holes met at one x may stand for later x
    };
    // What the holes do to the piece at one position along y: they hold it
    // there, and at the positions before Next, wherever it stands before
    // ToX along x; ToX is kNotBlocked where they do not hold it.
    struct HeldFrom {
        int64_t ToX = HoleIndex::kNotBlocked;
        size_t Next = 0;
    };

    bool FindPlace(int32_t g, GridChoice& best);
    bool HasRoomFor(const GridChoice& best) const;
    void TryRectangle(int32_t g, int32_t ri, GridChoice& best);
    bool TryAlongY(const RectangleSearch& s, int32_t x, int64_t offX, GridChoice& best,
                   int64_t& heldToX);
    HeldFrom HeldAt(const RectangleSearch& s, int32_t x, int64_t left, size_t yi, int64_t top);
    HoleIndex::Reach ReachInto(const WasteRectangle& r, int64_t left, int64_t top, int64_t w,
                               int64_t h) const;
    bool TryPosition(const RectangleSearch& s, int32_t x, int32_t y, const Offsets& o,
                     GridChoice& best);
    bool OfferBlock(int32_t g, int32_t ri, const Offsets& o, int64_t bx, int64_t by, int32_t a,
                    int32_t b, GridChoice& best);
    int32_t DirectionUsed(const WasteRectangle& r, int64_t bx, int64_t by, int32_t chosen) const;
    bool CutsWithinLimit(const WasteRectangle& r, const Offsets& o, int64_t bx, int64_t by,
                         int32_t direction) const;
    void Place(int32_t g, const GridChoice& choice);
    void LayGrid(int32_t g, int32_t a, int32_t b, int64_t x0, int64_t y0);
    void AddStrips(int32_t ri, const Offsets& o, int64_t bx, int64_t by, int32_t direction);
    void Split(int32_t ri, const Offsets& o, int64_t bx, int64_t by, int32_t a, int32_t b,
               int32_t direction);
    int32_t AddCut(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t thickness, int32_t tag,
                   int32_t level);
    bool JoinUnder(int32_t si, int32_t qi, int32_t ni);
    bool JoinBeside(int32_t si, int32_t qi, int32_t ni);
    void RemoveCut(int32_t removed, int32_t into, int32_t lastRect);
    void Empty(WasteRectangle& q);

    const TCutSingleSheet2D& s_;
    PlyraChromosomeGuillotine& c_;
    const DemandPiece* cand_;
    const HoleIndex holes_;
    const HoleCoordinateLists& lists_;
    const int64_t blade_, mL_, mW_, maxCut_;
    // Per position along y of the rectangle searched, where the holes held
    // the piece when last asked; empty until they first do.
    std::vector<HeldFrom> held_;
};

void GuillotineDecoder::Run(int32_t n, const WasteRectangle& sheet) {
    TSheet& t = c_.Sheet;
    t.Wastes[0] = sheet;
    ClearLinks(t.Wastes[0]);
    t.WasteCount = 1;
    t.PieceCount = 0;
    t.CutCount = 0;
    c_.PlacedArea = 0.0;
    c_.TotalWasteArea = 0.0;
    c_.UsedX = 0;
    c_.UsedY = 0;
    std::fill_n(c_.Placed, n, kGeneNotPlaced);
    int32_t g = 0;
    while (g < n) {
        GridChoice best;
        if (!FindPlace(g, best)) {
            ++g;
            continue;
        }
        Place(g, best);
        g += best.A * best.B;
    }
    ComputeWasteStatistics(c_);
}

Offsets GuillotineDecoder::OffsetsAt(const WasteRectangle& r, int32_t x, int32_t y) const {
    Offsets o;
    const int64_t tT = r.TopY == 0 ? s_.TrimTop : 0;
    const int64_t tL = r.TopX == 0 ? s_.TrimLeft : 0;
    o.GapX = x == r.TopX ? 0 : std::max(mL_ + blade_, int64_t{x} - r.TopX);
    o.GapY = y == r.TopY ? 0 : std::max(mW_ + blade_, int64_t{y} - r.TopY);
    o.OX = tL != 0 ? std::max(mL_ + blade_, tL) : 0;
    o.OY = tT != 0 ? std::max(mW_ + blade_, tT) : 0;
    o.OffX = std::max(o.GapX, o.OX);
    o.OffY = std::max(o.GapY, o.OY);
    return o;
}

bool GuillotineDecoder::MayTurn(int32_t g) const {
    const DemandPiece& piece = cand_[c_.Order[g]];
    return piece.CanRotate != 0 && c_.SameRuns[g] <= c_.TurnRuns[g] && piece.Length != piece.Width;
}

bool GuillotineDecoder::FindPlace(int32_t g, GridChoice& best) {
    const int32_t rects = c_.Sheet.WasteCount;
    for (int32_t ri = 0; ri < rects; ++ri) TryRectangle(g, ri, best);
    return best.Index >= 0 && HasRoomFor(best);
}

// The piece bound limits every layout; a grid that would not fit the arrays
// is not laid.
bool GuillotineDecoder::HasRoomFor(const GridChoice& best) const {
    const int32_t k = best.A * best.B;
    return c_.Sheet.PieceCount + k <= c_.PieceCapacity() &&
           c_.Sheet.CutCount + k + 3 <= c_.CutCapacity() &&
           c_.Sheet.WasteCount + 3 <= c_.WasteCapacity();
}

// The positions are tried x by x and, within an x, y by y: first the
// rectangle's corner (past a trim), then the hole edges within the
// rectangle. A rectangle larger than the best choice's cannot be chosen, so
// it is not searched; nor is one when the maximal cut length is shorter
// than the piece's longer side, since then no grid count reaches one. Along
// either axis the offset of a position from the corner only grows from one
// position to the next, so once the piece has no room along x in any
// orientation, no later x gives it any. A hole that holds the piece at a
// position holds it at the same y at every later x until the piece stands at
// the hole's far edge along x; so where holes held the piece at every
// position of an x, the later x before the nearest of their far edges are
// passed over.
void GuillotineDecoder::TryRectangle(int32_t g, int32_t ri, GridChoice& best) {
    const WasteRectangle r = Rect(ri);
    const int32_t p = c_.Order[g];
    const int32_t pX = PX(p), pY = PY(p);
    const bool turnable = cand_[p].CanRotate != 0;
    if (!(pX <= r.SizeX && pY <= r.SizeY) && !(turnable && pY <= r.SizeX && pX <= r.SizeY)) return;
    if (maxCut_ < std::max(pX, pY) || best.RulesOut(r)) return;
    RectangleSearch s{g, ri, pX, pY, turnable, MayTurn(g), r.TopY, {}, false};
    int32_t firstX = r.TopX;
    if (r.TopX == 0 && s_.TrimLeft > 0)
        firstX = int32_t(r.TopX + std::max(mL_ + blade_, int64_t{s_.TrimLeft}));
    if (r.TopY == 0 && s_.TrimTop > 0)
        s.FirstY = int32_t(r.TopY + std::max(mW_ + blade_, int64_t{s_.TrimTop}));
    const std::span<const int32_t> xs = HoleEdgesWithin(lists_.Xs, r.TopX, r.BottomX);
    s.Ys = HoleEdgesWithin(lists_.Ys, r.TopY, r.BottomY);
    const int64_t shortest = s.Turnable ? std::min(s.PX, s.PY) : s.PX;
    s.MayPass = int64_t{r.BottomX} + std::max(s.PX, s.PY) <= kMostCoordinate;
    held_.clear();
    auto left = [&](int32_t x) { return r.TopX + OffsetsAt(r, x, r.TopY).OffX; };
    for (size_t xi = 0; xi <= xs.size(); ++xi) {
        const int32_t x = xi == 0 ? firstX : xs[xi - 1];
        if (x < r.TopX || x > r.BottomX) continue;
        const int64_t offX = OffsetsAt(r, x, r.TopY).OffX;
        if (r.SizeX - offX < shortest) return;
        int64_t heldToX = HoleIndex::kNotBlocked;
        if (TryAlongY(s, x, offX, best, heldToX)) return;
        if (!s.MayPass || xi == xs.size() || left(xs[xi]) >= heldToX) continue;
        const std::span<const int32_t> rest = xs.subspan(xi);
        xi += size_t(std::partition_point(rest.begin(), rest.end(),
                                          [&](int32_t e) { return left(e) < heldToX; }) -
                     rest.begin());
    }
}

// The positions at one x, y by y, as far as the piece has room along y in
// some orientation. Every block at a position covers the piece at its
// corner, so where that piece reaches into a hole in every orientation the
// blocks may take, no block fits, nor at the next positions as long as the
// piece still reaches into that hole there. heldToX becomes the nearest far
// edge along x of the holes that held the piece at every position tried
// (kNoRoom when none was tried), or kNotBlocked once one was not held.
bool GuillotineDecoder::TryAlongY(const RectangleSearch& s, int32_t x, int64_t offX,
                                  GridChoice& best, int64_t& heldToX) {
    const WasteRectangle& r = Rect(s.Index);
    const int64_t roomX = r.SizeX - offX;
    const int64_t needY =
        std::min(s.PX <= roomX ? s.PY : kNoRoom, s.Turnable && s.PY <= roomX ? s.PX : kNoRoom);
    heldToX = kNoRoom;
    for (size_t yi = 0; yi <= s.Ys.size(); ++yi) {
        const int32_t y = yi == 0 ? s.FirstY : s.Ys[yi - 1];
        if (y < r.TopY || y > r.BottomY) continue;
        const Offsets o = OffsetsAt(r, x, y);
        if (r.SizeY - o.OffY < needY) return false;
        if (holes_.Count() != 0) {
            const HeldFrom held = HeldAt(s, x, r.TopX + offX, yi, r.TopY + o.OffY);
            if (held.ToX != HoleIndex::kNotBlocked) {
                heldToX = std::min(heldToX, held.ToX);
                yi = held.Next;
                continue;
            }
        }
        heldToX = HoleIndex::kNotBlocked;
        if (TryPosition(s, x, y, o, best)) return true;
    }
    return false;
}

// Where the piece reaches into a hole in every orientation the blocks may
// take, it still does at the next positions along y as long as it reaches
// into that hole there; what an earlier x found stands as long as the piece
// stands before its far edge along x.
GuillotineDecoder::HeldFrom GuillotineDecoder::HeldAt(const RectangleSearch& s, int32_t x,
                                                      int64_t left, size_t yi, int64_t top) {
    if (!held_.empty() && left < held_[yi].ToX) return held_[yi];
    const WasteRectangle& r = Rect(s.Index);
    const HoleIndex::Reach reach = HoleIndex::EveryOrientation(
        s.PX, s.PY, s.MayTurn, [&](int64_t w, int64_t h) { return ReachInto(r, left, top, w, h); });
    HeldFrom held;
    if (reach.Blocked()) {
        const std::span<const int32_t> rest = s.Ys.subspan(yi);
        auto before = [&](int32_t e) { return r.TopY + OffsetsAt(r, x, e).OffY < reach.ToY; };
        held.ToX = reach.ToX;
        held.Next =
            yi + size_t(std::partition_point(rest.begin(), rest.end(), before) - rest.begin());
    }
    if (s.MayPass && held.ToX != HoleIndex::kNotBlocked) {
        if (held_.empty()) held_.resize(s.Ys.size() + 1);
        held_[yi] = held;
    }
    return held;
}

// The holes' reach into blocks of pieces of w by h at (left, top) in r. A
// grid count is at least one only where a piece has room before the far
// trim, and the room only shrinks at later positions: where there is none,
// no block of this orientation is offered here or at any later x or y, and
// the reach is kNoRoom both ways.
HoleIndex::Reach GuillotineDecoder::ReachInto(const WasteRectangle& r, int64_t left, int64_t top,
                                              int64_t w, int64_t h) const {
    const int64_t tR = r.BottomX == s_.Length ? s_.TrimRight : 0;
    const int64_t tB = r.BottomY == s_.Width ? s_.TrimBottom : 0;
    const int64_t roomX = r.SizeX - (left - r.TopX) - tR, roomY = r.SizeY - (top - r.TopY) - tB;
    const bool counted = w + blade_ > 0 && h + blade_ > 0;
    if (counted && (w > roomX || h > roomY)) return HoleIndex::Reach{kNoRoom, kNoRoom};
    return holes_.ReachInto(PieceRectangle(left, top, w, h));
}

// The blocks at one position, the most pieces first; the piece has room
// there in some orientation (TryAlongY has seen to it).
bool GuillotineDecoder::TryPosition(const RectangleSearch& s, int32_t x, int32_t y,
                                    const Offsets& o, GridChoice& best) {
    const int32_t g = s.Gene, ri = s.Index;
    const WasteRectangle& r = Rect(ri);
    const int64_t pX = s.PX, pY = s.PY;
    const int64_t roomX = r.SizeX - o.OffX, roomY = r.SizeY - o.OffY;
    const int64_t tR = r.BottomX == s_.Length ? s_.TrimRight : 0;
    const int64_t tB = r.BottomY == s_.Width ? s_.TrimBottom : 0;
    // A row of c pieces is c * pX + (c - 1) * B long and the maximal cut
    // length bounds that length, so the blade added to the free length is
    // added to the limit as well.
    const int64_t spanX = std::min(blade_ + roomX - tR, blade_ + maxCut_);
    const int64_t spanY = std::min(blade_ + roomY - tB, blade_ + maxCut_);
    const int64_t cx = spanX / (pX + blade_), cy = spanY / (pY + blade_);
    const int64_t tx = spanX / (pY + blade_), ty = spanY / (pX + blade_);
    const int64_t k = std::min(std::max(cx * cy, tx * ty), int64_t{c_.SameRuns[g]});
    bool accepted = false;
    for (int64_t kk = k; kk >= 1 && !accepted; --kk) {
        const FactorPair* pairs = FactorPairs.Pairs(int32_t(kk));
        const int32_t count = FactorPairs.Count(int32_t(kk));
        for (int32_t t = 0; t < count; ++t) {
            const int32_t a = pairs[t].A, b = pairs[t].B;
            if (a <= cx && b <= cy &&
                OfferBlock(g, ri, o, a * pX + (a - 1) * blade_, b * pY + (b - 1) * blade_, a, b,
                           best)) {
                best.Turned = false;
                best.X = x;
                best.Y = y;
                accepted = true;
            }
            if ((!accepted || c_.SplitStrategy == 1) && s.MayTurn && a <= tx && b <= ty &&
                OfferBlock(g, ri, o, a * pY + (a - 1) * blade_, b * pX + (b - 1) * blade_, a, b,
                           best)) {
                best.Turned = true;
                best.X = x;
                best.Y = y;
                accepted = true;
            }
        }
    }
    return accepted;
}

// The block is tested where it will be laid: at the rectangle's corner plus
// the offsets of the position. A block whose cuts would be longer than the
// maximal cut length is not offered.
bool GuillotineDecoder::OfferBlock(int32_t g, int32_t ri, const Offsets& o, int64_t bx, int64_t by,
                                   int32_t a, int32_t b, GridChoice& best) {
    const WasteRectangle& r = Rect(ri);
    DemandPiece block;
    block.Length = int32_t(bx);
    block.Width = int32_t(by);
    const int32_t atX = int32_t(r.TopX + o.OffX), atY = int32_t(r.TopY + o.OffY);
    if (!s_.PieceFitsAt(block, r, 0, atX, atY, true, holes_)) return false;
    if (!(r.SizeY <= maxCut_ || r.SizeX <= maxCut_)) return false;
    const int32_t d = s_.SplitDirection(r, block.Length, block.Width, c_.SplitStrategy == 1,
                                        c_.SplitGenes[c_.Order[g]]);
    if (!CutsWithinLimit(r, o, bx, by, DirectionUsed(r, bx, by, d))) return false;
    return s_.AcceptChoice(r, block.Length, block.Width, ri, a, b, d, best);
}

// The direction a placement uses: the chosen one, unless the block fills the
// rectangle's width or length between its trims.
int32_t GuillotineDecoder::DirectionUsed(const WasteRectangle& r, int64_t bx, int64_t by,
                                         int32_t chosen) const {
    const int64_t tT = r.TopY == 0 ? s_.TrimTop : 0, tL = r.TopX == 0 ? s_.TrimLeft : 0;
    const int64_t tB = r.BottomY == s_.Width ? s_.TrimBottom : 0;
    const int64_t tR = r.BottomX == s_.Length ? s_.TrimRight : 0;
    if (r.SizeY - tT - tB == by) return kHorizontalFirst;
    if (r.SizeX - tL - tR == bx) return kVerticalFirst;
    return chosen;
}

// Whether every cut of the placement (the left strip's cut, the through cut
// and the second cut, as far as they are made) stays within the maximal cut
// length; the grid's own cuts and the top strip's cut always do.
bool GuillotineDecoder::CutsWithinLimit(const WasteRectangle& r, const Offsets& o, int64_t bx,
                                        int64_t by, int32_t direction) const {
    const int64_t besideLength = o.OffY + by, underLength = o.OffX + bx;
    if (o.OffX > 0 && besideLength > maxCut_) return false;
    const bool restBeside = r.SizeX > underLength, restUnder = r.SizeY > besideLength;
    if (direction == kHorizontalFirst) {
        return !(restUnder && r.SizeX > maxCut_) && !(restBeside && besideLength > maxCut_);
    }
    return !(restBeside && r.SizeY > maxCut_) && !(restUnder && underLength > maxCut_);
}

void GuillotineDecoder::Place(int32_t g, const GridChoice& choice) {
    const int32_t ri = choice.Index, a = choice.A, b = choice.B;
    if (choice.Turned) {
        for (int32_t t = g; t < g + a * b; ++t) {
            const int32_t q = c_.Order[t];
            c_.Rotation[q] = uint8_t(1 - c_.Rotation[q]);
        }
    }
    const int32_t p = c_.Order[g];
    const int64_t pX = PX(p), pY = PY(p);
    const int64_t bx = a * pX + (a - 1) * blade_, by = b * pY + (b - 1) * blade_;
    c_.PlacedArea += double(a) * b * double(pX) * double(pY);
    const WasteRectangle r = Rect(ri);
    c_.SplitGenes[p] = DirectionUsed(r, bx, by, choice.Direction);
    const int32_t direction = c_.SplitGenes[p];
    Offsets o = OffsetsAt(r, choice.X, choice.Y);
    if (std::llabs(o.GapY - o.OY) <= mW_ && o.OY < o.GapY) o.OY = o.GapY;
    if (std::llabs(o.GapX - o.OX) <= mL_ && o.OX < o.GapX) o.OX = o.GapX;
    if (direction == kHorizontalFirst) {
        c_.UsedX = std::max(c_.UsedX, r.BottomX);
        c_.UsedY = std::max(c_.UsedY, int32_t(r.TopY + by));
    } else {
        c_.UsedX = std::max(c_.UsedX, int32_t(r.TopX + bx));
        c_.UsedY = std::max(c_.UsedY, r.BottomY);
    }
    LayGrid(g, a, b, r.TopX + o.OffX, r.TopY + o.OffY);
    AddStrips(ri, o, bx, by, direction);
    Split(ri, o, bx, by, a, b, direction);
}

void GuillotineDecoder::LayGrid(int32_t g, int32_t a, int32_t b, int64_t x0, int64_t y0) {
    const int32_t p = c_.Order[g];
    const int64_t pX = PX(p), pY = PY(p);
    const int64_t by = b * pY + (b - 1) * blade_;
    for (int32_t col = 0; col < a; ++col) {
        const int64_t left = x0 + col * (pX + blade_);
        if (col > 0) AddCut(left - blade_, y0, left - blade_, y0 + by, blade_, kTagGridCut, 0);
        for (int32_t row = 0; row < b; ++row) {
            const int64_t top = y0 + row * (pY + blade_);
            if (row > 0)
                AddCut(left, top - blade_, left + pX, top - blade_, blade_, kTagGridCut, 0);
            const int32_t q = c_.Order[g + col * b + row];
            PlacedPiece& piece = c_.Sheet.Pieces[c_.Sheet.PieceCount++];
            piece.TopX = int32_t(left);
            piece.TopY = int32_t(top);
            piece.BottomX = int32_t(left + pX);
            piece.BottomY = int32_t(top + pY);
            piece.SizeX = int32_t(pX);
            piece.SizeY = int32_t(pY);
            piece.DemandIndex = cand_[q].OwnIndex;
            piece.DemandExternalID = cand_[q].ExternalID;
            piece.Rotated = int8_t((c_.Rotation[q] + cand_[q].Turned) % 2);
            c_.Placed[q] = 0;
        }
    }
}

// The far side of a strip that a trim offset or a breakage gap opens before
// the block, measured from the rectangle's edge at `start`; false without one.
bool StripEdge(int64_t trimOffset, int64_t gap, int64_t start, int64_t blade, int64_t& edge) {
    if (trimOffset > 0 && gap <= trimOffset) {
        edge = start + trimOffset - blade;
        return true;
    }
    if (trimOffset < gap) {
        edge = start + gap - blade;
        return true;
    }
    return false;
}

// Waste strips left of and above the block, where a trim or a breakage gap
// keeps it off the rectangle's corner, each with the cut that closes it.
void GuillotineDecoder::AddStrips(int32_t ri, const Offsets& o, int64_t bx, int64_t by,
                                  int32_t direction) {
    const WasteRectangle r = Rect(ri);
    const int64_t x0 = r.TopX + o.OffX;
    const int64_t stripBottom = r.TopY + o.OffY + by;
    int64_t edge = 0;
    if (StripEdge(o.OX, o.GapX, r.TopX, blade_, edge)) {
        WasteRectangle& w = Rect(c_.Sheet.WasteCount++);
        w = r;
        SetCorners(w, r.TopX, r.TopY, edge, stripBottom);
        w.SplitFrom = kNoLink;
        AddCut(edge, r.TopY, edge, stripBottom, blade_, kTagStripCut,
               direction == kVerticalFirst ? kLeftStripLevel : 0);
    }
    if (StripEdge(o.OY, o.GapY, r.TopY, blade_, edge)) {
        WasteRectangle& w = Rect(c_.Sheet.WasteCount++);
        w = r;
        SetCorners(w, x0, r.TopY, x0 + bx, edge);
        w.SplitFrom = kNoLink;
        AddCut(x0, edge, x0 + bx, edge, blade_, kTagStripCut,
               direction == kVerticalFirst ? kTopStripLevel : 0);
    }
}

// Cuts the rectangle by a through cut and a second cut: r keeps the part
// beside (direction 0) or under (direction 1) the block, the rest N goes
// after the last rectangle; then the parts are joined back where they line up.
void GuillotineDecoder::Split(int32_t ri, const Offsets& o, int64_t bx, int64_t by, int32_t a,
                              int32_t b, int32_t direction) {
    const int32_t ni = c_.Sheet.WasteCount;
    const WasteRectangle old = Rect(ri);
    WasteRectangle& n = Rect(ni);
    WasteRectangle& r = Rect(ri);
    n = old;
    n.SplitFrom = ri;
    const int64_t blockRight = old.TopX + o.OffX + bx, blockBottom = old.TopY + o.OffY + by;
    if (direction == kHorizontalFirst) {
        SetCorners(n, old.TopX, blockBottom + blade_, old.BottomX, old.BottomY);
        SetCorners(r, blockRight + blade_, old.TopY, old.BottomX, blockBottom);
        if (n.SizeY > -blade_) {
            const int64_t thick = n.SizeY < 0 ? n.SizeY + blade_ : blade_;
            const int32_t cut =
                AddCut(n.TopX, n.TopY - blade_, r.BottomX, n.TopY - blade_, thick, b, 0);
            n.TopCut = r.BottomCut = cut;
        }
        if (r.SizeX > -blade_) {
            const int64_t thick = r.SizeX < 0 ? r.SizeX + blade_ : blade_;
            r.LeftCut =
                AddCut(r.TopX - blade_, r.TopY, r.TopX - blade_, r.BottomY, thick, kTagGridCut, 0);
        }
    } else {
        SetCorners(n, blockRight + blade_, old.TopY, old.BottomX, old.BottomY);
        SetCorners(r, old.TopX, blockBottom + blade_, blockRight, old.BottomY);
        if (n.SizeX > -blade_) {
            const int64_t thick = n.SizeX < 0 ? n.SizeX + blade_ : blade_;
            const int32_t cut =
                AddCut(n.TopX - blade_, n.TopY, n.TopX - blade_, n.BottomY, thick, a, 0);
            n.LeftCut = r.RightCut = cut;
        }
        if (r.SizeY > -blade_) {
            const int64_t thick = r.SizeY < 0 ? r.SizeY + blade_ : blade_;
            r.TopCut =
                AddCut(r.TopX, r.TopY - blade_, blockRight, r.TopY - blade_, thick, kTagGridCut, 0);
        }
    }
    const int32_t si = r.SplitFrom;
    if (r.SizeX > 0 && r.SizeY > 0 && si != kNoLink) {
        if (direction == kHorizontalFirst) {
            if (!JoinUnder(si, ri, ni)) JoinBeside(si, ni, ni);
        } else {
            if (!JoinBeside(si, ri, ni)) JoinUnder(si, ni, ni);
        }
    }
    if (n.SizeX > 0 && n.SizeY > 0) c_.Sheet.WasteCount += 1;
}

int32_t GuillotineDecoder::AddCut(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t thickness,
                                  int32_t tag, int32_t level) {
    const int32_t index = c_.Sheet.CutCount++;
    CutRecord& cut = Cut(index);
    cut.TopX = int32_t(x1);
    cut.TopY = int32_t(y1);
    cut.BottomX = int32_t(x2);
    cut.BottomY = int32_t(y2);
    cut.CutThickness = int32_t(thickness);
    cut.Level = level;
    cut.Type = 0;
    cut.Tag = tag;
    return index;
}

// Rectangle q directly under s joins s; the cut between them goes.
bool GuillotineDecoder::JoinUnder(int32_t si, int32_t qi, int32_t ni) {
    WasteRectangle& s = Rect(si);
    WasteRectangle& q = Rect(qi);
    if (!(s.SizeX > 0 && s.SizeY > 0 && q.SizeX == s.SizeX && q.SizeX != 0 &&
          int64_t{q.SizeY} + s.SizeY <= maxCut_)) {
        return false;
    }
    const bool noLeft = s.LeftCut == kNoLink && q.LeftCut == kNoLink;
    if (!noLeft) {
        if (s.LeftCut == kNoLink || q.LeftCut == kNoLink || s.BottomCut == kNoLink) return false;
        const CutRecord& sl = Cut(s.LeftCut);
        const CutRecord& ql = Cut(q.LeftCut);
        if (sl.TopX != ql.TopX || std::llabs(int64_t{sl.BottomY} - ql.TopY) > blade_ ||
            std::llabs(int64_t{s.BottomY} - q.TopY) > blade_ || q.TopCut != s.BottomCut) {
            return false;
        }
        // The fused cut must not become longer than the maximal cut length.
        if (int64_t{ql.BottomY} - sl.TopY > maxCut_) return false;
    }
    auto sameSpanX = [&](int32_t c1, int32_t c2) {
        return c2 != kNoLink && Cut(c1).TopX == Cut(c2).TopX && Cut(c1).BottomX == Cut(c2).BottomX;
    };
    if (q.BottomCut != kNoLink && !sameSpanX(q.BottomCut, s.BottomCut)) return false;
    if (s.TopCut != kNoLink && !sameSpanX(s.TopCut, s.BottomCut)) return false;

    if (s.BottomCut != kNoLink && s.LeftCut != kNoLink)
        Cut(s.BottomCut).BottomX = Cut(s.LeftCut).TopX;
    const int32_t removed = q.LeftCut;
    if (s.LeftCut != kNoLink && removed != kNoLink) {
        Cut(s.LeftCut).BottomY = Cut(removed).BottomY;
        Cut(s.LeftCut).Tag = std::max(Cut(s.LeftCut).Tag, Cut(removed).Tag);
    }
    s.BottomCut = q.BottomCut;
    s.BottomY = q.BottomY;
    s.SizeY = s.BottomY - s.TopY;
    Rect(ni).SplitFrom = si;
    if (removed != kNoLink) RemoveCut(removed, s.LeftCut, ni);
    Empty(q);
    return true;
}

// Rectangle q directly beside s, to its right, joins s; the cut between them goes.
bool GuillotineDecoder::JoinBeside(int32_t si, int32_t qi, int32_t ni) {
    WasteRectangle& s = Rect(si);
    WasteRectangle& q = Rect(qi);
    if (!(s.SizeX > 0 && s.SizeY > 0 && q.SizeY == s.SizeY && q.SizeY != 0 &&
          int64_t{q.SizeX} + s.SizeX <= maxCut_)) {
        return false;
    }
    const bool noTop = s.TopCut == kNoLink && q.TopCut == kNoLink;
    if (!noTop) {
        if (s.TopCut == kNoLink || q.TopCut == kNoLink || s.RightCut == kNoLink) return false;
        const CutRecord& st = Cut(s.TopCut);
        const CutRecord& qt = Cut(q.TopCut);
        if (st.TopY != qt.TopY || std::llabs(int64_t{st.BottomX} - qt.TopX) > blade_ ||
            std::llabs(int64_t{s.BottomX} - q.TopX) > blade_ || q.LeftCut != s.RightCut) {
            return false;
        }
        if (int64_t{qt.BottomX} - st.TopX > maxCut_) return false;
    }
    auto sameSpanY = [&](int32_t c1, int32_t c2) {
        return c2 != kNoLink && Cut(c1).TopY == Cut(c2).TopY && Cut(c1).BottomY == Cut(c2).BottomY;
    };
    if (q.RightCut != kNoLink && !sameSpanY(q.RightCut, s.RightCut)) return false;
    if (s.LeftCut != kNoLink && !sameSpanY(s.LeftCut, s.RightCut)) return false;

    if (s.RightCut != kNoLink && s.TopCut != kNoLink) Cut(s.RightCut).BottomY = Cut(s.TopCut).TopY;
    const int32_t removed = q.TopCut;
    if (s.TopCut != kNoLink && removed != kNoLink) {
        Cut(s.TopCut).BottomX = Cut(removed).BottomX;
        Cut(s.TopCut).Tag = std::max(Cut(s.TopCut).Tag, Cut(removed).Tag);
    }
    s.RightCut = q.RightCut;
    s.BottomX = q.BottomX;
    s.SizeX = s.BottomX - s.TopX;
    Rect(ni).SplitFrom = si;
    if (removed != kNoLink) RemoveCut(removed, s.TopCut, ni);
    Empty(q);
    return true;
}

// Removes a cut that another one has absorbed: the last cut takes its slot,
// and every rectangle's links (up to lastRect, the rest not yet counted)
// follow both moves.
void GuillotineDecoder::RemoveCut(int32_t removed, int32_t into, int32_t lastRect) {
    const int32_t last = c_.Sheet.CutCount - 1;
    auto relink = [&](int32_t from, int32_t to) {
        for (int32_t i = 0; i <= lastRect; ++i) {
            WasteRectangle& w = Rect(i);
            for (int32_t* link : {&w.TopCut, &w.LeftCut, &w.BottomCut, &w.RightCut}) {
                if (*link == from) *link = to;
            }
        }
    };
    relink(removed, into);
    if (removed != last) {
        Cut(removed) = Cut(last);
        relink(last, removed);
    }
    c_.Sheet.CutCount = last;
}

void GuillotineDecoder::Empty(WasteRectangle& q) {
    ClearLinks(q);
    q.BottomX = q.TopX;
    q.BottomY = q.TopY;
    q.SizeX = 0;
    q.SizeY = 0;
}

}  // namespace

void TCutSingleSheet2D::DecodeGuillotine(PlyraChromosomeGuillotine& individual,
                                         const DemandPiece* candidates, int32_t n,
                                         const WasteRectangle& sheet, const HoleRecord* holes,
                                         int32_t holeCount,
                                         const HoleCoordinateLists& lists) const {
    GuillotineDecoder(*this, individual, candidates, holes, holeCount, lists).Run(n, sheet);
}

int32_t TCutSingleSheet2D::SplitDirection(const WasteRectangle& r, int32_t bx, int32_t by,
                                          bool byRule, int32_t gene) const {
    if (r.SizeY > MaximalCutLength) return kHorizontalFirst;
    if (r.SizeX > MaximalCutLength) return kVerticalFirst;
    if (r.SizeX == bx) return kVerticalFirst;
    if (r.SizeY == by) return kHorizontalFirst;
    if (!byRule) return gene;
    // The direction whose larger leftover is larger wins; then the one whose
    // smaller leftover is smaller.
    const double rx = r.SizeX, ry = r.SizeY;
    const double besideV = (rx - bx) * ry, underV = (ry - by) * double(bx);
    const double underH = (ry - by) * rx, besideH = (rx - bx) * double(by);
    const int larger =
        CompareValue(std::max(besideV, underV), std::max(underH, besideH), kAreaTolerance);
    if (larger != 0) return larger > 0 ? kVerticalFirst : kHorizontalFirst;
    const int smaller =
        CompareValue(std::min(besideV, underV), std::min(underH, besideH), kAreaTolerance);
    return smaller < 0 ? kVerticalFirst : kHorizontalFirst;
}

bool TCutSingleSheet2D::ChooseWasteAndSplit(const WasteRectangle& r, int32_t bx, int32_t by,
                                            int32_t index, int32_t a, int32_t b,
                                            GridChoice& best) const {
    return AcceptChoice(r, bx, by, index, a, b, SplitDirection(r, bx, by, true, 0), best);
}

bool TCutSingleSheet2D::ChooseWasteWithGeneSplit(const WasteRectangle& r, int32_t bx, int32_t by,
                                                 int32_t index, int32_t a, int32_t b, int32_t gene,
                                                 GridChoice& best) const {
    return AcceptChoice(r, bx, by, index, a, b, SplitDirection(r, bx, by, false, gene), best);
}

bool GridChoice::RulesOut(const WasteRectangle& r) const {
    return Index >= 0 && CompareValue(RectangleArea(r), Area, kAreaTolerance) > 0;
}

bool TCutSingleSheet2D::AcceptChoice(const WasteRectangle& r, int32_t bx, int32_t by, int32_t index,
                                     int32_t a, int32_t b, int32_t direction,
                                     GridChoice& best) const {
    const int32_t dx = r.SizeX - bx, dy = r.SizeY - by;
    const int32_t shortSide = std::min(dx, dy), longSide = std::max(dx, dy);
    const double area = RectangleArea(r);
    if (best.Index >= 0) {
        const int byArea = CompareValue(area, best.Area, kAreaTolerance);
        if (byArea > 0) return false;
        if (byArea == 0 && !IsBetterLeftover(shortSide, longSide, best.Short, best.Long)) {
            return false;
        }
    }
    best.Index = index;
    best.Direction = direction;
    best.A = a;
    best.B = b;
    best.Short = shortSide;
    best.Long = longSide;
    best.Area = area;
    return true;
}

bool TCutSingleSheet2D::IsBetterLeftover(int32_t a1, int32_t a2, int32_t b1, int32_t b2) const {
    if (a1 > a2) std::swap(a1, a2);
    if (b1 > b2) std::swap(b1, b2);
    const int smallA = (a1 < MinimalUsefulSize) + (a2 < MinimalUsefulSize);
    const int smallB = (b1 < MinimalUsefulSize) + (b2 < MinimalUsefulSize);
    if (smallA != smallB) return smallA < smallB;
    if (a1 != b1) return a1 < b1;
    return a2 > b2;
}

}  // namespace lumbrix

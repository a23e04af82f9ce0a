// The working state that both multi-stage decoders share while they turn one
// individual into a strip layout: the reset, the gene loop, the candidate
// positions of a free rectangle with their gaps, the fit tests, the turning
// of a block's rotation genes, and the records a placement appends (pieces,
// cuts, rectangles, the gap rectangles with their cuts).
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "lumbrix/individuals.h"
#include "lumbrix/records.h"
#include "search/cut_single_sheet.h"
#include "search/hole_index.h"
#include "search/piece_orders.h"

namespace lumbrix {

// The trims that bind a free rectangle: the near gaps (left and top, only on
// the sheet's edge with a trim, so that the first position, the edge plus
// the gap, stays within 32 bits) and the far trims (right and bottom).
struct RectangleTrims {
    int32_t NearX = 0;  // tX
    int32_t NearY = 0;  // tY
    int32_t FarX = 0;   // fX
    int32_t FarY = 0;   // fY
};

// The gaps of a position inside a free rectangle and the offsets of a block
// laid there from the rectangle's top corner.
//
// A gap of breakage plus blade may pass 32 bits; such a gap, and any offset
// it makes, is kept at 2147483647. No piece fits at such an offset either
// way: it reaches at least to the far edge of every rectangle.
struct PositionGaps {
    int32_t GapX = 0;  // gX: 0 at the rectangle's edge, else at least breakage + blade
    int32_t GapY = 0;  // gY
    int32_t OffX = 0;  // max(tX, gX)
    int32_t OffY = 0;  // max(tY, gY)
};

// The candidate coordinates k of one axis of a free rectangle that a
// multi-stage decoder tries: 0 (the rectangle's edge), then First .. Last - 1,
// the hole edges within the rectangle.
struct EdgeIndexRange {
    int32_t First = 1;
    int32_t Last = 1;
};

// One candidate position of a piece in free rectangle Index.
struct CandidatePosition {
    const WasteRectangle* Rect = nullptr;
    int32_t Index = 0;
    int32_t X = 0;
    int32_t Y = 0;
    RectangleTrims Trims;
    PositionGaps Gaps;
};

// The cut levels of the gap cuts of one placement, for the gap in its trim
// form (measured from the trim) and in its position form (from a hole edge).
struct GapCutLevels {
    int32_t XTrim = 0;
    int32_t XPosition = 0;
    int32_t YTrim = 0;
    int32_t YPosition = 0;
};

// The stage levels of the gap rectangles of one placement. A gap lies inside
// the strip the placement cuts, so a piece laid in it later is cut off only
// after the cuts that part the gap from the block; the levels say where that
// happens. The y gap sits beyond the x gap when one is laid.
struct GapStageLevels {
    int32_t X = 0;
    int32_t YBesideXGap = 0;
    int32_t Y = 0;
};

// A chosen block ready to be laid: its rectangle (a copy taken before the
// placement changes it), the piece extents in the block's orientation, the
// block's extents and its gaps after the trim adjustment.
struct BlockPlacement {
    int32_t Index = 0;
    WasteRectangle Rect;
    int32_t Level = 0;   // s, the rectangle's stage level
    int32_t Parity = 0;  // 0: the strip runs along x, 1: along y
    int32_t Gene = 0;    // position of the block's first gene
    int32_t A = 0;       // pieces along x
    int32_t B = 0;       // pieces along y
    int32_t SX = 0;      // one piece's extents as laid
    int32_t SY = 0;
    int32_t X = 0;  // the block's extents
    int32_t Y = 0;
    RectangleTrims Trims;
    PositionGaps Gaps;

    // The block's edges; they lie inside its rectangle.
    int32_t Left() const { return Rect.TopX + Gaps.OffX; }
    int32_t Top() const { return Rect.TopY + Gaps.OffY; }
    int32_t Right() const { return Left() + X; }
    int32_t Bottom() const { return Top() + Y; }
};

class NStagesDecoding {
  public:
    NStagesDecoding(const TCutSingleSheet2D& optimiser, PlyraChromosomeNStages& individual,
                    const DemandPiece* candidates, const HoleRecord* holes, int32_t holeCount,
                    const HoleCoordinateLists& lists);

    // One free rectangle, the sheet, no pieces, cuts or placed area, every
    // candidate unplaced.
    void Reset(const WasteRectangle& sheet);

    // The gene loop: search(i) returns the choice for the gene at position
    // i; a taken choice is laid by place(choice, i) and the loop moves on by
    // its pieces, else by one gene.
    template <class Search, class Place>
    void RunGenes(Search&& search, Place&& place) {
        const int32_t n = individual_.Sheet.GeneCount;
        int32_t i = 0;
        while (i < n) {
            const NStagesChoice choice = search(i);
            if (choice.Index < 0) {
                ++i;
                continue;
            }
            place(choice, i);
            i += choice.A * choice.B;
        }
    }

    // Tries the candidate positions of piece p in free rectangle index, x by
    // x and for each x y by y, where p fits alone; offer(position) answers
    // whether the decoder's choice took a block there, which ends the search
    // in this rectangle. A rectangle in which the choice can take nothing
    // is not searched. Along either axis the offset of a position from the
    // rectangle's corner only grows from one position to the next, so once p
    // has no room along x in either orientation, no later x gives it any. A
    // hole that holds p at a position holds it at the same y at every later
    // x until p stands at the hole's far edge along x; so where holes held p
    // at every position of an x, the later x before the nearest of their far
    // edges are passed over.
    template <class Offer>
    void SearchRectangle(int32_t index, const DemandPiece& p, Offer&& offer) const {
        const WasteRectangle& w = individual_.Sheet.Wastes[index];
        if (!FitsBySize(p, w) || !offer.MayTakeFrom(w)) return;
        CandidatePosition at;
        at.Rect = &w;
        at.Index = index;
        at.Trims = TrimsOf(w);
        const EdgeIndexRange xs = EdgeIndices(lists_.Xs, w.TopX, w.BottomX);
        const EdgeIndexRange ys = EdgeIndices(lists_.Ys, w.TopY, w.BottomY);
        const int64_t shortestX = p.CanRotate != 0 ? std::min(p.Length, p.Width) : p.Length;
        const bool mayPass =
            int64_t{w.BottomX} + std::max(p.Length, p.Width) <= std::numeric_limits<int32_t>::max();
        held_.clear();
        auto left = [&](int32_t x) { return w.TopX + GapsAt(w, at.Trims, x, w.TopY).OffX; };
        for (int32_t ix = 0; ix < xs.Last;) {
            int32_t next = ix == 0 ? xs.First : ix + 1;
            if (PositionAt(lists_.Xs, w.TopX, w.BottomX, at.Trims.NearX, ix, at.X)) {
                const int64_t offX = GapsAt(w, at.Trims, at.X, w.TopY).OffX;
                if (w.SizeX - offX < shortestX) return;
                int64_t heldToX = HoleIndex::kNotBlocked;
                if (SearchAlongY(p, at, ys, offX, offer, mayPass, heldToX)) return;
                if (mayPass) next = PassedOver(lists_.Xs, next, xs.Last, left, heldToX);
            }
            ix = next;
        }
    }

    // What the holes do to a piece at one position along y: they hold it
    // there, and at the positions before Next, wherever it stands before
    // ToX along x; ToX is kNotBlocked where they do not hold it.
    struct HeldFrom {
        int64_t ToX = HoleIndex::kNotBlocked;
        int32_t Next = 0;
    };

    // The positions at at.X, y by y, as far as p has room along y in either
    // orientation; returns whether offer took a block. Where p reaches into
    // a hole in every orientation it may fit in, it does so at the next
    // positions too as long as it still reaches into that hole there; what
    // an earlier x found (kept in held_ when keep is set) stands as long as
    // p stands before its far edge along x. heldToX becomes the nearest far
    // edge along x of the holes that held p at every position tried (the
    // largest value when none was tried), or kNotBlocked once one was not
    // held.
    template <class Offer>
    bool SearchAlongY(const DemandPiece& p, CandidatePosition& at, const EdgeIndexRange& ys,
                      int64_t offX, Offer& offer, bool keep, int64_t& heldToX) const {
        const WasteRectangle& w = *at.Rect;
        const std::vector<int32_t>& edges = lists_.Ys;
        const int64_t shortestY = p.CanRotate != 0 ? std::min(p.Length, p.Width) : p.Width;
        const int64_t x = w.TopX + offX;
        auto top = [&](int32_t y) { return int64_t{w.TopY} + GapsAt(w, at.Trims, at.X, y).OffY; };
        heldToX = std::numeric_limits<int64_t>::max();
        for (int32_t iy = 0; iy < ys.Last;) {
            int32_t next = iy == 0 ? ys.First : iy + 1;
            if (PositionAt(edges, w.TopY, w.BottomY, at.Trims.NearY, iy, at.Y)) {
                at.Gaps = GapsAt(w, at.Trims, at.X, at.Y);
                const int64_t y = int64_t{w.TopY} + at.Gaps.OffY;
                if (w.TopY + int64_t{w.SizeY} - y < shortestY) return false;
                HeldFrom h;
                if (!held_.empty() && x < held_[size_t(iy)].ToX) {
                    h = held_[size_t(iy)];
                } else if (holes_.Count() != 0) {
                    const HoleIndex::Reach reach = PieceReach(p, at, x, y);
                    if (reach.Blocked()) {
                        h.ToX = reach.ToX;
                        h.Next = PassedOver(edges, next, ys.Last, top, reach.ToY);
                        if (keep && held_.empty()) held_.resize(size_t(ys.Last));
                        if (keep) held_[size_t(iy)] = h;
                    }
                }
                if (h.ToX != HoleIndex::kNotBlocked) {
                    heldToX = std::min(heldToX, h.ToX);
                    next = h.Next;
                } else {
                    heldToX = HoleIndex::kNotBlocked;
                    if (PieceFitsAlone(p, at) && offer(at)) return true;
                }
            }
            iy = next;
        }
        return false;
    }

    // The first candidate index from `from` on (edges[k - 1] for index k,
    // up to `last`) whose position stands at or past `edge`, by the
    // position's offset from the corner, which only grows along the edges.
    template <class Position>
    static int32_t PassedOver(const std::vector<int32_t>& edges, int32_t from, int32_t last,
                              Position position, int64_t edge) {
        if (from >= last || position(edges[size_t(from - 1)]) >= edge) return from;
        return int32_t(std::partition_point(edges.begin() + (from - 1), edges.begin() + (last - 1),
                                            [&](int32_t e) { return position(e) < edge; }) -
                       edges.begin()) +
               1;
    }

    // Whether a block of bx by by fits where a block at `at` is laid.
    bool BlockFits(int32_t bx, int32_t by, const CandidatePosition& at) const;

    // Turns the rotation genes of the block when it lies across them, and
    // returns the block's placement with the gaps of its position.
    BlockPlacement Prepare(const NStagesChoice& choice, int32_t gene);

    // The piece of gene position `gene` at (x, y) with the block's extents.
    PlacedPiece& AddPiece(const BlockPlacement& block, int32_t gene, int32_t x, int32_t y);
    // Appends a cut from (x1, y1) to (x2, y2).
    CutRecord& AddCut(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t thickness,
                      int32_t level);
    // Appends a free rectangle; returns its index.
    int32_t AddRectangle(const WasteRectangle& rect);
    // The x gap and then the y gap before the block, each a copy of the
    // block's rectangle, opened and at its own stage level, with the cut that
    // separates it from the block.
    void AddGapRectangles(const BlockPlacement& block, const GapCutLevels& levels,
                          const GapStageLevels& stages);

    // The waste statistics over every rectangle present.
    void Finish();

    const DemandPiece& CandidateAt(int32_t gene) const {
        return candidates_[individual_.Order[gene]];
    }
    PlyraChromosomeNStages& Individual() { return individual_; }
    const PlyraChromosomeNStages& Individual() const { return individual_; }

    // The extents along x and y of the piece at a gene position, as its
    // rotation gene lays it.
    int32_t ExtentX(int32_t gene) const;
    int32_t ExtentY(int32_t gene) const;

  private:
    RectangleTrims TrimsOf(const WasteRectangle& w) const;
    PositionGaps GapsAt(const WasteRectangle& w, const RectangleTrims& t, int32_t x,
                        int32_t y) const;
    bool PieceFitsAlone(const DemandPiece& p, const CandidatePosition& at) const;
    // The holes' reach into p at (x, y), where at stands, in every
    // orientation in which it may fit there: an orientation that has no room
    // there, nor at any later x or y, reaches kNoRoom both ways.
    HoleIndex::Reach PieceReach(const DemandPiece& p, const CandidatePosition& at, int64_t x,
                                int64_t y) const;
    bool HasNoRoom(int64_t sizeX, int64_t sizeY, const CandidatePosition& at) const;
    // Whether p is no larger than w in some orientation it may lie in: where
    // it is, it fits alone nowhere in w.
    static bool FitsBySize(const DemandPiece& p, const WasteRectangle& w) {
        return (p.Length <= w.SizeX && p.Width <= w.SizeY) ||
               (p.CanRotate != 0 && p.Width <= w.SizeX && p.Length <= w.SizeY);
    }
    // Candidate coordinate k of one axis of a rectangle from lo to hi: first
    // lo + near, then edges[k - 1] for the k that EdgeIndices gives; each
    // used only when it lies within lo .. hi.
    static bool PositionAt(const std::vector<int32_t>& edges, int32_t lo, int32_t hi, int32_t near,
                           int32_t k, int32_t& value);
    // Where a block laid at the position's offsets stands; false when the
    // offsets pass the rectangle's far corner, where nothing fits.
    static bool OffsetPosition(const CandidatePosition& at, int32_t& x, int32_t& y) {
        const WasteRectangle& w = *at.Rect;
        const int64_t wideX = int64_t{w.TopX} + at.Gaps.OffX;
        const int64_t wideY = int64_t{w.TopY} + at.Gaps.OffY;
        if (wideX > w.BottomX || wideY > w.BottomY) return false;
        x = int32_t(wideX);
        y = int32_t(wideY);
        return true;
    }
    static EdgeIndexRange EdgeIndices(const std::vector<int32_t>& edges, int32_t lo, int32_t hi);

    const TCutSingleSheet2D& opt_;
    PlyraChromosomeNStages& individual_;
    const DemandPiece* candidates_;
    const HoleIndex holes_;
    // The rectangle search's record of where the holes held the piece, by
    // height; empty until they first do.
    mutable std::vector<HeldFrom> held_;
    const HoleCoordinateLists& lists_;
};

// Offers the blocks of the piece at one gene position, found at one position
// of a free rectangle, to the decoder's choice, the most pieces first; it
// answers whether the choice took one. A grid decoder offers every factor
// pair of each piece count; with single-piece strips a block is one row (or
// column) of pieces, several only in an untouched rectangle.
class BlockOffer {
  public:
    BlockOffer(const TCutSingleSheet2D& opt, const NStagesDecoding& d, int32_t gene,
               bool singlePieceStrips, NStagesChoice& choice);

    bool operator()(const CandidatePosition& at);
    // Whether the choice could take a block of free rectangle w at all.
    bool MayTakeFrom(const WasteRectangle& w) const;

  private:
    // How many pieces fit along x and y, in the piece's gene orientation and
    // turned.
    struct Counts {
        int64_t X = 0;
        int64_t Y = 0;
        int64_t TurnedX = 0;
        int64_t TurnedY = 0;
    };

    Counts CountsAt(const CandidatePosition& at) const;
    bool OfferCount(const CandidatePosition& at, const Counts& c, int32_t k, bool mayTurn);
    bool Offer(const CandidatePosition& at, const FactorPair& f, int32_t px, int32_t py,
               bool turned);
    bool CutsWithinLimit(const CandidatePosition& at, int64_t bx, int64_t by) const;

    const TCutSingleSheet2D& opt_;
    const NStagesDecoding& d_;
    const DemandPiece& p_;
    int32_t gene_;
    bool single_;
    NStagesChoice& choice_;
    bool reached_ = false;
    bool untouched_ = false;
    int32_t parity_ = 0;
    int32_t sX_ = 0;
    int32_t sY_ = 0;
};

// Rectangle extents recomputed from the corners.
void UpdateExtents(WasteRectangle& w);

// Moves the near edge of a rectangle along x (along y) to a position that
// may lie past the 32-bit range: a blade beyond a block that ends at the
// sheet's far edge. Such a rectangle has no room; its extent stays exact and
// its edge is stored at the end of the range.
void SetNearEdgeX(WasteRectangle& w, int64_t x);
void SetNearEdgeY(WasteRectangle& w, int64_t y);

// Where cell `index` of a row of pieces of extent `side`, a blade apart,
// starts when the row starts at `origin`.
int32_t CellStart(int32_t origin, int32_t index, int32_t side, int32_t blade);

}  // namespace lumbrix

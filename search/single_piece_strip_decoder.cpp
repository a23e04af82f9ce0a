// The single-piece-strip decoder: a multi-stage decoder in which only an
// untouched rectangle (the sheet, or the rest of it beyond a strip) takes a
// row of identical pieces, each cut off as its own sub-strip, and every other
// rectangle takes one piece at a time, each leaving its own rest rectangle
// beside it.
#include <algorithm>
#include <utility>

#include "search/multistage_decoder_state.h"

namespace lumbrix {
namespace {

// The first stage's cuts and those inside one strip.
constexpr int32_t kStripLevel = 0;
constexpr int32_t kPieceEndLevel = 1;

// A rectangle of stage level s that is not untouched lies inside a strip cut
// at level s: its pieces are cut off at s + 1 and their rests at s + 2. The
// gap rectangles of a placement take the level at which their own pieces
// could be cut off that way once the gap is parted from the placement:
//   row across (A): the x gap is the rest of the strip beside the row (0),
//     the y gap is cut off over the row like the rest below a piece (1);
//   column across (B): the x gap is cut off beside the column inside its
//     section (1), the y gap after it (2), or without an x gap across the
//     whole strip like the rest of the strip (0);
//   piece in a strip along x (C): the x gap is cut off after the rest below
//     the piece (s + 2), the y gap after the x gap (s + 3), or without an x
//     gap together with the rest below the piece (s + 1);
//   piece in a strip along y (D): the x gap goes with the rest beside the
//     piece (s + 1), the y gap after it (s + 2).

// Lays a chosen row into its rectangle in one of four forms: a row (A) or
// column (B) across an untouched rectangle, or a single piece in a strip
// along x (C) or along y (D).
class StripPlacement {
  public:
    StripPlacement(const TCutSingleSheet2D& opt, NStagesDecoding& d) : opt_(opt), d_(d) {}

    void Place(const NStagesChoice& choice, int32_t gene) {
        const BlockPlacement block = d_.Prepare(choice, gene);
        const WasteRectangle& w = block.Rect;
        const bool untouched = w.StageLevel == 0 && w.Opened == 0;
        const int32_t s = block.Level;
        int32_t rest = -1;
        if (untouched && block.Parity == 0) {
            rest = LayRowAcross(block);
            d_.AddGapRectangles(block, {1, 2, 2, 2}, {0, 1, 1});
        } else if (untouched) {
            rest = LayColumnAcross(block);
            d_.AddGapRectangles(block, {2, 2, 3, 3}, {1, 2, 0});
        } else if (block.Parity == 0) {
            rest = LayPiecesAlongX(block);
            d_.AddGapRectangles(block, {1, s + 1, 2, 2}, {s + 2, s + 3, s + 1});
        } else {
            rest = LayPiecesAlongY(block);
            d_.AddGapRectangles(block, {2, 2, 1, 1}, {s + 1, s + 2, s + 2});
        }
        Shrink(block, untouched);
        if (rest >= 0) {
            WasteRectangle* wastes = d_.Individual().Sheet.Wastes;
            std::swap(wastes[rest], wastes[block.Index]);
        }
    }

  private:
    int32_t Thickness(int32_t rest) const {
        return rest < 0 ? rest + opt_.BladeWidth : opt_.BladeWidth;
    }

    // A piece-end cut counts only when it lies before the rectangle's far
    // edge; returns it, or null when it does not count.
    CutRecord* PieceEndCut(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool beforeFarEdge,
                           int32_t level) {
        if (!beforeFarEdge) return nullptr;
        return &d_.AddCut(x1, y1, x2, y2, opt_.BladeWidth, level);
    }

    // The last piece-end cut reaches back over the gap before the block when
    // room is left beyond the block; a thin rest only takes its own width.
    void ExtendLastCut(CutRecord* last, int64_t room, bool vertical, const WasteRectangle& w) {
        if (last == nullptr || room <= -opt_.BladeWidth) return;
        if (vertical) {
            last->TopY = w.TopY;
        } else {
            last->TopX = w.TopX;
        }
        if (room < 0) last->CutThickness = int32_t(room + opt_.BladeWidth);
    }

    // The room left beside a block of extent `block` at offset `offset` in a
    // rectangle of extent `extent`, less the blade after the block.
    int64_t RoomBeyond(int32_t extent, int32_t block, int64_t offset) const {
        return int64_t{extent} - block - opt_.BladeWidth - offset;
    }

    // Adds a rest rectangle when both its extents are at least 1; returns its
    // index or -1.
    int32_t AddRest(const WasteRectangle& rest) {
        return rest.SizeX >= 1 && rest.SizeY >= 1 ? d_.AddRectangle(rest) : -1;
    }

    int32_t LayRowAcross(const BlockPlacement& k) {
        const WasteRectangle& w = k.Rect;
        const int32_t b = opt_.BladeWidth;
        const int32_t x0 = k.Left(), y0 = k.Top();
        CutRecord* last = nullptr;
        for (int32_t j = 0; j < k.A; ++j) {
            const int32_t start = CellStart(x0, j, k.SX, b), end = start + k.SX;
            last = PieceEndCut(end, y0, end, y0 + k.Y, end < w.BottomX, kPieceEndLevel);
            d_.AddPiece(k, k.Gene + j, start, y0);
        }
        WasteRectangle below = w;
        SetNearEdgeY(below, int64_t{k.Bottom()} + b);
        below.StageLevel = 0;
        below.Opened = 0;
        if (below.SizeY > -b) {
            d_.AddCut(w.TopX, y0 + k.Y, w.BottomX, y0 + k.Y, Thickness(below.SizeY), kStripLevel);
        }
        ExtendLastCut(last, RoomBeyond(w.SizeX, k.X, k.Gaps.OffX), true, w);
        return AddRest(below);
    }

    int32_t LayColumnAcross(const BlockPlacement& k) {
        const WasteRectangle& w = k.Rect;
        const int32_t b = opt_.BladeWidth;
        const int32_t x0 = k.Left(), y0 = k.Top();
        CutRecord* last = nullptr;
        for (int32_t j = 0; j < k.B; ++j) {
            const int32_t start = CellStart(y0, j, k.SY, b), end = start + k.SY;
            last = PieceEndCut(x0, end, x0 + k.SX, end, end < w.BottomY, kPieceEndLevel);
            d_.AddPiece(k, k.Gene + j, x0, start);
        }
        WasteRectangle beside = w;
        SetNearEdgeX(beside, int64_t{k.Right()} + b);
        beside.StageLevel = 0;
        beside.Opened = 0;
        if (beside.SizeX > -b) {
            d_.AddCut(x0 + k.X, w.TopY, x0 + k.X, w.BottomY, Thickness(beside.SizeX), kStripLevel);
        }
        ExtendLastCut(last, RoomBeyond(w.SizeY, k.Y, k.Gaps.OffY), false, w);
        return AddRest(beside);
    }

    // Each piece across the whole strip, its rest below it.
    int32_t LayPiecesAlongX(const BlockPlacement& k) {
        const WasteRectangle& w = k.Rect;
        const int32_t b = opt_.BladeWidth, s = k.Level;
        const int32_t x0 = k.Left(), y0 = k.Top();
        CutRecord* last = nullptr;
        int32_t rest = -1;
        for (int32_t j = 0; j < k.A; ++j) {
            const int32_t start = CellStart(x0, j, k.SX, b), end = start + k.SX;
            last = PieceEndCut(end, y0, end, w.BottomY, end < w.BottomX, s + 1);
            const PlacedPiece& piece = d_.AddPiece(k, k.Gene + j, start, y0);
            WasteRectangle below = w;
            below.TopX = j == 0 ? w.TopX : piece.TopX;
            below.BottomX = piece.BottomX;
            below.SizeX = below.BottomX - below.TopX;
            SetNearEdgeY(below, int64_t{k.Bottom()} + b);
            below.StageLevel = s + 1;
            below.Opened = 1;
            if (below.SizeY > -b) {
                d_.AddCut(below.TopX, y0 + k.Y, below.BottomX, y0 + k.Y, Thickness(below.SizeY),
                          s + 2);
            }
            rest = AddRest(below);
        }
        ExtendLastCut(last, RoomBeyond(w.SizeX, k.X, k.Gaps.OffX), true, w);
        return rest;
    }

    // Each piece across the whole strip, its rest beside it.
    int32_t LayPiecesAlongY(const BlockPlacement& k) {
        const WasteRectangle& w = k.Rect;
        const int32_t b = opt_.BladeWidth, s = k.Level;
        const int32_t x0 = k.Left(), y0 = k.Top();
        CutRecord* last = nullptr;
        int32_t rest = -1;
        for (int32_t j = 0; j < k.B; ++j) {
            const int32_t start = CellStart(y0, j, k.SY, b), end = start + k.SY;
            last = PieceEndCut(x0, end, w.BottomX, end, end < w.BottomY, s + 1);
            const PlacedPiece& piece = d_.AddPiece(k, k.Gene + j, x0, start);
            WasteRectangle beside = w;
            beside.TopY = j == 0 ? w.TopY : piece.TopY;
            beside.BottomY = piece.BottomY;
            beside.SizeY = beside.BottomY - beside.TopY;
            SetNearEdgeX(beside, int64_t{piece.BottomX} + b);
            beside.StageLevel = s + 1;
            beside.Opened = 1;
            if (beside.SizeX > -b) {
                d_.AddCut(piece.BottomX, beside.TopY, piece.BottomX, beside.BottomY,
                          Thickness(beside.SizeX), s + 2);
            }
            rest = AddRest(beside);
        }
        ExtendLastCut(last, w.BottomY - w.TopY - k.Y - b - k.Gaps.OffY, false, w);
        return rest;
    }

    // The rectangle keeps the rest of its strip beyond the block; an
    // untouched rectangle becomes the opened rest of the first strip.
    void Shrink(const BlockPlacement& k, bool untouched) {
        WasteRectangle& w = d_.Individual().Sheet.Wastes[k.Index];
        const int32_t b = opt_.BladeWidth;
        if (k.Parity == 0) {
            SetNearEdgeX(w, int64_t{k.Right()} + b);
            if (untouched) w.BottomY = k.Bottom();
            w.SizeY = w.BottomY - w.TopY;
        } else {
            SetNearEdgeY(w, int64_t{k.Bottom()} + b);
            if (untouched) w.BottomX = k.Right();
            w.SizeX = w.BottomX - w.TopX;
        }
        w.Opened = 1;
        if (untouched) w.StageLevel = 0;
    }

    const TCutSingleSheet2D& opt_;
    NStagesDecoding& d_;
};

}  // namespace

void TCutSingleSheet2D::DecodeNStagesSinglePieceStrips(PlyraChromosomeNStages& c,
                                                       const DemandPiece* candidates, int32_t,
                                                       const WasteRectangle& sheet,
                                                       const HoleRecord* holes, int32_t holeCount,
                                                       const HoleCoordinateLists& lists) const {
    NStagesDecoding d(*this, c, candidates, holes, holeCount, lists);
    const int32_t usedX = c.UsedX, usedY = c.UsedY;
    d.Reset(sheet);
    // This decoder keeps the used extents the individual had.
    c.UsedX = usedX;
    c.UsedY = usedY;
    StripPlacement placement(*this, d);
    auto searched = [&](const WasteRectangle& w) {
        if (NumberOfStages == 1) return w.StageLevel == 0 && w.Opened == 0;
        return w.StageLevel + 1 < NumberOfStages;
    };
    auto search = [&](int32_t gene) {
        NStagesChoice choice;
        const DemandPiece& p = d.CandidateAt(gene);
        for (int32_t index = 0; index < c.Sheet.WasteCount; ++index) {
            if (!searched(c.Sheet.Wastes[index])) continue;
            d.SearchRectangle(index, p, BlockOffer(*this, d, gene, true, choice));
        }
        return choice;
    };
    d.RunGenes(search,
               [&](const NStagesChoice& choice, int32_t gene) { placement.Place(choice, gene); });
    d.Finish();
}

}  // namespace lumbrix

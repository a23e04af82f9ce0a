// The multi-stage decoder: lays the genes out in order, each run of identical
// pieces as the largest grid block that fits a free rectangle in which a
// further stage may be cut, cuts the strip that holds the block off the
// rectangle at the rectangle's stage level and keeps the rest of the strip
// (one level deeper) and the rest of the rectangle (same level) as free
// rectangles.
#include <algorithm>
#include <cstdlib>

#include "search/individual_operations.h"
#include "search/multistage_decoder_state.h"
#include "search/piece_orders.h"

namespace lumbrix {
namespace {

// The gap cut levels of a grid placement: fixed numbers by the strip's
// direction and the rectangle's edge, the same for both forms of a gap.
GapCutLevels GridGapLevels(const BlockPlacement& block) {
    constexpr int32_t kOnSheetEdge = 3, kInside = 1, kAcross = 2;
    const WasteRectangle& w = block.Rect;
    if (block.Parity == 0) {
        const int32_t x = w.TopY == 0 ? kOnSheetEdge : kInside;
        return {x, x, kAcross, kAcross};
    }
    const int32_t y = w.TopX == 0 ? kOnSheetEdge : kInside;
    return {kAcross, kAcross, y, y};
}

// The stage levels of a grid placement's gap rectangles. Strip along x: the
// x gap spans the strip's height beside the block, like the rest of the
// strip (s + 1); the y gap is cut off across the block's extent (s + 2).
// Strip along y: the x gap is cut off inside the block's section (s + 2),
// the y gap after it (s + 3), or, without an x gap, across the whole strip
// like the rest of the strip (s + 1). Pieces in the gap across the block's
// columns (rows) hold those cuts back until the gap is cut off; the block's
// rows (columns) are then cut together with the gap, its columns (rows) one
// level deeper, which a gap at s + 2 still leaves within the stage count.
GapStageLevels GridGapStages(const BlockPlacement& block) {
    const int32_t s = block.Level;
    if (block.Parity == 0) return {s + 1, s + 2, s + 2};
    return {s + 2, s + 3, s + 1};
}

// Lays a chosen grid block into its rectangle: the pieces with the cuts
// between them, the gap rectangles, then the strip cut, the rest of the
// rectangle beyond the strip and the rest of the strip beside the block.
class GridPlacement {
  public:
    GridPlacement(const TCutSingleSheet2D& opt, NStagesDecoding& d) : opt_(opt), d_(d) {}

    void Place(const NStagesChoice& choice, int32_t gene) {
        const BlockPlacement block = d_.Prepare(choice, gene);
        UpdateUsedExtents(block);
        if (block.Parity == 0) {
            LayColumns(block);
        } else {
            LayRows(block);
        }
        d_.AddGapRectangles(block, GridGapLevels(block), GridGapStages(block));
        if (block.Parity == 0) {
            CutStripAlongX(block);
        } else {
            CutStripAlongY(block);
        }
    }

  private:
    void UpdateUsedExtents(const BlockPlacement& block) {
        PlyraChromosomeNStages& c = d_.Individual();
        const WasteRectangle& w = block.Rect;
        if (block.Parity == 0) {
            c.UsedX = std::max(c.UsedX, w.BottomX);
            c.UsedY = std::max(c.UsedY, w.TopY + block.Y);
        } else {
            c.UsedX = std::max(c.UsedX, w.TopX + block.X);
            c.UsedY = std::max(c.UsedY, w.BottomY);
        }
    }

    // Strip along x: column by column, each column top to bottom.
    void LayColumns(const BlockPlacement& k) {
        const WasteRectangle& w = k.Rect;
        const int32_t b = opt_.BladeWidth, s = k.Level;
        const int32_t x0 = k.Left(), y0 = k.Top();
        const int32_t rowLevel = k.X < w.SizeX ? s + 2 : (k.A == 1 ? s : s + 2);
        for (int32_t cx = 0; cx < k.A; ++cx) {
            const int32_t left = CellStart(x0, cx, k.SX, b);
            if (cx >= 1) d_.AddCut(left - b, y0, left - b, y0 + k.Y, b, s + 1);
            for (int32_t cy = 0; cy < k.B; ++cy) {
                const int32_t top = CellStart(y0, cy, k.SY, b);
                if (cy >= 1) d_.AddCut(left, top - b, left + k.SX, top - b, b, rowLevel);
                d_.AddPiece(k, k.Gene + cx * k.B + cy, left, top);
            }
        }
    }

    // Strip along y: row by row, each row left to right.
    void LayRows(const BlockPlacement& k) {
        const WasteRectangle& w = k.Rect;
        const int32_t b = opt_.BladeWidth, s = k.Level;
        const int32_t x0 = k.Left(), y0 = k.Top();
        const int32_t columnLevel = k.Y < w.SizeY ? s + 2 : (k.B == 1 ? s : s + 2);
        for (int32_t cy = 0; cy < k.B; ++cy) {
            const int32_t top = CellStart(y0, cy, k.SY, b);
            if (cy >= 1) d_.AddCut(x0, top - b, x0 + k.X, top - b, b, s + 1);
            for (int32_t cx = 0; cx < k.A; ++cx) {
                const int32_t left = CellStart(x0, cx, k.SX, b);
                if (cx >= 1) d_.AddCut(left - b, top, left - b, top + k.SY, b, columnLevel);
                d_.AddPiece(k, k.Gene + cy * k.A + cx, left, top);
            }
        }
    }

    // A cut of blade width, or only as thick as the thin rest beyond it.
    int32_t Thickness(int32_t rest) const {
        return rest < 0 ? rest + opt_.BladeWidth : opt_.BladeWidth;
    }

    // The rest beyond the strip and the rest of the strip beyond the block
    // start a blade past them, which past the sheet's far edge may lie
    // beyond the 32-bit range.
    void CutStripAlongX(const BlockPlacement& k) {
        const int32_t b = opt_.BladeWidth, s = k.Level;
        const WasteRectangle& old = k.Rect;
        const int32_t stripEnd = k.Bottom(), blockEnd = k.Right();
        WasteRectangle rest = old;
        SetNearEdgeY(rest, int64_t{stripEnd} + b);
        rest.Opened = 1;
        WasteRectangle& w = d_.Individual().Sheet.Wastes[k.Index];
        SetNearEdgeX(w, int64_t{blockEnd} + b);
        w.BottomY = stripEnd;
        w.SizeY = w.BottomY - w.TopY;
        w.Opened = 1;
        w.StageLevel = s + 1;
        if (rest.SizeY > -b) {
            d_.AddCut(old.TopX, stripEnd, old.BottomX, stripEnd, Thickness(rest.SizeY), s);
        }
        if (w.SizeX > -b) {
            d_.AddCut(blockEnd, old.TopY, blockEnd, stripEnd, Thickness(w.SizeX), s + 1);
        }
        if (rest.SizeX > 0 && rest.SizeY > 0) d_.AddRectangle(rest);
    }

    void CutStripAlongY(const BlockPlacement& k) {
        const int32_t b = opt_.BladeWidth, s = k.Level;
        const WasteRectangle& old = k.Rect;
        const int32_t stripEnd = k.Right(), blockEnd = k.Bottom();
        WasteRectangle rest = old;
        SetNearEdgeX(rest, int64_t{stripEnd} + b);
        rest.Opened = 1;
        WasteRectangle& w = d_.Individual().Sheet.Wastes[k.Index];
        SetNearEdgeY(w, int64_t{blockEnd} + b);
        w.BottomX = stripEnd;
        w.SizeX = w.BottomX - w.TopX;
        w.Opened = 1;
        w.StageLevel = s + 1;
        if (rest.SizeX > -b) {
            d_.AddCut(stripEnd, old.TopY, stripEnd, old.BottomY, Thickness(rest.SizeX), s);
        }
        if (w.SizeY > -b) {
            d_.AddCut(old.TopX, blockEnd, stripEnd, blockEnd, Thickness(w.SizeY), s + 1);
        }
        if (rest.SizeX > 0 && rest.SizeY > 0) d_.AddRectangle(rest);
    }

    const TCutSingleSheet2D& opt_;
    NStagesDecoding& d_;
};

}  // namespace

bool NStagesChoice::RulesOut(const WasteRectangle& w) const {
    return Index != -1 && CompareValue(RectangleArea(w), Area, kLayoutAreaTolerance) > 0;
}

bool TCutSingleSheet2D::TryWasteForPiece(const WasteRectangle& w, int32_t bx, int32_t by,
                                         int32_t index, int32_t a, int32_t b,
                                         NStagesChoice& choice) const {
    const int32_t lx = w.SizeX - bx, ly = w.SizeY - by;
    const double area = RectangleArea(w);
    bool take = choice.Index == -1;
    if (!take) {
        const int byArea = CompareValue(area, choice.Area, kLayoutAreaTolerance);
        take = byArea < 0 ||
               (byArea == 0 && IsBetterLeftover(lx, ly, choice.LeftoverX, choice.LeftoverY));
    }
    if (!take) return false;
    choice.Index = index;
    choice.A = a;
    choice.B = b;
    choice.LeftoverX = lx;
    choice.LeftoverY = ly;
    choice.Area = area;
    return true;
}

void TCutSingleSheet2D::DecodeNStages(PlyraChromosomeNStages& c, const DemandPiece* candidates,
                                      int32_t, const WasteRectangle& sheet, const HoleRecord* holes,
                                      int32_t holeCount, const HoleCoordinateLists& lists) const {
    NStagesDecoding d(*this, c, candidates, holes, holeCount, lists);
    d.Reset(sheet);
    GridPlacement placement(*this, d);
    auto search = [&](int32_t gene) {
        NStagesChoice choice;
        const DemandPiece& p = d.CandidateAt(gene);
        for (int32_t index = 0; index < c.Sheet.WasteCount; ++index) {
            if (c.Sheet.Wastes[index].StageLevel + 1 > NumberOfStages) continue;
            d.SearchRectangle(index, p, BlockOffer(*this, d, gene, false, choice));
        }
        return choice;
    };
    d.RunGenes(search,
               [&](const NStagesChoice& choice, int32_t gene) { placement.Place(choice, gene); });
    d.Finish();
}

}  // namespace lumbrix

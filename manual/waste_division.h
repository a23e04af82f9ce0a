// The division of one waste of the edited sheet by a piece added by hand:
// the piece anchored in the corner that its top corner points to, up to two
// dividing cuts with the wastes beyond them, the cuts and strips along
// trimmed sheet edges, and the old waste replaced by what remains. The
// guillotine and the multi-stage additions run these steps in their orders.
#pragma once

#include <cstdint>

#include "engine/plyra_impl.h"
#include "manual/piece_placement.h"

namespace lumbrix {

// The corner of the waste at which the piece is anchored.
enum WasteQuadrant : int32_t {
    kQuadrantTopLeft = 0,
    kQuadrantTopRight = 1,
    kQuadrantBottomRight = 2,
    kQuadrantBottomLeft = 3,
};

// What an addition reports: the removed waste, the wastes beyond the first
// and second dividing cut (in the array the call leaves) and the two cuts;
// -1 for what was not made.
struct AdditionIndices {
    int32_t WasteRemoved = -1;
    int32_t WasteInserted1 = -1;
    int32_t WasteInserted2 = -1;
    int32_t CutInserted1 = -1;
    int32_t CutInserted2 = -1;
};

// Writes the five indices to an addition's out-parameters.
void WriteAdditionIndices(const AdditionIndices& indices, int32_t* IndexWasteRemoved,
                          int32_t* IndexWasteInserted1, int32_t* IndexWasteInserted2,
                          int32_t* IndexCutInserted1, int32_t* IndexCutInserted2);

// The common body of the piece additions: finds the waste under the rules
// (multi-stage or guillotine), chooses the cut type (the multi-stage rules
// ignore cutType), tests the cut length and, when allowed, places the piece
// and divides the waste. Returns AllowAdd; indices stay -1 on a refusal. Stock
// piece 0 must exist for anything to be added.
int32_t AddPieceToSheet(TPlyraImpl& engine, Chromosome& sheet, const PieceRequest& piece,
                        PlacementRules rules, int32_t cutType, int32_t rotated, int32_t externalID,
                        AdditionIndices& indices);

class WasteDivision {
  public:
    // The quadrant, the side trims and the clearances come from the waste as
    // it is now.
    WasteDivision(TPlyraImpl& engine, Chromosome& sheet, const StockPiece& stock,
                  int32_t wasteIndex, const PieceRequest& piece);

    // Cuts the trims of the y sides (or of the x sides) across the whole
    // waste: the near side when trimmed, the far side when trimmed and the
    // piece then fills the waste between the clearances. The waste shrinks
    // past each cut, and that side counts as untrimmed from then on.
    void CutTrims(bool ySides);
    // Appends the piece, anchored in the quadrant's corner.
    void PlacePiece(int32_t rotated, int32_t externalID);
    // Up to two dividing cuts, the first across the whole waste.
    void MakeDividingCuts(int32_t cutType);
    // The strips along the trimmed sides, near x, near y, far x, far y, of
    // the axes asked for.
    void MakeStrips(bool xSides, bool ySides);
    // The old waste leaves the array; the sheet's totals follow.
    void ReplaceOldWaste();

    const AdditionIndices& Indices() const { return indices_; }

  private:
    int64_t X1() const { return waste_.TopX; }
    int64_t Y1() const { return waste_.TopY; }
    int64_t X2() const { return waste_.BottomX; }
    int64_t Y2() const { return waste_.BottomY; }
    WasteSide NearX() const;
    WasteSide NearY() const;
    static bool IsXSide(WasteSide side) { return side == kSideLeft || side == kSideRight; }
    static WasteSide Opposite(WasteSide side);
    // Whether the piece fills the waste between the clearances along the axis.
    bool FillsAxis(bool xAxis) const;

    // One dividing cut, horizontal or vertical, across [from, to] of the
    // other axis; slot 1 or 2 of the reported indices. Whether it was made.
    bool Divide(bool horizontal, int64_t from, int64_t to, int32_t slot);
    // The strip waste (when it has an area) and the cut between a trimmed
    // side's edge zone and the rest, across [from, to] of the other axis.
    void AppendEdgeZone(WasteSide side, int64_t from, int64_t to);
    void AppendCut(bool horizontal, int64_t at, int64_t from, int64_t to, int64_t thickness);
    int64_t FarStripFrom() const;
    int64_t FarStripTo() const;

    TPlyraImpl& engine_;
    Chromosome& sheet_;
    int32_t wasteIndex_;
    WasteRectangle waste_;  // the chosen waste as the steps so far left it
    PieceRequest piece_;
    int32_t quadrant_ = kQuadrantTopLeft;
    int64_t trim_[kSideCount] = {};
    int64_t clearance_[kSideCount] = {};
    int64_t blade_ = 0;
    int64_t px1_ = 0, py1_ = 0, px2_ = 0, py2_ = 0;  // the placed piece
    bool verticalCutMade_ = false;
    AdditionIndices indices_;
};

}  // namespace lumbrix

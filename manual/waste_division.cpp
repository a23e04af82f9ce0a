// The division of a waste by a piece added by hand: anchoring, dividing cuts,
// edge-zone cuts and strips, and the replacement of the old waste. Positions
// are formed in 64 bits and stored as the records' 32-bit coordinates.
#include "manual/waste_division.h"

#include <algorithm>

#include "manual/edit_sheet.h"

namespace lumbrix {

namespace {

int32_t Narrow(int64_t v) {
    return static_cast<int32_t>(v);
}

// The extents come from the stored 32-bit corners, so corners and sizes agree. The other fields of
// the waste stay as they are.
void SetCorners(WasteRectangle& waste, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    waste.TopX = Narrow(x1);
    waste.TopY = Narrow(y1);
    waste.BottomX = Narrow(x2);
    waste.BottomY = Narrow(y2);
    waste.SizeX = ExtentBetween(waste.TopX, waste.BottomX);
    waste.SizeY = ExtentBetween(waste.TopY, waste.BottomY);
}

// A zeroed waste, as the dividing cuts leave beyond them.
WasteRectangle BlankWaste() {
    WasteRectangle waste;
    waste.TopCut = waste.LeftCut = waste.BottomCut = waste.RightCut = waste.SplitFrom = 0;
    return waste;
}

// The list grows by one record on each call, so pointers and references into the old array are
// invalid afterwards. The new record is copied before the old array is deleted.
void AppendPiece(TSheet& sheet, const PlacedPiece& piece) {
    PlacedPiece* grown = new PlacedPiece[sheet.PieceCount + 1]{};
    std::copy(sheet.Pieces, sheet.Pieces + sheet.PieceCount, grown);
    grown[sheet.PieceCount] = piece;
    delete[] sheet.Pieces;
    sheet.Pieces = grown;
    ++sheet.PieceCount;
}

// Each axis is split at its midpoint, and a point exactly on it counts as right or bottom: in a
// waste from x 0 to 1000, 499 is left and 500 is right. The sum is formed wide because two large
// coordinates can exceed 32 bits.
int32_t QuadrantOf(const WasteRectangle& waste, int32_t x, int32_t y) {
    const int64_t mx = (int64_t{waste.TopX} + waste.BottomX) / 2;
    const int64_t my = (int64_t{waste.TopY} + waste.BottomY) / 2;
    if (y < my) return x < mx ? kQuadrantTopLeft : kQuadrantTopRight;
    return x < mx ? kQuadrantBottomLeft : kQuadrantBottomRight;
}

}  // namespace

// All five pointers are written, so a caller that ignores an index still has to pass a place for
// it.
void WriteAdditionIndices(const AdditionIndices& indices, int32_t* IndexWasteRemoved,
                          int32_t* IndexWasteInserted1, int32_t* IndexWasteInserted2,
                          int32_t* IndexCutInserted1, int32_t* IndexCutInserted2) {
    *IndexWasteRemoved = indices.WasteRemoved;
    *IndexWasteInserted1 = indices.WasteInserted1;
    *IndexWasteInserted2 = indices.WasteInserted2;
    *IndexCutInserted1 = indices.CutInserted1;
    *IndexCutInserted2 = indices.CutInserted2;
}

// The quadrant is taken from the waste as it was found, before CutTrims shrinks it. Members are
// initialised in the order the class declares them, so waste_ has to be declared before quadrant_.
WasteDivision::WasteDivision(TPlyraImpl& engine, Chromosome& sheet, const StockPiece& stock,
                             int32_t wasteIndex, const PieceRequest& piece)
    : engine_(engine),
      sheet_(sheet),
      wasteIndex_(wasteIndex),
      waste_(sheet.Sheet.Wastes[wasteIndex]),
      piece_(piece),
      quadrant_(QuadrantOf(waste_, piece.TopX, piece.TopY)),
      blade_(EditBladeWidth(engine)) {
    // The division keeps its own trims and clearances because CutTrims sets them to 0 side by side
    // as it cuts them off.
    const WasteSideTrims sides = SideTrimsOf(engine, stock, waste_);
    std::copy(sides.Trim, sides.Trim + kSideCount, trim_);
    std::copy(sides.Clearance, sides.Clearance + kSideCount, clearance_);
    indices_.WasteRemoved = wasteIndex;
}

WasteSide WasteDivision::NearX() const {
    const bool left = quadrant_ == kQuadrantTopLeft || quadrant_ == kQuadrantBottomLeft;
    return left ? kSideLeft : kSideRight;
}

WasteSide WasteDivision::NearY() const {
    const bool top = quadrant_ == kQuadrantTopLeft || quadrant_ == kQuadrantTopRight;
    return top ? kSideTop : kSideBottom;
}

// The sides are numbered top, left, bottom, right, so two steps around lead across: left 1 gives
// right 3, bottom 2 gives top 0.
WasteSide WasteDivision::Opposite(WasteSide side) {
    return static_cast<WasteSide>((side + 2) % kSideCount);
}

// True when the piece and both clearances use up the axis exactly: 980 with clearances of 10 and
// 10 in a waste of 1000. The answer stays the same after CutTrims takes off one side, since the
// waste and the clearances shrink by the same amount (990 = 980 + 0 + 10).
bool WasteDivision::FillsAxis(bool xAxis) const {
    if (xAxis) {
        return waste_.SizeX == piece_.SizeX + clearance_[kSideLeft] + clearance_[kSideRight];
    }
    return waste_.SizeY == piece_.SizeY + clearance_[kSideTop] + clearance_[kSideBottom];
}

void WasteDivision::CutTrims(bool ySides) {
    const WasteSide nearSide = ySides ? NearY() : NearX();
    for (const WasteSide side : {nearSide, Opposite(nearSide)}) {
        if (trim_[side] <= 0) continue;
        // The far trim is cut only when the piece reaches it. Otherwise it stays part of the waste
        // that a dividing cut leaves beyond the piece.
        if (side != nearSide && !FillsAxis(!ySides)) continue;
        if (ySides) {
            AppendEdgeZone(side, X1(), X2());
        } else {
            AppendEdgeZone(side, Y1(), Y2());
        }
        // The edge zone above had to be appended first: it is measured from the waste's old edge
        // and from the clearance that is cleared below.
        const int64_t c = clearance_[side];
        switch (side) {
            case kSideTop:
                SetCorners(waste_, X1(), Y1() + c, X2(), Y2());
                break;
            case kSideBottom:
                SetCorners(waste_, X1(), Y1(), X2(), Y2() - c);
                break;
            case kSideLeft:
                SetCorners(waste_, X1() + c, Y1(), X2(), Y2());
                break;
            default:
                SetCorners(waste_, X1(), Y1(), X2() - c, Y2());
                break;
        }
        // With trim and clearance at 0, PlacePiece does not keep the distance a second time,
        // Divide sees an untrimmed side, and MakeStrips skips it.
        trim_[side] = 0;
        clearance_[side] = 0;
    }
}

void WasteDivision::PlacePiece(int32_t rotated, int32_t externalID) {
    const int64_t pw = piece_.SizeX;
    const int64_t ph = piece_.SizeY;
    // The piece goes into the corner of its quadrant, not to the requested coordinates. A piece
    // 300 wide requested at x 600 in a waste from 0 to 1000 with a right clearance of 10 lands at
    // 690 to 990.
    px1_ = NearX() == kSideLeft ? X1() + clearance_[kSideLeft] : X2() - clearance_[kSideRight] - pw;
    py1_ = NearY() == kSideTop ? Y1() + clearance_[kSideTop] : Y2() - clearance_[kSideBottom] - ph;
    px2_ = px1_ + pw;
    py2_ = py1_ + ph;
    PlacedPiece placed;
    placed.TopX = Narrow(px1_);
    placed.TopY = Narrow(py1_);
    placed.BottomX = Narrow(px2_);
    placed.BottomY = Narrow(py2_);
    placed.SizeX = Narrow(pw);
    placed.SizeY = Narrow(ph);
    placed.Rotated = static_cast<int8_t>(rotated & 0xFF);
    // The index of the new record itself, so it must be read before AppendPiece raises the count.
    placed.DemandIndex = sheet_.Sheet.PieceCount;
    placed.DemandExternalID = externalID;
    AppendPiece(sheet_.Sheet, placed);
}

void WasteDivision::MakeDividingCuts(int32_t cutType) {
    // The band that holds the piece, in y and in x.
    const bool top = NearY() == kSideTop;
    const bool left = NearX() == kSideLeft;
    // The band runs from the waste's near edge to the piece's far side, so it includes the near
    // clearance: with a top clearance of 10 and a height of 300 it covers 0 to 310.
    const int64_t bandY1 = top ? Y1() : py1_;
    const int64_t bandY2 = top ? py2_ : Y2();
    const int64_t bandX1 = left ? X1() : px1_;
    const int64_t bandX2 = left ? px2_ : X2();
    if (cutType == kCutTypeHorizontal) {
        Divide(true, X1(), X2(), 1);
        Divide(false, bandY1, bandY2, 2);
    } else if (cutType == kCutTypeVertical) {
        // After a vertical cut the horizontal one crosses only the piece's own column. If none was
        // needed, nothing separates the column and the horizontal cut runs over the whole width.
        const bool first = Divide(false, Y1(), Y2(), 1);
        Divide(true, first ? bandX1 : X1(), first ? bandX2 : X2(), 2);
    }
}

// Makes one cut beside the piece and, if there is usable rest, the waste beyond it. The slot says
// which pair of reported indices is filled. Returns false, with that pair untouched, when no cut
// is needed.
bool WasteDivision::Divide(bool horizontal, int64_t from, int64_t to, int32_t slot) {
    int32_t thickness = 0;
    int32_t result;
    bool atStart;  // the piece lies at the start of the span (top, left)
    if (horizontal) {
        atStart = NearY() == kSideTop;
        result = engine_.DecideCutThickness(Narrow(piece_.SizeY), waste_.SizeY,
                                            Narrow(trim_[kSideTop]), Narrow(trim_[kSideBottom]),
                                            atStart ? 0 : 1, &thickness, kManualAxisY);
    } else {
        atStart = NearX() == kSideLeft;
        result = engine_.DecideCutThickness(Narrow(piece_.SizeX), waste_.SizeX,
                                            Narrow(trim_[kSideLeft]), Narrow(trim_[kSideRight]),
                                            atStart ? 0 : 1, &thickness, kManualAxisX);
    }
    if (result == kNoDividingCut) return false;
    const int64_t pieceFrom = horizontal ? py1_ : px1_;
    const int64_t pieceTo = horizontal ? py2_ : px2_;
    // A cut is stored by the start of its band, so one before the piece is moved back by its
    // thickness: for a piece starting at 690 and a thickness of 4, the cut is at 686 and its band
    // ends at 690.
    const int64_t at = atStart ? pieceTo : pieceFrom - thickness;
    (slot == 1 ? indices_.CutInserted1 : indices_.CutInserted2) = sheet_.Sheet.CutCount;
    AppendCut(horizontal, at, from, to, thickness);
    if (!horizontal) verticalCutMade_ = true;
    if (result != kCutWithWaste) return true;
    // The waste beyond the cut, one blade after it, to the waste's far side.
    const int64_t spanFrom = atStart ? pieceTo + blade_ : (horizontal ? Y1() : X1());
    // The waste reaches the edge of the old one, including a trim there, so the far trim remains
    // available to a later addition.
    const int64_t spanTo = atStart ? (horizontal ? Y2() : X2()) : pieceFrom - blade_;
    WasteRectangle beyond = BlankWaste();
    if (horizontal) {
        SetCorners(beyond, from, spanFrom, to, spanTo);
    } else {
        SetCorners(beyond, spanFrom, from, spanTo, to);
    }
    (slot == 1 ? indices_.WasteInserted1 : indices_.WasteInserted2) = sheet_.Sheet.WasteCount;
    AppendWaste(sheet_, beyond);
    return true;
}

void WasteDivision::MakeStrips(bool xSides, bool ySides) {
    const bool top = NearY() == kSideTop;
    const int64_t bandY1 = top ? Y1() : py1_;
    const int64_t bandY2 = top ? py2_ : Y2();
    // The near sides come first, then the far ones; the test on i below relies on this order.
    const WasteSide order[] = {NearX(), NearY(), Opposite(NearX()), Opposite(NearY())};
    for (int32_t i = 0; i < kSideCount; ++i) {
        const WasteSide side = order[i];
        const bool xSide = IsXSide(side);
        const bool far = i >= 2;
        if (!(xSide ? xSides : ySides) || trim_[side] <= 0) continue;
        if (far && !FillsAxis(xSide)) continue;
        if (xSide) {
            // The side strips run the full height of the band and so own its near corner. The near
            // top or bottom strip covers only the piece's width, which keeps the two from
            // overlapping.
            AppendEdgeZone(side, bandY1, bandY2);
        } else if (!far) {
            AppendEdgeZone(side, px1_, px2_);
        } else {
            AppendEdgeZone(side, FarStripFrom(), FarStripTo());
        }
    }
}

// The x span of the far top or bottom strip, by quadrant.
int64_t WasteDivision::FarStripFrom() const {
    // In the top quadrants the side strips end at the piece's lower edge, so the bottom strip also
    // takes the corner below them. At top right without a vertical cut, nothing divides off the
    // space left of the piece, and the strip starts at the waste's left edge.
    switch (quadrant_) {
        case kQuadrantTopLeft:
            return X1();
        case kQuadrantTopRight:
            return verticalCutMade_ ? px1_ : X1();
        default:
            return px1_;
    }
}

int64_t WasteDivision::FarStripTo() const {
    const bool right = quadrant_ == kQuadrantTopRight || quadrant_ == kQuadrantBottomRight;
    return right ? X2() : px2_;
}

// Divides the clearance into an outer strip and one blade-wide cut that ends where the usable area
// begins. With a clearance of 10 and a blade of 4, a top edge at 0 gives a strip from 0 to 6 and a
// cut at 6; a bottom edge at 1000 gives a cut at 990 and a strip from 994 to 1000.
void WasteDivision::AppendEdgeZone(WasteSide side, int64_t from, int64_t to) {
    const int64_t c = clearance_[side];
    // Starting from a copy lets the strip inherit the old waste's remaining fields, unlike the
    // blank waste in Divide.
    WasteRectangle strip = waste_;
    switch (side) {
        case kSideTop:
            SetCorners(strip, from, Y1(), to, Y1() + c - blade_);
            AppendCut(true, Y1() + c - blade_, from, to, blade_);
            break;
        case kSideBottom:
            SetCorners(strip, from, Y2() - c + blade_, to, Y2());
            AppendCut(true, Y2() - c, from, to, blade_);
            break;
        case kSideLeft:
            SetCorners(strip, X1(), from, X1() + c - blade_, to);
            AppendCut(false, X1() + c - blade_, from, to, blade_);
            break;
        default:
            SetCorners(strip, X2() - c + blade_, from, X2(), to);
            AppendCut(false, X2() - c, from, to, blade_);
            break;
    }
    // A clearance of just one blade leaves no strip: with trim 3, no breakage and blade 4 only the
    // cut is recorded.
    if (strip.SizeX > 0 && strip.SizeY > 0) AppendWaste(sheet_, strip);
}

// The cut is a line without extent across its own direction; its width is held in the thickness
// alone and counts from `at` towards larger coordinates.
void WasteDivision::AppendCut(bool horizontal, int64_t at, int64_t from, int64_t to,
                              int64_t thickness) {
    sheet_.GrowCuts();
    CutRecord& cut = sheet_.Sheet.Cuts[sheet_.Sheet.CutCount++];
    cut.TopX = Narrow(horizontal ? from : at);
    cut.TopY = Narrow(horizontal ? at : from);
    cut.BottomX = Narrow(horizontal ? to : at);
    cut.BottomY = Narrow(horizontal ? at : to);
    cut.CutThickness = Narrow(thickness);
}

// Must come last: until here the new wastes are appended behind the old one and wasteIndex_ stays
// valid.
void WasteDivision::ReplaceOldWaste() {
    engine_.RemoveWasteAt(sheet_, wasteIndex_);
    // Removal moves the later entries down by one: with three wastes and the old one at 1, new
    // wastes at 3 and 4 become 2 and 3. An inserted waste never has index 0 before this, as the
    // old one precedes it.
    if (indices_.WasteInserted1 > 0) --indices_.WasteInserted1;
    if (indices_.WasteInserted2 > 0) --indices_.WasteInserted2;
    sheet_.LargestWaste = LargestWasteArea(sheet_.Sheet);
    sheet_.UsedArea += static_cast<double>(piece_.SizeX) * static_cast<double>(piece_.SizeY);
}

// Returns 1 after an addition, or 0 with the sheet and indices unchanged. All refusals come before
// the division is built, because its steps change the sheet directly and nothing here undoes them.
int32_t AddPieceToSheet(TPlyraImpl& engine, Chromosome& sheet, const PieceRequest& piece,
                        PlacementRules rules, int32_t cutType, int32_t rotated, int32_t externalID,
                        AdditionIndices& indices) {
    const StockPiece* stock = engine.EditStock();
    if (stock == nullptr) return 0;
    const int32_t w = FindWasteForPiece(engine, sheet, *stock, piece, rules);
    if (w < 0) return 0;
    const bool multiStage = rules == PlacementRules::MultiStage;
    // A reference into the waste array, to be used only before the division starts appending and
    // removing entries.
    const WasteRectangle& waste = sheet.Sheet.Wastes[w];
    const int32_t type = CutTypeUnder(engine, rules, waste, cutType);
    if (!CutLengthAllows(engine.MaximalCutLength, type, waste, piece)) return 0;
    if (engine.MaximalCutLength == 0) engine.MaximalCutLength = LongerSide(*stock);
    // Horizontal bands have their edge zones cut along them first, and the
    // strips beside the piece only on the x sides; vertical bands the other
    // way round.
    const bool horizontalBands = engine.FirstDirectionMultiStages == 0;
    // The order matters: trims cut first make the bands start at the shrunk waste, the dividing
    // cuts need the placed piece's corners, and the strips need to know whether a vertical cut was
    // made.
    WasteDivision division(engine, sheet, *stock, w, piece);
    if (multiStage) division.CutTrims(horizontalBands);
    division.PlacePiece(rotated, externalID);
    division.MakeDividingCuts(type);
    if (multiStage) {
        division.MakeStrips(horizontalBands, !horizontalBands);
    } else {
        division.MakeStrips(true, true);
    }
    division.ReplaceOldWaste();
    // Read only after ReplaceOldWaste, which corrects the waste indices.
    indices = division.Indices();
    return 1;
}

}  // namespace lumbrix

// Where a piece given by hand may go on the edited sheet: the clearances at
// the trimmed sheet edges, the piece's rectangle after the corner exchange,
// the waste search, the cut type and the cut-length test. The piece additions
// and the position validity tests share them, so that a test answers exactly
// what the addition then does.
#pragma once

#include <cstdint>

#include "engine/plyra_impl.h"

namespace lumbrix {

// The CutType argument of the editor's operations: the direction of a new
// cut, or of the cut across the whole waste that a piece addition makes first.
enum ManualCutType : int32_t {
    kCutTypeChosen = 0,      // the operation chooses
    kCutTypeHorizontal = 1,  // a horizontal cut
    kCutTypeVertical = 2,    // a vertical cut
};

// Which wastes a piece may go into.
enum class PlacementRules {
    Guillotine,  // any containing waste the piece fits
    MultiStage,  // only whole bands and their rests, with the strip-height rule
    None,        // no waste at all (the nested mode)
};

// How far a piece stays from a trimmed edge: 0 without a trim, else the
// larger of the trim and one breakage strip (breakage + blade). A breakage
// minimum never set (-1) counts as 0 here, as in a run: the edge cut then
// lies within the sheet, a blade's width from the piece.
inline int64_t EdgeClearance(int64_t trim, int64_t breakage, int64_t blade) {
    if (trim == 0) return 0;
    const int64_t strip = (breakage > 0 ? breakage : 0) + blade;
    return trim > strip ? trim : strip;
}

// The sides of a waste rectangle.
enum WasteSide : int32_t {
    kSideTop = 0,
    kSideLeft = 1,
    kSideBottom = 2,
    kSideRight = 3,
    kSideCount = 4,
};

// The trim of each side of a waste (the stock's trim where the side lies on
// its sheet edge, else 0) and the clearance that keeps a piece from it.
struct WasteSideTrims {
    int64_t Trim[kSideCount] = {};
    int64_t Clearance[kSideCount] = {};
};
WasteSideTrims SideTrimsOf(const TPlyraImpl& engine, const StockPiece& stock,
                           const WasteRectangle& waste);

// The trims and clearances of the four edges of stock piece 0 (those of a
// waste that covers the whole sheet).
WasteSideTrims SheetEdgeTrims(const TPlyraImpl& engine, const StockPiece& stock);

// The piece's rectangle as an addition uses it: its top corner selects the
// waste and the corner; its signed extents are the placed piece's size.
struct PieceRequest {
    int32_t TopX = 0;
    int32_t TopY = 0;
    int64_t SizeX = 0;
    int64_t SizeY = 0;

    // A rectangle reversed in one coordinate only keeps a negative extent;
    // one wider than the coordinate range has no extent a record can hold.
    bool IsPlaceable() const {
        return SizeX >= 0 && SizeY >= 0 && SizeX <= INT32_MAX && SizeY <= INT32_MAX;
    }
};
// The corners are exchanged only when both coordinates are reversed.
PieceRequest RequestOf(int32_t TopX, int32_t TopY, int32_t BottomX, int32_t BottomY);

// The rules the editor's mode selects for the position tests and additions.
PlacementRules RulesOfMode(int32_t optimizationType);

// The first waste in index order that contains the request's top corner and
// takes the piece under the rules; -1 for none. Besides the fit rule, the
// piece must stay between the clearances of the waste's trimmed sides, since
// it is anchored a clearance away from them: the fit rule alone lets a piece
// reach over the far trim of a waste trimmed on all four sides. A reversed
// rectangle finds none: placed from its corner it would reach out of the
// waste.
int32_t FindWasteForPiece(const TPlyraImpl& engine, const Chromosome& sheet,
                          const StockPiece& stock, const PieceRequest& piece, PlacementRules rules);

// The guillotine choice for CutType 0: across the shorter side first, a
// square waste vertically. Other values stay.
int32_t GuillotineCutType(const WasteRectangle& waste, int32_t cutType);
// The multi-stage choice: along the bands for a waste where the bands begin,
// across the band for the rest of one.
int32_t MultiStageCutType(const TPlyraImpl& engine, const WasteRectangle& waste);
// The choice the rules make: the guillotine or the multi-stage one, and
// cutType as given without rules.
int32_t CutTypeUnder(const TPlyraImpl& engine, PlacementRules rules, const WasteRectangle& waste,
                     int32_t cutType);

// Whether the first cut across the waste and the second beside the piece stay
// within the maximal cut length, as stored; cut types other than 1 and 2 pass.
bool CutLengthAllows(int32_t maximalCutLength, int32_t cutType, const WasteRectangle& waste,
                     const PieceRequest& piece);

// The cut-length default: the longer side of the stock piece.
int32_t LongerSide(const StockPiece& stock);

}  // namespace lumbrix

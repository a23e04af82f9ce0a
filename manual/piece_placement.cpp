// Where a piece given by hand may go: the waste search with its eligibility
// and strip-height rules, the cut type and the cut-length test.
#include "manual/piece_placement.h"

#include <utility>

#include "engine/fit_rule.h"
#include "manual/edit_sheet.h"

namespace lumbrix {

namespace {

// All four edges count as inside, so a corner on the edge shared by two wastes lies in both.
bool ContainsPoint(const WasteRectangle& waste, int32_t x, int32_t y) {
    return waste.TopX <= x && x <= waste.BottomX && waste.TopY <= y && y <= waste.BottomY;
}

int64_t Magnitude(int64_t v) {
    return v < 0 ? -v : v;
}

// The fit rule on the request's size, unturned, on stock piece 0, with the
// breakage minimums a run would settle and the editor's blade width.
bool PieceFits(const TPlyraImpl& engine, const StockPiece& stock, const WasteRectangle& waste,
               const PieceRequest& piece) {
    const BreakageMinimums minimums = engine.SettledBreakageMinimums();
    const FitAllowances allowances{EditBladeWidth(engine), minimums.Length, minimums.Width};
    return PieceFitsInRectangle(static_cast<int32_t>(Magnitude(piece.SizeX)),
                                static_cast<int32_t>(Magnitude(piece.SizeY)), stock, waste,
                                allowances);
}

// Only pieces of about the band's height go into the rest of a band: the
// rest of a horizontal band takes a piece whose height is within the
// tolerance of the waste's, a vertical band the same with the widths.
bool PassesStripHeight(const TPlyraImpl& engine, const WasteRectangle& waste,
                       const PieceRequest& piece) {
    // A waste starting at the sheet edge is a whole band and takes any height. In the rest of a
    // horizontal band 500 high, with a tolerance of 10, a piece 490 high passes and one of 489
    // does not. A piece higher than the waste would pass here too; the tests run before this one
    // have to stop it.
    if (engine.OnlyPiecesOfTheSameHeightInAStrip == 0) return true;
    if (engine.FirstDirectionMultiStages == 0) {
        return waste.TopX == 0 ||
               int64_t{waste.SizeY} - Magnitude(piece.SizeY) <= engine.HeightTolerance;
    }
    return waste.TopY == 0 ||
           int64_t{waste.SizeX} - Magnitude(piece.SizeX) <= engine.HeightTolerance;
}

// Anchored a clearance away from a trimmed side, the piece must also keep
// the clearance from the opposite side.
bool StaysBetweenClearances(const TPlyraImpl& engine, const StockPiece& stock,
                            const WasteRectangle& waste, const PieceRequest& piece) {
    // The sizes are compared with their sign. A waste 1000 wide with clearances of 10 on the left
    // and 0 on the right takes a SizeX of up to 990.
    const WasteSideTrims sides = SideTrimsOf(engine, stock, waste);
    const int64_t* c = sides.Clearance;
    return piece.SizeX <= waste.SizeX - c[kSideLeft] - c[kSideRight] &&
           piece.SizeY <= waste.SizeY - c[kSideTop] - c[kSideBottom];
}

// PlacementRules::None would be handled like Guillotine here; FindWasteForPiece turns it away
// beforehand.
bool WasteTakesPiece(const TPlyraImpl& engine, const StockPiece& stock, const WasteRectangle& waste,
                     const PieceRequest& piece, PlacementRules rules) {
    if (rules == PlacementRules::MultiStage && !engine.IsWasteOpenForNextStage(waste)) {
        return false;
    }
    if (!ContainsPoint(waste, piece.TopX, piece.TopY)) return false;
    if (!PieceFits(engine, stock, waste, piece)) return false;
    if (!StaysBetweenClearances(engine, stock, waste, piece)) return false;
    return rules != PlacementRules::MultiStage || PassesStripHeight(engine, waste, piece);
}

}  // namespace

WasteSideTrims SideTrimsOf(const TPlyraImpl& engine, const StockPiece& stock,
                           const WasteRectangle& waste) {
    WasteSideTrims sides;
    int64_t* trim = sides.Trim;
    // Only a side lying exactly on the sheet's edge carries that edge's trim; a side within the
    // sheet gets 0.
    trim[kSideTop] = waste.TopY == 0 ? stock.TrimTop : 0;
    trim[kSideLeft] = waste.TopX == 0 ? stock.TrimLeft : 0;
    trim[kSideBottom] = waste.BottomY == stock.Width ? stock.TrimBottom : 0;
    trim[kSideRight] = waste.BottomX == stock.Length ? stock.TrimRight : 0;
    const int64_t blade = EditBladeWidth(engine);
    for (int32_t s = 0; s < kSideCount; ++s) {
        // Left and right clearances are measured along X and so use the length breakage, the same
        // pairing as in DecideCutThickness. These are the stored minimums, while PieceFits uses
        // the settled ones.
        const bool alongX = s == kSideLeft || s == kSideRight;
        const int64_t breakage =
            alongX ? engine.MinimalLengthBreakage : engine.MinimalWidthBreakage;
        sides.Clearance[s] = EdgeClearance(trim[s], breakage, blade);
    }
    return sides;
}

// Treats the stock piece as a single waste reaching all its edges, so that SideTrimsOf applies
// each trim.
WasteSideTrims SheetEdgeTrims(const TPlyraImpl& engine, const StockPiece& stock) {
    WasteRectangle whole;
    whole.BottomX = whole.SizeX = stock.Length;
    whole.BottomY = whole.SizeY = stock.Width;
    return SideTrimsOf(engine, stock, whole);
}

PieceRequest RequestOf(int32_t TopX, int32_t TopY, int32_t BottomX, int32_t BottomY) {
    // Corners are swapped only when both axes are reversed: (300, 200) to (100, 50) becomes a 200
    // by 150 request at (100, 50). With one axis reversed, as in (300, 50) to (100, 200), nothing
    // is swapped and SizeX is -200. The differences are formed in 64 bits, so far-apart
    // coordinates can't overflow.
    if (TopX > BottomX && TopY > BottomY) {
        std::swap(TopX, BottomX);
        std::swap(TopY, BottomY);
    }
    return {TopX, TopY, int64_t{BottomX} - TopX, int64_t{BottomY} - TopY};
}

PlacementRules RulesOfMode(int32_t optimizationType) {
    switch (optimizationType) {
        case kGuillotineMethod:
            return PlacementRules::Guillotine;
        case kMultiStageMethod:
            return PlacementRules::MultiStage;
        default:
            return PlacementRules::None;
    }
}

// Returns the first waste in array order that takes the piece, not the best fitting one, or -1.
// The order of the wastes therefore decides when the corner lies on a shared edge.
int32_t FindWasteForPiece(const TPlyraImpl& engine, const Chromosome& sheet,
                          const StockPiece& stock, const PieceRequest& piece,
                          PlacementRules rules) {
    if (rules == PlacementRules::None || !piece.IsPlaceable()) return -1;
    for (int32_t w = 0; w < sheet.Sheet.WasteCount; ++w) {
        if (WasteTakesPiece(engine, stock, sheet.Sheet.Wastes[w], piece, rules)) return w;
    }
    return -1;
}

// Left to choose, the cut runs along the waste's shorter side: 600 by 900 gets a horizontal cut
// 600 long. A square gets a vertical one.
int32_t GuillotineCutType(const WasteRectangle& waste, int32_t cutType) {
    if (cutType != kCutTypeChosen) return cutType;
    return waste.SizeX < waste.SizeY ? kCutTypeHorizontal : kCutTypeVertical;
}

// Where a band begins, the first cut runs along it and separates it from the waste; in the rest of
// a band it runs across. The caller's cut type has no say in this mode.
int32_t MultiStageCutType(const TPlyraImpl& engine, const WasteRectangle& waste) {
    if (engine.FirstDirectionMultiStages == 0) {
        return waste.TopX == 0 ? kCutTypeHorizontal : kCutTypeVertical;
    }
    return waste.TopY == 0 ? kCutTypeVertical : kCutTypeHorizontal;
}

int32_t CutTypeUnder(const TPlyraImpl& engine, PlacementRules rules, const WasteRectangle& waste,
                     int32_t cutType) {
    switch (rules) {
        case PlacementRules::Guillotine:
            return GuillotineCutType(waste, cutType);
        case PlacementRules::MultiStage:
            return MultiStageCutType(engine, waste);
        default:
            return cutType;
    }
}

// The first cut crosses the whole waste, while the second runs only beside the piece, so one is
// measured by the waste and the other by the piece. With a maximum of 2000, a waste of 2500 by 800
// and a piece of 600 by 400, horizontal fails on 2500 but vertical passes with 800 and 600. A type
// that is neither of the two passes unmeasured, so the type has to be settled before this test.
bool CutLengthAllows(int32_t maximalCutLength, int32_t cutType, const WasteRectangle& waste,
                     const PieceRequest& piece) {
    switch (cutType) {
        case kCutTypeHorizontal:
            return waste.SizeX <= maximalCutLength && piece.SizeY <= maximalCutLength;
        case kCutTypeVertical:
            return waste.SizeY <= maximalCutLength && piece.SizeX <= maximalCutLength;
        default:
            return true;
    }
}

int32_t LongerSide(const StockPiece& stock) {
    return stock.Length > stock.Width ? stock.Length : stock.Width;
}

}  // namespace lumbrix

// Stage eligibility of a waste under the multi-stage rules: a piece may go
// only into a waste that is a whole band across the first cut direction,
// bounded on both long sides by a sheet edge or by a first-stage cut that runs
// over the whole usable length (or width) of the sheet.
#include "manual/piece_placement.h"

namespace lumbrix {

namespace {

// The two long sides of a band and whether each is closed yet.
struct BandSides {
    bool Start = false;  // top for horizontal bands, left for vertical ones
    bool End = false;    // bottom, right

    bool Closed() const { return Start && End; }
};

// Whether a cut from `from` to `to` along its own axis reaches over the whole
// sheet side of `sideLength`: each end lies on the edge or on its trim line.
bool SpansSheet(int64_t from, int64_t to, int64_t sideLength, int64_t startClearance,
                int64_t endClearance) {
    const bool startOk = from == 0 || from == startClearance;
    const bool endOk = to == sideLength || to == sideLength - endClearance;
    return startOk && endOk;
}

}  // namespace

bool TPlyraImpl::IsWasteOpenForNextStage(const WasteRectangle& waste) const {
    const Chromosome* sheet = EditSheet();
    const StockPiece* stock = EditStock();
    if (sheet == nullptr || stock == nullptr) return false;
    const WasteSideTrims sheetEdges = SheetEdgeTrims(*this, *stock);
    const int64_t* edge = sheetEdges.Clearance;
    const bool horizontalBands = FirstDirectionMultiStages == 0;
    BandSides sides;
    if (horizontalBands) {
        sides.Start = waste.TopY == 0;
        sides.End = waste.BottomY == stock->Width;
    } else {
        sides.Start = waste.TopX == 0;
        sides.End = waste.BottomX == stock->Length;
    }
    for (int32_t k = 0; k < sheet->Sheet.CutCount; ++k) {
        const CutRecord& cut = sheet->Sheet.Cuts[k];
        if (cut.IsHorizontal() != horizontalBands) continue;
        // Across the bands: the cut's position; along them: its two ends.
        const int64_t at = horizontalBands ? cut.TopY : cut.TopX;
        const int64_t bandStart = horizontalBands ? waste.TopY : waste.TopX;
        const int64_t bandEnd = horizontalBands ? waste.BottomY : waste.BottomX;
        const bool spans = horizontalBands ? SpansSheet(cut.TopX, cut.BottomX, stock->Length,
                                                        edge[kSideLeft], edge[kSideRight])
                                           : SpansSheet(cut.TopY, cut.BottomY, stock->Width,
                                                        edge[kSideTop], edge[kSideBottom]);
        if (!spans) continue;
        if (at + cut.CutThickness == bandStart) {
            sides.Start = true;
        } else if (at == bandEnd) {
            sides.End = true;
        }
    }
    return sides.Closed();
}

}  // namespace lumbrix

// Hand-drawn sheets for tests of the manual arrangement editor.
#include "support/manual_sheets.h"

namespace lumbrix::testing {

namespace {

// Loads hand-drawn records into an engine and reads its edited sheet back as arrays of five
// numbers that compare with ==. Each reader fetches the sheet head through EditedHead and passes
// one array with its count to AllCorners, where the record's type picks the CornersOf overload.
// The results are copies, so they stay as they were when the engine edits on.
template <typename T>
std::vector<RecordCorners> AllCorners(const T* records, int32_t count) {
    std::vector<RecordCorners> corners;
    for (int32_t i = 0; i < count; ++i) corners.push_back(CornersOf(records[i]));
    return corners;
}

const TSheet& EditedHead(const TPlyraImpl& engine) {
    // Static, so the returned reference outlives the call; readers need no null check of their
    // own.
    static const TSheet kNone;
    const Chromosome* sheet = engine.EditSheet();
    return sheet == nullptr ? kNone : sheet->Sheet;
}

}  // namespace

void LoadEditSheet(TPlyraImpl& engine, const ManualStock& stock,
                   const std::vector<PlacedPiece>& pieces, const std::vector<CutRecord>& cuts,
                   const std::vector<WasteRectangle>& wastes) {
    engine.set_NumberOfRepositoryPieces(1);
    engine.SetRepositoryPiece(0, stock.Length, stock.Width, stock.TrimTop, stock.TrimLeft,
                              stock.TrimBottom, stock.TrimRight, 1, 0, 0);
    engine.set_BladeWidth(stock.BladeWidth);
    // The counts come before the records, so that each index set below lies under its count.
    engine.set_ManualArrangeNumberOfPieces(static_cast<int32_t>(pieces.size()));
    engine.set_ManualArrangeNumberOfCuts(static_cast<int32_t>(cuts.size()));
    engine.set_ManualArrangeNumberOfWastes(static_cast<int32_t>(wastes.size()));
    for (size_t i = 0; i < pieces.size(); ++i) {
        const PlacedPiece& p = pieces[i];
        // Only the corners and Rotated are taken from the given piece; its own identifiers are
        // ignored. The third piece gets 102.
        engine.ManualArrangeSetPiecePosition(static_cast<int32_t>(i), p.TopX, p.TopY, p.BottomX,
                                             p.BottomY, p.Rotated, 100 + static_cast<int32_t>(i));
    }
    for (size_t i = 0; i < cuts.size(); ++i) {
        const CutRecord& c = cuts[i];
        engine.ManualArrangeSetCut(static_cast<int32_t>(i), c.TopX, c.TopY, c.BottomX, c.BottomY,
                                   c.CutThickness);
    }
    for (size_t i = 0; i < wastes.size(); ++i) {
        const WasteRectangle& w = wastes[i];
        engine.ManualArrangeSetWasteRectangle(static_cast<int32_t>(i), w.TopX, w.TopY, w.BottomX,
                                              w.BottomY);
    }
}

ManualEventCounter::ManualEventCounter(TPlyraImpl& engine) {
    // The engine keeps a pointer to this counter, so the counter must outlive the last event, and
    // copying is deleted. A later counter on the same engine replaces this one.
    engine.OnAfterManualArrange = {&ManualEventCounter::OnEvent, this};
}

void ManualEventCounter::OnEvent(void* context) {
    ++static_cast<ManualEventCounter*>(context)->Count;
}

RecordCorners CornersOf(const PlacedPiece& piece) {
    return {piece.TopX, piece.TopY, piece.BottomX, piece.BottomY, 0};
}

RecordCorners CornersOf(const CutRecord& cut) {
    // With the thickness as fifth entry, two cuts on the same line but of different thickness
    // compare as unequal.
    return {cut.TopX, cut.TopY, cut.BottomX, cut.BottomY, cut.CutThickness};
}

RecordCorners CornersOf(const WasteRectangle& waste) {
    return {waste.TopX, waste.TopY, waste.BottomX, waste.BottomY, 0};
}

// Shares its name with the reader in manual_edit.h that takes a Chromosome and returns Corners;
// the argument decides which is called.
std::vector<RecordCorners> PieceCorners(const TPlyraImpl& engine) {
    const TSheet& head = EditedHead(engine);
    return AllCorners(head.Pieces, head.PieceCount);
}

std::vector<RecordCorners> CutCorners(const TPlyraImpl& engine) {
    const TSheet& head = EditedHead(engine);
    return AllCorners(head.Cuts, head.CutCount);
}

std::vector<RecordCorners> WasteCorners(const TPlyraImpl& engine) {
    const TSheet& head = EditedHead(engine);
    return AllCorners(head.Wastes, head.WasteCount);
}

}  // namespace lumbrix::testing

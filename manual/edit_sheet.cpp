// The sheet the manual arrangement editor works on, the stock piece it is cut
// from, its largest waste and a waste appended to it, and the editor's event
// and removed-cut flags.
#include "manual/edit_sheet.h"

#include <algorithm>

namespace lumbrix {

Chromosome* TPlyraImpl::EditSheet() {
    if (PublishedSolution.Sheets.Count != 1) return nullptr;
    return PublishedSolution.Sheets.Items(0);
}

const Chromosome* TPlyraImpl::EditSheet() const {
    if (PublishedSolution.Sheets.Count != 1) return nullptr;
    return PublishedSolution.Sheets.Items(0);
}

const StockPiece* TPlyraImpl::EditStock() const {
    return RepositoryPieceAt(0);
}

void TPlyraImpl::RaiseAfterManualArrange() const {
    if (ManualArrangeRaiseEvent != 0) OnAfterManualArrange.Raise();
}

double LargestWasteArea(const TSheet& sheet) {
    double largest = 0;
    for (int32_t w = 0; w < sheet.WasteCount; ++w) {
        largest = std::max(largest, ExtentArea(sheet.Wastes[w].SizeX, sheet.Wastes[w].SizeY));
    }
    return largest;
}

void AppendWaste(Chromosome& sheet, const WasteRectangle& waste) {
    sheet.GrowWastes();
    sheet.Sheet.Wastes[sheet.Sheet.WasteCount++] = waste;
}

RemovedCutFlagsScope::RemovedCutFlagsScope(TPlyraImpl& engine, int32_t cutCount) : Engine(engine) {
    Engine.RemovedCutFlags.assign(static_cast<size_t>(std::max(cutCount, 0)), 0);
}

RemovedCutFlagsScope::~RemovedCutFlagsScope() {
    Engine.RemovedCutFlags.clear();
    Engine.RemovedCutFlags.shrink_to_fit();
}

}  // namespace lumbrix

// Set-up of the edited sheet record by record: the three count setters and
// the three record setters with which a host builds a layout by hand.
#include <utility>

#include "manual/edit_sheet.h"

namespace lumbrix {

namespace {

// Replaces array by count new records made by blank (none when count < 1).
template <typename T>
void ReplaceRecords(T*& array, int32_t& arrayCount, int32_t count, const T& blank) {
    delete[] array;
    array = nullptr;
    arrayCount = 0;
    if (count < 1) return;
    array = new T[count];
    for (int32_t i = 0; i < count; ++i) array[i] = blank;
    arrayCount = count;
}

void CopyStockSize(Chromosome& sheet, const StockPiece* stock) {
    if (stock == nullptr) return;  // no stock piece given: the size stays
    sheet.Sheet.Length = stock->Length;
    sheet.Sheet.Width = stock->Width;
}

// Sheet 0 of the published solution, created (on stock piece 0) when there is
// none; also when there are several.
Chromosome& SetUpSheet(TGlobalSolution& solution) {
    if (solution.Sheets.Count == 0) {
        Chromosome* sheet = new Chromosome;
        sheet->StockIndex = 0;
        solution.Sheets.Add(sheet);
    }
    return *solution.Sheets.Items(0);
}

}  // namespace

void TPlyraImpl::set_ManualArrangeNumberOfCuts(int32_t n) {
    if (Idle == 0) return;
    Chromosome& sheet = SetUpSheet(PublishedSolution);
    ReplaceRecords(sheet.Sheet.Cuts, sheet.Sheet.CutCount, n, CutRecord{});
    CopyStockSize(sheet, EditStock());
}

void TPlyraImpl::set_ManualArrangeNumberOfPieces(int32_t n) {
    if (Idle == 0) return;
    Chromosome& sheet = SetUpSheet(PublishedSolution);
    ReplaceRecords(sheet.Sheet.Pieces, sheet.Sheet.PieceCount, n, PlacedPiece{});
    sheet.UsedArea = 0;
    sheet.SurfaceCovered = 0;
}

void TPlyraImpl::set_ManualArrangeNumberOfWastes(int32_t n) {
    if (Idle == 0) return;
    Chromosome& sheet = SetUpSheet(PublishedSolution);
    ReplaceRecords(sheet.Sheet.Wastes, sheet.Sheet.WasteCount, n, WasteRectangle{});
    sheet.LargestWaste = 0;
    sheet.SecondLargestWaste = 0;
    sheet.ThirdLargestWaste = 0;
    CopyStockSize(sheet, EditStock());
}

// A cut reversed in either coordinate has its corners exchanged as wholes.
void TPlyraImpl::ManualArrangeSetCut(int32_t Index, int32_t TopX, int32_t TopY, int32_t BottomX,
                                     int32_t BottomY, int32_t CutThickness) {
    if (Idle == 0) return;
    Chromosome* sheet = EditSheet();
    if (sheet == nullptr || !InRange(Index, sheet->Sheet.CutCount)) return;
    if (TopX > BottomX || TopY > BottomY) {
        std::swap(TopX, BottomX);
        std::swap(TopY, BottomY);
    }
    CutRecord& cut = sheet->Sheet.Cuts[Index];
    cut.TopX = TopX;
    cut.TopY = TopY;
    cut.BottomX = BottomX;
    cut.BottomY = BottomY;
    cut.CutThickness = CutThickness;
}

// A piece is turned around only when reversed in both coordinates. The placed
// area loses the slot's old area and gains the new one.
void TPlyraImpl::ManualArrangeSetPiecePosition(int32_t Index, int32_t TopX, int32_t TopY,
                                               int32_t BottomX, int32_t BottomY, int32_t Rotated,
                                               int32_t ExternalID) {
    if (Idle == 0) return;
    Chromosome* sheet = EditSheet();
    if (sheet == nullptr) return;
    if (TopX > BottomX && TopY > BottomY) {
        std::swap(TopX, BottomX);
        std::swap(TopY, BottomY);
    }
    if (InRange(Index, sheet->Sheet.PieceCount)) {
        PlacedPiece& piece = sheet->Sheet.Pieces[Index];
        if (piece.SizeY > 0 || piece.SizeX > 0) {
            sheet->UsedArea -= ExtentArea(piece.SizeX, piece.SizeY);
        }
        piece.TopX = TopX;
        piece.TopY = TopY;
        piece.BottomX = BottomX;
        piece.BottomY = BottomY;
        piece.SizeX = ExtentBetween(TopX, BottomX);
        piece.SizeY = ExtentBetween(TopY, BottomY);
        piece.DemandIndex = Index;
        piece.DemandExternalID = ExternalID;
        piece.Rotated = static_cast<int8_t>(Rotated & 0xFF);
        sheet->UsedArea += ExtentArea(piece.SizeX, piece.SizeY);
    }
    CopyStockSize(*sheet, EditStock());
}

// Only a slot that held no rectangle may raise the largest waste area.
void TPlyraImpl::ManualArrangeSetWasteRectangle(int32_t Index, int32_t TopX, int32_t TopY,
                                                int32_t BottomX, int32_t BottomY) {
    if (Idle == 0) return;
    Chromosome* sheet = EditSheet();
    if (sheet == nullptr || !InRange(Index, sheet->Sheet.WasteCount)) return;
    if (TopX > BottomX && TopY > BottomY) {
        std::swap(TopX, BottomX);
        std::swap(TopY, BottomY);
    }
    WasteRectangle& waste = sheet->Sheet.Wastes[Index];
    const int32_t sizeX = ExtentBetween(TopX, BottomX);
    const int32_t sizeY = ExtentBetween(TopY, BottomY);
    if (waste.SizeX == 0 && waste.SizeY == 0 && ExtentArea(sizeX, sizeY) > sheet->LargestWaste) {
        sheet->LargestWaste = ExtentArea(sizeX, sizeY);
    }
    waste.TopX = TopX;
    waste.TopY = TopY;
    waste.BottomX = BottomX;
    waste.BottomY = BottomY;
    waste.SizeX = sizeX;
    waste.SizeY = sizeY;
}

}  // namespace lumbrix

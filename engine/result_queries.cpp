// The host's view of the published solution, sheet by sheet. Queries marked
// idle answer nothing while a run is in progress; a query whose sheet or entry
// index is out of range leaves its outputs as they were, except where a fixed
// answer is given. Stock and demand indices read from the solution are checked
// against the arrays that exist now.
#include <algorithm>
#include <cstring>

#include "engine/index_range.h"
#include "engine/plyra_impl.h"

namespace lumbrix {

// Turns a stock index into a pointer to its entry, or null when the index does not fit the present
// RepositoryPieces array. The index often comes from a solution computed earlier, so callers test
// the pointer before reading through it.
const StockPiece* TPlyraImpl::RepositoryPieceAt(int32_t index) const {
    return ValidIndex(index, NumberOfRepositoryPieces, RepositoryPieces) ? &RepositoryPieces[index]
                                                                         : nullptr;
}

// Leaves the range check to Items, whose result the callers test for null. It does not look at
// Idle, so a query that uses it directly can answer during a run.
const Chromosome* TPlyraImpl::ResultSheet(int32_t SheetIndex) const {
    return PublishedSolution.Sheets.Items(SheetIndex);
}

// Folds two refusals into one null: a run in progress and a sheet index without a sheet. Idle is
// tested first, so the published sheets are not touched while a run is going on.
const Chromosome* TPlyraImpl::IdleResultSheet(int32_t SheetIndex) const {
    return Idle != 0 ? ResultSheet(SheetIndex) : nullptr;
}

// Shared last step of the sheet queries, run only once a sheet has been found. The index is copied
// as the solution recorded it, while the external ID is looked up in the present stock array. If
// the index no longer fits that array, RepositoryIndex is still written and RepositoryExternalID
// keeps the caller's value. Both pointers are written without a null test.
void TPlyraImpl::WriteStockValues(const Chromosome& sheet, int32_t* RepositoryIndex,
                                  int32_t* RepositoryExternalID) const {
    *RepositoryIndex = sheet.StockIndex;
    if (const StockPiece* stock = RepositoryPieceAt(sheet.StockIndex)) {
        *RepositoryExternalID = stock->ExternalID;
    }
}

// Common body of the count queries; count picks the number to report from the sheet. A refusal
// gives 0 and leaves both stock outputs alone, so a 0 can mean an empty list, a bad sheet index or
// a run in progress.
void TPlyraImpl::AnswerSheetCount(int32_t SheetIndex, SheetCount count, int32_t* Count,
                                  int32_t* RepositoryIndex, int32_t* RepositoryExternalID) const {
    const Chromosome* sheet = IdleResultSheet(SheetIndex);
    if (sheet == nullptr) {
        *Count = 0;
        return;
    }
    *Count = count(*sheet);
    WriteStockValues(*sheet, RepositoryIndex, RepositoryExternalID);
}

// Common body of the queries that report one double field of a sheet, chosen by a pointer to
// member. Unlike AnswerSheetCount it has no fixed answer: on refusal Value keeps what the caller
// put there.
void TPlyraImpl::AnswerSheetMeasure(int32_t SheetIndex, double Chromosome::*measure, double* Value,
                                    int32_t* RepositoryIndex, int32_t* RepositoryExternalID) const {
    if (const Chromosome* sheet = IdleResultSheet(SheetIndex)) {
        *Value = sheet->*measure;
        WriteStockValues(*sheet, RepositoryIndex, RepositoryExternalID);
    }
}

void TPlyraImpl::get_TotalNumberOfUtilizedRepositoryPieces(int32_t* Value) const {
    *Value = Idle != 0 ? PublishedSolution.Sheets.Count : 0;
}

// Value is left as it was during a run, whereas the sheet total above reports 0 then.
void TPlyraImpl::get_TotalWaste(double* Value) const {
    if (Idle != 0) *Value = PublishedSolution.TotalWaste;
}

// The same CutCount bounds CutIndex in GetCut and GetCutMultiStages, so a host asks for it first
// and then walks the cuts.
void TPlyraImpl::NumberOfCuttings(int32_t SheetIndex, int32_t* NumberOfCuts,
                                  int32_t* RepositoryIndex, int32_t* RepositoryExternalID) const {
    AnswerSheetCount(
        SheetIndex, [](const Chromosome& sheet) { return sheet.Sheet.CutCount; }, NumberOfCuts,
        RepositoryIndex, RepositoryExternalID);
}

void TPlyraImpl::NumberOfUtilizedDemandPieces(int32_t SheetIndex, int32_t* NumberOfUtilizedPieces,
                                              int32_t* RepositoryIndex,
                                              int32_t* RepositoryExternalID) const {
    AnswerSheetCount(
        SheetIndex, [](const Chromosome& sheet) { return sheet.Sheet.PieceCount; },
        NumberOfUtilizedPieces, RepositoryIndex, RepositoryExternalID);
}

void TPlyraImpl::NumberOfWastePieces(int32_t SheetIndex, int32_t* NumberOfWastePieces,
                                     int32_t* RepositoryIndex,
                                     int32_t* RepositoryExternalID) const {
    AnswerSheetCount(
        SheetIndex, [](const Chromosome& sheet) { return sheet.Sheet.WasteCount; },
        NumberOfWastePieces, RepositoryIndex, RepositoryExternalID);
}

void TPlyraImpl::GetCut(int32_t SheetIndex, int32_t CutIndex, int32_t* TopX, int32_t* TopY,
                        int32_t* BottomX, int32_t* BottomY, int32_t* CutThickness,
                        int32_t* RepositoryIndex, int32_t* RepositoryExternalID) const {
    // Receives the level that this shorter form of the query does not pass on to the host.
    int32_t level = 0;
    GetCutMultiStages(SheetIndex, CutIndex, TopX, TopY, BottomX, BottomY, CutThickness, &level,
                      RepositoryIndex, RepositoryExternalID);
}

void TPlyraImpl::GetCutMultiStages(int32_t SheetIndex, int32_t CutIndex, int32_t* TopX,
                                   int32_t* TopY, int32_t* BottomX, int32_t* BottomY,
                                   int32_t* CutThickness, int32_t* Level, int32_t* RepositoryIndex,
                                   int32_t* RepositoryExternalID) const {
    const Chromosome* sheet = IdleResultSheet(SheetIndex);
    // The null test has to come first, because the bound for CutIndex is read through sheet.
    // Returning here, before the first write, means a refused call changes none of the outputs.
    if (sheet == nullptr || !InRange(CutIndex, sheet->Sheet.CutCount)) return;
    const CutRecord& cut = sheet->Sheet.Cuts[CutIndex];
    *TopX = cut.TopX;
    *TopY = cut.TopY;
    *BottomX = cut.BottomX;
    *BottomY = cut.BottomY;
    *CutThickness = cut.CutThickness;
    *Level = cut.Level;
    WriteStockValues(*sheet, RepositoryIndex, RepositoryExternalID);
}

// Goes through ResultSheet rather than IdleResultSheet, so it also answers during a run, from the
// published solution. A bad sheet index gives 0.0.
void TPlyraImpl::SurfaceCovered(int32_t SheetIndex, double* SurfaceCovered,
                                int32_t* RepositoryIndex, int32_t* RepositoryExternalID) const {
    const Chromosome* sheet = ResultSheet(SheetIndex);
    if (sheet == nullptr) {
        *SurfaceCovered = 0.0;
        return;
    }
    *SurfaceCovered = sheet->SurfaceCovered;
    WriteStockValues(*sheet, RepositoryIndex, RepositoryExternalID);
}

// The demand index and its external ID are both copied from the placed piece itself, so they do
// not depend on the present DemandPieces array. The stock's external ID does depend on the present
// stock array, through WriteStockValues.
void TPlyraImpl::GetUtilizedDemandPiece(int32_t SheetIndex, int32_t PieceIndex, int32_t* TopX,
                                        int32_t* TopY, int32_t* BottomX, int32_t* BottomY,
                                        int32_t* Rotated, int32_t* RepositoryIndex,
                                        int32_t* DemandIndex, int32_t* RepositoryExternalID,
                                        int32_t* DemandExternalID) const {
    const Chromosome* sheet = IdleResultSheet(SheetIndex);
    if (sheet == nullptr || !InRange(PieceIndex, sheet->Sheet.PieceCount)) return;
    const PlacedPiece& piece = sheet->Sheet.Pieces[PieceIndex];
    *TopX = piece.TopX;
    *TopY = piece.TopY;
    *BottomX = piece.BottomX;
    *BottomY = piece.BottomY;
    *Rotated = piece.Rotated;  // sign-extended
    *DemandIndex = piece.DemandIndex;
    *DemandExternalID = piece.DemandExternalID;
    WriteStockValues(*sheet, RepositoryIndex, RepositoryExternalID);
}

void TPlyraImpl::GetWastePiece(int32_t SheetIndex, int32_t WasteIndex, int32_t* TopX, int32_t* TopY,
                               int32_t* BottomX, int32_t* BottomY, int32_t* RepositoryIndex,
                               int32_t* RepositoryExternalID) const {
    const Chromosome* sheet = IdleResultSheet(SheetIndex);
    if (sheet == nullptr || !InRange(WasteIndex, sheet->Sheet.WasteCount)) return;
    const WasteRectangle& waste = sheet->Sheet.Wastes[WasteIndex];
    *TopX = waste.TopX;
    *TopY = waste.TopY;
    *BottomX = waste.BottomX;
    *BottomY = waste.BottomY;
    WriteStockValues(*sheet, RepositoryIndex, RepositoryExternalID);
}

// Follows two maps of the solution: demand to stock, then stock to sheet. With DemandToStock[4] =
// 2 and StockToSheet[2] = 0, demand 4 reports RepositoryIndex 2 and SheetIndex 0.
void TPlyraImpl::DemandPieceUtilized(int32_t DemandIndex, int32_t* SheetIndex,
                                     int32_t* RepositoryIndex, int32_t* DemandExternalID,
                                     int32_t* RepositoryExternalID) const {
    const TGlobalSolution& solution = PublishedSolution;
    // The index must fit both the present demand array and the solution's own map, since the two
    // can differ in size. If the solution covers 10 demands and the array now holds 12, index 11
    // passes the first test and is refused by the second.
    if (Idle == 0 || !ValidIndex(DemandIndex, NumberOfDemandPieces, DemandPieces) ||
        !InRange(DemandIndex, solution.DemandCount) || solution.DemandToStock == nullptr ||
        solution.StockToSheet == nullptr) {
        return;
    }
    const int32_t stock = solution.DemandToStock[DemandIndex];
    *DemandExternalID = DemandPieces[DemandIndex].ExternalID;
    // A demand that was given no stock piece is marked -1. The host sees the number of stock
    // pieces instead, one past the last valid index: with 5 pieces all three outputs become 5.
    // DemandExternalID has already been written and stays valid.
    if (stock == -1) {
        *SheetIndex = *RepositoryIndex = *RepositoryExternalID = NumberOfRepositoryPieces;
        return;
    }
    *RepositoryIndex = stock;
    // The stock index is checked separately for each use: against the solution's StockCount before
    // reading the map, and against the present array before reading the external ID. Either output
    // can therefore stay unwritten while the other is filled.
    if (InRange(stock, solution.StockCount)) *SheetIndex = solution.StockToSheet[stock];
    if (const StockPiece* piece = RepositoryPieceAt(stock)) {
        *RepositoryExternalID = piece->ExternalID;
    }
}

// Reports the sheet cut from a stock piece, and does so during a run too. With 3 sheets and 8
// stock pieces, 0 to 2 name a sheet, 8 means the piece is unused, and 3 means the query was
// refused, in which case RepositoryExternalID is left alone.
void TPlyraImpl::RepositoryPieceUtilized(int32_t Index, int32_t* Utilized,
                                         int32_t* RepositoryExternalID) const {
    const TGlobalSolution& solution = PublishedSolution;
    const StockPiece* stock = RepositoryPieceAt(Index);
    if (stock == nullptr || !InRange(Index, solution.StockCount) ||
        solution.DemandToStock == nullptr || solution.StockToSheet == nullptr) {
        *Utilized = solution.Sheets.Count;
        return;
    }
    // The map holds -1 for an unused piece, which is translated below so that the host does not
    // receive a negative index.
    const int32_t sheet = solution.StockToSheet[Index];
    *Utilized = sheet == -1 ? NumberOfRepositoryPieces : sheet;
    *RepositoryExternalID = stock->ExternalID;
}

void TPlyraImpl::GetUtilizedRepositoryPiece(int32_t SheetIndex, int32_t* RepositoryIndex,
                                            int32_t* RepositoryExternalID) const {
    if (const Chromosome* sheet = IdleResultSheet(SheetIndex)) {
        WriteStockValues(*sheet, RepositoryIndex, RepositoryExternalID);
    }
}

void TPlyraImpl::CutSurface(int32_t SheetIndex, double* Surface, int32_t* RepositoryIndex,
                            int32_t* RepositoryExternalID) const {
    AnswerSheetMeasure(SheetIndex, &Chromosome::CutSurface, Surface, RepositoryIndex,
                       RepositoryExternalID);
}

void TPlyraImpl::GarbageWaste(int32_t SheetIndex, double* Surface, int32_t* RepositoryIndex,
                              int32_t* RepositoryExternalID) const {
    AnswerSheetMeasure(SheetIndex, &Chromosome::GarbageWaste, Surface, RepositoryIndex,
                       RepositoryExternalID);
}

void TPlyraImpl::WasteSurface(int32_t SheetIndex, double* Surface, int32_t* RepositoryIndex,
                              int32_t* RepositoryExternalID) const {
    AnswerSheetMeasure(SheetIndex, &Chromosome::WasteSurface, Surface, RepositoryIndex,
                       RepositoryExternalID);
}

void TPlyraImpl::CutLength(int32_t SheetIndex, double* Length, int32_t* RepositoryIndex,
                           int32_t* RepositoryExternalID) const {
    AnswerSheetMeasure(SheetIndex, &Chromosome::CutLength, Length, RepositoryIndex,
                       RepositoryExternalID);
}

// Counts the separate BasicCuts list, not Sheet.Cuts. This is the bound for BasicCNCGetCut; the
// number from NumberOfCuttings does not apply there.
void TPlyraImpl::BasicCNCNumberOfCuts(int32_t SheetIndex, int32_t* NumberOfCuts,
                                      int32_t* RepositoryIndex,
                                      int32_t* RepositoryExternalID) const {
    AnswerSheetCount(
        SheetIndex, [](const Chromosome& sheet) { return sheet.BasicCutCount; }, NumberOfCuts,
        RepositoryIndex, RepositoryExternalID);
}

void TPlyraImpl::BasicCNCGetCut(int32_t SheetIndex, int32_t CutIndex, int32_t* TopX, int32_t* TopY,
                                int32_t* BottomX, int32_t* BottomY, int32_t* CutThickness,
                                int32_t* Level, int32_t* Type, int32_t* RepositoryIndex,
                                int32_t* RepositoryExternalID) const {
    const Chromosome* sheet = IdleResultSheet(SheetIndex);
    if (sheet == nullptr || !InRange(CutIndex, sheet->BasicCutCount)) return;
    const CutRecord& cut = sheet->BasicCuts[CutIndex];
    *TopX = cut.TopX;
    *TopY = cut.TopY;
    *BottomX = cut.BottomX;
    *BottomY = cut.BottomY;
    *CutThickness = cut.CutThickness;
    *Level = cut.Level;
    *Type = cut.Type;  // sign-extended
    WriteStockValues(*sheet, RepositoryIndex, RepositoryExternalID);
}

// The length leaves out the terminating zero that BasicCNC adds, so a Length of 120 calls for a
// buffer of 121 bytes.
void TPlyraImpl::GetBasicCNCLength(int32_t SheetIndex, int32_t* Length, int32_t* RepositoryIndex,
                                   int32_t* RepositoryExternalID) const {
    if (const Chromosome* sheet = IdleResultSheet(SheetIndex)) {
        *Length = sheet->BasicText.Length();
        WriteStockValues(*sheet, RepositoryIndex, RepositoryExternalID);
    }
}

// The buffer's size is not passed in, so the caller must provide at least the length from
// GetBasicCNCLength plus one byte. On refusal nothing is written, not even a terminator, so the
// buffer's old contents remain.
void TPlyraImpl::BasicCNC(int32_t SheetIndex, char* buffer, int32_t* RepositoryIndex,
                          int32_t* RepositoryExternalID) const {
    if (const Chromosome* sheet = IdleResultSheet(SheetIndex)) {
        const int32_t length = sheet->BasicText.Length();
        std::memcpy(buffer, sheet->BasicText.c_str(), static_cast<size_t>(length));
        // The copy above takes exactly length bytes without a terminator, so it is added here. For
        // an empty text this is the only byte written.
        buffer[length] = '\0';
        WriteStockValues(*sheet, RepositoryIndex, RepositoryExternalID);
    }
}

}  // namespace lumbrix

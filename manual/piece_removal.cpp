// Removal of a placed piece from the manually edited sheet (it becomes waste
// and the cuts that separated nothing else go with it), and the move of a
// piece, which removes it and adds it again elsewhere or restores the sheet.
#include <algorithm>

#include "manual/edit_sheet.h"

namespace lumbrix {

namespace {

// The pieces, cuts and wastes of a sheet and the two totals the editor keeps,
// as they were before a move.
struct SheetSnapshot {
    std::vector<PlacedPiece> Pieces;
    std::vector<CutRecord> Cuts;
    std::vector<WasteRectangle> Wastes;
    double UsedArea = 0;
    double LargestWaste = 0;
};

template <typename T>
std::vector<T> CopyOf(const T* array, int32_t count) {
    if (array == nullptr || count < 1) return {};
    return std::vector<T>(array, array + count);
}

template <typename T>
void Restore(T*& array, int32_t& count, const std::vector<T>& saved) {
    delete[] array;
    array = nullptr;
    count = static_cast<int32_t>(saved.size());
    if (saved.empty()) return;
    array = new T[saved.size()];
    std::copy(saved.begin(), saved.end(), array);
}

SheetSnapshot TakeSnapshot(const Chromosome& sheet) {
    return {CopyOf(sheet.Sheet.Pieces, sheet.Sheet.PieceCount),
            CopyOf(sheet.Sheet.Cuts, sheet.Sheet.CutCount),
            CopyOf(sheet.Sheet.Wastes, sheet.Sheet.WasteCount), sheet.UsedArea, sheet.LargestWaste};
}

void RestoreSnapshot(Chromosome& sheet, const SheetSnapshot& snapshot) {
    Restore(sheet.Sheet.Pieces, sheet.Sheet.PieceCount, snapshot.Pieces);
    Restore(sheet.Sheet.Cuts, sheet.Sheet.CutCount, snapshot.Cuts);
    Restore(sheet.Sheet.Wastes, sheet.Sheet.WasteCount, snapshot.Wastes);
    sheet.UsedArea = snapshot.UsedArea;
    sheet.LargestWaste = snapshot.LargestWaste;
}

void AppendWasteOver(Chromosome& sheet, const PlacedPiece& piece) {
    sheet.GrowWastes();
    WasteRectangle& waste = sheet.Sheet.Wastes[sheet.Sheet.WasteCount];
    waste.TopX = piece.TopX;
    waste.TopY = piece.TopY;
    waste.BottomX = piece.BottomX;
    waste.BottomY = piece.BottomY;
    waste.SizeX = piece.SizeX;
    waste.SizeY = piece.SizeY;
    ++sheet.Sheet.WasteCount;
}

}  // namespace

// The piece always leaves the sheet as a waste, also when no cut lies against
// it and every cut still separates other pieces: a piece whose area is taken
// off the total must not stay on the sheet, and the move counts on the piece
// being gone. Refused while a run uses the published solution.
void TPlyraImpl::ManualArrangeGuillotineRemovePiece(int32_t IndexOfPiece) {
    Chromosome* sheet = EditSheet();
    if (sheet == nullptr) return;
    if (Idle != 0 && IndexOfPiece >= 0 && IndexOfPiece < sheet->Sheet.PieceCount) {
        const PlacedPiece piece = sheet->Sheet.Pieces[IndexOfPiece];
        std::vector<CutRecord> candidates;
        std::vector<int32_t> indices;
        for (int32_t i = 0; i < sheet->Sheet.CutCount; ++i) {
            const CutRecord& cut = sheet->Sheet.Cuts[i];
            int32_t side = 0;
            if (!CutBordersRectangle(cut, piece, &side) && !CutBordersNoPiece(*sheet, cut)) {
                continue;
            }
            candidates.push_back(cut);
            indices.push_back(i);
        }
        sheet->UsedArea -= ExtentArea(piece.SizeX, piece.SizeY);
        const std::vector<int32_t> order = CutRemovalOrder(candidates);
        AppendWasteOver(*sheet, piece);
        RemovePieceAt(*sheet, IndexOfPiece);
        if (!candidates.empty()) TakeOutCuts(*sheet, candidates, indices, order);
        sheet->LargestWaste = LargestWasteArea(sheet->Sheet);
    }
    RemoveLooseCuts();
    RaiseAfterManualArrange();
}

void TPlyraImpl::ManualArrangeGuillotineMovePiece(int32_t Index, int32_t TopX, int32_t TopY,
                                                  int32_t BottomX, int32_t BottomY, int32_t Rotated,
                                                  int32_t CutType, int32_t* AllowMove) {
    {
        QuietManualEvents quiet(*this);
        Chromosome* sheet = EditSheet();
        if (sheet == nullptr) return;
        *AllowMove = 0;
        if (Index >= 0 && Index < sheet->Sheet.PieceCount) {
            const SheetSnapshot snapshot = TakeSnapshot(*sheet);
            const int32_t externalID = sheet->Sheet.Pieces[Index].DemandExternalID;
            ManualArrangeGuillotineRemovePiece(Index);
            ManualArrangeGuillotineIsValidPositionForAPiece(TopX, TopY, BottomX, BottomY, CutType,
                                                            AllowMove);
            if (*AllowMove == 1) {
                int32_t unused[5];
                ManualArrangeGuillotineAddPiece(TopX, TopY, BottomX, BottomY, Rotated, CutType,
                                                externalID, &unused[0], &unused[1], &unused[2],
                                                &unused[3], &unused[4], AllowMove);
            }
            if (*AllowMove != 1) RestoreSnapshot(*sheet, snapshot);
        }
    }
    RemoveLooseCuts();
    RaiseAfterManualArrange();
}

}  // namespace lumbrix

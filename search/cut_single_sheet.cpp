// The single-sheet optimiser's parameters, result getters and the common frame
// of its three entry points.
#include "search/cut_single_sheet.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "search/basic_cnc.h"

namespace lumbrix {
namespace {

int32_t NotNegative(int32_t value) {
    return value < 0 ? 0 : value;
}

// The setters that use this differ on other values: SetFirstDirectionMultiStages stores 0, the
// others keep the flag they had.
bool IsFlag(int32_t value) {
    return value == 0 || value == 1;
}

// No sheet reaches below 0, so a hole's part there never meets a piece.
// Without it every extent of the hole fits 32 bits, and so does every corner
// that the searches move or mirror within the sheet.
int32_t OnSheetSide(int32_t corner) {
    return std::max(corner, 0);
}

}  // namespace

TCutSingleSheet2D::TCutSingleSheet2D() {
    Result.DetachArrays();
    Result.Sheet = TSheet{};
    Result.Reset();
}

// Holes belongs to this object, allocated by SetHoleCount; DemandList is not freed here.
TCutSingleSheet2D::~TCutSingleSheet2D() {
    delete[] Holes;
    Result.Free();
}

// Like the size, trim and breakage setters below, stores a negative value as 0 and silently drops
// a call made while Idle is 0.
void TCutSingleSheet2D::SetLength(int32_t value) {
    if (Idle) Length = NotNegative(value);
}

void TCutSingleSheet2D::SetWidth(int32_t value) {
    if (Idle) Width = NotNegative(value);
}

void TCutSingleSheet2D::SetBladeWidth(int32_t value) {
    if (Idle) BladeWidth = NotNegative(value);
}

void TCutSingleSheet2D::SetTrimLeft(int32_t value) {
    if (Idle) TrimLeft = NotNegative(value);
}

void TCutSingleSheet2D::SetTrimTop(int32_t value) {
    if (Idle) TrimTop = NotNegative(value);
}

void TCutSingleSheet2D::SetTrimBottom(int32_t value) {
    if (Idle) TrimBottom = NotNegative(value);
}

void TCutSingleSheet2D::SetTrimRight(int32_t value) {
    if (Idle) TrimRight = NotNegative(value);
}

void TCutSingleSheet2D::SetMinimalLengthBreakage(int32_t value) {
    if (Idle) MinimalLengthBreakage = NotNegative(value);
}

void TCutSingleSheet2D::SetMinimalWidthBreakage(int32_t value) {
    if (Idle) MinimalWidthBreakage = NotNegative(value);
}

// A population has at least one individual, so 0 and negative values become 1.
void TCutSingleSheet2D::SetPopulationSize(int32_t value) {
    if (Idle) PopulationSize = std::max(value, 1);
}

void TCutSingleSheet2D::SetFirstDirectionMultiStages(int32_t value) {
    if (Idle) FirstDirectionMultiStages = IsFlag(value) ? value : 0;
}

// A positive limit also sets MaximalCutLengthGiven, which stops RunEntryPoint from replacing it by
// the sheet's longer side. That flag is cleared at the end of a run, so a limit has to be given
// again before each run.
void TCutSingleSheet2D::SetMaximalCutLength(int32_t value) {
    if (!Idle) return;
    if (value > 0) {
        MaximalCutLength = value;
        MaximalCutLengthGiven = 1;
    } else {
        MaximalCutLength = 0;
    }
}

void TCutSingleSheet2D::SetOnlyPiecesOfTheSameHeightInAStrip(int32_t value) {
    if (Idle && IsFlag(value)) OnlyPiecesOfTheSameHeightInAStrip = value;
}

void TCutSingleSheet2D::SetCutAllStripsFirst(int32_t value) {
    if (Idle && IsFlag(value)) CutAllStripsFirst = value;
}

void TCutSingleSheet2D::SetWasteType(int32_t value) {
    if (Idle && IsFlag(value)) WasteType = value;
}

// A negative tolerance is ignored and the old one stays, unlike the sizes above, which fall to 0.
void TCutSingleSheet2D::SetHeightTolerance(int32_t value) {
    if (Idle && value >= 0) HeightTolerance = value;
}

// Drops all holes set before, so it must come before the SetHole calls of a run. A count of 0 or
// less leaves the sheet without holes.
void TCutSingleSheet2D::SetHoleCount(int32_t count) {
    if (!Idle) return;
    delete[] Holes;
    Holes = nullptr;
    // Pointer and count are cleared before the allocation, so they still agree if new throws.
    NumberOfHoles = 0;
    if (count > 0) {
        // The parentheses value-initialise the records, so a hole that SetHole never fills does
        // not hold indeterminate values.
        Holes = new HoleRecord[count]();
        NumberOfHoles = count;
    }
}

void TCutSingleSheet2D::SetHole(int32_t i, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                int32_t externalId) {
    if (i < 0 || i >= NumberOfHoles) return;
    HoleRecord& h = Holes[i];
    h.TopX = OnSheetSide(x1);
    h.TopY = OnSheetSide(y1);
    h.BottomX = OnSheetSide(x2);
    h.BottomY = OnSheetSide(y2);
    // The sizes are taken from the raised corners: x1 = -50 and x2 = 200 give TopX 0, BottomX 200
    // and SizeX 200. The corners may come in either order, hence the absolute value.
    h.SizeX = std::abs(h.BottomX - h.TopX);
    h.SizeY = std::abs(h.BottomY - h.TopY);
    h.ExternalID = externalId;
}

void TCutSingleSheet2D::SetRandomSeed(int32_t value) {
    RandomSeed = value;
}

void TCutSingleSheet2D::SetNumberOfStages(int32_t value) {
    NumberOfStages = value;
}

void TCutSingleSheet2D::SetGenerateBasicCNC(int32_t value) {
    GenerateBasicCNC = value;
}

void TCutSingleSheet2D::GetUsedExtents(int32_t& x, int32_t& y) const {
    x = Result.UsedX;
    y = Result.UsedY;
}

// This and the count getters below report 0 while Idle is 0, so a caller looping over the records
// reads none of a layout that is still being made.
int32_t TCutSingleSheet2D::GetCutCount() const {
    return Idle ? Result.Sheet.CutCount : 0;
}

int32_t TCutSingleSheet2D::GetPlacedCount() const {
    return Idle ? Result.Sheet.PieceCount : 0;
}

int32_t TCutSingleSheet2D::GetWasteCount() const {
    return Idle ? Result.Sheet.WasteCount : 0;
}

int32_t TCutSingleSheet2D::GetBasicCNCCutCount() const {
    return Idle ? Result.BasicCutCount : 0;
}

int32_t TCutSingleSheet2D::GetRepetitions() const {
    return Idle ? Repetitions : 0;
}

void TCutSingleSheet2D::GetCut(int32_t i, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2,
                               int32_t& thickness, int32_t& level, int32_t& tag) const {
    if (!Idle || i < 0 || i >= Result.Sheet.CutCount) return;
    const CutRecord& c = Result.Sheet.Cuts[i];
    x1 = c.TopX;
    y1 = c.TopY;
    x2 = c.BottomX;
    y2 = c.BottomY;
    thickness = c.CutThickness;
    level = c.Level;
    tag = c.Tag;
}

void TCutSingleSheet2D::GetWaste(int32_t i, int32_t& x1, int32_t& y1, int32_t& x2,
                                 int32_t& y2) const {
    if (!Idle || i < 0 || i >= Result.Sheet.WasteCount) return;
    const WasteRectangle& w = Result.Sheet.Wastes[i];
    x1 = w.TopX;
    y1 = w.TopY;
    x2 = w.BottomX;
    y2 = w.BottomY;
}

void TCutSingleSheet2D::GetBasicCNCCut(int32_t i, int32_t& x1, int32_t& y1, int32_t& x2,
                                       int32_t& y2, int32_t& thickness, int32_t& level,
                                       int8_t& type, int32_t& tag) const {
    if (!Idle || i < 0 || i >= Result.BasicCutCount) return;
    const CutRecord& c = Result.BasicCuts[i];
    x1 = c.TopX;
    y1 = c.TopY;
    x2 = c.BottomX;
    y2 = c.BottomY;
    thickness = c.CutThickness;
    level = c.Level;
    type = c.Type;
    tag = c.Tag;
}

// Returns -1 for an index out of range and also when there is no Placement array to read.
int32_t TCutSingleSheet2D::GetPieceCopyIndex(int32_t d) const {
    if (!Idle || d < 0 || d >= DemandCount || Result.Placement == nullptr) return -1;
    return Result.Placement[d];
}

// A copy's piece takes the place of the layout's piece i; it may have matched
// with its Length and Width exchanged, so its rotated flag is derived from its
// own sides against the extents it has on the sheet.
void TCutSingleSheet2D::GetPlacedPiece(int32_t i, int32_t copy, int32_t& x1, int32_t& y1,
                                       int32_t& x2, int32_t& y2, int8_t& rotated,
                                       int32_t& demandIndex, int32_t& externalId) const {
    const int32_t n = Result.Sheet.PieceCount;
    if (!Idle || i < 0 || i >= n || copy < 0 || copy >= Repetitions) return;
    const PlacedPiece& p = Result.Sheet.Pieces[i];
    // The pieces of the copies follow one another in blocks of n: with n = 5, piece 3 of copy 2 is
    // record 13. Only the demand data are read from that record; the position comes from copy 0.
    const PlacedPiece& assigned = Result.Sheet.Pieces[copy * n + i];
    x1 = p.TopX;
    y1 = p.TopY;
    x2 = p.BottomX;
    y2 = p.BottomY;
    rotated = p.Rotated;
    demandIndex = assigned.DemandIndex;
    externalId = assigned.DemandExternalID;
    // Copy 0 is the layout itself, so its flag already fits its own piece.
    if (copy == 0 || demandIndex < 0 || demandIndex >= DemandCount) return;
    const DemandPiece& d = DemandList[demandIndex];
    const int32_t sx = std::abs(p.BottomX - p.TopX), sy = std::abs(p.BottomY - p.TopY);
    // A 300 by 200 piece that lies 200 by 300 on the sheet while the layout's flag is 0 fails this
    // test, and the flag becomes 1. A square piece passes with either flag, so it keeps the
    // layout's.
    const bool asFlagSays =
        rotated ? (sx == d.Width && sy == d.Length) : (sx == d.Length && sy == d.Width);
    if (!asFlagSays) rotated = rotated ? 0 : 1;
}

MyAnsiString TCutSingleSheet2D::GetBasicCNCText() const {
    if (!Idle) return MyAnsiString();
    return BasicCNCText;
}

void TCutSingleSheet2D::OptimizeGuillotine(int32_t pass) {
    RunEntryPoint(Method::kGuillotine, pass);
}

void TCutSingleSheet2D::OptimizeMultiStages(int32_t pass) {
    RunEntryPoint(Method::kMultiStages, pass);
}

void TCutSingleSheet2D::OptimizeNested(int32_t pass) {
    RunEntryPoint(Method::kNested, pass);
}

// Runs one optimisation from start to end: prepares Result, selects candidates, searches, finishes
// the layout, counts repetitions and hands it all to OnSolution. The callback is called without a
// test, so it must be set before any entry point is used.
void TCutSingleSheet2D::RunEntryPoint(Method method, int32_t pass) {
    // Without a given cut length every search, the nested one's guillotine
    // population too, may cut as long as the sheet's longer side.
    if (!MaximalCutLengthGiven) MaximalCutLength = std::max(Length, Width);
    Result.Free();
    Result.Sheet.GeneCount = DemandCount;
    Result.Sheet.Length = Length;
    Result.Sheet.Width = Width;
    Result.Allocate();
    Result.Reset();

    // Without the lower limit a negative count would turn into a huge size_t.
    std::vector<DemandPiece> candidates(size_t(std::max(DemandCount, 0)));
    WasteRectangle sheet;
    sheet.BottomX = sheet.SizeX = Length;
    sheet.BottomY = sheet.SizeY = Width;
    int32_t m = 0, bound = 0;
    SelectCandidatePieces(DemandList, DemandCount, sheet, candidates.data(), m, bound);
    // With no candidate the search is skipped and the result is the whole sheet as a single waste;
    // the finishing steps and OnSolution still run.
    if (m < 1) {
        WasteRectangle& w = Result.Sheet.Wastes[0];
        w = sheet;
        w.TopCut = w.LeftCut = w.BottomCut = w.RightCut = w.SplitFrom = 0;
        Result.Sheet.WasteCount = 1;
        Result.Sheet.PieceCount = 0;
        Result.Sheet.CutCount = 0;
    } else {
        SearchAndStore(method, candidates.data(), m, sheet, pass, bound);
        if (method == Method::kNested) {
            // Each success changes the layout's wastes, so they are offered again until a call
            // replaces none.
            while (FillWastesWithPieces(Result, DemandList, DemandCount, pass)) {
            }
        }
    }
    // Swapping with an empty vector releases the memory now; clear() would keep the capacity until
    // the method returns.
    std::vector<DemandPiece>().swap(candidates);
    switch (method) {
        case Method::kGuillotine:
            PostProcessGuillotine();
            break;
        case Method::kNested:
            // Nested layouts have no cuts to clean or order.
            BasicCNCText = "";
            Result.RemoveEmptyWastes();
            break;
        case Method::kMultiStages:
            PostProcessMultiStages();
            break;
    }
    // Must come before OnSolution, as GetRepetitions and the copy index of GetPlacedPiece depend
    // on it.
    ComputeRepetitions();
    OnSolution();
    Result.Free();
    // The layout exists only inside OnSolution; no count outlives its array.
    Result.Sheet.PieceCount = Result.Sheet.CutCount = Result.Sheet.WasteCount = 0;
    Result.BasicCutCount = 0;
    // A given limit holds for one run. Without a new one, the next run on a 2800 by 2070 sheet
    // uses 2800.
    MaximalCutLengthGiven = 0;
}

// Runs the method's search on the m candidates and stores its best layout in
// Result, with the trims moved to the far edges while the search runs.
void TCutSingleSheet2D::SearchAndStore(Method method, const DemandPiece* candidates, int32_t m,
                                       const WasteRectangle& sheet, int32_t pass, int32_t bound) {
    // The nested search works with the trims and holes where they are, so nothing is mirrored back
    // for it.
    const bool movesTrims = method != Method::kNested;
    const int32_t saved[4] = {TrimTop, TrimLeft, TrimBottom, TrimRight};
    bool movedTop = false, movedLeft = false;
    if (movesTrims) MoveTrimsToFarEdges(movedTop, movedLeft);

    PlyraChromosome working;
    working.Sheet.Length = Length;
    working.Sheet.Width = Width;
    // The working layout has one gene per candidate, not per demand piece, so its Placement is
    // indexed by candidate.
    working.Sheet.GeneCount = m;
    working.Allocate();
    working.Reset();
    switch (method) {
        case Method::kGuillotine:
            RunGuillotineSearch(working, candidates, m, sheet, pass, bound);
            break;
        case Method::kNested:
            RunNestedSearch(working, candidates, m, sheet, pass, bound);
            break;
        case Method::kMultiStages:
            RunNStagesSearch(working, candidates, m, sheet, pass, bound);
            break;
    }

    Result = working;
    // Every entry is reset first, so demand pieces that were not candidates read as not placed.
    for (int32_t d = 0; d < Result.Sheet.GeneCount; ++d) Result.Placement[d] = kNotPlaced;
    for (int32_t k = 0; k < m; ++k) {
        if (working.Placement[k] == kPlacedInLayout) {
            // Translates the candidate index back to the demand list: if candidate 2 has OwnIndex
            // 7, its placement is recorded in entry 7.
            Result.Placement[candidates[k].OwnIndex] = kPlacedInLayout;
        }
    }
    working.Free();

    if (!movesTrims) return;
    // The layout was found on the mirrored sheet; mirroring it along the same axes brings it back
    // to the caller's coordinates.
    if (movedTop) MirrorLayoutY(Result, Width);
    if (movedLeft) MirrorLayoutX(Result, Length);
    TrimTop = saved[0];
    TrimLeft = saved[1];
    TrimBottom = saved[2];
    TrimRight = saved[3];
    // Mirroring twice gives the original corners, so the same flags as in MoveTrimsToFarEdges
    // restore the holes.
    MirrorHoles(movedTop, movedLeft);
}

// A trim on the top (left) edge without one on the opposite edge is moved
// there, and the holes are mirrored with it.
void TCutSingleSheet2D::MoveTrimsToFarEdges(bool& movedTop, bool& movedLeft) {
    // With TrimTop 10 and TrimBottom 0 the search sees 0 and 10. When both edges have a trim, or
    // neither does, the axis is left as it is.
    movedTop = TrimTop > 0 && TrimBottom == 0;
    if (movedTop) {
        TrimBottom = TrimTop;
        TrimTop = 0;
    }
    movedLeft = TrimLeft > 0 && TrimRight == 0;
    if (movedLeft) {
        TrimRight = TrimLeft;
        TrimLeft = 0;
    }
    MirrorHoles(movedTop, movedLeft);
}

// On a Width of 1000 a hole from 100 to 300 becomes 700 to 900. The corners trade places, so their
// order is kept and the sizes need no update. A hole that runs past the sheet, 900 to 1200,
// becomes -200 to 100; it is not cut off, as the second mirroring could not restore it then.
void TCutSingleSheet2D::MirrorHoles(bool inY, bool inX) {
    for (int32_t i = 0; i < NumberOfHoles; ++i) {
        HoleRecord& h = Holes[i];
        if (inY) {
            const int32_t y1 = h.TopY;
            h.TopY = Width - h.BottomY;
            h.BottomY = Width - y1;
        }
        if (inX) {
            const int32_t x1 = h.TopX;
            h.TopX = Length - h.BottomX;
            h.BottomX = Length - x1;
        }
    }
}

// Runs after SearchAndStore has put the trims back, so the settings carry the caller's TrimTop and
// TrimLeft, not the moved ones.
void TCutSingleSheet2D::PostProcessMultiStages() {
    MultiStageFinishSettings settings;
    settings.NumberOfHoles = NumberOfHoles;
    settings.TrimTop = TrimTop;
    settings.TrimLeft = TrimLeft;
    settings.CutAllStripsFirst = CutAllStripsFirst;
    settings.GenerateBasicCNC = GenerateBasicCNC;
    settings.FirstDirection = FirstDirectionMultiStages;
    settings.NumberOfStages = NumberOfStages;
    FinishMultiStageLayout(Result, settings, BasicCNCText);
}

void TCutSingleSheet2D::PostProcessGuillotine() {
    // Text left by an earlier multi-stage run must not be reported for this layout.
    BasicCNCText = "";
    Result.RemoveEmptyWastes();
    // Redundant cuts are removed before the ordering, so that it deals only with the cuts that
    // stay.
    Result.RemoveRedundantCuts();
    // A layout that cannot be put in guillotine order keeps its cut order.
    Result.OrderCutsGuillotine(0, 0, Length, Width);
}

}  // namespace lumbrix

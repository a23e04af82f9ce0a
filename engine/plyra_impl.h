// The optimisation engine object: the host's inputs, every parameter, the event
// callbacks, the method marks and the working state of a run.
//
// Operations are grouped by concern; each group is defined in its own source file
// (named beside it). Setters marked "idle" do nothing while a run is in progress.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/stock_piece.h"
#include "lumbrix/plugin.h"
#include "lumbrix/records.h"
#include "lumbrix/solution.h"
#include "search/cut_single_sheet.h"

namespace lumbrix {

struct LoadFileReport;  // engine/load_file.h
class StepOffers;       // engine/step_offers.h

// An engine callback: a function called with its context only. One that was
// never installed is not called.
struct TEngineEvent {
    void (*Function)(void* context) = nullptr;
    void* Context = nullptr;

    void Raise() const {
        if (Function != nullptr) Function(Context);
    }
};

// Method codes of the three optimisations.
enum MethodCode : int32_t {
    kNoMethod = -1,
    kGuillotineMethod = 0,
    kNestedMethod = 1,
    kMultiStageMethod = 2,
};

// Defaults that the setters fall back to.
inline constexpr int32_t kDefaultOptimizationLevel = 1;
inline constexpr int32_t kDefaultNumberOfStages = 2;
inline constexpr int32_t kDefaultFirstDirection = 2;  // for an out-of-range direction
inline constexpr int32_t kDefaultMaximalCutLength = 1 << 30;
inline constexpr int32_t kBreakageNeverSet = -1;
inline constexpr int32_t kDefaultStallLimit = 5;
inline constexpr char16_t kVersionText[] = u"3.7.9.0";

// Axes and results of the editor's cut-thickness rule.
enum ManualAxis : int32_t {
    kManualAxisX = 0,  // along the sheet's length: MinimalLengthBreakage
    kManualAxisY = 1,  // along its width: MinimalWidthBreakage
};
enum DividingCut : int32_t {
    kNoDividingCut = 0,    // no cut and no new waste beyond the piece
    kCutWithoutWaste = 1,  // a cut of the returned thickness takes the remainder
    kCutWithWaste = 2,     // a blade-wide cut and a new waste beyond it
};

// Breakage minimums as a run uses them: both never set gives 0 for both; one
// never set takes the other's value.
struct BreakageMinimums {
    int32_t Width = 0;
    int32_t Length = 0;
};

class TPlyraImpl {
  public:
    // --- construction and fixed texts (plyra_impl.cpp) ---
    TPlyraImpl();
    ~TPlyraImpl();
    TPlyraImpl(const TPlyraImpl&) = delete;
    TPlyraImpl& operator=(const TPlyraImpl&) = delete;

    // Copies the version text with its terminating zero; returns buffer.
    char16_t* CopyVersionText(char16_t* buffer) const;
    void SetCompareFunctions(TCompareSheetsFunc compareSheets,
                             TCompareGlobalSolutionsFunc compareGlobalSolutions);
    void get_WhichStartMethodStarted(int32_t* Value) const;
    // Editor mode: stored at any time, only 0, 1 and 2.
    void get_ManualArrangeOptimizationType(int32_t* Value) const;
    void set_ManualArrangeOptimizationType(int32_t Value);

    // --- parameters (engine_parameters.cpp) ---
    void get_OptimizationLevel(int32_t* Value) const;
    void set_OptimizationLevel(int32_t Value);
    void get_BladeWidth(int32_t* Value) const;
    void set_BladeWidth(int32_t Value);
    void get_RandomSeed(int32_t* Value) const;
    void set_RandomSeed(int32_t Value);  // acts at any time
    void get_NumberOfStages(int32_t* Value) const;
    void set_NumberOfStages(int32_t Value);
    void get_FirstDirectionMultiStages(int32_t* Value) const;
    void set_FirstDirectionMultiStages(int32_t Value);
    void get_MaximalCutLength(int32_t* Value) const;
    void set_MaximalCutLength(int32_t Value);
    void get_MinimalWidthBreakage(int32_t* Value) const;
    void set_MinimalWidthBreakage(int32_t Value);
    void get_MinimalLengthBreakage(int32_t* Value) const;
    void set_MinimalLengthBreakage(int32_t Value);
    void get_CutAllStripsFirst(int32_t* Value) const;
    void set_CutAllStripsFirst(int32_t Value);
    void get_OnlyPiecesOfTheSameHeightInAStrip(int32_t* Value) const;
    void set_OnlyPiecesOfTheSameHeightInAStrip(int32_t Value);
    void get_HeightTolerance(int32_t* Value) const;
    void set_HeightTolerance(int32_t Value);
    void get_GenerateBasicCNC(int32_t* Value) const;
    void set_GenerateBasicCNC(int32_t Value);
    void get_WasteType(int32_t* Value) const;
    void set_WasteType(int32_t Value);
    void get_SinglePieceStrips(int32_t* Value) const;
    void set_SinglePieceStrips(int32_t Value);
    void get_MinimalUsefulSize(int32_t* Value) const;
    void set_MinimalUsefulSize(int32_t Value);
    void get_MaximalGarbageSize(int32_t* Value) const;
    void set_MaximalGarbageSize(int32_t Value);
    // The last run's total while idle, 0 during a run.
    void get_TotalNumberOfUtilizedDemandPieces(int32_t* Value) const;
    // The breakage minimums with the run's rule for those never set.
    BreakageMinimums SettledBreakageMinimums() const;

    // --- inputs (engine_inputs.cpp) ---
    void set_NumberOfDemandPieces(int32_t Value);
    void get_NumberOfDemandPieces(int32_t* Value) const;
    void SetDemandPiece(int32_t Index, int32_t Length, int32_t Width, int32_t CanRotate,
                        int32_t ExternalID, int32_t Priority);
    void GetDemandPiece(int32_t Index, int32_t* Length, int32_t* Width, int32_t* CanRotate,
                        int32_t* ExternalID, int32_t* Priority) const;
    void set_NumberOfRepositoryPieces(int32_t Value);
    void get_NumberOfRepositoryPieces(int32_t* Value) const;
    void SetRepositoryPiece(int32_t Index, int32_t Length, int32_t Width, int32_t TrimTop,
                            int32_t TrimLeft, int32_t TrimBottom, int32_t TrimRight,
                            int32_t ExternalID, int32_t Priority, int32_t NumberOfHoles);
    void GetRepositoryPiece(int32_t Index, int32_t* Length, int32_t* Width, int32_t* TrimTop,
                            int32_t* TrimLeft, int32_t* TrimBottom, int32_t* TrimRight,
                            int32_t* ExternalID, int32_t* Priority, int32_t* NumberOfHoles) const;
    void SetRepositoryHole(int32_t RepositoryIndex, int32_t HoleIndex, int32_t TopX, int32_t TopY,
                           int32_t BottomX, int32_t BottomY, int32_t ExternalIDofHole);
    void GetRepositoryHole(int32_t RepositoryIndex, int32_t HoleIndex, int32_t* TopX, int32_t* TopY,
                           int32_t* BottomX, int32_t* BottomY, int32_t* ExternalIDofHole) const;
    // Releases both input arrays (each stock piece's holes with it); counts 0.
    void ReleaseDemandPieces();
    void ReleaseRepositoryPieces();

    // --- fit rule (fit_rule.cpp) ---
    // Whether piece, with orientation 0 (Length along x) or 1 (Width along x),
    // can be cut from rectangle of stock.
    bool PieceFitsInWaste(const DemandPiece& piece, const StockPiece& stock,
                          const WasteRectangle& rectangle, int32_t orientation) const;

    // --- run driver (run_driver.cpp) ---
    // Each start runs the optimisation with its method's run flag set and then
    // records the method for the editor. A start made while a run of this or
    // of any other engine is in progress (from one of its callbacks, or on
    // another thread) returns at once and changes nothing. A run lets other
    // engines start again once its searches are over, before OnFinish.
    void StartGuillotine();
    void StartNested();
    void StartMultiStages();
    // Asks the run in progress to stop: from inside a progress callback it ends
    // the running search, every later construction builds nothing, and the run
    // publishes the best solution found so far. The run stays busy (not idle)
    // until it publishes, so the members that act only while idle still refuse.
    void Stop();
    void RunOptimization();
    // True from the beginning of a start to its return, OnFinish included.
    // While it holds, the piece counts and the load file change nothing.
    bool IsRunInProgress() const { return RunInProgress != 0; }
    // Whether the constructions and searches must end: Stop was called during
    // the run, or no run is in progress.
    bool IsStopping() const { return StopRequested != 0 || Idle != 0; }
    // The working copies of the host's pieces, sorted, with the fit counts.
    void PrepareSortedPieces();
    // Working stock indices of the solution's sheets become the host's.
    void MapSheetsToRepository(TGlobalSolution& solution);
    // The host's stock piece at index, or null when there is none now.
    const StockPiece* RepositoryPieceAt(int32_t index) const;

    // --- sheet-by-sheet construction (construction.cpp) ---
    // Builds one complete solution into solution (always the published one)
    // from the given stock pieces, in their priority groups, and demand pieces.
    void BuildGlobalSolution(TGlobalSolution& solution, int32_t populationFactor, int32_t pass,
                             const StockPiece* stock, int32_t stockCount, const DemandPiece* demand,
                             int32_t demandCount, int32_t groupCount, const int32_t* groupEnds);
    // Hands the run's parameters and stock piece k of the construction's copy
    // to the optimiser.
    void SetSingleSheetParameters(TCutSingleSheet2D& optimizer, int32_t k,
                                  int32_t populationFactor);
    // The optimiser's callbacks; context is the engine.
    static void OnSingleSheetIteration(void* context);
    static void OnSingleSheetSolution(void* context);
    // Fills sheet with copy c of the optimiser's result layout.
    void CopySingleSheetResult(Chromosome& sheet, int32_t copy) const;

    // --- sheet merging (sheet_merging.cpp) ---
    // Tries to replace pairs of neighbouring sheets of a solution of fewer
    // than sheetLimit sheets by one smaller free stock piece.
    void MergeSheetPairs(TGlobalSolution& solution, int32_t repetitions, int32_t sheetLimit);

    // --- result queries (result_queries.cpp) ---
    void get_TotalNumberOfUtilizedRepositoryPieces(int32_t* Value) const;
    void get_TotalWaste(double* Value) const;
    void NumberOfCuttings(int32_t SheetIndex, int32_t* NumberOfCuts, int32_t* RepositoryIndex,
                          int32_t* RepositoryExternalID) const;
    void NumberOfUtilizedDemandPieces(int32_t SheetIndex, int32_t* NumberOfUtilizedPieces,
                                      int32_t* RepositoryIndex,
                                      int32_t* RepositoryExternalID) const;
    void NumberOfWastePieces(int32_t SheetIndex, int32_t* NumberOfWastePieces,
                             int32_t* RepositoryIndex, int32_t* RepositoryExternalID) const;
    void GetCut(int32_t SheetIndex, int32_t CutIndex, int32_t* TopX, int32_t* TopY,
                int32_t* BottomX, int32_t* BottomY, int32_t* CutThickness, int32_t* RepositoryIndex,
                int32_t* RepositoryExternalID) const;
    void GetCutMultiStages(int32_t SheetIndex, int32_t CutIndex, int32_t* TopX, int32_t* TopY,
                           int32_t* BottomX, int32_t* BottomY, int32_t* CutThickness,
                           int32_t* Level, int32_t* RepositoryIndex,
                           int32_t* RepositoryExternalID) const;
    void SurfaceCovered(int32_t SheetIndex, double* SurfaceCovered, int32_t* RepositoryIndex,
                        int32_t* RepositoryExternalID) const;
    void GetUtilizedDemandPiece(int32_t SheetIndex, int32_t PieceIndex, int32_t* TopX,
                                int32_t* TopY, int32_t* BottomX, int32_t* BottomY, int32_t* Rotated,
                                int32_t* RepositoryIndex, int32_t* DemandIndex,
                                int32_t* RepositoryExternalID, int32_t* DemandExternalID) const;
    void GetWastePiece(int32_t SheetIndex, int32_t WasteIndex, int32_t* TopX, int32_t* TopY,
                       int32_t* BottomX, int32_t* BottomY, int32_t* RepositoryIndex,
                       int32_t* RepositoryExternalID) const;
    void DemandPieceUtilized(int32_t DemandIndex, int32_t* SheetIndex, int32_t* RepositoryIndex,
                             int32_t* DemandExternalID, int32_t* RepositoryExternalID) const;
    void RepositoryPieceUtilized(int32_t Index, int32_t* Utilized,
                                 int32_t* RepositoryExternalID) const;
    void GetUtilizedRepositoryPiece(int32_t SheetIndex, int32_t* RepositoryIndex,
                                    int32_t* RepositoryExternalID) const;
    void CutSurface(int32_t SheetIndex, double* Surface, int32_t* RepositoryIndex,
                    int32_t* RepositoryExternalID) const;
    void GarbageWaste(int32_t SheetIndex, double* Surface, int32_t* RepositoryIndex,
                      int32_t* RepositoryExternalID) const;
    void WasteSurface(int32_t SheetIndex, double* Surface, int32_t* RepositoryIndex,
                      int32_t* RepositoryExternalID) const;
    void CutLength(int32_t SheetIndex, double* Length, int32_t* RepositoryIndex,
                   int32_t* RepositoryExternalID) const;
    void BasicCNCNumberOfCuts(int32_t SheetIndex, int32_t* NumberOfCuts, int32_t* RepositoryIndex,
                              int32_t* RepositoryExternalID) const;
    void BasicCNCGetCut(int32_t SheetIndex, int32_t CutIndex, int32_t* TopX, int32_t* TopY,
                        int32_t* BottomX, int32_t* BottomY, int32_t* CutThickness, int32_t* Level,
                        int32_t* Type, int32_t* RepositoryIndex,
                        int32_t* RepositoryExternalID) const;
    void GetBasicCNCLength(int32_t SheetIndex, int32_t* Length, int32_t* RepositoryIndex,
                           int32_t* RepositoryExternalID) const;
    // Copies the sheet's basic text and a terminating zero into buffer, which
    // holds at least GetBasicCNCLength + 1 bytes.
    void BasicCNC(int32_t SheetIndex, char* buffer, int32_t* RepositoryIndex,
                  int32_t* RepositoryExternalID) const;

    // --- save and load files (save_file.cpp, load_file.cpp) ---
    // Writes the inputs, parameters and results selected by the flags to the
    // file at the UTF-16 path FileName (kSaveWritten or kSaveFailed).
    int32_t SaveToFile(const char16_t* FileName, int32_t SaveInputData, int32_t SaveParameters,
                       int32_t SaveResults) const;
    // Reads a job file of format version 1 (kLoadStopped or kLoadFinished);
    // Report, when given, tells where the reading stopped and why.
    int32_t LoadFromFile(const char* FileName, LoadFileReport* Report = nullptr);

    // --- manual arrangement ---
    // The editor works on sheet 0 of the published solution, cut from stock
    // piece 0. Set-up (manual/setup_operations.cpp): the count setters create
    // that sheet when the solution has none; the record setters act only while
    // the solution holds exactly one sheet. All of them only while idle.
    void set_ManualArrangeNumberOfCuts(int32_t n);
    void set_ManualArrangeNumberOfPieces(int32_t n);
    void set_ManualArrangeNumberOfWastes(int32_t n);
    void ManualArrangeSetCut(int32_t Index, int32_t TopX, int32_t TopY, int32_t BottomX,
                             int32_t BottomY, int32_t CutThickness);
    void ManualArrangeSetPiecePosition(int32_t Index, int32_t TopX, int32_t TopY, int32_t BottomX,
                                       int32_t BottomY, int32_t Rotated, int32_t ExternalID);
    void ManualArrangeSetWasteRectangle(int32_t Index, int32_t TopX, int32_t TopY, int32_t BottomX,
                                        int32_t BottomY);
    void ManualArrangeGuillotineAddPiece(int32_t TopX, int32_t TopY, int32_t BottomX,
                                         int32_t BottomY, int32_t Rotated, int32_t CutType,
                                         int32_t ExternalID, int32_t* IndexWasteRemoved,
                                         int32_t* IndexWasteInserted1, int32_t* IndexWasteInserted2,
                                         int32_t* IndexCutInserted1, int32_t* IndexCutInserted2,
                                         int32_t* AllowAdd);
    void ManualArrangeIsValidPositionForAPiece(int32_t TopX, int32_t TopY, int32_t BottomX,
                                               int32_t BottomY, int32_t CutType, int32_t* AllowCut);
    void ManualArrangeNStagesAddPiece(int32_t TopX, int32_t TopY, int32_t BottomX, int32_t BottomY,
                                      int32_t Rotated, int32_t ExternalID,
                                      int32_t* IndexWasteRemoved, int32_t* IndexWasteInserted1,
                                      int32_t* IndexWasteInserted2, int32_t* IndexCutInserted1,
                                      int32_t* IndexCutInserted2, int32_t* AllowAdd);
    void ManualArrangeGuillotineRemovePiece(int32_t IndexOfPiece);
    void ManualArrangeGuillotineMovePiece(int32_t Index, int32_t TopX, int32_t TopY,
                                          int32_t BottomX, int32_t BottomY, int32_t Rotated,
                                          int32_t CutType, int32_t* AllowMove);
    void ManualArrangeAddCut(int32_t X, int32_t Y, int32_t CutType, int32_t CutThickness,
                             int32_t* AllowCut, int32_t* IndexOfAddedCut,
                             int32_t* IndexOfRemovedWaste, int32_t* IndexOfAddedWaste1,
                             int32_t* IndexOfAddedWaste2);
    void ManualArrangeGlueCuts(int32_t IndexCut1, int32_t IndexCut2, int32_t IndexCut3,
                               int32_t* IndexNewCut1, int32_t* IndexNewCut2, int32_t* IndexNewCut3,
                               int32_t* AllowJoin);
    void ManualArrangeRemoveCut(int32_t IndexCut, int32_t* IndexRemovedWaste1,
                                int32_t* IndexRemovedWaste2, int32_t* IndexInsertedWaste);
    void ManualArrangeSwitchCut(int32_t IndexCut, int32_t* JoinPerformed);
    void ManualArrangeIsValidSwitchCut(int32_t IndexCut, int32_t* AllowSwitch);
    void ManualArrangeIsValidRemoveCut(int32_t IndexCut, int32_t* AllowRemove);
    void ManualArrangeSwitchCutOrientation(int32_t IndexCut, int32_t X, int32_t Y,
                                           int32_t* AllowSwitchOrientation);
    void ManualArrangeIsValidSwitchCutOrientation(int32_t IndexCut, int32_t X, int32_t Y,
                                                  int32_t* AllowSwitchOrientation);
    void ManualArrangeIsValidAddCut(int32_t X, int32_t Y, int32_t CutType, int32_t CutThickness,
                                    int32_t* AllowAddCut);
    void ManualArrangeGuillotineIsValidPositionForAPiece(int32_t TopX, int32_t TopY,
                                                         int32_t BottomX, int32_t BottomY,
                                                         int32_t CutType, int32_t* AllowCut);

    // Shared by the editing operations (manual/edit_sheet.cpp).
    // The edited sheet: the published solution's only sheet, or null when it
    // holds none or several.
    Chromosome* EditSheet();
    const Chromosome* EditSheet() const;
    // Stock piece 0 as the host gave it, or null when there is none.
    const StockPiece* EditStock() const;
    // Calls OnAfterManualArrange when ManualArrangeRaiseEvent is set.
    void RaiseAfterManualArrange() const;

    // Cut-thickness rule (manual/cut_thickness.cpp): whether a dividing cut is
    // needed beside a piece along one axis (kManualAxisX or kManualAxisY).
    // Returns kNoDividingCut, kCutWithoutWaste or kCutWithWaste; Thickness is
    // written only for the last two.
    int32_t DecideCutThickness(int32_t PieceSize, int32_t SpanExtent, int32_t StartTrim,
                               int32_t EndTrim, int32_t Side, int32_t* Thickness,
                               int32_t Axis) const;

    // Cut adjacency (manual/cut_adjacency.cpp). A cut's band runs from its
    // position to position + CutThickness. Side of a rectangle against a cut
    // (CutSide, manual/cut_sides.h): written only when the answer is true.
    bool CutBordersRectangle(const CutRecord& cut, const PlacedPiece& rectangle,
                             int32_t* side) const;
    bool CutBordersWaste(const CutRecord& cut, const WasteRectangle& waste, int32_t* side) const;
    // Whether the rectangle's range along the cut lies within the cut's span.
    bool RectangleWithinCutSpan(const CutRecord& cut, const WasteRectangle& rectangle) const;
    bool CutBordersNoPiece(const Chromosome& sheet, const CutRecord& cut) const;
    // Whether a is perpendicular to b and ends on it (b's far side measured
    // with b's thickness).
    bool CutEndsOnCut(const CutRecord& a, const CutRecord& b) const;
    // No piece lies against the cut and no cut whose RemovedCutFlags byte is
    // clear ends on it. RemovedCutFlags holds one byte per cut of sheet.
    bool IsCutRemovable(const Chromosome& sheet, const CutRecord& cut) const;

    // Record removal (manual/record_removal.cpp). The wastes that
    // RemoveCutMergeWastes changed: the one kept in place (widened or merged)
    // and the one merged into it and removed; -1 for none.
    struct MergedWastes {
        int32_t Kept = -1;
        int32_t Removed = -1;
    };
    // Gives the band of a removed cut (by value: its record may be gone) to
    // the wastes beside it, merging the two on its sides into one.
    MergedWastes RemoveCutMergeWastes(Chromosome& sheet, CutRecord cut);
    // Remove the entry at index (0 <= index < count); the others keep their
    // order and contents.
    void RemoveWasteAt(Chromosome& sheet, int32_t index);
    void RemoveCutAt(Chromosome& sheet, int32_t index);
    void RemovePieceAt(Chromosome& sheet, int32_t index);

    // Loose cuts (manual/loose_cuts.cpp). RemoveLooseCuts takes out every cut
    // that no piece lies against and on which no remaining cut ends, merging
    // the wastes beside it; only while idle and with exactly one sheet.
    void RemoveLooseCuts();
    // The same; each tracked cut index is updated to the cut's index after
    // the compaction, or -1 when the cut was taken out.
    void RemoveLooseCutsTracking(std::vector<int32_t*> tracked);
    // The order in which candidate cuts can be taken out: a cut only after
    // every candidate that ends on it; cuts that end on each other never.
    // Returns positions in candidates.
    std::vector<int32_t> CutRemovalOrder(const std::vector<CutRecord>& candidates) const;
    // Takes out, in order, each candidate that is removable at its turn,
    // merges the wastes beside it and compacts the cut array. indices are the
    // candidates' indices in the cut array; tracked as for RemoveLooseCutsTracking.
    void TakeOutCuts(Chromosome& sheet, const std::vector<CutRecord>& candidates,
                     const std::vector<int32_t>& indices, const std::vector<int32_t>& order,
                     const std::vector<int32_t*>& tracked = {});

    // Stage eligibility (manual/stage_eligibility.cpp): whether the waste is a
    // whole band of the sheet across the first cut direction, closed on both
    // long sides by the sheet's edges or by first-stage cuts over the sheet.
    bool IsWasteOpenForNextStage(const WasteRectangle& waste) const;

    // ------------------------------------------------------------------------
    // Fields, in this order. All public: the run, the editor and the files work
    // on them directly.
    uint8_t ConstructionVariant = 0;  // sheet choice of the running construction (0 or 1)
    int32_t WasteType = 0;            // 0 or 1: prefer one large remnant
    TCompareSheetsFunc CompareSheets = nullptr;
    TCompareGlobalSolutionsFunc CompareGlobalSolutions = nullptr;
    int32_t MaximalGarbageSize = 0;  // stored and saved; changes no result
    int32_t SinglePieceStrips = 0;   // 0 or 1
    int32_t MinimalUsefulSize = 0;   // a waste with a shorter side is garbage
    // Written by the save file only.
    int32_t PrecutDirection = 0;
    int32_t AllowPrecuts = 0;
    int32_t MaxStripSize = 0;
    int32_t MinStripSize = 0;
    std::u16string VersionText = kVersionText;
    int32_t NumberOfStages = kDefaultNumberOfStages;
    std::vector<uint8_t> RemovedCutFlags;  // editor scratch, one byte per cut
    int32_t StepStart = 0;                 // sheets of the solution before the current step
    int32_t StepStock = 0;                 // stock piece whose layout the current step looks at

    TGlobalSolution PublishedSolution;  // what the host reads; built into during a run
    TGlobalSolution BestSolution;       // the best complete solution of a run

    std::vector<int32_t> CandidateMap;          // candidate -> construction demand index
    std::vector<int32_t> CandidateOwnIndexMap;  // candidate -> OwnIndex

    std::vector<DemandPiece> DemandPieces;  // the host's demand pieces
    int32_t NumberOfDemandPieces = 0;
    std::vector<DemandPiece> WorkingDemandPieces;       // sorted copy of a run
    std::vector<DemandPiece> ConstructionDemandPieces;  // copy of one construction
    std::vector<StockPiece> RepositoryPieces;           // the host's stock pieces
    int32_t NumberOfRepositoryPieces = 0;
    std::vector<StockPiece> WorkingStockPieces;       // sorted copy of a run
    std::vector<StockPiece> ConstructionStockPieces;  // copy of one construction
    std::vector<int32_t> DemandToWorkingMap;          // host demand index -> working index

    TCutSingleSheet2D Optimizer;  // created with the engine, kept for its life

    int32_t StallCount = 0;  // generations in a row without improvement
    int32_t StallLimit = kDefaultStallLimit;
    int32_t BladeWidth = 0;

    // Summaries of the best and of the latest layout of a construction step.
    std::unique_ptr<Chromosome> StepBestSheet;
    std::unique_ptr<Chromosome> StepCandidateSheet;

    int32_t OptimizationLevel = kDefaultOptimizationLevel;
    std::vector<uint8_t> DemandPlacedInStep;
    std::vector<uint8_t> StockUsedInStep;
    int32_t CopiesInStep = 0;
    uint8_t Idle = 1;  // 1 while no run is in progress
    int32_t RandomSeed = 0;
    int32_t StockGroupCount = 0;
    std::vector<int32_t> StockGroupEnds;  // last index of each stock priority group
    int32_t CutAllStripsFirst = 0;
    uint8_t OnlyPiecesOfTheSameHeightInAStrip = 0;
    int32_t HeightTolerance = 0;
    int32_t MinimalWidthBreakage = kBreakageNeverSet;
    int32_t MinimalLengthBreakage = kBreakageNeverSet;
    int32_t TotalNumberOfUtilizedDemandPieces = 0;
    uint8_t ManualArrangeRaiseEvent = 1;
    int32_t TrimType = 0;  // read and written by the files only
    int32_t GenerateBasicCNC = 0;
    int32_t MaximalCutLength = kDefaultMaximalCutLength;
    uint8_t MaximalCutLengthGiven = 0;  // a positive value was set
    int32_t FirstDirectionMultiStages = 0;
    // Run flags: the one of the running method is 1.
    uint8_t GuillotineRun = 0;
    uint8_t MultiStageRun = 0;
    uint8_t NestedRun = 0;
    int32_t ManualArrangeOptimizationType = kGuillotineMethod;
    TEngineEvent OnProgress;
    TEngineEvent OnFinish;
    TEngineEvent OnAfterManualArrange;
    uint8_t RunInProgress = 0;  // set from a start's beginning to its return
    uint8_t StopRequested = 0;  // set by Stop; cleared when a run starts and when it publishes

  private:
    void StartMethod(uint8_t& runFlag, int32_t method);
    // After an allocation failure inside a run: idle again, no results, working copies
    // and plug-in functions released, breakage minimums as the host set them. The
    // host's inputs stay. No OnFinish is raised.
    void AbandonRun(int32_t savedWidthBreakage, int32_t savedLengthBreakage);
    // The end of every run: both solutions cleared, the candidate maps and the plug-in
    // functions released.
    void ForgetRun();
    void PrepareRunSolutions();
    void RunPhaseOne(int32_t repetitions);
    // Whether phase two ran and its solution became the best.
    bool RunPhaseTwo(int32_t repetitions);
    void ReleaseWorkingArrays();
    // Maps the published solution to the host's stock pieces and raises
    // OnFinish, idle again.
    void PublishResult();
    // After OnFinish: both solutions, the inputs, the candidate maps and the
    // plug-in functions go.
    void ReleaseRunResultsAndInputs();
    bool IsBetterSolution(const TGlobalSolution& a, const TGlobalSolution& b) const;
    // Resets the published solution and builds into it.
    void BuildRunSolution(int32_t populationFactor, int32_t pass, uint8_t variant,
                          const StockPiece* stock, int32_t stockCount, const DemandPiece* demand,
                          int32_t demandCount, int32_t groupCount, const int32_t* groupEnds);
    void BuildFromWorkingPieces(int32_t populationFactor, int32_t pass, uint8_t variant);

    // Construction steps (construction.cpp).
    void RunConstructionStep(TGlobalSolution& solution, int32_t populationFactor, int32_t pass,
                             int32_t groupCount, const int32_t* groupEnds);
    // The step's first pass: the free pieces of the first group on which a
    // remaining piece fits, each size once; offers records what it offered.
    void OfferFirstFittingGroup(TGlobalSolution& solution, int32_t populationFactor, int32_t pass,
                                int32_t groupCount, const int32_t* groupEnds, StepOffers& offers);
    // After a first pass without a layout: the free pieces not yet offered,
    // each identity once, group by group, until a group gives a layout.
    void OfferPassedOverStock(TGlobalSolution& solution, int32_t populationFactor, int32_t pass,
                              int32_t groupCount, const int32_t* groupEnds, StepOffers& offers);
    enum class StockOffer {
        kNoCandidates,  // no remaining piece fits the stock piece
        kNoPieceLeft,   // no demand piece remains at all
        kSearched,      // the optimiser ran on the pieces that fit
    };
    // Hands stock piece k and the remaining pieces that fit on it to the
    // optimiser and runs the search when there are any.
    StockOffer OfferAndSearch(const TGlobalSolution& solution, int32_t k, int32_t populationFactor,
                              int32_t pass);
    void OfferStockPiece(int32_t k, int32_t populationFactor);
    // Fills the optimiser's list with the free pieces that fit stock piece k;
    // any tells whether a free piece is left at all.
    int32_t CollectCandidates(const TGlobalSolution& solution, int32_t k, bool& any);
    bool CandidateFits(const DemandPiece& piece, const StockPiece& stock) const;
    void RunSingleSheetSearch(int32_t pass);
    void HandleSingleSheetIteration();
    void HandleSingleSheetSolution();
    void FillCandidateSummary();
    bool CandidateBeatsStepBest() const;
    void TakeCandidateAsStepBest();
    void InstallStepBest(TGlobalSolution& solution);
    int32_t CountIdenticalFreeStock(const TGlobalSolution& solution, int32_t repetitions) const;
    void TotalSolution(TGlobalSolution& solution) const;
    void TotalSheet(Chromosome& sheet) const;

    // Merging (sheet_merging.cpp).
    bool TryMergePair(TGlobalSolution& solution, int32_t i, const std::vector<DemandPiece>& demand,
                      int32_t repetitions);
    bool TryMergeOnStock(TGlobalSolution& solution, int32_t i, int32_t k,
                         const std::vector<DemandPiece>& demand, int32_t repetitions);
    void ApplyMerge(TGlobalSolution& solution, int32_t i, int32_t k, TGlobalSolution& merged);

    // Result queries (result_queries.cpp).
    const Chromosome* ResultSheet(int32_t SheetIndex) const;
    const Chromosome* IdleResultSheet(int32_t SheetIndex) const;
    void WriteStockValues(const Chromosome& sheet, int32_t* RepositoryIndex,
                          int32_t* RepositoryExternalID) const;
    // A count of the sheet with its stock values; 0 for a missing sheet and
    // during a run.
    using SheetCount = int32_t (*)(const Chromosome& sheet);
    void AnswerSheetCount(int32_t SheetIndex, SheetCount count, int32_t* Count,
                          int32_t* RepositoryIndex, int32_t* RepositoryExternalID) const;
    // A surface or length of the sheet with its stock values; nothing for a
    // missing sheet and during a run.
    void AnswerSheetMeasure(int32_t SheetIndex, double Chromosome::*measure, double* Value,
                            int32_t* RepositoryIndex, int32_t* RepositoryExternalID) const;
};

}  // namespace lumbrix

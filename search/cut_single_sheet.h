// The single-sheet optimiser: lays out one stock sheet at a time for the
// engine. The engine hands over the sheet, its holes, the demand pieces that
// may go on it and the run's parameters, calls one entry point, and reads the
// result layout inside the OnSolution callback.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "lumbrix/ansi_string.h"
#include "lumbrix/individuals.h"
#include "lumbrix/records.h"
#include "search/hole_index.h"
#include "search/piece_orders.h"
#include "search/plyra_chromosome.h"

namespace lumbrix {

struct PlyraChromosomeNStages;
struct PlyraChromosomeNested;

// A callback of the optimiser: Function(Context).
struct TSearchCallback {
    void (*Function)(void* context) = nullptr;
    void* Context = nullptr;

    void operator()() const { Function(Context); }
};

// The sorted hole edges that the decoders try as extra positions.
struct HoleCoordinateLists {
    std::vector<int32_t> Xs;
    std::vector<int32_t> Ys;
};

// The edges of a sorted list that lie within lo .. hi, in order, as a
// rectangle spanning lo .. hi tries them: without the list's first edge when
// that equals lo.
inline std::span<const int32_t> HoleEdgesWithin(const std::vector<int32_t>& edges, int32_t lo,
                                                int32_t hi) {
    auto first = std::lower_bound(edges.begin(), edges.end(), lo);
    if (first == edges.begin() && first != edges.end() && *first == lo) ++first;
    const auto last = std::upper_bound(first, edges.end(), hi);
    return {first, last};
}

// The block that the guillotine decoder's place search has chosen so far.
struct GridChoice {
    int32_t Index = -1;     // free rectangle, -1 none yet
    int32_t Direction = 0;  // 0: first cut horizontal, 1: vertical
    int32_t A = 0;          // columns
    int32_t B = 0;          // rows
    int32_t Short = 0;      // the two leftovers of the rectangle
    int32_t Long = 0;
    double Area = 0.0;    // the rectangle's area
    bool Turned = false;  // the block is laid with the pieces turned
    int32_t X = 0;        // the position tried
    int32_t Y = 0;

    // Whether no block in r can become the choice: r is larger than the
    // rectangle chosen so far (search/guillotine_decoder.cpp).
    bool RulesOut(const WasteRectangle& r) const;
};

// The block that a multi-stage decoder's place search has chosen so far.
struct NStagesChoice {
    int32_t Index = -1;     // free rectangle, -1 none yet
    int32_t A = 0;          // pieces along x
    int32_t B = 0;          // pieces along y
    int32_t LeftoverX = 0;  // the rectangle's extents less the block's
    int32_t LeftoverY = 0;
    double Area = 0.0;  // the rectangle's area
    int32_t X = 0;      // the position at which the block was found
    int32_t Y = 0;
    bool Turned = false;  // the block lies across the pieces' rotation genes

    // Whether no block in w can become the choice: w is larger than the
    // rectangle chosen so far (search/multistage_block_decoder.cpp).
    bool RulesOut(const WasteRectangle& w) const;
};

class TCutSingleSheet2D {
  public:
    int32_t WasteType = 0;
    MyAnsiString BasicCNCText;
    HoleRecord* Holes = nullptr;
    int32_t NumberOfHoles = 0;
    PriorityGroupTable PriorityGroups;
    int32_t PopulationSize = 0;
    PlyraChromosomeGuillotine* GuillotinePopulation = nullptr;
    PlyraChromosomeNested* NestedPopulation = nullptr;
    PlyraChromosomeNested* NestedPopulationTransposed = nullptr;
    PlyraChromosomeNStages* NStagesPopulation = nullptr;
    int32_t Length = 0;
    int32_t Width = 0;
    int32_t BladeWidth = 0;
    int32_t MaximalCutLength = 0;
    uint8_t MaximalCutLengthGiven = 0;
    int32_t FirstDirectionMultiStages = 0;
    int32_t Repetitions = 0;
    int32_t TrimLeft = 0;
    int32_t TrimTop = 0;
    int32_t TrimBottom = 0;
    int32_t TrimRight = 0;
    double MutationRate = 0.1;
    uint8_t Idle = 1;
    int32_t MinimalLengthBreakage = 0;
    int32_t MinimalWidthBreakage = 0;
    int32_t RandomSeed = 0;
    int32_t Improved = 1;
    int32_t OnlyPiecesOfTheSameHeightInAStrip = 0;
    int32_t HeightTolerance = 0;
    int32_t CutAllStripsFirst = 1;
    int32_t NumberOfStages = 2;
    int32_t BestIndex = 0;
    TCompareSheetsFunc CompareSheets = nullptr;
    TSearchCallback OnIteration;
    TSearchCallback OnSolution;
    PlyraChromosome Result;
    int32_t DemandCount = 0;
    DemandPiece* DemandList = nullptr;  // owned by the engine
    int32_t GenerateBasicCNC = 0;
    int32_t MinimalUsefulSize = 0;
    int32_t SinglePieceStrips = 0;

    TCutSingleSheet2D();
    ~TCutSingleSheet2D();
    TCutSingleSheet2D(const TCutSingleSheet2D&) = delete;
    TCutSingleSheet2D& operator=(const TCutSingleSheet2D&) = delete;

    // Setters; all but SetHole, SetRandomSeed, SetNumberOfStages and
    // SetGenerateBasicCNC act only while Idle is set.
    void SetLength(int32_t value);
    void SetWidth(int32_t value);
    void SetBladeWidth(int32_t value);
    void SetTrimLeft(int32_t value);
    void SetTrimTop(int32_t value);
    void SetTrimBottom(int32_t value);
    void SetTrimRight(int32_t value);
    void SetMinimalLengthBreakage(int32_t value);
    void SetMinimalWidthBreakage(int32_t value);
    void SetPopulationSize(int32_t value);
    void SetFirstDirectionMultiStages(int32_t value);
    void SetMaximalCutLength(int32_t value);
    void SetOnlyPiecesOfTheSameHeightInAStrip(int32_t value);
    void SetCutAllStripsFirst(int32_t value);
    void SetWasteType(int32_t value);
    void SetHeightTolerance(int32_t value);
    void SetHoleCount(int32_t count);
    // Keeps the corners in the order given, each one below 0 raised to 0.
    void SetHole(int32_t i, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t externalId);
    void SetRandomSeed(int32_t value);
    void SetNumberOfStages(int32_t value);
    void SetGenerateBasicCNC(int32_t value);

    // Getters of the sheet and of the result layout. The record getters write
    // their outputs only while Idle is set and the indices are in range.
    int32_t GetLength() const { return Length; }
    int32_t GetWidth() const { return Width; }
    int32_t GetPieceCount() const { return DemandCount; }
    void GetUsedExtents(int32_t& x, int32_t& y) const;
    int32_t GetCutCount() const;
    int32_t GetPlacedCount() const;
    int32_t GetWasteCount() const;
    int32_t GetBasicCNCCutCount() const;
    int32_t GetRepetitions() const;
    void GetCut(int32_t i, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, int32_t& thickness,
                int32_t& level, int32_t& tag) const;
    void GetWaste(int32_t i, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const;
    void GetBasicCNCCut(int32_t i, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2,
                        int32_t& thickness, int32_t& level, int8_t& type, int32_t& tag) const;
    int32_t GetPieceCopyIndex(int32_t d) const;
    void GetPlacedPiece(int32_t i, int32_t copy, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2,
                        int8_t& rotated, int32_t& demandIndex, int32_t& externalId) const;
    MyAnsiString GetBasicCNCText() const;

    // Ends a running search at its next generation.
    void Stop() { Idle = 1; }
    int32_t HasImproved() const { return Idle ? 0 : Improved; }

    // Entry points; pass (0 to 4) selects the searches' initial piece order.
    void OptimizeGuillotine(int32_t pass);
    void OptimizeMultiStages(int32_t pass);
    void OptimizeNested(int32_t pass);

    // Candidate selection and fit tests (search/candidate_selection.cpp).
    void SelectCandidatePieces(const DemandPiece* list, int32_t count, const WasteRectangle& rect,
                               DemandPiece* out, int32_t& m, int32_t& bound) const;
    bool PieceFitsAt(const DemandPiece& piece, const WasteRectangle& rect, int32_t r, int32_t x,
                     int32_t y, bool atPosition, const HoleRecord* holes, int32_t holeCount) const;
    // The same with the holes as a decoder keeps them.
    bool PieceFitsAt(const DemandPiece& piece, const WasteRectangle& rect, int32_t r, int32_t x,
                     int32_t y, bool atPosition, const HoleIndex& holes) const;
    static bool OverlapsAnyHole(const WasteRectangle& rect, const HoleRecord* holes,
                                int32_t holeCount);
    static bool RectanglesIntersect(const HoleRecord& a, const WasteRectangle& b);
    HoleCoordinateLists BuildHoleCoordinateLists(const HoleRecord* holes, int32_t holeCount) const;
    void ComputeRepetitions();
    bool PieceMatchesRect(const DemandPiece* list, int32_t d, const PlacedPiece& placed) const;
    static void MirrorLayoutX(PlyraChromosome& layout, int32_t length);
    static void MirrorLayoutY(PlyraChromosome& layout, int32_t width);

    // The guillotine search (search/guillotine_search.cpp).
    void RunGuillotineSearch(PlyraChromosome& result, const DemandPiece* candidates, int32_t n,
                             const WasteRectangle& sheet, int32_t seedOrder, int32_t pieceBound);
    void CreateGuillotinePopulation(int32_t n, int32_t count, int32_t length, int32_t width,
                                    int32_t groupCount, int32_t pieceBound);
    void DeleteGuillotinePopulation();
    void InitGuillotinePopulation(int32_t n, const DemandPiece* candidates, const int32_t* groupEnd,
                                  int32_t groupCount, int32_t factor, int32_t seedOrder);
    void SortGuillotinePopulation(int32_t count, int32_t protectedCount);

    // The guillotine decoder (search/guillotine_decoder.cpp).
    void DecodeGuillotine(PlyraChromosomeGuillotine& individual, const DemandPiece* candidates,
                          int32_t n, const WasteRectangle& sheet, const HoleRecord* holes,
                          int32_t holeCount, const HoleCoordinateLists& lists) const;
    bool ChooseWasteAndSplit(const WasteRectangle& r, int32_t bx, int32_t by, int32_t index,
                             int32_t a, int32_t b, GridChoice& best) const;
    bool ChooseWasteWithGeneSplit(const WasteRectangle& r, int32_t bx, int32_t by, int32_t index,
                                  int32_t a, int32_t b, int32_t gene, GridChoice& best) const;
    bool IsBetterLeftover(int32_t a1, int32_t a2, int32_t b1, int32_t b2) const;
    // The split direction for a block in r: forced by the maximal cut length
    // or by a block that fills r's length or width, else by the leftover rule
    // (byRule) or the gene.
    int32_t SplitDirection(const WasteRectangle& r, int32_t bx, int32_t by, bool byRule,
                           int32_t gene) const;
    // Makes the block the best choice when its rectangle is smaller, or as
    // large with better leftovers; returns whether it did.
    bool AcceptChoice(const WasteRectangle& r, int32_t bx, int32_t by, int32_t index, int32_t a,
                      int32_t b, int32_t direction, GridChoice& best) const;

    // The multi-stage search (search/multistage_search.cpp).
    void RunNStagesSearch(PlyraChromosome& result, const DemandPiece* candidates, int32_t n,
                          const WasteRectangle& sheet, int32_t pass, int32_t pieceBound);
    void CreateNStagesPopulation(int32_t n, int32_t count, int32_t length, int32_t width,
                                 int32_t groupCount, int32_t pieceBound);
    void DeleteNStagesPopulation();
    void InitNStagesPopulation(int32_t n, const DemandPiece* candidates, const int32_t* groupEnd,
                               int32_t groupCount, int32_t factor, int32_t pass);
    void SortNStagesPopulation(int32_t count, int32_t protectedCount);

    // The multi-stage decoders (search/multistage_block_decoder.cpp and
    // search/single_piece_strip_decoder.cpp).
    void DecodeNStages(PlyraChromosomeNStages& individual, const DemandPiece* candidates, int32_t n,
                       const WasteRectangle& sheet, const HoleRecord* holes, int32_t holeCount,
                       const HoleCoordinateLists& lists) const;
    void DecodeNStagesSinglePieceStrips(PlyraChromosomeNStages& individual,
                                        const DemandPiece* candidates, int32_t n,
                                        const WasteRectangle& sheet, const HoleRecord* holes,
                                        int32_t holeCount, const HoleCoordinateLists& lists) const;
    // Offers a block of bx by by in free rectangle w to the decoder's choice;
    // returns whether it was taken.
    bool TryWasteForPiece(const WasteRectangle& w, int32_t bx, int32_t by, int32_t index, int32_t a,
                          int32_t b, NStagesChoice& choice) const;

    // The nested search (search/nested_search.cpp). `inWaste` says that the
    // rectangle is a waste of the sheet's layout rather than the sheet.
    void RunNestedSearch(PlyraChromosome& result, const DemandPiece* candidates, int32_t n,
                         const WasteRectangle& rectangle, int32_t pass, int32_t maxPieces,
                         bool inWaste = false);
    void CreateNestedPopulation(PlyraChromosomeNested*& field, int32_t n, int32_t size,
                                int32_t length, int32_t width, int32_t groupCount,
                                int32_t maxPieces);
    void DeleteNestedPopulation(PlyraChromosomeNested*& field);
    void InitNestedPopulation(PlyraChromosomeNested* population, int32_t n,
                              const DemandPiece* candidates, int32_t pass) const;
    static void SortNestedPopulation(PlyraChromosomeNested* population, int32_t count,
                                     int32_t protectedCount);
    // Offers each waste of the layout to the candidates still unplaced and
    // merges a search result that leaves one smaller waste; returns whether
    // some waste was replaced (search/waste_filling.cpp).
    bool FillWastesWithPieces(PlyraChromosome& layout, const DemandPiece* candidates, int32_t n,
                              int32_t pass);

  private:
    enum class Method { kGuillotine, kNested, kMultiStages };

    void RunEntryPoint(Method method, int32_t pass);
    void SearchAndStore(Method method, const DemandPiece* candidates, int32_t m,
                        const WasteRectangle& sheet, int32_t pass, int32_t bound);
    void PostProcessGuillotine();
    void PostProcessMultiStages();
    void MoveTrimsToFarEdges(bool& movedTop, bool& movedLeft);
    void MirrorHoles(bool inY, bool inX);
    bool FitsAtOrigin(const DemandPiece& piece, const WasteRectangle& rect, int32_t& r) const;

    int32_t populationCount_ = 0;        // individuals in GuillotinePopulation
    int32_t nStagesCount_ = 0;           // individuals in NStagesPopulation
    int32_t nestedPopulationCount_ = 0;  // individuals in each nested population
};

}  // namespace lumbrix

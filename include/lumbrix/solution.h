// Result sheets and whole solutions as the engine keeps them and as the
// compare plug-in's CompareGlobalSolutions receives them.
//
// Every array of these records is allocated with new[] and released with
// delete[] by the record that owns it; each count is the size of its array.
// The structs are standard-layout, fields in a fixed order; their offsets are
// part of the plug-in interface and pinned below (64-bit Linux, natural
// alignment, 8-byte pointers).
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "lumbrix/ansi_string.h"
#include "lumbrix/plugin.h"
#include "lumbrix/records.h"

namespace lumbrix {

// One sheet of a complete solution: the layout on one stock piece with the
// measures the host reads and the comparisons use. Sheet.GeneCount stays 0.
struct Chromosome {
    TSheet Sheet;
    uint8_t WasteType = 0;  // the run's waste type in the construction's summaries
    int32_t UsedX = 0;      // largest x the placed pieces reach
    int32_t UsedY = 0;      // largest y the placed pieces reach
    uint8_t FirstDirectionMultiStages = 0;
    int32_t PriorityClassCount = 0;         // distinct Priority values among the pieces
    double* PriorityClassArea = nullptr;    // placed area per class
    int32_t* PriorityClassValue = nullptr;  // the classes' Priority values, ascending
    int32_t BasicCutCount = 0;              // entries of the machine-control cut list
    CutRecord* BasicCuts = nullptr;
    double UsedArea = 0;        // area covered by the placed pieces
    double SurfaceCovered = 0;  // 100 x UsedArea / (Length x Width)
    double LargestWaste = 0;
    double SecondLargestWaste = 0;
    double ThirdLargestWaste = 0;
    double CutSurface = 0;    // sum of CutThickness x cut length
    double GarbageWaste = 0;  // area of the wastes with a side below the useful size
    double WasteSurface = 0;  // area of all wastes
    double CutLength = 0;     // sum of |dx| + |dy| over the cuts
    int32_t StockIndex = -1;  // working stock index during a run, host index after it
    MyAnsiString BasicText;   // the machine-control text

    Chromosome() = default;
    Chromosome(const Chromosome& other) { *this = other; }
    ~Chromosome();
    // Deep copy. Each destination array is replaced when its count differs from
    // the source's, so a copy never writes past a smaller array.
    Chromosome& operator=(const Chromosome& other);

    // Replace the waste (cut) array by one of count + 1 entries: the old
    // entries copied, the new last one with every field 0. The count itself is
    // left to the caller.
    void GrowWastes();
    void GrowCuts();
};

// One node of a sheet list.
struct TSheetListNode {
    Chromosome* Sheet = nullptr;
    TSheetListNode* Next = nullptr;
};

// A singly linked list of sheets. It owns its nodes but not the sheets.
struct TSheetList {
    TSheetListNode* Head = nullptr;
    TSheetListNode* Tail = nullptr;
    int32_t Count = 0;

    TSheetList() = default;
    TSheetList(const TSheetList&) = delete;
    TSheetList& operator=(const TSheetList&) = delete;
    ~TSheetList();

    void Add(Chromosome* sheet);
    // Unlinks the node at index (the sheet is not destroyed); nothing for an
    // index outside 0 .. Count - 1.
    void Delete(int32_t index);
    // The sheet at index, or null outside 0 .. Count - 1.
    Chromosome* Items(int32_t index) const;
};

// A complete solution: its sheets, totals and the tables that tie demand
// pieces, stock pieces and sheets together.
struct TGlobalSolution {
    TSheetList Sheets;        // owns the sheets it lists
    double TotalWaste = 0;    // area of all wastes of all sheets
    double LargestWaste = 0;  // the largest of the sheets' largest wastes
    int32_t TotalWastes = 0;
    int32_t TotalPieces = 0;
    int32_t TotalCuts = 0;
    int32_t* DemandToStock = nullptr;  // per demand piece: stock index holding it, or -1
    int32_t* StockToSheet = nullptr;   // per stock piece: sheet cut from it, or -1
    int32_t StockCount = 0;            // size of StockToSheet
    int32_t DemandCount = 0;           // size of DemandToStock
    double UsedArea = 0;               // sum of the sheets' used areas
    double UncoveredArea = 0;          // sum of Length x Width - used area
    int32_t LastUsedX = 0;             // the last sheet's used extents and size
    int32_t LastUsedY = 0;
    int32_t LastLength = 0;
    int32_t LastWidth = 0;
    int32_t WasteType = 0;
    int32_t FirstDirectionMultiStages = 0;
    TCompareGlobalSolutionsFunc CompareGlobalSolutions = nullptr;

    TGlobalSolution() = default;
    TGlobalSolution(const TGlobalSolution& other) { *this = other; }
    ~TGlobalSolution() { Clear(); }
    TGlobalSolution& operator=(const TGlobalSolution& other);

    // Destroys the sheets, releases the tables and zeroes every field.
    void Clear();
    // Prepares a new construction: destroys the sheets, makes missing tables of
    // the kept counts, fills both with -1 and zeroes the totals. The counts,
    // WasteType and FirstDirectionMultiStages keep their values.
    void Reset();
    // Destroys the sheets from index first on and removes their nodes.
    void DestroySheetsFrom(int32_t first);

    // True when a is the better solution; guillotine and nested are the run's
    // method flags (neither set: a multi-stage run).
    static bool IsBetter(const TGlobalSolution& a, const TGlobalSolution& b, bool guillotine,
                         bool nested);

  private:
    // Totals, areas and last-sheet data 0, no plug-in comparison.
    void ZeroTotals();
};

// --- layout pinned for plug-ins (64-bit Linux, natural alignment) ---
static_assert(std::is_standard_layout_v<Chromosome> && sizeof(Chromosome) == 216);
static_assert(offsetof(Chromosome, Sheet) == 0 && offsetof(Chromosome, WasteType) == 64);
static_assert(offsetof(Chromosome, UsedX) == 68 && offsetof(Chromosome, UsedY) == 72);
static_assert(offsetof(Chromosome, FirstDirectionMultiStages) == 76);
static_assert(offsetof(Chromosome, PriorityClassCount) == 80);
static_assert(offsetof(Chromosome, PriorityClassArea) == 88);
static_assert(offsetof(Chromosome, PriorityClassValue) == 96);
static_assert(offsetof(Chromosome, BasicCutCount) == 104 && offsetof(Chromosome, BasicCuts) == 112);
static_assert(offsetof(Chromosome, UsedArea) == 120 && offsetof(Chromosome, SurfaceCovered) == 128);
static_assert(offsetof(Chromosome, LargestWaste) == 136);
static_assert(offsetof(Chromosome, SecondLargestWaste) == 144);
static_assert(offsetof(Chromosome, ThirdLargestWaste) == 152);
static_assert(offsetof(Chromosome, CutSurface) == 160 && offsetof(Chromosome, GarbageWaste) == 168);
static_assert(offsetof(Chromosome, WasteSurface) == 176 && offsetof(Chromosome, CutLength) == 184);
static_assert(offsetof(Chromosome, StockIndex) == 192 && offsetof(Chromosome, BasicText) == 200);
static_assert(std::is_standard_layout_v<TSheetListNode> && sizeof(TSheetListNode) == 16);
static_assert(std::is_standard_layout_v<TSheetList> && sizeof(TSheetList) == 24);
static_assert(offsetof(TSheetList, Tail) == 8 && offsetof(TSheetList, Count) == 16);
static_assert(std::is_standard_layout_v<TGlobalSolution> && sizeof(TGlobalSolution) == 128);
static_assert(offsetof(TGlobalSolution, TotalWaste) == 24);
static_assert(offsetof(TGlobalSolution, LargestWaste) == 32);
static_assert(offsetof(TGlobalSolution, TotalWastes) == 40);
static_assert(offsetof(TGlobalSolution, TotalPieces) == 44);
static_assert(offsetof(TGlobalSolution, TotalCuts) == 48);
static_assert(offsetof(TGlobalSolution, DemandToStock) == 56);
static_assert(offsetof(TGlobalSolution, StockToSheet) == 64);
static_assert(offsetof(TGlobalSolution, StockCount) == 72);
static_assert(offsetof(TGlobalSolution, DemandCount) == 76);
static_assert(offsetof(TGlobalSolution, UsedArea) == 80);
static_assert(offsetof(TGlobalSolution, UncoveredArea) == 88);
static_assert(offsetof(TGlobalSolution, LastUsedX) == 96 &&
              offsetof(TGlobalSolution, LastWidth) == 108);
static_assert(offsetof(TGlobalSolution, WasteType) == 112);
static_assert(offsetof(TGlobalSolution, FirstDirectionMultiStages) == 116);
static_assert(offsetof(TGlobalSolution, CompareGlobalSolutions) == 120);

}  // namespace lumbrix

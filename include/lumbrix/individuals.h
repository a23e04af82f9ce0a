// The individuals of the single-sheet searches as a compare plug-in's
// CompareSheets receives them. Each begins with the sheet head; the fields
// follow in a fixed order with natural 64-bit alignment, pinned below. A
// plug-in only reads these records during the call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "lumbrix/plugin.h"
#include "lumbrix/records.h"

namespace lumbrix {

// Placed entry of an individual's Placed array for a candidate left off the sheet.
inline constexpr uint8_t kGeneNotPlaced = 255;

// One individual of the guillotine search: an order of the candidate pieces
// with an orientation and a split direction per piece, and the layout that the
// guillotine decoder made of it. The population sort moves whole records, so
// the record is trivially copyable: arrays are released by Free, and Assign
// copies one individual's genes and layout into another's arrays.
struct PlyraChromosomeGuillotine {
    TSheet Sheet;           // sheet size, gene count n, pieces, cuts, wastes
    uint8_t WasteType = 0;  // copy of the optimiser's WasteType (0 or 1)
    uint8_t Reserved1[3] = {};
    int32_t MaxPieces = 0;        // piece bound of the candidate selection
    int32_t* Order = nullptr;     // gene position -> candidate index (a permutation)
    uint8_t* Rotation = nullptr;  // by candidate: 1 placed turned (its Width along x)
    TCompareSheetsFunc CompareSheets = nullptr;  // borrowed; null: built-in tests
    int32_t PriorityClassCount = 0;              // distinct Priority values among the placed pieces
    double* PriorityClassArea = nullptr;         // placed area per class
    int32_t* PriorityClassValue = nullptr;       // class values, ascending
    uint8_t* Placed = nullptr;  // by candidate: 0 placed, kGeneNotPlaced not placed
    double PlacedArea = 0.0;
    double TotalWasteArea = 0.0;
    double LargestWaste = 0.0;
    double SecondLargestWaste = 0.0;
    double ThirdLargestWaste = 0.0;
    int32_t GroupCount = 0;  // priority groups of the candidates
    int32_t UsedX = 0;
    int32_t UsedY = 0;
    uint8_t Reserved2[4];           // no defined content
    uint8_t Reserved3[8] = {};      // zero
    int32_t* SameRuns = nullptr;    // by gene position: identical pieces from here on
    int32_t* TurnRuns = nullptr;    // by gene position: pieces identical up to a turn
    int32_t* SplitGenes = nullptr;  // by candidate: split direction asked for (0 or 1)
    int32_t SplitStrategy = 0;      // 0: split genes decide; 1: the decoder's rule

    // Allocates every array from the gene count, MaxPieces and GroupCount.
    void Allocate();
    // Releases every array and nulls its pointer.
    void Free();
    // Copies genes, layout and measures of source into this individual's
    // arrays; gene count, MaxPieces and GroupCount stay this individual's.
    void Assign(const PlyraChromosomeGuillotine& source);

    // Room of the layout arrays, derived from MaxPieces and the gene count.
    int32_t PieceCapacity() const;
    int32_t CutCapacity() const;
    int32_t WasteCapacity() const;
};

static_assert(std::is_standard_layout_v<PlyraChromosomeGuillotine>);
static_assert(std::is_trivially_copyable_v<PlyraChromosomeGuillotine>);
static_assert(sizeof(PlyraChromosomeGuillotine) == 224);
static_assert(offsetof(PlyraChromosomeGuillotine, Sheet) == 0);
static_assert(offsetof(PlyraChromosomeGuillotine, WasteType) == 64);
static_assert(offsetof(PlyraChromosomeGuillotine, Reserved1) == 65);
static_assert(offsetof(PlyraChromosomeGuillotine, MaxPieces) == 68);
static_assert(offsetof(PlyraChromosomeGuillotine, Order) == 72);
static_assert(offsetof(PlyraChromosomeGuillotine, Rotation) == 80);
static_assert(offsetof(PlyraChromosomeGuillotine, CompareSheets) == 88);
static_assert(offsetof(PlyraChromosomeGuillotine, PriorityClassCount) == 96);
static_assert(offsetof(PlyraChromosomeGuillotine, PriorityClassArea) == 104);
static_assert(offsetof(PlyraChromosomeGuillotine, PriorityClassValue) == 112);
static_assert(offsetof(PlyraChromosomeGuillotine, Placed) == 120);
static_assert(offsetof(PlyraChromosomeGuillotine, PlacedArea) == 128);
static_assert(offsetof(PlyraChromosomeGuillotine, TotalWasteArea) == 136);
static_assert(offsetof(PlyraChromosomeGuillotine, LargestWaste) == 144);
static_assert(offsetof(PlyraChromosomeGuillotine, SecondLargestWaste) == 152);
static_assert(offsetof(PlyraChromosomeGuillotine, ThirdLargestWaste) == 160);
static_assert(offsetof(PlyraChromosomeGuillotine, GroupCount) == 168);
static_assert(offsetof(PlyraChromosomeGuillotine, UsedX) == 172);
static_assert(offsetof(PlyraChromosomeGuillotine, UsedY) == 176);
static_assert(offsetof(PlyraChromosomeGuillotine, Reserved2) == 180);
static_assert(offsetof(PlyraChromosomeGuillotine, Reserved3) == 184);
static_assert(offsetof(PlyraChromosomeGuillotine, SameRuns) == 192);
static_assert(offsetof(PlyraChromosomeGuillotine, TurnRuns) == 200);
static_assert(offsetof(PlyraChromosomeGuillotine, SplitGenes) == 208);
static_assert(offsetof(PlyraChromosomeGuillotine, SplitStrategy) == 216);

// One individual of the multi-stage search: an order of the candidate pieces
// with an orientation per piece, a bit gene per piece that the mutation flips
// but no decoder reads, and the strip layout that a multi-stage decoder made
// of it. Trivially copyable like the guillotine individual: Free releases the
// arrays and Assign copies genes and layout into another individual's arrays.
struct PlyraChromosomeNStages {
    TSheet Sheet;           // sheet size, gene count n, pieces, cuts, wastes
    uint8_t WasteType = 0;  // copy of the optimiser's WasteType (0 or 1)
    uint8_t Reserved1[3] = {};
    int32_t MaxPieces = 0;        // piece bound of the candidate selection
    int32_t* Order = nullptr;     // gene position -> candidate index (a permutation)
    uint8_t* Rotation = nullptr;  // by candidate: 1 placed turned (its Width along x)
    TCompareSheetsFunc CompareSheets = nullptr;  // borrowed; null: built-in tests
    int32_t PriorityClassCount = 0;              // distinct Priority values among the placed pieces
    double* PriorityClassArea = nullptr;         // placed area per class
    int32_t* PriorityClassValue = nullptr;       // class values, ascending
    uint8_t* Placed = nullptr;  // by candidate: 0 placed, kGeneNotPlaced not placed
    double PlacedArea = 0.0;
    double TotalWasteArea = 0.0;
    double LargestWaste = 0.0;
    double SecondLargestWaste = 0.0;
    double ThirdLargestWaste = 0.0;
    int32_t GroupCount = 0;       // priority groups of the candidates
    int32_t UsedX = 0;            // largest x the decoded layout reaches
    int32_t UsedY = 0;            // largest y the decoded layout reaches
    int32_t* BitGene = nullptr;   // by candidate: 0 or 1
    int32_t* SameRuns = nullptr;  // by gene position: identical pieces from here on
    int32_t* TurnRuns = nullptr;  // by gene position: pieces identical up to a turn
    int32_t Reserved2 = 0;        // always 0
    uint8_t FirstDirection = 0;   // first stage: 0 horizontal strip cuts, 1 vertical
    uint8_t Reserved3[3] = {};

    // Allocates every array from the gene count, MaxPieces and GroupCount.
    void Allocate();
    // Releases every array and nulls its pointer.
    void Free();
    // Copies genes, layout and measures of source into this individual's
    // arrays; gene count, MaxPieces and GroupCount stay this individual's.
    void Assign(const PlyraChromosomeNStages& source);

    // Room of the layout arrays, derived from MaxPieces and the gene count.
    int32_t PieceCapacity() const;
    int32_t CutCapacity() const;
    int32_t WasteCapacity() const;
};

static_assert(std::is_standard_layout_v<PlyraChromosomeNStages>);
static_assert(std::is_trivially_copyable_v<PlyraChromosomeNStages>);
static_assert(sizeof(PlyraChromosomeNStages) == 216);
static_assert(offsetof(PlyraChromosomeNStages, Sheet) == 0);
static_assert(offsetof(PlyraChromosomeNStages, WasteType) == 64);
static_assert(offsetof(PlyraChromosomeNStages, Reserved1) == 65);
static_assert(offsetof(PlyraChromosomeNStages, MaxPieces) == 68);
static_assert(offsetof(PlyraChromosomeNStages, Order) == 72);
static_assert(offsetof(PlyraChromosomeNStages, Rotation) == 80);
static_assert(offsetof(PlyraChromosomeNStages, CompareSheets) == 88);
static_assert(offsetof(PlyraChromosomeNStages, PriorityClassCount) == 96);
static_assert(offsetof(PlyraChromosomeNStages, PriorityClassArea) == 104);
static_assert(offsetof(PlyraChromosomeNStages, PriorityClassValue) == 112);
static_assert(offsetof(PlyraChromosomeNStages, Placed) == 120);
static_assert(offsetof(PlyraChromosomeNStages, PlacedArea) == 128);
static_assert(offsetof(PlyraChromosomeNStages, TotalWasteArea) == 136);
static_assert(offsetof(PlyraChromosomeNStages, LargestWaste) == 144);
static_assert(offsetof(PlyraChromosomeNStages, SecondLargestWaste) == 152);
static_assert(offsetof(PlyraChromosomeNStages, ThirdLargestWaste) == 160);
static_assert(offsetof(PlyraChromosomeNStages, GroupCount) == 168);
static_assert(offsetof(PlyraChromosomeNStages, UsedX) == 172);
static_assert(offsetof(PlyraChromosomeNStages, UsedY) == 176);
static_assert(offsetof(PlyraChromosomeNStages, BitGene) == 184);
static_assert(offsetof(PlyraChromosomeNStages, SameRuns) == 192);
static_assert(offsetof(PlyraChromosomeNStages, TurnRuns) == 200);
static_assert(offsetof(PlyraChromosomeNStages, Reserved2) == 208);
static_assert(offsetof(PlyraChromosomeNStages, FirstDirection) == 212);
static_assert(offsetof(PlyraChromosomeNStages, Reserved3) == 213);

// One individual of the nested search: an order of the candidate pieces with
// an orientation per piece, and the layout that profile placement made of it.
// Nested layouts have no cuts. Like the guillotine individual the record is
// trivially copyable; Free releases its arrays and Assign copies one
// individual into another.
struct PlyraChromosomeNested {
    TSheet Sheet;           // rectangle searched, gene count n, pieces, no cuts, wastes
    uint8_t WasteType = 0;  // copy of the optimiser's WasteType (0 or 1)
    uint8_t Reserved1[3] = {};
    int32_t MaxPieces = 0;                       // piece bound of the candidate selection
    int32_t* Order = nullptr;                    // placement order of the candidate indices
    uint8_t* Rotation = nullptr;                 // by candidate: 1 turned
    TCompareSheetsFunc CompareSheets = nullptr;  // borrowed; null: built-in tests
    int32_t PriorityClassCount = 0;              // distinct Priority values among the placed pieces
    double* PriorityClassArea = nullptr;         // placed area per class
    int32_t* PriorityClassValue = nullptr;       // class values, ascending
    uint8_t* Placed = nullptr;  // by candidate: 0 placed, kGeneNotPlaced not placed
    double PlacedArea = 0.0;
    double TotalWasteArea = 0.0;
    double LargestWaste = 0.0;
    double SecondLargestWaste = 0.0;
    double ThirdLargestWaste = 0.0;
    int32_t GroupCount = 0;     // priority groups of the candidates
    int32_t UsedX = 0;          // largest x2 of a placed piece
    int32_t UsedY = 0;          // largest y2 of a placed piece
    int32_t XProfileCount = 0;  // segments of the x-profile after the last decode
    int32_t YProfileCount = 0;  // segments of the y-profile after the last decode
    uint8_t Reserved2[4];       // no defined content

    // Allocates every array from the gene count, MaxPieces and GroupCount.
    void Allocate();
    // Releases every array and nulls its pointer.
    void Free();
    // Copies genes, layout and measures of source into this individual;
    // gene count, MaxPieces and GroupCount stay this individual's.
    void Assign(const PlyraChromosomeNested& source);
    // Replaces the waste array by one of exactly `count` records (none for 0);
    // the waste count becomes `count`.
    void ReplaceWastes(int32_t count);
};

static_assert(std::is_standard_layout_v<PlyraChromosomeNested>);
static_assert(std::is_trivially_copyable_v<PlyraChromosomeNested>);
static_assert(sizeof(PlyraChromosomeNested) == 192);
static_assert(offsetof(PlyraChromosomeNested, Sheet) == 0);
static_assert(offsetof(PlyraChromosomeNested, WasteType) == 64);
static_assert(offsetof(PlyraChromosomeNested, Reserved1) == 65);
static_assert(offsetof(PlyraChromosomeNested, MaxPieces) == 68);
static_assert(offsetof(PlyraChromosomeNested, Order) == 72);
static_assert(offsetof(PlyraChromosomeNested, Rotation) == 80);
static_assert(offsetof(PlyraChromosomeNested, CompareSheets) == 88);
static_assert(offsetof(PlyraChromosomeNested, PriorityClassCount) == 96);
static_assert(offsetof(PlyraChromosomeNested, PriorityClassArea) == 104);
static_assert(offsetof(PlyraChromosomeNested, PriorityClassValue) == 112);
static_assert(offsetof(PlyraChromosomeNested, Placed) == 120);
static_assert(offsetof(PlyraChromosomeNested, PlacedArea) == 128);
static_assert(offsetof(PlyraChromosomeNested, TotalWasteArea) == 136);
static_assert(offsetof(PlyraChromosomeNested, LargestWaste) == 144);
static_assert(offsetof(PlyraChromosomeNested, SecondLargestWaste) == 152);
static_assert(offsetof(PlyraChromosomeNested, ThirdLargestWaste) == 160);
static_assert(offsetof(PlyraChromosomeNested, GroupCount) == 168);
static_assert(offsetof(PlyraChromosomeNested, UsedX) == 172);
static_assert(offsetof(PlyraChromosomeNested, UsedY) == 176);
static_assert(offsetof(PlyraChromosomeNested, XProfileCount) == 180);
static_assert(offsetof(PlyraChromosomeNested, YProfileCount) == 184);
static_assert(offsetof(PlyraChromosomeNested, Reserved2) == 188);

}  // namespace lumbrix

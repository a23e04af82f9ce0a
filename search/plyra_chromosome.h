// The layout of one sheet as the single-sheet optimiser hands it to the engine:
// placed pieces, cuts and wastes with the measures the sheet comparisons read,
// the placement of every offered demand piece, the priority statistics and the
// basic machine-control cut list. Also the clean-up of wastes and cuts; the cut
// ordering lives in search/cut_ordering.cpp, the machine-control cut list in
// search/basic_cnc.cpp.
#pragma once

#include <cstdint>
#include <vector>

#include "lumbrix/records.h"

namespace lumbrix {

class MyAnsiString;

// Placement entries: a demand piece in no copy of the layout, in the layout
// itself; k >= 1 names copy k.
inline constexpr int32_t kNotPlaced = -1;
inline constexpr int32_t kPlacedInLayout = 0;

struct PlyraChromosome {
    // Length, Width, GeneCount (n: the number of demand pieces the record is
    // sized for) and the piece, cut and waste arrays with their counts.
    TSheet Sheet;
    double UsedArea = 0.0;  // total area of the placed pieces
    double LargestWaste = 0.0;
    double SecondLargestWaste = 0.0;
    double ThirdLargestWaste = 0.0;
    double TotalWasteArea = 0.0;
    // Per demand piece of the optimiser's list: kNotPlaced, kPlacedInLayout or
    // the copy it is assigned to.
    int32_t* Placement = nullptr;
    // Work fields of OrderCutsGuillotine: the new cut order, a taken flag per
    // cut and the number taken.
    std::vector<CutRecord> NewCutOrder;
    std::vector<uint8_t> CutTaken;
    int32_t TakenCount = 0;
    int32_t UsedX = 0;  // largest x the placed pieces reach
    int32_t UsedY = 0;  // largest y the placed pieces reach
    int32_t FirstDirection = 0;
    int32_t PriorityClassCount = 0;
    double* PriorityClassArea = nullptr;    // placed area per class
    int32_t* PriorityClassValue = nullptr;  // class Priority values, ascending
    int32_t BasicCutCount = 0;
    CutRecord* BasicCuts = nullptr;  // the basic machine-control cut list

    // Room in each array. Allocate sets them from the gene count; the copy,
    // GrowWastes, ReallocateWastes and DetachArrays keep them true. Code that
    // fills the arrays directly must stay within them.
    int32_t PieceCapacity = 0;
    int32_t CutCapacity = 0;
    int32_t WasteCapacity = 0;
    int32_t PlacementCapacity = 0;
    int32_t BasicCutCapacity = 0;

    PlyraChromosome() = default;
    ~PlyraChromosome() { Free(); }
    PlyraChromosome(const PlyraChromosome&) = delete;

    // Allocates the piece, cut, waste, placement and basic cut arrays for the
    // current gene count n (pieces n, cuts 6n + 2, wastes 8n + 4, placement n,
    // basic cuts 24n + 2), releasing any arrays held before.
    void Allocate();
    // Releases every array, the class arrays included, and nulls the
    // pointers; the counts are left as they are.
    void Free();
    // Deep copy of the layout. An array of this record that is too small for
    // the source's entries is replaced by one as large as the source's. The
    // gene count and the ordering work fields stay this record's.
    PlyraChromosome& operator=(const PlyraChromosome& source);
    // Every placement entry kNotPlaced; areas, counts, used extents and the
    // first direction 0. The priority statistics stay.
    void Reset();
    // Forgets the piece, cut, waste, placement and basic cut arrays without
    // releasing them (someone else has taken them over).
    void DetachArrays();

    // Deletes the wastes whose x or y extent is below 1, keeping the order.
    void RemoveEmptyWastes();
    // Replaces the waste array by a zeroed one of WasteCount + k records that
    // holds the current wastes; the count stays.
    void GrowWastes(int32_t k);
    // Replaces the waste array by an uninitialised one of exactly `capacity`
    // records (none for 0); the count stays and must be set by the caller.
    void ReallocateWastes(int32_t capacity);
    // Replaces both priority class arrays by new ones of `count` entries and
    // sets PriorityClassCount.
    void ReallocateClassArrays(int32_t count);
    // Deletes every cut that lies on the line of another cut of the same
    // orientation and within its span; of identical cuts the first stays.
    void RemoveRedundantCuts();

    // Cut ordering (search/cut_ordering.cpp).

    // Puts the cuts into a recursive guillotine sequence of the region.
    // Returns false, leaving the cut list as it was, when there are no cuts or
    // some cut cannot be taken.
    bool OrderCutsGuillotine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Puts the cuts into stage-by-stage order: passes of horizontal (first
    // direction 0) or vertical cuts, alternating, each attaching the cuts that
    // end on the sheet's borders or on cuts attached before.
    void OrderCutsByStages(int32_t length, int32_t width, int32_t firstDirection);
    // Moves whole strips and blocks of the region so that within each stage
    // the larger ones come first. Always answers true.
    bool ReorderStripBlocks(int32_t level, int32_t y1, int32_t x1, int32_t y2, int32_t x2,
                            int32_t firstDirection, int32_t numberOfStages);

    // Machine-control cut list (search/basic_cnc.cpp).

    // Builds the basic machine-control cut list (BasicCuts, BasicCutCount) and
    // its text from the cuts, which must be in guillotine order. The text is
    // emptied first; steps deeper than numberOfStages stay in the list but
    // give no text. Without cuts the list is left empty.
    void BuildBasicCNC(MyAnsiString& text, int32_t numberOfStages);

  private:
    void OrderCutsInRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void FreeClassArrays();
};

}  // namespace lumbrix

// Operations on one individual of the guillotine search: mutation, the runs of
// identical pieces, the layout measures, the comparisons and the export of the
// best layout into a sheet layout record.
#pragma once

#include <cstdint>

#include "lumbrix/individuals.h"
#include "lumbrix/records.h"
#include "search/plyra_chromosome.h"

namespace lumbrix {

// Changes the genes of a child just copied from parent parentIndex: order
// swaps inside a priority group (only from parent 10 on), one orientation
// flip and one split-gene flip per step, then recomputes the runs.
void Mutate(PlyraChromosomeGuillotine& individual, const DemandPiece* candidates,
            const int32_t* groupEnd, const uint8_t* groupSameSize, double rate,
            int32_t parentIndex);

// Fills SameRuns and TurnRuns from the order and orientations.
void ComputeRuns(PlyraChromosomeGuillotine& individual, const DemandPiece* candidates);

// Deletes the waste rectangles with an extent below 1, keeping the order.
void RemoveEmptyWastes(PlyraChromosomeGuillotine& individual);

// Total, largest, second and third largest waste areas, in list order.
void ComputeWasteStatistics(PlyraChromosomeGuillotine& individual);

// The distinct priorities of the placed candidates, ascending, and the placed
// area of each.
void ComputePriorityAreas(PlyraChromosomeGuillotine& individual, const DemandPiece* candidates);

// Copies the layout and its measures into result, and the placement of the
// first n candidates into its placement entries.
void ExportTo(const PlyraChromosomeGuillotine& individual, PlyraChromosome& result, int32_t n);

// Whether a is the better layout.
bool IsBetterGuillotine(const PlyraChromosomeGuillotine& a, const PlyraChromosomeGuillotine& b);

// The population order, better first, on two individuals given by pointer.
int CompareGuillotineForSort(const void* a, const void* b);

}  // namespace lumbrix

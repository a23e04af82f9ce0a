// Operations on one individual of the nested search: mutation, the waste and
// priority measures, the comparisons and the export of the best layout into
// a sheet layout record.
#pragma once

#include <cstdint>

#include "lumbrix/individuals.h"
#include "lumbrix/records.h"
#include "search/plyra_chromosome.h"

namespace lumbrix {

// Changes the genes of a child just copied from parent parentIndex: per step
// an order swap inside a priority group (only from parent 5 on) and one
// orientation flip of a piece that may turn.
void Mutate(PlyraChromosomeNested& individual, const DemandPiece* candidates,
            const int32_t* groupEnd, const uint8_t* groupSameSize, double rate,
            int32_t parentIndex);

// Total, largest, second and third largest waste areas, in list order.
void ComputeWasteStatistics(PlyraChromosomeNested& individual);

// The distinct priorities of the placed candidates, ascending, and the placed
// area of each.
void ComputePriorityAreas(PlyraChromosomeNested& individual, const DemandPiece* candidates);

// Copies the layout and its measures into result, and the placement of the
// first n candidates into its placement entries; result keeps its own size.
void ExportTo(const PlyraChromosomeNested& individual, PlyraChromosome& result, int32_t n);

// Whether a is the better layout: less uncovered area, then the smaller used
// y extent, then fewer x-profile segments.
bool IsBetterNested(const PlyraChromosomeNested& a, const PlyraChromosomeNested& b);
// The population order, better first, on two individuals given by pointer.
int CompareNestedForSort(const void* a, const void* b);
// Less uncovered area, then the larger remnant beyond the used y extent.
bool IsBetterNestedByRemnant(const PlyraChromosomeNested& a, const PlyraChromosomeNested& b);
// Less total waste, then the larger largest wastes, then fewer wastes.
bool IsBetterNestedByWaste(const PlyraChromosomeNested& a, const PlyraChromosomeNested& b);

}  // namespace lumbrix

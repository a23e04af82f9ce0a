// The built-in comparisons of result sheets and the remnant rule they share
// with the whole-solution comparison.
#pragma once

#include <cstdint>

#include "lumbrix/solution.h"

namespace lumbrix {

// Tolerance of the sheet comparisons (shares, areas, waste areas).
inline constexpr double kSheetTolerance = 0.01;

// The measures the remnant rule reads of one sheet.
struct RemnantReach {
    int32_t Length = 0;
    int32_t Width = 0;
    int32_t UsedX = 0;
    int32_t UsedY = 0;
};

// Remnant rule: the sheet whose pieces reach less far leaves the larger
// remnant. A multi-stage run measures along y when firstDirection is 0 and
// along x otherwise; the other runs measure along a's longer side, and on a
// square sheet a compare the smaller of their two reaches. -1 when a reaches
// less far, 1 when farther, 0 when equal.
int CompareRemnantReach(const RemnantReach& a, const RemnantReach& b, int32_t firstDirection,
                        bool multiStage);

// -1 when sheet a is better than sheet b, 1 when worse, 0 when undecided.
// guillotine and nested are the run's method flags (neither: multi-stage).
int CompareSheetsByCoverage(const Chromosome& a, const Chromosome& b, bool guillotine, bool nested);
int CompareSheetsByUsedArea(const Chromosome& a, const Chromosome& b, bool guillotine, bool nested);
// Compares the placed areas of the priority classes of two sheets of the same
// size, class by class; sheets of different sizes or without classes give 1.
int ComparePriorityAreas(const Chromosome& a, const Chromosome& b);

}  // namespace lumbrix

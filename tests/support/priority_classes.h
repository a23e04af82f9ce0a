// Gives a hand-made result sheet its priority classes for comparison tests.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "lumbrix/solution.h"

namespace lumbrix::testing {

// (Priority value, placed area) per class, values ascending.
using PriorityClasses = std::vector<std::pair<int32_t, double>>;

// Replaces the sheet's class arrays by new ones holding the given classes.
void SetPriorityClasses(Chromosome& sheet, const PriorityClasses& classes);

}  // namespace lumbrix::testing

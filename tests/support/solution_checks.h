// Checks of a whole published result, read through the engine's result
// queries as a host reads it inside the finish callback: every sheet's layout
// against the independent layout validator, and the bookkeeping (each demand
// piece on one sheet at most, real demand and stock indices, totals that equal
// what the sheets add up to, no sheet count below the area bound).
//
// Usage, inside the finish callback of a run:
//   SolutionReport report = CheckPublishedSolution(engine, options);
//   EXPECT_TRUE(report.Faults.empty()) << JoinViolations(report.Faults);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/plyra_impl.h"
#include "support/layout_validator.h"

namespace lumbrix::testing {

struct SolutionCheckOptions {
    // The run's cutting parameters as the searches used them (breakage
    // minimums settled).
    CutParameters Parameters;
    ValidatorOptions Validator;
    int32_t MinimalUsefulSize = 0;
};

struct SolutionReport {
    std::vector<std::string> Faults;  // one line per fault; empty: all checks hold
    int32_t Sheets = 0;
    int32_t PlacedPieces = 0;
    // The fewest sheets of the free stock pieces, largest first, whose area
    // holds the placed pieces' area.
    int32_t AreaBound = 0;
};

// Reads and checks the engine's published result; call it while the engine
// is idle and still holds its inputs (inside OnFinish).
SolutionReport CheckPublishedSolution(const TPlyraImpl& engine,
                                      const SolutionCheckOptions& options);

}  // namespace lumbrix::testing

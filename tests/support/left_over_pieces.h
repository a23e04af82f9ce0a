// The demand pieces that a published result leaves out, the stock pieces it
// leaves unused, and whether a run of its own would place a left-out piece on
// one of those stock pieces: a sign that a construction gave up while free
// stock would still take pieces.
//
// Usage:
//   LeftOvers left;
//   hooks.Finish = [&] { left = ReadLeftOvers(engine); };
//   engine.StartGuillotine();
//   auto placed = PiecesPlacedAlone(inputs, left, setUp, start);
//   EXPECT_TRUE(placed.empty()) << JoinViolations(placed);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/plyra_impl.h"
#include "support/engine_runs.h"

namespace lumbrix::testing {

// Host indices, ascending.
struct LeftOvers {
    std::vector<int32_t> Demand;  // pieces on no sheet
    std::vector<int32_t> Stock;   // stock pieces no sheet is cut from
};

// Reads the published result; call it inside OnFinish.
LeftOvers ReadLeftOvers(const TPlyraImpl& engine);

// Runs each left-out piece alone on each unused stock piece, on a new engine
// that setUp gives the parameters and start runs; one line "demand d placed
// alone on stock s" for every such run that places it.
std::vector<std::string> PiecesPlacedAlone(const RunInputs& inputs, const LeftOvers& left,
                                           const EngineAction& setUp, const EngineAction& start);

}  // namespace lumbrix::testing

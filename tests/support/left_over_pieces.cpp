// Left-out pieces of a published result and their runs alone.
#include "support/left_over_pieces.h"

namespace lumbrix::testing {

// Compares one published result with small runs of its own: ReadLeftOvers collects host indices
// from the finished engine, and PiecesPlacedAlone then tries every pair of them. The indices must
// belong to the same inputs that are passed to the second step, since they index its demand and
// stock lists directly.
LeftOvers ReadLeftOvers(const TPlyraImpl& engine) {
    int32_t demandCount = 0, stockCount = 0;
    engine.get_NumberOfDemandPieces(&demandCount);
    engine.get_NumberOfRepositoryPieces(&stockCount);
    LeftOvers left;
    for (int32_t d = 0; d < demandCount; ++d) {
        int32_t sheet = -1, stock = -1, external = 0, stockExternal = 0;
        engine.DemandPieceUtilized(d, &sheet, &stock, &external, &stockExternal);
        // The stock count stands for "no sheet": with 3 stock pieces, the value 3 lists d. The
        // starting -1 can never match.
        if (sheet == stockCount) left.Demand.push_back(d);
    }
    for (int32_t s = 0; s < stockCount; ++s) {
        int32_t utilized = -1, external = 0;
        engine.RepositoryPieceUtilized(s, &utilized, &external);
        if (utilized == stockCount) left.Stock.push_back(s);
    }
    return left;
}

std::vector<std::string> PiecesPlacedAlone(const RunInputs& inputs, const LeftOvers& left,
                                           const EngineAction& setUp, const EngineAction& start) {
    std::vector<std::string> lines;
    for (int32_t d : left.Demand) {
        for (int32_t s : left.Stock) {
            // A new engine for each pair, so no earlier run's result reaches the placed count.
            TPlyraImpl engine;
            GiveInputs(engine, {inputs.Demand[d]}, {inputs.Stock[s]});
            setUp(engine);
            start(engine);
            int32_t placed = 0;
            engine.get_TotalNumberOfUtilizedDemandPieces(&placed);
            if (placed > 0) {
                lines.push_back("demand " + std::to_string(d) + " placed alone on stock " +
                                std::to_string(s));
            }
        }
    }
    return lines;
}

}  // namespace lumbrix::testing

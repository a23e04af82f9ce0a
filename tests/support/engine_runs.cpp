// Inputs and callbacks for tests that drive whole runs.
#include "support/engine_runs.h"

namespace lumbrix::testing {

void GiveInputs(TPlyraImpl& engine, const std::vector<DemandSpec>& demand,
                const std::vector<StockSpec>& stock) {
    engine.set_NumberOfDemandPieces(static_cast<int32_t>(demand.size()));
    for (size_t i = 0; i < demand.size(); ++i) {
        const DemandSpec& d = demand[i];
        engine.SetDemandPiece(static_cast<int32_t>(i), d.Length, d.Width, d.CanRotate, d.ExternalID,
                              d.Priority);
    }
    engine.set_NumberOfRepositoryPieces(static_cast<int32_t>(stock.size()));
    for (size_t i = 0; i < stock.size(); ++i) {
        const StockSpec& s = stock[i];
        const int32_t index = static_cast<int32_t>(i);
        engine.SetRepositoryPiece(index, s.Length, s.Width, s.TrimTop, s.TrimLeft, s.TrimBottom,
                                  s.TrimRight, s.ExternalID, s.Priority,
                                  static_cast<int32_t>(s.Holes.size()));
        for (size_t h = 0; h < s.Holes.size(); ++h) {
            const HoleSpec& hole = s.Holes[h];
            engine.SetRepositoryHole(index, static_cast<int32_t>(h), hole.TopX, hole.TopY,
                                     hole.BottomX, hole.BottomY, hole.ExternalID);
        }
    }
}

RunHooks::RunHooks(TPlyraImpl& engine) {
    engine.OnProgress = {&RunHooks::OnProgress, this};
    engine.OnFinish = {&RunHooks::OnFinish, this};
}

void RunHooks::OnProgress(void* context) {
    auto* hooks = static_cast<RunHooks*>(context);
    ++hooks->ProgressCount;
    if (hooks->Progress) hooks->Progress();
}

void RunHooks::OnFinish(void* context) {
    auto* hooks = static_cast<RunHooks*>(context);
    ++hooks->FinishCount;
    if (hooks->Finish) hooks->Finish();
}

}  // namespace lumbrix::testing

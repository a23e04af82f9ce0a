// Inputs and callbacks for tests that drive whole runs.
#include "support/engine_runs.h"

#include <utility>

namespace lumbrix::testing {

// Converts generated jobs into plain input records, hands these to the engine through its setters,
// and connects the engine's callbacks to test functions. GiveGeneratedJobs goes through
// GeneratedJobInputs, GiveInputs and SetCutParameters in that order. A test then creates its
// RunHooks before starting a run, so that the callbacks are in place.
StockInput StockOf(const SheetGeometry& g, int32_t externalId, int32_t priority, bool holes) {
    StockInput s{g.Length,    g.Width,    g.TrimTop, g.TrimLeft, g.TrimBottom,
                 g.TrimRight, externalId, priority,  {}};
    if (holes) {
        for (const HoleRecord& h : g.Holes) {
            s.Holes.push_back({h.TopX, h.TopY, h.BottomX, h.BottomY, h.ExternalID});
        }
    }
    return s;
}

std::vector<DemandInput> GeneratedDemand(const GeneratedJob& job, const GeneratedJob& extra) {
    std::vector<DemandInput> demand;
    for (const GeneratedJob* j : {&job, &extra}) {
        for (const DemandPiece& d : j->Demand) {
            // The size is read before the piece is added, so numbering continues across both jobs:
            // after three pieces numbered 1000 to 1002, the second job starts at 1003.
            demand.push_back({d.Length, d.Width, d.CanRotate,
                              1000 + static_cast<int32_t>(demand.size()), d.Priority});
        }
    }
    return demand;
}

RunInputs GeneratedJobInputs(const GeneratedJob& job, const GeneratedJob& extra) {
    SheetGeometry turned = job.Sheet;
    // Each trim pair is exchanged with the sides: 100 x 50 with top 5 and left 2 becomes 50 x 100
    // with top 2 and left 5. The hole coordinates are not turned, which is why this sheet is
    // passed on without holes.
    std::swap(turned.Length, turned.Width);
    std::swap(turned.TrimTop, turned.TrimLeft);
    std::swap(turned.TrimBottom, turned.TrimRight);
    return {GeneratedDemand(job, extra),
            {StockOf(job.Sheet, 500, 0, true), StockOf(turned, 501, 0, false),
             StockOf(job.Sheet, 502, 0, true), StockOf(extra.Sheet, 503, 1, true)}};
}

void SetCutParameters(TPlyraImpl& engine, const CutParameters& p) {
    engine.set_BladeWidth(p.BladeWidth);
    engine.set_MinimalLengthBreakage(p.MinimalLengthBreakage);
    engine.set_MinimalWidthBreakage(p.MinimalWidthBreakage);
    // A value of 0 or less sets nothing, so the engine keeps whatever limit it had.
    if (p.MaximalCutLength > 0) engine.set_MaximalCutLength(p.MaximalCutLength);
}

void GiveGeneratedJobs(TPlyraImpl& engine, const GeneratedJob& job, const GeneratedJob& extra) {
    GiveInputs(engine, GeneratedJobInputs(job, extra));
    SetCutParameters(engine, job.Parameters);
}

void GiveInputs(TPlyraImpl& engine, const RunInputs& inputs) {
    GiveInputs(engine, inputs.Demand, inputs.Stock);
}

void GiveInputs(TPlyraImpl& engine, const std::vector<DemandInput>& demand,
                const std::vector<StockInput>& stock) {
    engine.set_NumberOfDemandPieces(static_cast<int32_t>(demand.size()));
    for (size_t i = 0; i < demand.size(); ++i) {
        const DemandInput& d = demand[i];
        engine.SetDemandPiece(static_cast<int32_t>(i), d.Length, d.Width, d.CanRotate, d.ExternalID,
                              d.Priority);
    }
    engine.set_NumberOfRepositoryPieces(static_cast<int32_t>(stock.size()));
    for (size_t i = 0; i < stock.size(); ++i) {
        const StockInput& s = stock[i];
        const int32_t index = static_cast<int32_t>(i);
        // The hole count is given with the piece, ahead of the holes, which are then addressed by
        // piece index and hole index.
        engine.SetRepositoryPiece(index, s.Length, s.Width, s.TrimTop, s.TrimLeft, s.TrimBottom,
                                  s.TrimRight, s.ExternalID, s.Priority,
                                  static_cast<int32_t>(s.Holes.size()));
        for (size_t h = 0; h < s.Holes.size(); ++h) {
            const HoleInput& hole = s.Holes[h];
            engine.SetRepositoryHole(index, static_cast<int32_t>(h), hole.TopX, hole.TopY,
                                     hole.BottomX, hole.BottomY, hole.ExternalID);
        }
    }
}

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. Its order matters to callers that take the first entry as the guillotine method.
const std::vector<RunMethod>& RunMethods() {
    // Nested layouts need not be guillotine, and their pieces may stand closer
    // to a trimmed edge than a breakage strip, but their wastes keep out of
    // the trims; a multi-stage layout may end in the border cut of its
    // machine-control list.
    static const std::vector<RunMethod> methods = {
        {"guillotine", [](TPlyraImpl& e) { e.StartGuillotine(); }, {true, true}},
        {"nested", [](TPlyraImpl& e) { e.StartNested(); }, {false, false, 0, true, false, true}},
        {"multi-stage", [](TPlyraImpl& e) { e.StartMultiStages(); }, {true, false, 0, true, true}},
    };
    return methods;
}

RunHooks::RunHooks(TPlyraImpl& engine) {
    // The engine receives this object's address as context, so the object must stay in place and
    // outlive every run that calls back. A second RunHooks on the same engine replaces both
    // callbacks.
    engine.OnProgress = {&RunHooks::OnProgress, this};
    engine.OnFinish = {&RunHooks::OnFinish, this};
}

void RunHooks::OnProgress(void* context) {
    auto* hooks = static_cast<RunHooks*>(context);
    // Counted before the function is called, so on the first call the function already sees 1.
    ++hooks->ProgressCount;
    if (hooks->Progress) hooks->Progress();
}

void RunHooks::OnFinish(void* context) {
    auto* hooks = static_cast<RunHooks*>(context);
    ++hooks->FinishCount;
    // Calling an empty std::function throws, hence the test for hooks that only count.
    if (hooks->Finish) hooks->Finish();
}

}  // namespace lumbrix::testing

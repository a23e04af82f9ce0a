// Helpers for tests that drive whole optimisation runs on the engine: giving
// the inputs in one call and handling the engine's callbacks with lambdas.
//
// Usage:
//   TPlyraImpl engine;
//   GiveInputs(engine, {{20, 10, 1}}, {{100, 50}});
//   RunHooks hooks(engine);
//   hooks.Finish = [&] { ... read the result ... };
//   engine.StartGuillotine();
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/plyra_impl.h"
#include "support/job_generator.h"

namespace lumbrix::testing {

struct DemandInput {
    int32_t Length = 0;
    int32_t Width = 0;
    int32_t CanRotate = 0;
    int32_t ExternalID = 0;
    int32_t Priority = 0;
};

struct HoleInput {
    int32_t TopX = 0;
    int32_t TopY = 0;
    int32_t BottomX = 0;
    int32_t BottomY = 0;
    int32_t ExternalID = 0;
};

struct StockInput {
    int32_t Length = 0;
    int32_t Width = 0;
    int32_t TrimTop = 0;
    int32_t TrimLeft = 0;
    int32_t TrimBottom = 0;
    int32_t TrimRight = 0;
    int32_t ExternalID = 0;
    int32_t Priority = 0;
    std::vector<HoleInput> Holes = {};
};

// The inputs of a run as the host gives them.
struct RunInputs {
    std::vector<DemandInput> Demand;
    std::vector<StockInput> Stock;
};

// Sets both counts, then every piece and hole, through the host's setters.
void GiveInputs(TPlyraImpl& engine, const std::vector<DemandInput>& demand,
                const std::vector<StockInput>& stock);
void GiveInputs(TPlyraImpl& engine, const RunInputs& inputs);

// A stock piece of the generated sheet's size and trims, with or without its holes.
StockInput StockOf(const SheetGeometry& sheet, int32_t externalId, int32_t priority, bool holes);

// The demand of both jobs, external identifiers from 1000 on, in order.
std::vector<DemandInput> GeneratedDemand(const GeneratedJob& job, const GeneratedJob& extra);

// The inputs of a run made of two generated jobs: two copies of the first
// job's sheet, the same sheet turned and without holes, and the second job's
// sheet at a later priority; the demand of both jobs.
RunInputs GeneratedJobInputs(const GeneratedJob& job, const GeneratedJob& extra);

// The blade width, the breakage minimums and (when given) the maximal cut length.
void SetCutParameters(TPlyraImpl& engine, const CutParameters& parameters);

// GiveInputs with GeneratedJobInputs, and the first job's cutting parameters.
void GiveGeneratedJobs(TPlyraImpl& engine, const GeneratedJob& job, const GeneratedJob& extra);

using EngineAction = std::function<void(TPlyraImpl&)>;

// A start member with the validator rules its layouts keep.
struct RunMethod {
    const char* Name;
    EngineAction Start;
    ValidatorOptions Rules;
};

// Guillotine, nested and multi-stage.
const std::vector<RunMethod>& RunMethods();

// Installs the engine's progress and finish callbacks, each calling its
// function (when set) and counting its calls.
class RunHooks {
  public:
    explicit RunHooks(TPlyraImpl& engine);
    RunHooks(const RunHooks&) = delete;
    RunHooks& operator=(const RunHooks&) = delete;

    std::function<void()> Progress;
    std::function<void()> Finish;
    int32_t ProgressCount = 0;
    int32_t FinishCount = 0;

  private:
    static void OnProgress(void* context);
    static void OnFinish(void* context);
};

}  // namespace lumbrix::testing

// Plays the engine's part for tests of the single-sheet optimiser: hands a
// sheet and its demand over, ends stalled searches after a few generations
// without improvement (or after a given number of ticks), and keeps what the
// OnSolution handler could read through the getters, one layout per copy.
//
// Usage:
//   EngineStandIn e(2);
//   e.SetSheet(job.Sheet, job.Parameters);
//   e.SetDemand(job.Demand);
//   e.opt.OptimizeMultiStages(0);
//   ... e.seen.Copies[0] ...
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "search/cut_single_sheet.h"
#include "support/layout_validator.h"

namespace lumbrix::testing {

class EngineStandIn {
  public:
    explicit EngineStandIn(int32_t stallLimit = 3);
    EngineStandIn(const EngineStandIn&) = delete;
    EngineStandIn& operator=(const EngineStandIn&) = delete;

    void SetSheet(const SheetGeometry& s, const CutParameters& p);
    void SetDemand(std::vector<DemandPiece> demand);

    // What the handler read through the getters, one layout per copy.
    struct Seen {
        int32_t Repetitions = 0;
        std::vector<SheetLayout> Copies;
        std::vector<int32_t> CopyOf;  // GetPieceCopyIndex per demand piece
        double UsedArea = 0.0;
        bool IdleInside = false;
        std::vector<CutRecord> BasicCuts;  // the machine-control cut list
        std::string BasicText;
    };

    // Validates every copy of the layout seen against the job's sheet and
    // demand, and checks that no demand piece serves two places and that
    // each piece's copy index names its copy; one line per fault.
    std::vector<std::string> CopyFaults(const SheetGeometry& sheet,
                                        const std::vector<DemandPiece>& demand,
                                        const CutParameters& params,
                                        const ValidatorOptions& options) const;

    // Everything the handler read, one record a line, so that the layouts
    // of two searches can be compared as texts.
    std::string Describe() const;

    TCutSingleSheet2D opt;
    int32_t ticks = 0;
    int32_t solutions = 0;
    int32_t stopAfterTicks = -1;
    Seen seen;

  private:
    static void Tick(void* self);
    static void Solution(void* self);
    void OnTick();
    void OnResult();
    SheetLayout ReadCopy(int32_t copy) const;

    std::vector<DemandPiece> demand_;
    int32_t stallLimit_;
    int32_t stall_ = 0;
};

// The optimiser's entry points, the multi-stage one with either decoder.
enum class SheetMethod { kGuillotine, kMultiStages, kSinglePieceStrips, kNested };

inline constexpr SheetMethod kSheetMethods[] = {SheetMethod::kGuillotine, SheetMethod::kMultiStages,
                                                SheetMethod::kSinglePieceStrips,
                                                SheetMethod::kNested};

const char* NameOf(SheetMethod method);

// Sets the decoder the method needs and calls its entry point.
void Optimize(EngineStandIn& e, SheetMethod method, int32_t pass);

// A sheet without trims or holes.
SheetGeometry Sheet(int32_t length, int32_t width);

// The sheet with these trims, or with these holes.
SheetGeometry Trimmed(SheetGeometry s, int32_t top, int32_t left, int32_t bottom, int32_t right);
SheetGeometry WithHoles(SheetGeometry s, std::vector<HoleRecord> holes);

// The pieces with OwnIndex set to their positions.
std::vector<DemandPiece> Indexed(std::vector<DemandPiece> pieces);

}  // namespace lumbrix::testing

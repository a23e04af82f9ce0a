// Random single-sheet cutting jobs for tests: a sheet with any combination of
// trims and up to four holes, cutting parameters, and demand pieces (turnable
// and fixed, runs of identical pieces, pieces too large for the sheet).
// A job stream depends only on its seed: the generator has its own random
// engine and never touches the library's generator.
//
// Usage:
//   JobGenerator jobs(12345);
//   for (int n = 0; n < 1000; ++n) {
//       GeneratedJob job = jobs.Next();
//       ... lay out job.Demand on job.Sheet with job.Parameters ...
//       ValidateLayout(job.Sheet, DemandSizesOf(job.Demand.data(), job.DemandCount()), ...);
//   }
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "lumbrix/records.h"
#include "support/layout_validator.h"

namespace lumbrix::testing {

// How many jobs a generated-job test runs: its full count, or 300 under
// AddressSanitizer so that the sanitized run stays quick.
constexpr int GeneratedJobCount([[maybe_unused]] int full) {
#if defined(__SANITIZE_ADDRESS__)
    return 300;
#else
    return full;
#endif
}

// Bounds of the generated jobs.
struct JobGeneratorLimits {
    int32_t MinSheetSide = 20;
    int32_t MaxSheetSide = 3000;
    int32_t MaxPieces = 40;  // at least 1 piece per job
    int32_t MaxBladeWidth = 10;
    int32_t MaxBreakage = 30;
    int32_t MaxHoles = 4;
    int32_t MaxPriority = 2;  // priorities 0 .. MaxPriority
    // Share of the jobs (percent) that get all four trims instead of the
    // next combination of the cycle; 0 keeps the plain cycle and its stream.
    int32_t AllFourTrimsPercent = 0;
    // Share of the holes (percent) written with their corners reversed, in
    // x, in y or in both, as a load file may give them. These draws come
    // from a stream of their own: the jobs are those of the plain stream
    // with some holes' corners exchanged.
    int32_t ReversedHoleCornersPercent = 0;
};

struct GeneratedJob {
    SheetGeometry Sheet;              // holes carry corners, extents (at least 1) and ExternalID
    CutParameters Parameters;         // MaximalCutLength 0: none given
    std::vector<DemandPiece> Demand;  // OwnIndex = position, CanRotate 0 or 1

    int32_t DemandCount() const { return static_cast<int32_t>(Demand.size()); }
};

class JobGenerator {
  public:
    explicit JobGenerator(uint32_t seed, JobGeneratorLimits limits = {});

    // The next job of the stream. Jobs cycle through the 16 trim combinations
    // (bit 0 top, 1 left, 2 bottom, 3 right), so any 16 consecutive jobs
    // cover them all (unless AllFourTrimsPercent replaces some).
    GeneratedJob Next();

  private:
    int32_t Draw(int32_t lo, int32_t hi);  // uniform in lo .. hi
    bool Chance(int32_t percent);
    void DrawSheet(GeneratedJob& job);
    void DrawHoles(GeneratedJob& job);
    void DrawParameters(GeneratedJob& job);
    void DrawDemand(GeneratedJob& job);
    int32_t DrawPieceSide(int32_t sheetSide);
    void MaybeReverseCorners(HoleRecord& hole);

    std::mt19937 random_;
    std::mt19937 corners_;  // only for ReversedHoleCornersPercent
    JobGeneratorLimits limits_;
    uint32_t count_ = 0;
};

}  // namespace lumbrix::testing

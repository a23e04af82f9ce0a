// Random single-sheet cutting jobs from a fixed seed (see job_generator.h).
#include "support/job_generator.h"

#include <algorithm>
#include <utility>

namespace lumbrix::testing {
namespace {

constexpr int32_t kTrimCombinations = 16;
constexpr int32_t kAllTrims = kTrimCombinations - 1;
constexpr int32_t kFirstPieceID = 1000;
constexpr int32_t kFirstHoleID = 500;
constexpr int32_t kMaxRun = 8;
constexpr uint32_t kCornerStreamSalt = 0x9E3779B9u;

}  // namespace

JobGenerator::JobGenerator(uint32_t seed, JobGeneratorLimits limits)
    : random_(seed), corners_(seed ^ kCornerStreamSalt), limits_(limits) {}

// Plain modulo of the engine's output: the engine's sequence is fixed by the
// standard, unlike the library's distributions, so every platform draws alike.
int32_t JobGenerator::Draw(int32_t lo, int32_t hi) {
    if (hi <= lo) return lo;
    const uint32_t span = static_cast<uint32_t>(hi - lo) + 1;
    return lo + static_cast<int32_t>(random_() % span);
}

bool JobGenerator::Chance(int32_t percent) {
    return Draw(0, 99) < percent;
}

void JobGenerator::DrawSheet(GeneratedJob& job) {
    SheetGeometry& s = job.Sheet;
    const int32_t small = std::min(limits_.MaxSheetSide, limits_.MinSheetSide * 10);
    const int32_t top = Chance(40) ? small : limits_.MaxSheetSide;
    s.Length = Draw(limits_.MinSheetSide, top);
    s.Width = Draw(limits_.MinSheetSide, top);
    const bool allFour = limits_.AllFourTrimsPercent > 0 && Chance(limits_.AllFourTrimsPercent);
    const int32_t trims = allFour ? kAllTrims : static_cast<int32_t>(count_ % kTrimCombinations);
    auto trim = [&](int32_t bit, int32_t side) {
        return (trims >> bit) & 1 ? Draw(1, std::max(1, std::min(60, side / 8))) : 0;
    };
    s.TrimTop = trim(0, s.Width);
    s.TrimLeft = trim(1, s.Length);
    s.TrimBottom = trim(2, s.Width);
    s.TrimRight = trim(3, s.Length);
}

// Holes anywhere on the sheet, also in the trims or over each other.
void JobGenerator::DrawHoles(GeneratedJob& job) {
    SheetGeometry& s = job.Sheet;
    const int32_t n = Draw(0, limits_.MaxHoles);
    for (int32_t h = 0; h < n; ++h) {
        HoleRecord hole;
        hole.SizeX = Draw(1, std::max(1, s.Length / 4));
        hole.SizeY = Draw(1, std::max(1, s.Width / 4));
        hole.TopX = Draw(0, s.Length - hole.SizeX);
        hole.TopY = Draw(0, s.Width - hole.SizeY);
        hole.BottomX = hole.TopX + hole.SizeX;
        hole.BottomY = hole.TopY + hole.SizeY;
        hole.ExternalID = kFirstHoleID + h;
        MaybeReverseCorners(hole);
        s.Holes.push_back(hole);
    }
}

void JobGenerator::MaybeReverseCorners(HoleRecord& hole) {
    if (limits_.ReversedHoleCornersPercent <= 0) return;
    if (static_cast<int32_t>(corners_() % 100) >= limits_.ReversedHoleCornersPercent) return;
    const uint32_t axes = 1 + corners_() % 3;  // bit 0: x, bit 1: y
    if (axes & 1) std::swap(hole.TopX, hole.BottomX);
    if (axes & 2) std::swap(hole.TopY, hole.BottomY);
}

void JobGenerator::DrawParameters(GeneratedJob& job) {
    CutParameters& p = job.Parameters;
    p.BladeWidth = Draw(0, limits_.MaxBladeWidth);
    if (!Chance(30)) {
        p.MinimalLengthBreakage = Draw(0, limits_.MaxBreakage);
        p.MinimalWidthBreakage = Draw(0, limits_.MaxBreakage);
    }
    if (Chance(50)) {
        const int32_t longer = std::max(job.Sheet.Length, job.Sheet.Width);
        p.MaximalCutLength = Draw(std::max(1, longer / 3), longer);
    }
}

// Mostly up to half the sheet's side, sometimes up to the whole side.
int32_t JobGenerator::DrawPieceSide(int32_t sheetSide) {
    if (Chance(20)) return Draw(std::max(1, sheetSide / 2), sheetSide);
    return Draw(1, std::max(1, sheetSide / 2));
}

// Runs of identical pieces (same size, turn flag and priority) among single
// ones; about one kind in ten is too large for the sheet in either direction.
void JobGenerator::DrawDemand(GeneratedJob& job) {
    const int32_t n = Draw(1, std::max(1, limits_.MaxPieces));
    const bool priorities = Chance(50);
    while (job.DemandCount() < n) {
        DemandPiece piece;
        piece.Length = DrawPieceSide(job.Sheet.Length);
        piece.Width = DrawPieceSide(job.Sheet.Width);
        if (Chance(10)) {
            const int32_t longer = std::max(job.Sheet.Length, job.Sheet.Width);
            piece.Length = Draw(longer + 1, 2 * longer);
        }
        piece.CanRotate = Chance(50) ? 1 : 0;
        piece.Priority = priorities ? Draw(0, limits_.MaxPriority) : 0;
        const int32_t run = Chance(30) ? Draw(2, kMaxRun) : 1;
        for (int32_t k = 0; k < run && job.DemandCount() < n; ++k) {
            piece.OwnIndex = job.DemandCount();
            piece.ExternalID = kFirstPieceID + piece.OwnIndex;
            job.Demand.push_back(piece);
        }
    }
}

GeneratedJob JobGenerator::Next() {
    GeneratedJob job;
    DrawSheet(job);
    DrawHoles(job);
    DrawParameters(job);
    DrawDemand(job);
    ++count_;
    return job;
}

}  // namespace lumbrix::testing

// The independent layout validator: checks one sheet layout against the
// geometry rules of cutting (sizes, trims, holes, blade gaps, cuts, wastes,
// guillotine separability, covered share) and lists every violation found.
// It knows nothing of how a layout was made, so that tests of the searches
// can trust it as an outside judge.
//
// Usage:
//   SheetGeometry sheet{1000, 500};            // length, width, trims, holes
//   CutParameters params{4, 10, 10, 0};        // blade, breakages, cut limit
//   std::vector<DemandSize> demand = {{200, 100, true}, ...};
//   SheetLayout layout = LayoutOf(tsheet, coveredShare);  // or fill by hand
//   std::vector<std::string> faults = ValidateLayout(sheet, demand, params, layout);
//   EXPECT_TRUE(faults.empty()) << JoinViolations(faults);
//
// Each violation is one line that starts with the rule's tag (the kRule*
// constants below), followed by a colon and the offending entries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lumbrix/records.h"

namespace lumbrix::testing {

// The stock sheet: x along Length, y along Width; the top trim lies on the
// edge y = 0, the left on x = 0, the bottom on y = Width, the right on
// x = Length. Only the corners of the holes are read.
struct SheetGeometry {
    int32_t Length = 0;
    int32_t Width = 0;
    int32_t TrimTop = 0;
    int32_t TrimLeft = 0;
    int32_t TrimBottom = 0;
    int32_t TrimRight = 0;
    std::vector<HoleRecord> Holes;
};

// One demand piece as far as geometry goes: Length lies along x when the
// piece is not turned.
struct DemandSize {
    int32_t Length = 0;
    int32_t Width = 0;
    bool CanRotate = false;
};

// Cutting parameters. Breakage minimums are those in force during a run
// (0 or more). A MaximalCutLength of 0 or less means no limit is checked.
struct CutParameters {
    int32_t BladeWidth = 0;
    int32_t MinimalLengthBreakage = 0;  // along x
    int32_t MinimalWidthBreakage = 0;   // along y
    int32_t MaximalCutLength = 0;
};

// The checks that do not hold for every kind of layout.
struct ValidatorOptions {
    // The pieces must be separable by edge-to-edge cuts of the blade's width,
    // recursively. Guillotine and multi-stage layouts are; nested ones need not be.
    bool CheckGuillotine = true;
    // Every piece keeps at least max(trim, breakage + blade) from each edge
    // that carries a trim, so that the strip cut off with the trim is never
    // thinner than a breakage strip. The guillotine and multi-stage searches
    // keep this; see the source for why other breakage rules are not checked.
    bool CheckTrimBreakage = false;
    // More than 0: the pieces come apart within this many stages of
    // edge-to-edge cuts whose direction alternates from stage to stage, the
    // first stage's cuts horizontal (lines along x) or vertical. A stage may
    // leave a part uncut. Multi-stage layouts of N stages keep N + 1 (the
    // last stage parts the pieces of one strip section).
    int32_t MaxStages = 0;
    bool FirstStageHorizontal = true;
    // A cut of thickness 0 from (Length, 0) to (Length, Width) marks the
    // sheet's right edge for a machine-control list; it cuts nothing, and
    // with this set it is not checked as a cut.
    bool SkipBorderCut = false;
    // Every waste lies inside the sheet less its trims, as the wastes of a
    // nested layout, which describe only the free part of the trimmed sheet.
    // Guillotine and multi-stage wastes also take in the trim strips.
    bool WastesInsideTrims = false;
};

// One layout of one sheet. DemandIndex of each piece indexes the demand list
// handed to the validator. Without a covered share that check is skipped.
struct SheetLayout {
    std::vector<PlacedPiece> Pieces;
    std::vector<CutRecord> Cuts;
    std::vector<WasteRectangle> Wastes;
    std::optional<double> CoveredShare;  // percent of Length x Width
};

// Rule tags that open each violation line.
inline constexpr const char* kRuleSheet = "sheet";
inline constexpr const char* kRulePieceExtent = "piece extent";
inline constexpr const char* kRulePieceDemand = "piece demand";
inline constexpr const char* kRulePieceSize = "piece size";
inline constexpr const char* kRulePieceTurned = "piece turned";
inline constexpr const char* kRulePieceOutside = "piece outside";
inline constexpr const char* kRulePieceOverlap = "piece overlap";
inline constexpr const char* kRulePieceGap = "piece gap";
inline constexpr const char* kRulePieceOnHole = "piece on hole";
inline constexpr const char* kRuleCutAxis = "cut axis";
inline constexpr const char* kRuleCutOutside = "cut outside";
inline constexpr const char* kRuleCutThickness = "cut thickness";
inline constexpr const char* kRuleCutThroughPiece = "cut through piece";
inline constexpr const char* kRuleCutLength = "cut length";
inline constexpr const char* kRuleWasteExtent = "waste extent";
inline constexpr const char* kRuleWasteOutside = "waste outside";
inline constexpr const char* kRuleWasteInTrim = "waste in trim";
inline constexpr const char* kRuleWasteOnPiece = "waste on piece";
inline constexpr const char* kRuleWasteOverlap = "waste overlap";
inline constexpr const char* kRuleGuillotine = "guillotine";
inline constexpr const char* kRuleCoveredShare = "covered share";
inline constexpr const char* kRuleTrimBreakage = "trim breakage";
inline constexpr const char* kRuleStages = "stages";

// Checks every rule and returns one line per violation (empty: valid).
std::vector<std::string> ValidateLayout(const SheetGeometry& sheet,
                                        const std::vector<DemandSize>& demand,
                                        const CutParameters& params, const SheetLayout& layout,
                                        const ValidatorOptions& options = {});

// True when some violation line belongs to the given rule.
bool HasViolation(const std::vector<std::string>& violations, const char* rule);

// All lines joined by newlines, for test failure messages.
std::string JoinViolations(const std::vector<std::string>& violations);

// The layout held by a sheet head's arrays, with an optional covered share.
SheetLayout LayoutOf(const TSheet& sheet, std::optional<double> coveredShare = std::nullopt);

// The geometric part of demand records (CanRotate non-zero: may turn).
std::vector<DemandSize> DemandSizesOf(const DemandPiece* pieces, int32_t count);

}  // namespace lumbrix::testing

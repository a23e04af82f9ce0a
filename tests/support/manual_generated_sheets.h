// Generated sheets for tests of the manual editor: a guillotine layout made by
// dividing the whole sheet with random cuts and turning some of the wastes
// into pieces, and the checks that every edit must leave true.
//
// Usage:
//   std::mt19937 random(seed);
//   TPlyraImpl engine;
//   std::vector<DemandSize> demand = GenerateEditSheet(engine, random, {});
//   ... edit ...
//   EXPECT_EQ(EditSheetFaults(engine, demand), "");
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/plyra_impl.h"
#include "support/layout_validator.h"

namespace lumbrix::testing {

// The sheet and how finely it is divided. The breakage minimums exceed the
// blade width, so that no cut the editor accepts leaves a waste without area.
struct EditSheetShape {
    int32_t Length = 60;
    int32_t Width = 40;
    int32_t BladeWidth = 2;
    int32_t Breakage = 3;
    int32_t Splits = 10;        // cut additions tried
    int32_t PiecePercent = 50;  // share of the wastes that become pieces
};

// A number in lo .. hi drawn from random (portable: no library distribution).
int32_t DrawBetween(std::mt19937& random, int32_t lo, int32_t hi);

// Lays out the engine's edited sheet (stock piece 0 of the shape, guillotine
// mode) and returns the demand sizes of its pieces: piece i has
// DemandExternalID 100 + i and the size of demand entry i.
std::vector<DemandSize> GenerateEditSheet(TPlyraImpl& engine, std::mt19937& random,
                                          const EditSheetShape& shape);

// One byte per unit cell of the edited sheet (row by row): 1 where no piece,
// waste or cut band lies, or with orUnderCut, where no piece or waste lies.
std::vector<uint8_t> UncoveredCells(const TPlyraImpl& engine, bool orUnderCut = false);

// The validator's findings on the edited sheet (gaps and guillotine order
// judged with the thinnest cut), every cut from 0 to the blade thick, and
// the exact cover: every cell in exactly one piece, waste or cut band, except
// the cells marked in allowedHoles (none when null), which may lie in none.
// Empty when all holds.
std::string EditSheetFaults(const TPlyraImpl& engine, const std::vector<DemandSize>& demand,
                            const std::vector<uint8_t>* allowedHoles = nullptr);

// Only the cells in two records and the records that reach outside the
// sheet: cells in no record pass, as on sheets where additions leave narrow
// remainders. Empty when there are none.
std::string OverlapFaults(const TPlyraImpl& engine);

}  // namespace lumbrix::testing

// The basic machine-control program of a multi-stage layout: a list of saw
// steps with their stage levels and positions relative to the step that opened
// their strip, as a compact text, plus the cut records the steps correspond to.
// The builder itself is PlyraChromosome::BuildBasicCNC (basic_cnc.cpp); this
// header adds the multi-stage finishing that decides whether a layout gets one.
#pragma once

#include <cstdint>

#include "lumbrix/ansi_string.h"
#include "search/plyra_chromosome.h"

namespace lumbrix {

// Type byte of a basic cut record.
inline constexpr int8_t kBasicCutReal = 0;
inline constexpr int8_t kBasicCutAdded = 1;

// The sheet and run settings that the finishing of a multi-stage layout reads.
struct MultiStageFinishSettings {
    int32_t NumberOfHoles = 0;
    int32_t TrimTop = 0;
    int32_t TrimLeft = 0;
    int32_t CutAllStripsFirst = 1;  // 1: stage-by-stage order, no machine-control list
    int32_t GenerateBasicCNC = 0;   // nonzero asks for the machine-control list and text
    int32_t FirstDirection = 0;     // first stage: 0 horizontal strips, 1 vertical
    int32_t NumberOfStages = 2;
};

// Finishes a multi-stage layout for the engine: removes empty wastes and
// redundant cuts and, on a sheet without holes and without top and left trims,
// brings the cuts into a cutting order. With CutAllStripsFirst 0 that is the
// guillotine order (after appending the border cut at x = Length when the
// machine-control list is asked for and a horizontal cut ends there above the
// bottom edge; with FirstDirection 0 every earlier cut then moves one level
// down). Only when the guillotine order succeeds are the strips and blocks
// reordered, the cuts ordered again and, when asked for, the machine-control
// list and text built. `text` and the basic cut list are empty whenever they
// were not built for this layout.
void FinishMultiStageLayout(PlyraChromosome& layout, const MultiStageFinishSettings& settings,
                            MyAnsiString& text);

}  // namespace lumbrix

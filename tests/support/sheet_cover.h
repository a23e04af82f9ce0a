// The exact-cover check of a hand-edited sheet: every unit cell of the sheet
// lies in exactly one piece, waste or cut band, and no record reaches past the
// sheet's edges. It knows only the records' corners and thicknesses.
//
// Usage:
//   SheetCover cover(100, 50, LayoutOf(sheet.Sheet));
//   EXPECT_EQ(cover.Faults(), "");
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/layout_validator.h"

namespace lumbrix::testing {

class SheetCover {
  public:
    // A cut of thickness t at c takes [c, c + t) across its span.
    SheetCover(int32_t length, int32_t width, const SheetLayout& layout);

    // One byte per cell, row by row: 1 where no piece, waste or cut band
    // lies, or with orUnderCut, where no piece or waste lies.
    std::vector<uint8_t> Uncovered(bool orUnderCut = false) const;

    // The first cell that lies in nothing (unless allowedHoles marks it), the
    // first that lies in more than one record, and every record that leaves
    // the sheet; empty when the cover is exact.
    std::string Faults(const std::vector<uint8_t>* allowedHoles = nullptr) const;

  private:
    void Paint(bool solid, const char* kind, size_t index, int64_t x1, int64_t y1, int64_t x2,
               int64_t y2);

    int32_t length_ = 0;
    int32_t width_ = 0;
    std::vector<uint8_t> count_;  // records over each cell, up to 2
    std::vector<uint8_t> solid_;  // 1 where a piece or waste lies
    std::string outside_;         // the records that leave the sheet
};

}  // namespace lumbrix::testing

// The exact-cover check of a hand-edited sheet.
#include "support/sheet_cover.h"

#include <algorithm>
#include <sstream>

namespace lumbrix::testing {

// Paints every piece, waste and cut band onto a grid with one byte per unit cell, then finds gaps
// and overlaps by looking at the counts. The constructor does all the painting through Paint;
// Uncovered and Faults only read the result. Cell (x, y) is stored at y * length + x, and negative
// dimensions are taken as 0, which gives an empty grid. Time and memory grow with the sheet's
// area, so this suits small hand-made sheets.
SheetCover::SheetCover(int32_t length, int32_t width, const SheetLayout& layout)
    : length_(std::max(length, 0)),
      width_(std::max(width, 0)),
      count_(static_cast<size_t>(length_) * static_cast<size_t>(width_), 0),
      solid_(count_.size(), 0) {
    for (size_t i = 0; i < layout.Pieces.size(); ++i) {
        const PlacedPiece& p = layout.Pieces[i];
        Paint(true, "piece", i, p.TopX, p.TopY, p.BottomX, p.BottomY);
    }
    for (size_t i = 0; i < layout.Wastes.size(); ++i) {
        const WasteRectangle& w = layout.Wastes[i];
        Paint(true, "waste", i, w.TopX, w.TopY, w.BottomX, w.BottomY);
    }
    for (size_t i = 0; i < layout.Cuts.size(); ++i) {
        const CutRecord& c = layout.Cuts[i];
        // Held in 64 bits so that adding the thickness to a coordinate cannot overflow.
        const int64_t t = c.CutThickness;
        // The band's depth comes from the thickness alone, not from the second corner: a
        // horizontal cut at y = 20 with thickness 3 takes rows 20, 21 and 22.
        if (c.IsHorizontal()) {
            Paint(false, "cut band", i, c.TopX, c.TopY, c.BottomX, c.TopY + t);
        } else {
            Paint(false, "cut band", i, c.TopX, c.TopY, c.TopX + t, c.BottomY);
        }
    }
}

// Corners in either order; only the cells on the sheet are counted, in
// count_ and, for a piece or waste (solid), in solid_ as well.
void SheetCover::Paint(bool solid, const char* kind, size_t index, int64_t x1, int64_t y1,
                       int64_t x2, int64_t y2) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    // Rectangles are half-open, so a right edge equal to the sheet's length is still on the sheet.
    if (x1 < 0 || y1 < 0 || x2 > length_ || y2 > width_) {
        std::ostringstream text;
        text << kind << " " << index << " [" << x1 << "," << y1 << " " << x2 << "," << y2
             << "] leaves the sheet " << length_ << " x " << width_ << "\n";
        outside_ += text.str();
    }
    // A record from x = 90 to 110 on a sheet of length 100 is reported above and still paints
    // cells 90 to 99.
    for (int64_t y = std::max<int64_t>(y1, 0); y < std::min<int64_t>(y2, width_); ++y) {
        for (int64_t x = std::max<int64_t>(x1, 0); x < std::min<int64_t>(x2, length_); ++x) {
            const size_t cell = static_cast<size_t>(y * length_ + x);
            // Stops at 2, because a byte counting on would wrap to 0 after 256 records and make a
            // crowded cell look empty.
            count_[cell] = static_cast<uint8_t>(std::min(count_[cell] + 1, 2));
            if (solid) solid_[cell] = 1;
        }
    }
}

std::vector<uint8_t> SheetCover::Uncovered(bool orUnderCut) const {
    // With orUnderCut, a cell that only a cut band covers is marked too.
    const std::vector<uint8_t>& counted = orUnderCut ? solid_ : count_;
    std::vector<uint8_t> holes(counted.size(), 0);
    for (size_t i = 0; i < counted.size(); ++i) holes[i] = counted[i] == 0 ? 1 : 0;
    return holes;
}

std::string SheetCover::Faults(const std::vector<uint8_t>* allowedHoles) const {
    std::ostringstream faults;
    faults << outside_;
    bool holeSeen = false;
    bool twiceSeen = false;
    // Ends early once one fault of each kind is found. An empty grid never enters the loop, so the
    // division by length_ is not reached with 0.
    for (size_t i = 0; i < count_.size() && !(holeSeen && twiceSeen); ++i) {
        const int64_t x = static_cast<int64_t>(i) % length_;
        const int64_t y = static_cast<int64_t>(i) / length_;
        // allowedHoles needs one entry per cell of this grid. It excuses only empty cells, never
        // overlaps.
        const bool allowed = allowedHoles != nullptr && (*allowedHoles)[i] != 0;
        if (!holeSeen && !allowed && count_[i] == 0) {
            faults << "cell (" << x << ", " << y << ") lies in no piece, waste or cut band\n";
            holeSeen = true;
        }
        if (!twiceSeen && count_[i] > 1) {
            faults << "cell (" << x << ", " << y << ") lies in more than one record\n";
            twiceSeen = true;
        }
    }
    return faults.str();
}

}  // namespace lumbrix::testing

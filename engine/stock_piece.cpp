// Copying and hole release of a stock piece.
#include "engine/stock_piece.h"

#include <algorithm>

namespace lumbrix {

StockPiece& StockPiece::operator=(const StockPiece& other) {
    if (this == &other) return *this;
    Length = other.Length;
    Width = other.Width;
    ExternalID = other.ExternalID;
    TrimTop = other.TrimTop;
    TrimLeft = other.TrimLeft;
    TrimBottom = other.TrimBottom;
    TrimRight = other.TrimRight;
    Priority = other.Priority;
    OwnIndex = other.OwnIndex;
    // The holes are copied deeply. A source whose holes were released still
    // reports its count; the entries it no longer owns arrive as constructed.
    const size_t count = other.NumberOfHoles > 0 ? static_cast<size_t>(other.NumberOfHoles) : 0;
    Holes.assign(count, HoleRecord{});
    std::copy_n(other.Holes.begin(), std::min(count, other.Holes.size()), Holes.begin());
    NumberOfHoles = other.NumberOfHoles;
    return *this;
}

void StockPiece::FreeHoles() {
    Holes.clear();
    Holes.shrink_to_fit();
}

}  // namespace lumbrix

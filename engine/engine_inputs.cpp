// The host's demand and repository pieces and the holes of each repository
// piece: counting, setting and reading back.
#include <algorithm>
#include <vector>

#include "engine/index_range.h"
#include "engine/plyra_impl.h"

namespace lumbrix {

namespace {

// Holes are addressable only while the piece owns its array.
bool HasHole(const StockPiece& stock, int32_t holeIndex) {
    // The index is checked against both NumberOfHoles and the size of Holes, so a count that
    // differs from the array cannot lead to a read past its end.
    return ValidIndex(holeIndex, stock.NumberOfHoles, stock.Holes);
}

}  // namespace

// Has no idle or run check of its own; both callers, the count setter and the file loader, make
// sure that no run is in progress before they get here.
void TPlyraImpl::ReleaseDemandPieces() {
    DemandPieces.clear();
    // clear() destroys the records but keeps the capacity, so the memory has to be given back by a
    // separate request.
    DemandPieces.shrink_to_fit();
    NumberOfDemandPieces = 0;
}

void TPlyraImpl::ReleaseRepositoryPieces() {
    RepositoryPieces.clear();  // each piece's holes go with it
    RepositoryPieces.shrink_to_fit();
    NumberOfRepositoryPieces = 0;
}

// An accepted call discards every demand piece, even when the count stays the same, so the host
// sets the count first and fills the records with SetDemandPiece afterwards. Zero or a negative
// value leaves the list empty.
void TPlyraImpl::set_NumberOfDemandPieces(int32_t Value) {
    // A run holds tables sized by the count until it returns, also after Stop
    // and inside its finish callback.
    if (Idle == 0 || IsRunInProgress()) return;
    ReleaseDemandPieces();
    if (Value <= 0) return;
    DemandPieces.resize(static_cast<size_t>(Value));
    // Every record knows its position even when the host never sets it, so no
    // two records share an OwnIndex.
    for (int32_t i = 0; i < Value; ++i) DemandPieces[i].OwnIndex = i;
    // Stored only after resize has succeeded. If the allocation throws, the count is still the 0
    // left by the release and matches the empty array.
    NumberOfDemandPieces = Value;
}

void TPlyraImpl::get_NumberOfDemandPieces(int32_t* Value) const {
    *Value = NumberOfDemandPieces;
}

// Overwrites one existing record and never grows the list. A bad index is ignored without any sign
// to the host, and sizes and priority are stored unchecked.
void TPlyraImpl::SetDemandPiece(int32_t Index, int32_t Length, int32_t Width, int32_t CanRotate,
                                int32_t ExternalID, int32_t Priority) {
    if (Idle == 0 || !ValidIndex(Index, NumberOfDemandPieces, DemandPieces)) return;
    DemandPiece& piece = DemandPieces[Index];
    piece.Length = Length;
    piece.Width = Width;
    // Only the low byte is kept and then read as signed: 1 stays 1, 255 becomes -1 and 256 becomes
    // 0.
    piece.CanRotate = static_cast<int8_t>(static_cast<uint8_t>(CanRotate & 0xFF));
    piece.ExternalID = ExternalID;
    piece.Priority = Priority;
    piece.Turned = 0;
    piece.OwnIndex = Index;
}

// On a bad index the outputs keep what the caller had in them, so a host that must notice this
// presets them. Idle is not consulted, so reading also works when the setters refuse.
void TPlyraImpl::GetDemandPiece(int32_t Index, int32_t* Length, int32_t* Width, int32_t* CanRotate,
                                int32_t* ExternalID, int32_t* Priority) const {
    if (!ValidIndex(Index, NumberOfDemandPieces, DemandPieces)) return;
    const DemandPiece& piece = DemandPieces[Index];
    *Length = piece.Length;
    *Width = piece.Width;
    *CanRotate = piece.CanRotate;  // sign-extended
    *ExternalID = piece.ExternalID;
    *Priority = piece.Priority;
}

// Works like the demand count, but the holes are lost as well. The order of calls is therefore
// this count, then SetRepositoryPiece, then SetRepositoryHole.
void TPlyraImpl::set_NumberOfRepositoryPieces(int32_t Value) {
    if (Idle == 0 || IsRunInProgress()) return;
    ReleaseRepositoryPieces();
    if (Value < 1) return;
    RepositoryPieces.resize(static_cast<size_t>(Value));
    for (int32_t i = 0; i < Value; ++i) RepositoryPieces[i].OwnIndex = i;
    NumberOfRepositoryPieces = Value;
}

void TPlyraImpl::get_NumberOfRepositoryPieces(int32_t* Value) const {
    *Value = NumberOfRepositoryPieces;
}

// Replaces the whole record including its holes: setting a piece again, even only to change a
// trim, leaves NumberOfHoles fresh holes that must be set once more.
void TPlyraImpl::SetRepositoryPiece(int32_t Index, int32_t Length, int32_t Width, int32_t TrimTop,
                                    int32_t TrimLeft, int32_t TrimBottom, int32_t TrimRight,
                                    int32_t ExternalID, int32_t Priority, int32_t NumberOfHoles) {
    // A negative hole count rejects the call before any field changes. It would otherwise turn
    // into a huge size in the cast to size_t below.
    if (Idle == 0 || !ValidIndex(Index, NumberOfRepositoryPieces, RepositoryPieces) ||
        NumberOfHoles < 0)
        return;
    StockPiece& stock = RepositoryPieces[Index];
    stock.Length = Length;
    stock.Width = Width;
    stock.TrimTop = TrimTop;
    stock.TrimLeft = TrimLeft;
    stock.TrimBottom = TrimBottom;
    stock.TrimRight = TrimRight;
    stock.ExternalID = ExternalID;
    stock.Priority = Priority;
    stock.OwnIndex = Index;
    // Freed before the resize because resize alone would keep the leading holes of the earlier
    // setting.
    stock.FreeHoles();
    stock.Holes.resize(static_cast<size_t>(NumberOfHoles));
    stock.NumberOfHoles = NumberOfHoles;
}

void TPlyraImpl::GetRepositoryPiece(int32_t Index, int32_t* Length, int32_t* Width,
                                    int32_t* TrimTop, int32_t* TrimLeft, int32_t* TrimBottom,
                                    int32_t* TrimRight, int32_t* ExternalID, int32_t* Priority,
                                    int32_t* NumberOfHoles) const {
    if (!ValidIndex(Index, NumberOfRepositoryPieces, RepositoryPieces)) return;
    const StockPiece& stock = RepositoryPieces[Index];
    *Length = stock.Length;
    *Width = stock.Width;
    *TrimTop = stock.TrimTop;
    *TrimLeft = stock.TrimLeft;
    *TrimBottom = stock.TrimBottom;
    *TrimRight = stock.TrimRight;
    *ExternalID = stock.ExternalID;
    *Priority = stock.Priority;
    *NumberOfHoles = stock.NumberOfHoles;
}

// Needs a piece that is already set, since the hole index is checked against its hole count and
// the corners against its Length and Width. A refused call leaves the hole as it was.
void TPlyraImpl::SetRepositoryHole(int32_t RepositoryIndex, int32_t HoleIndex, int32_t TopX,
                                   int32_t TopY, int32_t BottomX, int32_t BottomY,
                                   int32_t ExternalIDofHole) {
    if (Idle == 0 || !ValidIndex(RepositoryIndex, NumberOfRepositoryPieces, RepositoryPieces))
        return;
    StockPiece& stock = RepositoryPieces[RepositoryIndex];
    if (!HasHole(stock, HoleIndex)) return;
    if (TopX < 0 || TopY < 0 || BottomX < 0 || BottomY < 0) return;
    // The far edges are included: on a piece of Length 2000 an x of 2000 is accepted and 2001 is
    // refused.
    if (TopX > stock.Length || BottomX > stock.Length) return;
    if (TopY > stock.Width || BottomY > stock.Width) return;
    HoleRecord& hole = stock.Holes[HoleIndex];
    // Any two opposite corners will do, as they are put in order here. Corners (300, 50) and (100,
    // 200) are stored as top (100, 50) and bottom (300, 200), with sizes 200 and 150.
    hole.TopX = std::min(TopX, BottomX);
    hole.BottomX = std::max(TopX, BottomX);
    hole.TopY = std::min(TopY, BottomY);
    hole.BottomY = std::max(TopY, BottomY);
    hole.SizeX = hole.BottomX - hole.TopX;
    hole.SizeY = hole.BottomY - hole.TopY;
    hole.ExternalID = ExternalIDofHole;
}

// Gives back the stored corners, which need not be the ones passed in: SetRepositoryHole orders
// them, while a file load keeps them as read.
void TPlyraImpl::GetRepositoryHole(int32_t RepositoryIndex, int32_t HoleIndex, int32_t* TopX,
                                   int32_t* TopY, int32_t* BottomX, int32_t* BottomY,
                                   int32_t* ExternalIDofHole) const {
    if (!ValidIndex(RepositoryIndex, NumberOfRepositoryPieces, RepositoryPieces)) return;
    const StockPiece& stock = RepositoryPieces[RepositoryIndex];
    if (!HasHole(stock, HoleIndex)) return;
    const HoleRecord& hole = stock.Holes[HoleIndex];
    *TopX = hole.TopX;
    *TopY = hole.TopY;
    *BottomX = hole.BottomX;
    *BottomY = hole.BottomY;
    *ExternalIDofHole = hole.ExternalID;
}

}  // namespace lumbrix

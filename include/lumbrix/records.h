// Plain records shared by every part of lumbrix and seen by compare plug-ins:
// demand pieces, holes, and the entries of a sheet layout with their common head.
//
// Geometry: x runs along a sheet's length, y along its width; the origin is the
// corner where the top and left trims lie. A rectangle is given by its top
// corner (smaller x and y) and its bottom corner. All lengths are int32.
//
// These structs are standard-layout with fixed-width fields in a fixed order;
// their offsets are part of the plug-in interface and pinned below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace lumbrix {

// One demand piece as the host gave it, plus the working fields of a run.
struct DemandPiece {
    int32_t Length = 0;     // extent along x when not turned
    int32_t Width = 0;      // extent along y when not turned
    int8_t CanRotate = -1;  // non-zero: may be turned by a quarter turn
    uint8_t Turned = 0;     // 1 only in a candidate list that stores the piece turned
    int32_t OwnIndex = 0;   // index in the host's array (or in a candidate list)
    int32_t ExternalID = 0;
    int32_t Priority = 0;  // smaller values are served first
    int32_t FitCount = 0;  // number of stock pieces the piece fits on
};

// One rectangular hole of a stock piece, corners normalised.
struct HoleRecord {
    int32_t TopX = 0;
    int32_t TopY = 0;
    int32_t BottomX = 0;
    int32_t BottomY = 0;
    int32_t SizeX = 0;  // BottomX - TopX
    int32_t SizeY = 0;  // BottomY - TopY
    int32_t ExternalID = 0;
};

// One piece placed on a sheet.
struct PlacedPiece {
    int32_t TopX = 0;
    int32_t TopY = 0;
    int32_t BottomX = 0;
    int32_t BottomY = 0;
    int32_t SizeX = 0;   // BottomX - TopX
    int32_t SizeY = 0;   // BottomY - TopY
    int8_t Rotated = 0;  // non-zero: the piece's Length runs along y
    int32_t DemandIndex = 0;
    int32_t DemandExternalID = 0;
};

// One cut of a sheet, and one step of the basic machine-control cut list.
struct CutRecord {
    int32_t TopX = 0;
    int32_t TopY = 0;
    int32_t BottomX = 0;
    int32_t BottomY = 0;
    int32_t CutThickness = 0;
    int32_t Level = 0;  // stage level, 0 for the first stage
    int8_t Type = 0;    // machine-control list: 0 a real cut, 1 an added cut
    int32_t Tag = 0;    // set by the guillotine decoder, carried along by copies

    bool IsHorizontal() const { return TopY == BottomY; }
};

// Marker for a waste rectangle's cut and split links that name nothing.
inline constexpr int32_t kNoLink = -1;

// One free rectangle of a sheet.
struct WasteRectangle {
    int32_t TopX = 0;
    int32_t TopY = 0;
    int32_t BottomX = 0;
    int32_t BottomY = 0;
    int32_t SizeX = 0;
    int32_t SizeY = 0;
    int32_t StageLevel = 0;  // stage at which the rectangle was cut off
    uint8_t Opened = 0;      // set when a multi-stage decoder splits it
    int32_t TopCut = kNoLink;
    int32_t LeftCut = kNoLink;
    int32_t BottomCut = kNoLink;
    int32_t RightCut = kNoLink;
    int32_t SplitFrom = kNoLink;
};

// The head every sheet layout begins with. The arrays belong to the record
// that embeds the head, which keeps each count equal to its array's size.
struct TSheet {
    int32_t Length = 0;
    int32_t Width = 0;
    int32_t GeneCount = 0;
    PlacedPiece* Pieces = nullptr;
    int32_t PieceCount = 0;
    CutRecord* Cuts = nullptr;
    int32_t CutCount = 0;
    WasteRectangle* Wastes = nullptr;
    int32_t WasteCount = 0;
};

// --- layout pinned for plug-ins (64-bit Linux, natural alignment) ---
static_assert(std::is_standard_layout_v<DemandPiece> && sizeof(DemandPiece) == 28);
static_assert(offsetof(DemandPiece, CanRotate) == 8 && offsetof(DemandPiece, Turned) == 9);
static_assert(offsetof(DemandPiece, OwnIndex) == 12 && offsetof(DemandPiece, FitCount) == 24);
static_assert(std::is_standard_layout_v<HoleRecord> && sizeof(HoleRecord) == 28);
static_assert(std::is_standard_layout_v<PlacedPiece> && sizeof(PlacedPiece) == 36);
static_assert(offsetof(PlacedPiece, Rotated) == 24 && offsetof(PlacedPiece, DemandIndex) == 28);
static_assert(std::is_standard_layout_v<CutRecord> && sizeof(CutRecord) == 32);
static_assert(offsetof(CutRecord, Type) == 24 && offsetof(CutRecord, Tag) == 28);
static_assert(std::is_standard_layout_v<WasteRectangle> && sizeof(WasteRectangle) == 52);
static_assert(offsetof(WasteRectangle, Opened) == 28 && offsetof(WasteRectangle, SplitFrom) == 48);
static_assert(std::is_standard_layout_v<TSheet> && sizeof(TSheet) == 64);
static_assert(offsetof(TSheet, Pieces) == 16 && offsetof(TSheet, PieceCount) == 24);
static_assert(offsetof(TSheet, Cuts) == 32 && offsetof(TSheet, CutCount) == 40);
static_assert(offsetof(TSheet, Wastes) == 48 && offsetof(TSheet, WasteCount) == 56);

}  // namespace lumbrix

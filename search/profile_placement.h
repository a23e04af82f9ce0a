// Profile placement: lays the candidates of a nested individual out one by
// one at the lowest, then leftmost free position, on two skyline profiles
// (one along x, one along y) that every placed piece raises by its extent
// plus the blade width. Also the compaction that moves the pieces of a
// guillotine layout towards the origin with the same profiles.
#pragma once

#include <cstdint>
#include <vector>

#include "lumbrix/individuals.h"
#include "lumbrix/records.h"
#include "search/cut_single_sheet.h"
#include "search/hole_index.h"

namespace lumbrix {

// For positions in [Start, Start + Length) along the profile, the rectangle
// is occupied from 0 up to Height across it.
struct ProfileSegment {
    int32_t Start = 0;
    int32_t Length = 0;
    int32_t Height = 0;
};

// Segments in ascending start order, the first at 0, the last ending at the
// profile's extent.
using Profile = std::vector<ProfileSegment>;

// The rectangle being decoded, with its origin at (0, 0), the blade width and
// the holes with their sorted edge coordinates.
struct PlacementFrame {
    int32_t Length = 0;
    int32_t Width = 0;
    int32_t Blade = 0;
    const HoleRecord* Holes = nullptr;
    int32_t HoleCount = 0;
    const HoleCoordinateLists* Lists = nullptr;
};

// A position found for a piece: its top corner and orientation (0 as the
// candidate is, 1 turned).
struct ProfilePosition {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Orientation = -1;
};

// Keeps (x, y) when its y is smaller than the kept one's, or equal with a
// smaller x; returns whether it did.
bool KeepBetterCandidate(int32_t orientation, int32_t x, int32_t y, ProfilePosition& kept);

// Clears segments without length or with a negative height, caps the heights
// and merges neighbours of equal height (and empty ones) into the segment
// before them.
void NormalizeProfile(Profile& profile, int32_t extent, int32_t heightCap);

// Raises the profile under a piece that runs from a1 to a2 along it and from
// b1 to b2 across it.
void RaiseProfile(Profile& profile, int32_t a1, int32_t a2, int32_t b1, int32_t b2, int32_t extent,
                  int32_t heightCap, int32_t blade);

// The lowest, then leftmost position of the candidate, in the orientation
// `rotation` first and, when it may turn and is not square, in the other;
// `holes` are the frame's holes.
bool FindProfilePosition(const DemandPiece& candidate, int32_t rotation, const Profile& xProfile,
                         const Profile& yProfile, const PlacementFrame& frame,
                         const HoleIndex& holes, ProfilePosition& position);

// The position of piece k of the guillotine layout in its own orientation,
// not ending beyond xLimit where segment starts are tried, and keeping clear
// of the layout's later pieces.
bool FindProfilePositionAlt(const PlyraChromosomeGuillotine& layout, int32_t k,
                            const Profile& xProfile, const Profile& yProfile,
                            const PlacementFrame& frame, const HoleIndex& holes, int32_t xLimit,
                            ProfilePosition& position);

// Whether piece k of the layout, moved to (x, y), keeps the blade width from
// every piece after it in the layout's list.
bool IsClearOfLaterPieces(const PlyraChromosomeGuillotine& layout, int32_t k, int32_t x, int32_t y,
                          int32_t blade);

// Lays the candidates out in the individual's order.
void DecodeNested(PlyraChromosomeNested& individual, const DemandPiece* candidates, int32_t n,
                  const PlacementFrame& frame);

// Re-places the pieces of the guillotine layout (already put in row order)
// into target, then the candidates it left out.
void CompactLayoutToNested(const PlyraChromosomeGuillotine& layout, PlyraChromosomeNested& target,
                           const DemandPiece* candidates, int32_t n, const PlacementFrame& frame);

}  // namespace lumbrix

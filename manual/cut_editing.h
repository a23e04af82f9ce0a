// Steps shared by the cut-editing operations of the manual editor and their
// validity tests: where a new cut would go and whether it may, and whether
// three cuts can be joined. Each test and its operation use the same step, so
// that a test answers exactly what the operation then does.
#pragma once

#include <cstdint>

#include "engine/plyra_impl.h"
#include "manual/piece_placement.h"

namespace lumbrix {

// A cut that ManualArrangeAddCut would make: the waste it divides and the cut
// record it appends.
struct PlannedCut {
    int32_t Waste = -1;
    int32_t CutType = kCutTypeChosen;
    CutRecord Cut;
};

// Whether a cut of the thickness through (X, Y) may divide a waste of sheet;
// plan is filled when the point lies in a waste. The thickness must already
// lie in 0 .. BladeWidth.
bool PlanAddedCut(const TPlyraImpl& engine, const Chromosome& sheet, int32_t X, int32_t Y,
                  int32_t CutType, int32_t CutThickness, PlannedCut* plan);

// The roles of three cuts in a join: the cut that runs through afterwards
// (A), the collinear cut it takes over (B) and the perpendicular cut that is
// split (H). Indices into the cut array.
struct GlueRoles {
    int32_t Through = -1;
    int32_t Joined = -1;
    int32_t Split = -1;
};

// Whether the three cuts (valid indices) can be joined, with their roles.
bool FindGlueRoles(const Chromosome& sheet, int32_t cut1, int32_t cut2, int32_t cut3,
                   GlueRoles* roles);

// Whether a and b, collinear on both sides of split, can become one cut
// through it: of one thickness, one ending at split's line and the other
// starting right after its band, within its span.
bool GlueGeometryAccepts(const CutRecord& split, const CutRecord& a, const CutRecord& b);

// Whether through's band, where a join would run it across split's band,
// stays within split's span, or else past the span's end over cells that no
// other record of sheet holds: there the band belongs to whatever continues
// the line. A split cut without thickness has no band to take over.
bool JoinStaysInSpan(const Chromosome& sheet, const CutRecord& split, const CutRecord& through);

// Whether joining through and joined across split gives other records than
// the three it starts from. Between cuts without thickness, where one of the
// pair is a point, the join can only exchange the records.
bool GlueChangesCuts(const CutRecord& split, const CutRecord& through, const CutRecord& joined);

// The first cut of sheet whose corners and thickness are those of cut; -1.
int32_t FindCutLike(const Chromosome& sheet, const CutRecord& cut);

}  // namespace lumbrix

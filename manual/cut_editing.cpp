// Cut editing on the manually edited sheet: a new cut that divides a waste,
// the join of two collinear cuts across a third, and the removal of a cut,
// each with its validity test.
#include "manual/cut_editing.h"

#include <algorithm>

#include "manual/edit_sheet.h"

namespace lumbrix {

namespace {

int32_t WasteHolding(const Chromosome& sheet, int32_t X, int32_t Y) {
    for (int32_t i = 0; i < sheet.Sheet.WasteCount; ++i) {
        const WasteRectangle& w = sheet.Sheet.Wastes[i];
        if (w.TopX <= X && X <= w.BottomX && w.TopY <= Y && Y <= w.BottomY) return i;
    }
    return -1;
}

// The direction of a new cut in the waste: chosen by the mode, or as given.
int32_t CutTypeIn(const TPlyraImpl& engine, const WasteRectangle& w, int32_t cutType) {
    return CutTypeUnder(engine, RulesOfMode(engine.ManualArrangeOptimizationType), w, cutType);
}

// Whether a cut at position with thickness fits in [low, high] and leaves at
// least the breakage minimum on both sides (measured from the position).
bool DistancesAllowed(int32_t position, int32_t thickness, int32_t low, int32_t high,
                      int32_t breakage) {
    return int64_t{position} + thickness <= high && int64_t{position} - low >= breakage &&
           int64_t{high} - position >= breakage;
}

CutRecord CutAcross(const WasteRectangle& w, int32_t cutType, int32_t X, int32_t Y,
                    int32_t thickness) {
    CutRecord cut;
    const bool across = cutType == kCutTypeHorizontal;
    cut.TopX = across ? w.TopX : X;
    cut.BottomX = across ? w.BottomX : X;
    cut.TopY = across ? Y : w.TopY;
    cut.BottomY = across ? Y : w.BottomY;
    cut.CutThickness = thickness;
    return cut;
}

// The two wastes on both sides of the planned cut, copies of the old one.
void SplitWaste(const WasteRectangle& old, const PlannedCut& plan, WasteRectangle* first,
                WasteRectangle* second) {
    *first = old;
    *second = old;
    const int32_t t = plan.Cut.CutThickness;
    if (plan.CutType == kCutTypeHorizontal) {
        first->BottomY = plan.Cut.TopY;
        first->SizeY = ExtentBetween(old.TopY, plan.Cut.TopY);
        second->TopY = plan.Cut.TopY + t;
        second->SizeY = ExtentBetween(second->TopY, old.BottomY);
        return;
    }
    first->BottomX = plan.Cut.TopX;
    first->SizeX = ExtentBetween(old.TopX, plan.Cut.TopX);
    second->TopX = plan.Cut.TopX + t;
    second->SizeX = ExtentBetween(second->TopX, old.BottomX);
}

void AppendCut(Chromosome& sheet, const CutRecord& cut) {
    sheet.GrowCuts();
    CutRecord& added = sheet.Sheet.Cuts[sheet.Sheet.CutCount++];
    added.TopX = cut.TopX;
    added.TopY = cut.TopY;
    added.BottomX = cut.BottomX;
    added.BottomY = cut.BottomY;
    added.CutThickness = cut.CutThickness;
}

// Joins the cuts in their roles: the through cut takes over the joined one's
// far end, the joined record becomes the split cut's part beyond the through
// cut's band, and the split cut ends at the through cut's position.
void GlueRecords(CutRecord& through, CutRecord& joined, CutRecord& split) {
    const bool across = split.IsHorizontal();
    // Coordinates across the split cut (the through cut's length) and along it.
    int32_t CutRecord::*const acrossStart = across ? &CutRecord::TopY : &CutRecord::TopX;
    int32_t CutRecord::*const acrossEnd = across ? &CutRecord::BottomY : &CutRecord::BottomX;
    int32_t CutRecord::*const alongStart = across ? &CutRecord::TopX : &CutRecord::TopY;
    int32_t CutRecord::*const alongEnd = across ? &CutRecord::BottomX : &CutRecord::BottomY;
    if (through.*acrossStart < joined.*acrossStart) {
        through.*acrossEnd = joined.*acrossEnd;
    } else {
        through.*acrossStart = joined.*acrossStart;
    }
    joined = split;
    split.*alongEnd = through.*alongStart;
    joined.*alongStart = through.*alongStart + through.CutThickness;
}

void ApplyGlue(Chromosome& sheet, const GlueRoles& roles) {
    GlueRecords(sheet.Sheet.Cuts[roles.Through], sheet.Sheet.Cuts[roles.Joined],
                sheet.Sheet.Cuts[roles.Split]);
}

// The cells from (X1, Y1) up to (X2, Y2), corners in either order.
struct Area {
    int64_t X1, Y1, X2, Y2;
    bool Meets(const Area& o) const {
        return std::max(std::min(X1, X2), std::min(o.X1, o.X2)) <
                   std::min(std::max(X1, X2), std::max(o.X1, o.X2)) &&
               std::max(std::min(Y1, Y2), std::min(o.Y1, o.Y2)) <
                   std::min(std::max(Y1, Y2), std::max(o.Y1, o.Y2));
    }
};

template <class Rectangle>
Area AreaOf(const Rectangle& r) {
    return {r.TopX, r.TopY, r.BottomX, r.BottomY};
}

Area BandOf(const CutRecord& c) {
    const int64_t t = c.CutThickness;
    if (c.IsHorizontal()) return {c.TopX, c.TopY, c.BottomX, c.TopY + t};
    return {c.TopX, c.TopY, c.TopX + t, c.BottomY};
}

bool SameCut(const CutRecord& a, const CutRecord& b) {
    return a.TopX == b.TopX && a.TopY == b.TopY && a.BottomX == b.BottomX &&
           a.BottomY == b.BottomY && a.CutThickness == b.CutThickness;
}

// Whether the three records are the three others in some order.
bool SameThreeCuts(const CutRecord (&a)[3], const CutRecord (&b)[3]) {
    bool used[3] = {false, false, false};
    for (const CutRecord& cut : a) {
        bool found = false;
        for (int32_t k = 0; k < 3 && !found; ++k) {
            found = !used[k] && SameCut(cut, b[k]);
            if (found) used[k] = true;
        }
        if (!found) return false;
    }
    return true;
}

}  // namespace

// Any direction other than horizontal or vertical makes no cut and is
// refused, so that an accepted cut is always one that was made.
bool PlanAddedCut(const TPlyraImpl& engine, const Chromosome& sheet, int32_t X, int32_t Y,
                  int32_t CutType, int32_t CutThickness, PlannedCut* plan) {
    plan->Waste = WasteHolding(sheet, X, Y);
    if (plan->Waste < 0) return false;
    const WasteRectangle& w = sheet.Sheet.Wastes[plan->Waste];
    plan->CutType = CutTypeIn(engine, w, CutType);
    plan->Cut = CutAcross(w, plan->CutType, X, Y, CutThickness);
    if (plan->CutType == kCutTypeHorizontal) {
        return DistancesAllowed(Y, CutThickness, w.TopY, w.BottomY, engine.MinimalWidthBreakage);
    }
    if (plan->CutType == kCutTypeVertical) {
        // Across a waste without height the cut would be a point, which reads
        // as horizontal: its band would run along y, out of the waste.
        return w.TopY != w.BottomY &&
               DistancesAllowed(X, CutThickness, w.TopX, w.BottomX, engine.MinimalLengthBreakage);
    }
    return false;
}

bool GlueGeometryAccepts(const CutRecord& split, const CutRecord& a, const CutRecord& b) {
    if (a.CutThickness != b.CutThickness) return false;
    const bool across = split.IsHorizontal();
    const int32_t line = across ? split.TopY : split.TopX;
    const int64_t farSide = int64_t{line} + split.CutThickness;
    const int32_t at = across ? a.TopX : a.TopY;  // where a and b cross the split cut
    if (at != (across ? b.TopX : b.TopY)) return false;
    // The split cut's part beyond a's band must start where a record can.
    const int64_t beyond = int64_t{at} + a.CutThickness;
    if (beyond < INT32_MIN || beyond > INT32_MAX) return false;
    if (at < (across ? split.TopX : split.TopY) || at > (across ? split.BottomX : split.BottomY)) {
        return false;
    }
    const int32_t aStart = across ? a.TopY : a.TopX;
    const int32_t bStart = across ? b.TopY : b.TopX;
    const int32_t aEnd = across ? a.BottomY : a.BottomX;
    const int32_t bEnd = across ? b.BottomY : b.BottomX;
    if (aStart < bStart) return aEnd == line && bStart == farSide;
    if (bStart < aStart) return aStart == farSide && bEnd == line;
    return false;
}

// Besides the thickness test on the second and third cut, the two collinear
// cuts must share their thickness whichever position the split cut has: the
// through cut keeps its own thickness over the other's length.
bool FindGlueRoles(const Chromosome& sheet, int32_t cut1, int32_t cut2, int32_t cut3,
                   GlueRoles* roles) {
    const CutRecord* cuts = sheet.Sheet.Cuts;
    if (cuts[cut2].CutThickness != cuts[cut3].CutThickness) return false;
    const bool h1 = cuts[cut1].IsHorizontal();
    const bool h2 = cuts[cut2].IsHorizontal();
    const bool h3 = cuts[cut3].IsHorizontal();
    if (h1 != h2 && h1 != h3) {
        *roles = {cut2, cut3, cut1};
    } else if (h2 != h1 && h2 != h3) {
        *roles = {cut1, cut3, cut2};
    } else if (h3 != h1 && h3 != h2) {
        *roles = {cut2, cut1, cut3};
    } else {
        return false;
    }
    return GlueGeometryAccepts(cuts[roles->Split], cuts[roles->Through], cuts[roles->Joined]) &&
           JoinStaysInSpan(sheet, cuts[roles->Split], cuts[roles->Through]);
}

bool JoinStaysInSpan(const Chromosome& sheet, const CutRecord& split, const CutRecord& through) {
    const bool across = split.IsHorizontal();
    const int64_t at = across ? through.TopX : through.TopY;
    const int64_t spanEnd = across ? split.BottomX : split.BottomY;
    const int64_t beyond = at + through.CutThickness;
    if (split.CutThickness <= 0 || beyond <= spanEnd) return true;
    const int64_t line = across ? split.TopY : split.TopX;
    const Area past = across ? Area{std::max(at, spanEnd), line, beyond, line + split.CutThickness}
                             : Area{line, std::max(at, spanEnd), line + split.CutThickness, beyond};
    const TSheet& s = sheet.Sheet;
    for (int32_t i = 0; i < s.PieceCount; ++i) {
        if (past.Meets(AreaOf(s.Pieces[i]))) return false;
    }
    for (int32_t i = 0; i < s.WasteCount; ++i) {
        if (past.Meets(AreaOf(s.Wastes[i]))) return false;
    }
    for (int32_t i = 0; i < s.CutCount; ++i) {
        if (!SameCut(s.Cuts[i], split) && past.Meets(BandOf(s.Cuts[i]))) return false;
    }
    return true;
}

bool GlueChangesCuts(const CutRecord& split, const CutRecord& through, const CutRecord& joined) {
    const CutRecord before[3] = {split, through, joined};
    CutRecord after[3] = {split, through, joined};
    GlueRecords(after[1], after[2], after[0]);
    return !SameThreeCuts(before, after);
}

int32_t FindCutLike(const Chromosome& sheet, const CutRecord& cut) {
    for (int32_t i = 0; i < sheet.Sheet.CutCount; ++i) {
        if (SameCut(sheet.Sheet.Cuts[i], cut)) return i;
    }
    return -1;
}

void TPlyraImpl::ManualArrangeAddCut(int32_t X, int32_t Y, int32_t CutType, int32_t CutThickness,
                                     int32_t* AllowCut, int32_t* IndexOfAddedCut,
                                     int32_t* IndexOfRemovedWaste, int32_t* IndexOfAddedWaste1,
                                     int32_t* IndexOfAddedWaste2) {
    if (Idle != 0) {
        if (!ThicknessAllowed(*this, CutThickness)) {
            *AllowCut = 0;
        } else {
            Chromosome* sheet = EditSheet();
            if (sheet == nullptr) return;
            PlannedCut plan;
            *AllowCut = PlanAddedCut(*this, *sheet, X, Y, CutType, CutThickness, &plan) ? 1 : 0;
            *IndexOfAddedCut = *IndexOfRemovedWaste = *IndexOfAddedWaste1 = *IndexOfAddedWaste2 =
                -1;
            if (*AllowCut == 1) {
                WasteRectangle first;
                WasteRectangle second;
                SplitWaste(sheet->Sheet.Wastes[plan.Waste], plan, &first, &second);
                AppendCut(*sheet, plan.Cut);
                *IndexOfAddedCut = sheet->Sheet.CutCount - 1;
                AppendWaste(*sheet, first);
                AppendWaste(*sheet, second);
                RemoveWasteAt(*sheet, plan.Waste);
                *IndexOfRemovedWaste = plan.Waste;
                *IndexOfAddedWaste1 = sheet->Sheet.WasteCount - 2;
                *IndexOfAddedWaste2 = sheet->Sheet.WasteCount - 1;
            }
        }
    }
    RaiseAfterManualArrange();
}

// Without exactly one sheet nothing can be added, and the answer is 0.
void TPlyraImpl::ManualArrangeIsValidAddCut(int32_t X, int32_t Y, int32_t CutType,
                                            int32_t CutThickness, int32_t* AllowAddCut) {
    if (Idle == 0) return;
    *AllowAddCut = 0;
    const Chromosome* sheet = EditSheet();
    if (!ThicknessAllowed(*this, CutThickness) || sheet == nullptr) return;
    PlannedCut plan;
    *AllowAddCut = PlanAddedCut(*this, *sheet, X, Y, CutType, CutThickness, &plan) ? 1 : 0;
}

// The new indices are those the cuts have after the loose-cut clean-up that
// ends the join (-1 for a part the clean-up took out).
void TPlyraImpl::ManualArrangeGlueCuts(int32_t IndexCut1, int32_t IndexCut2, int32_t IndexCut3,
                                       int32_t* IndexNewCut1, int32_t* IndexNewCut2,
                                       int32_t* IndexNewCut3, int32_t* AllowJoin) {
    *AllowJoin = 0;
    GlueRoles roles;
    if (ManualArrangeOptimizationType == kGuillotineMethod && Idle != 0) {
        Chromosome* sheet = EditSheet();
        if (sheet == nullptr) return;
        const int32_t count = sheet->Sheet.CutCount;
        if (InRange(IndexCut1, count) && InRange(IndexCut2, count) && InRange(IndexCut3, count) &&
            FindGlueRoles(*sheet, IndexCut1, IndexCut2, IndexCut3, &roles)) {
            ApplyGlue(*sheet, roles);
            *AllowJoin = 1;
        }
    }
    if (*AllowJoin == 1) {
        RemoveLooseCutsTracking({&roles.Through, &roles.Split, &roles.Joined});
        *IndexNewCut1 = roles.Through;
        *IndexNewCut2 = roles.Split;
        *IndexNewCut3 = roles.Joined;
    } else {
        RemoveLooseCuts();
    }
    RaiseAfterManualArrange();
}

// Refused while a run uses the published solution.
void TPlyraImpl::ManualArrangeIsValidRemoveCut(int32_t IndexCut, int32_t* AllowRemove) {
    Chromosome* sheet = EditSheet();
    if (sheet == nullptr) return;
    *AllowRemove = 0;
    if (Idle == 0 || !InRange(IndexCut, sheet->Sheet.CutCount)) return;
    RemovedCutFlagsScope flags(*this, sheet->Sheet.CutCount);
    *AllowRemove = IsCutRemovable(*sheet, sheet->Sheet.Cuts[IndexCut]) ? 1 : 0;
}

// The three waste outputs are not written: the merge keeps one waste in
// place and the clean-up that follows may merge further.
void TPlyraImpl::ManualArrangeRemoveCut(int32_t IndexCut, int32_t* /*IndexRemovedWaste1*/,
                                        int32_t* /*IndexRemovedWaste2*/,
                                        int32_t* /*IndexInsertedWaste*/) {
    if (Idle != 0) {
        Chromosome* sheet = EditSheet();
        if (sheet == nullptr) return;
        if (InRange(IndexCut, sheet->Sheet.CutCount)) {
            RemovedCutFlagsScope flags(*this, sheet->Sheet.CutCount);
            const CutRecord cut = sheet->Sheet.Cuts[IndexCut];
            if (IsCutRemovable(*sheet, cut)) {
                RemoveCutAt(*sheet, IndexCut);
                RemoveCutMergeWastes(*sheet, cut);
            }
        }
    }
    RemoveLooseCuts();
    RaiseAfterManualArrange();
}

}  // namespace lumbrix

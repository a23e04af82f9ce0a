// Switching cuts at their crosses on the manually edited sheet: which of two
// crossing directions runs through, and the turn of a cut's direction at the
// perpendicular cut nearest to a point, each with its validity test.
#include <cstdlib>

#include "manual/cut_editing.h"
#include "manual/edit_sheet.h"

namespace lumbrix {

namespace {

// The two cuts p and q cross the cut c when they meet it from both sides at
// one place within its span (one ending at its line, the other starting right
// after its band) and can be joined across it, p's band taking over no other
// record's cells.
bool IsCross(const Chromosome& sheet, const CutRecord& c, const CutRecord& p, const CutRecord& q) {
    const bool across = c.IsHorizontal();
    const int32_t at = across ? p.TopX : p.TopY;
    if (at != (across ? q.TopX : q.TopY)) return false;
    if ((across ? p.TopY : p.TopX) == (across ? q.TopY : q.TopX)) return false;
    if (at < (across ? c.TopX : c.TopY) || at > (across ? c.BottomX : c.BottomY)) return false;
    const int32_t line = across ? c.TopY : c.TopX;
    const int64_t farSide = int64_t{line} + c.CutThickness;
    const auto endsAtLine = [&](const CutRecord& r) {
        return (across ? r.BottomY : r.BottomX) == line;
    };
    const auto startsBeyond = [&](const CutRecord& r) {
        return (across ? r.TopY : r.TopX) == farSide;
    };
    const bool meets = (endsAtLine(p) && startsBeyond(q)) || (endsAtLine(q) && startsBeyond(p));
    return meets && GlueGeometryAccepts(c, p, q) && JoinStaysInSpan(sheet, c, p);
}

// The first pair (i, j), i < j, of cuts perpendicular to cut that crosses it.
bool FindCross(const Chromosome& sheet, int32_t cut, int32_t* i, int32_t* j) {
    const CutRecord* cuts = sheet.Sheet.Cuts;
    const bool across = cuts[cut].IsHorizontal();
    for (int32_t p = 0; p + 1 < sheet.Sheet.CutCount; ++p) {
        if (cuts[p].IsHorizontal() == across) continue;
        for (int32_t q = p + 1; q < sheet.Sheet.CutCount; ++q) {
            if (cuts[q].IsHorizontal() == across) continue;
            if (IsCross(sheet, cuts[cut], cuts[p], cuts[q])) {
                *i = p;
                *j = q;
                return true;
            }
        }
    }
    return false;
}

// The perpendicular cut nearest to a point that ends on a cut, its
// continuation on the other side, and the cut that would continue it.
struct Continuation {
    int32_t Nearest = -1;
    int32_t Existing = -1;  // the continuation already in the sheet, or -1
    int32_t X = 0;          // a point inside the waste the new continuation would divide
    int32_t Y = 0;
    int32_t CutType = kCutTypeChosen;
    int32_t Thickness = 0;
};

// Views of a cut along and across the cut c it meets.
struct MeetingCut {
    bool AcrossC;  // c is horizontal, the others vertical
    int32_t Along(const CutRecord& r) const { return AcrossC ? r.TopX : r.TopY; }
    int32_t Start(const CutRecord& r) const { return AcrossC ? r.TopY : r.TopX; }
    int32_t End(const CutRecord& r) const { return AcrossC ? r.BottomY : r.BottomX; }
    bool Perpendicular(const CutRecord& r) const { return r.IsHorizontal() != AcrossC; }
};

// Among the perpendicular cuts within c's span whose start (or end) is at,
// the one nearest to target, nearer than the span's length; -1 for none.
int32_t NearestMeeting(const Chromosome& sheet, const CutRecord& c, const MeetingCut& view,
                       bool byEnd, int64_t at, int32_t target) {
    const int32_t low = view.AcrossC ? c.TopX : c.TopY;
    const int32_t high = view.AcrossC ? c.BottomX : c.BottomY;
    int64_t best = std::llabs(int64_t{high} - low);
    int32_t nearest = -1;
    for (int32_t i = 0; i < sheet.Sheet.CutCount; ++i) {
        const CutRecord& v = sheet.Sheet.Cuts[i];
        if (!view.Perpendicular(v) || (byEnd ? view.End(v) : view.Start(v)) != at) continue;
        if (view.Along(v) < low || view.Along(v) > high) continue;
        const int64_t distance = std::llabs(int64_t{target} - view.Along(v));
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

int32_t FirstMeeting(const Chromosome& sheet, const MeetingCut& view, bool byEnd, int64_t at,
                     int32_t along) {
    for (int32_t i = 0; i < sheet.Sheet.CutCount; ++i) {
        const CutRecord& w = sheet.Sheet.Cuts[i];
        if (view.Perpendicular(w) && (byEnd ? view.End(w) : view.Start(w)) == at &&
            view.Along(w) == along) {
            return i;
        }
    }
    return -1;
}

// Beyond c means right after its band, measured with c's own thickness.
bool FindContinuation(const Chromosome& sheet, int32_t cut, int32_t X, int32_t Y,
                      Continuation* found) {
    const CutRecord& c = sheet.Sheet.Cuts[cut];
    const MeetingCut view{c.IsHorizontal()};
    const int32_t line = view.AcrossC ? c.TopY : c.TopX;
    const int64_t farSide = int64_t{line} + c.CutThickness;
    const int32_t target = view.AcrossC ? X : Y;
    bool before = true;  // the nearest cut ends at c's line
    int32_t k = NearestMeeting(sheet, c, view, true, line, target);
    if (k < 0) {
        before = false;
        k = NearestMeeting(sheet, c, view, false, farSide, target);
    }
    if (k < 0) return false;
    const CutRecord& nearest = sheet.Sheet.Cuts[k];
    const int32_t along = view.Along(nearest);
    found->Nearest = k;
    found->Existing = before ? FirstMeeting(sheet, view, false, farSide, along)
                             : FirstMeeting(sheet, view, true, line, along);
    const int32_t beyond = static_cast<int32_t>(before ? farSide + 1 : int64_t{line} - 1);
    found->X = view.AcrossC ? along : beyond;
    found->Y = view.AcrossC ? beyond : along;
    found->CutType = view.AcrossC ? kCutTypeVertical : kCutTypeHorizontal;
    found->Thickness = nearest.CutThickness;
    return true;
}

// Whether the nearest cut and its continuation, present or to be added, can
// be joined across c: the switch then does what it reports.
bool SwitchAllowed(const TPlyraImpl& engine, const Chromosome& sheet, int32_t cut,
                   const Continuation& found) {
    const CutRecord* cuts = sheet.Sheet.Cuts;
    if (!JoinStaysInSpan(sheet, cuts[cut], cuts[found.Nearest])) return false;
    if (found.Existing >= 0) {
        return GlueGeometryAccepts(cuts[cut], cuts[found.Nearest], cuts[found.Existing]);
    }
    if (!ThicknessAllowed(engine, found.Thickness)) return false;
    PlannedCut plan;
    return PlanAddedCut(engine, sheet, found.X, found.Y, found.CutType, found.Thickness, &plan) &&
           GlueGeometryAccepts(cuts[cut], cuts[found.Nearest], plan.Cut);
}

// The record of cut index, for finding it again after the array changed.
CutRecord CutAt(const TPlyraImpl& engine, int32_t index) {
    const Chromosome* sheet = engine.EditSheet();
    if (sheet == nullptr || !InRange(index, sheet->Sheet.CutCount)) return CutRecord{};
    return sheet->Sheet.Cuts[index];
}

int32_t IndexOfCutLike(const TPlyraImpl& engine, const CutRecord& cut) {
    const Chromosome* sheet = engine.EditSheet();
    return sheet == nullptr ? -1 : FindCutLike(*sheet, cut);
}

// The switch itself, with events quiet: the nearest cut and its continuation
// (added when missing) are joined across the cut, and both parts of the cut
// are removed where nothing keeps them.
bool SwitchOrientationAt(TPlyraImpl& engine, int32_t IndexCut, int32_t X, int32_t Y) {
    const Chromosome& sheet = *engine.EditSheet();
    Continuation found;
    if (!FindContinuation(sheet, IndexCut, X, Y, &found) ||
        !SwitchAllowed(engine, sheet, IndexCut, found)) {
        return false;
    }
    int32_t continuation = found.Existing;
    if (continuation < 0) {
        int32_t allow = 0;
        int32_t unused[3];
        engine.ManualArrangeAddCut(found.X, found.Y, found.CutType, found.Thickness, &allow,
                                   &continuation, &unused[0], &unused[1], &unused[2]);
        if (allow != 1) return false;
    }
    int32_t parts[3] = {-1, -1, -1};
    int32_t joined = 0;
    engine.ManualArrangeGlueCuts(IndexCut, found.Nearest, continuation, &parts[0], &parts[1],
                                 &parts[2], &joined);
    if (joined != 1) return false;
    const CutRecord second = CutAt(engine, parts[2]);
    int32_t unused[3];
    if (parts[1] >= 0) engine.ManualArrangeRemoveCut(parts[1], &unused[0], &unused[1], &unused[2]);
    if (parts[2] >= 0) {
        engine.ManualArrangeRemoveCut(IndexOfCutLike(engine, second), &unused[0], &unused[1],
                                      &unused[2]);
    }
    return true;
}

}  // namespace

// Refused while a run uses the published solution.
void TPlyraImpl::ManualArrangeIsValidSwitchCut(int32_t IndexCut, int32_t* AllowSwitch) {
    *AllowSwitch = 0;
    if (ManualArrangeOptimizationType != kGuillotineMethod) return;
    const Chromosome* sheet = EditSheet();
    if (sheet == nullptr || Idle == 0 || !InRange(IndexCut, sheet->Sheet.CutCount)) return;
    int32_t i = 0;
    int32_t j = 0;
    *AllowSwitch = FindCross(*sheet, IndexCut, &i, &j) ? 1 : 0;
}

// JoinPerformed tells whether the first cross was joined. The second part of
// the split cut is found again by its record after the first part's switch,
// which may have compacted the cut array. A join that only exchanged the
// records left the sheet as it was: switching its parts would find the same
// cross again, without end.
void TPlyraImpl::ManualArrangeSwitchCut(int32_t IndexCut, int32_t* JoinPerformed) {
    *JoinPerformed = 0;
    if (ManualArrangeOptimizationType == kGuillotineMethod) {
        Chromosome* sheet = EditSheet();
        if (sheet == nullptr) return;
        int32_t i = 0;
        int32_t j = 0;
        if (Idle != 0 && InRange(IndexCut, sheet->Sheet.CutCount) &&
            FindCross(*sheet, IndexCut, &i, &j)) {
            const uint8_t raise = ManualArrangeRaiseEvent;
            ManualArrangeRaiseEvent = 0;
            const CutRecord* cuts = sheet->Sheet.Cuts;
            const bool changes = GlueChangesCuts(cuts[IndexCut], cuts[i], cuts[j]);
            int32_t parts[3] = {-1, -1, -1};
            ManualArrangeGlueCuts(IndexCut, i, j, &parts[0], &parts[1], &parts[2], JoinPerformed);
            if (*JoinPerformed == 1 && changes) {
                const CutRecord second = CutAt(*this, parts[2]);
                int32_t unused = 0;
                ManualArrangeSwitchCut(parts[1], &unused);
                if (parts[2] >= 0) ManualArrangeSwitchCut(IndexOfCutLike(*this, second), &unused);
            }
            ManualArrangeRaiseEvent = raise;
        }
    }
    RemoveLooseCuts();
    RaiseAfterManualArrange();
}

void TPlyraImpl::ManualArrangeIsValidSwitchCutOrientation(int32_t IndexCut, int32_t X, int32_t Y,
                                                          int32_t* AllowSwitchOrientation) {
    *AllowSwitchOrientation = 0;
    if (ManualArrangeOptimizationType != kGuillotineMethod || Idle == 0) return;
    const Chromosome* sheet = EditSheet();
    if (sheet == nullptr || !InRange(IndexCut, sheet->Sheet.CutCount)) return;
    Continuation found;
    if (!FindContinuation(*sheet, IndexCut, X, Y, &found)) return;
    *AllowSwitchOrientation = SwitchAllowed(*this, *sheet, IndexCut, found) ? 1 : 0;
}

void TPlyraImpl::ManualArrangeSwitchCutOrientation(int32_t IndexCut, int32_t X, int32_t Y,
                                                   int32_t* AllowSwitchOrientation) {
    {
        QuietManualEvents quiet(*this);
        *AllowSwitchOrientation = 0;
        if (ManualArrangeOptimizationType == kGuillotineMethod && Idle != 0) {
            Chromosome* sheet = EditSheet();
            if (sheet == nullptr) return;
            if (InRange(IndexCut, sheet->Sheet.CutCount)) {
                *AllowSwitchOrientation = SwitchOrientationAt(*this, IndexCut, X, Y) ? 1 : 0;
            }
        }
    }
    RemoveLooseCuts();
    RaiseAfterManualArrange();
}

}  // namespace lumbrix

// Filling the wastes of a finished nested layout: each waste is offered to the
// candidates still unplaced, a nested search runs on the waste alone, and a
// result that leaves a single smaller waste is merged into the layout.
#include <algorithm>
#include <utility>
#include <vector>

#include "search/cut_single_sheet.h"
#include "search/individual_operations.h"

namespace lumbrix {
namespace {

// Equal candidates standing next to each other form a run, and the first unplaced one decides for
// the run whether and how it fits a waste. Copies of the fitting runs go to a search in a
// chromosome of the waste's size, so the layout changes only once a result is accepted. Merging
// then moves the result to the waste's place, marks the candidates as placed through OwnIndex, and
// brings used area, priority classes and waste statistics up to date.
bool SameRunMember(const DemandPiece& a, const DemandPiece& b) {
    return a.Length == b.Length && a.Width == b.Width && a.CanRotate == b.CanRotate;
}

bool HasArea(const DemandPiece& d) {
    return d.Length > 0 && d.Width > 0;
}

// The copy of a counted candidate, turned when its run was taken turned.
DemandPiece CopyForWaste(const DemandPiece& d, bool turned) {
    DemandPiece c;
    c.Length = turned ? d.Width : d.Length;
    c.Width = turned ? d.Length : d.Width;
    // The flag is flipped, not set, because the candidate may itself be stored turned: one with
    // Turned 1 that is turned again gets 0.
    c.Turned = turned ? uint8_t(1 - d.Turned) : d.Turned;
    c.CanRotate = d.CanRotate;
    c.OwnIndex = d.OwnIndex;
    c.ExternalID = d.ExternalID;
    c.Priority = d.Priority;
    c.FitCount = d.FitCount;
    return c;
}

// Adds the search's priority classes to the layout's, keeping them sorted
// by value (the values are distinct, so the order is unique).
void MergePriorityClasses(PlyraChromosome& layout, const PlyraChromosome& part) {
    // Areas of equal values add up: layout classes 1 (area 50) and 3 (20) with part classes 2 (10)
    // and 3 (5) give 1 (50), 2 (10) and 3 (25). Both lists are read before the layout's arrays are
    // reallocated.
    std::vector<std::pair<int32_t, double>> classes;
    for (int32_t i = 0; i < layout.PriorityClassCount; ++i) {
        classes.emplace_back(layout.PriorityClassValue[i], layout.PriorityClassArea[i]);
    }
    bool added = false;
    for (int32_t i = 0; i < part.PriorityClassCount; ++i) {
        const int32_t value = part.PriorityClassValue[i];
        auto same = std::find_if(classes.begin(), classes.end(),
                                 [&](const auto& c) { return c.first == value; });
        if (same != classes.end()) {
            same->second += part.PriorityClassArea[i];
        } else {
            classes.emplace_back(value, part.PriorityClassArea[i]);
            added = true;
        }
    }
    if (added) std::sort(classes.begin(), classes.end());
    layout.ReallocateClassArrays(int32_t(classes.size()));
    for (size_t i = 0; i < classes.size(); ++i) {
        layout.PriorityClassValue[i] = classes[i].first;
        layout.PriorityClassArea[i] = classes[i].second;
    }
}

void StoreLayoutWasteStatistics(PlyraChromosome& layout) {
    const WasteStatistics s = ComputeWasteStatistics(layout.Sheet);
    layout.TotalWasteArea = s.Total;
    layout.LargestWaste = s.Largest;
    layout.SecondLargestWaste = s.Second;
    layout.ThirdLargestWaste = s.Third;
}

// Merges the search's layout of waste w into the layout, in place of w.
void MergeFilledWaste(PlyraChromosome& layout, int32_t w, const PlyraChromosome& part,
                      const std::vector<DemandPiece>& copies) {
    const WasteRectangle waste = layout.Sheet.Wastes[w];
    layout.UsedArea += part.UsedArea;
    for (size_t k = 0; k < copies.size(); ++k) {
        if (part.Placement[k] == kPlacedInLayout) {
            // OwnIndex must be the candidate's index in the layout's Placement, since k counts
            // only within the copies.
            layout.Placement[copies[k].OwnIndex] = kPlacedInLayout;
        }
    }
    layout.GrowWastes(1);
    WasteRectangle rest = part.Sheet.Wastes[0];
    // The search's coordinates count from the waste's top corner, so adding that corner gives
    // sheet coordinates: with the waste at TopX 1200, a rest from 300 to 800 becomes 1500 to 2000.
    // The sizes stay as they are.
    rest.TopX += waste.TopX;
    rest.BottomX += waste.TopX;
    rest.TopY += waste.TopY;
    rest.BottomY += waste.TopY;
    layout.Sheet.Wastes[layout.Sheet.WasteCount++] = rest;
    for (int32_t i = 0; i < part.Sheet.PieceCount; ++i) {
        PlacedPiece p = part.Sheet.Pieces[i];
        p.TopX += waste.TopX;
        p.BottomX += waste.TopX;
        p.TopY += waste.TopY;
        p.BottomY += waste.TopY;
        layout.Sheet.Pieces[layout.Sheet.PieceCount++] = p;
    }
    MergePriorityClasses(layout, part);
    WasteRectangle* wastes = layout.Sheet.Wastes;
    // Closes the gap at w, so the waste count ends where it started: one rest added, one waste
    // removed.
    std::copy(wastes + w + 1, wastes + layout.Sheet.WasteCount, wastes + w);
    --layout.Sheet.WasteCount;
    // Has to follow the removal, or the area of w would be counted along with its rest.
    StoreLayoutWasteStatistics(layout);
}

}  // namespace

bool TCutSingleSheet2D::FillWastesWithPieces(PlyraChromosome& layout, const DemandPiece* candidates,
                                             int32_t n, int32_t pass) {
    bool replaced = false;
    // A piece without area passes every fit test but can never be laid;
    // the candidate selection never offers one either.
    auto fitsWaste = [&](const DemandPiece& d, const WasteRectangle& rect, int32_t& r) {
        if (!HasArea(d)) return false;
        // r is meaningful only when the result is true: 0 as stored, 1 turned. A failed test can
        // leave it at 1.
        r = 0;
        if (PieceFitsAt(d, rect, 0, 0, 0, false, Holes, NumberOfHoles)) return true;
        r = 1;
        return d.CanRotate != 0 && PieceFitsAt(d, rect, 1, 0, 0, false, Holes, NumberOfHoles);
    };
    for (int32_t w = 0; w < layout.Sheet.WasteCount; ++w) {
        const WasteRectangle waste = layout.Sheet.Wastes[w];
        const double room = double(waste.SizeX) * double(waste.SizeY);
        std::vector<DemandPiece> copies;
        for (int32_t i = 0; i < n;) {
            const DemandPiece& d = candidates[i];
            if (layout.Placement[i] != kNotPlaced) {
                ++i;
                continue;
            }
            int32_t r = 0;
            const bool fits = fitsWaste(d, waste, r);
            if (!fits) {
                ++i;
                continue;
            }
            // The area cap holds for one run, not for all copies together: in a waste of 1000 x
            // 500, pieces of 400 x 300 stop at four (480000 of 500000). Which copies are laid is
            // left to the search.
            double counted = 0.0;
            int32_t j = i;
            for (; j < n && SameRunMember(candidates[j], d); ++j) {
                if (layout.Placement[j] != kNotPlaced) continue;
                const double area = double(candidates[j].Length) * double(candidates[j].Width);
                if (area + counted > room) continue;
                counted += area;
                copies.push_back(CopyForWaste(candidates[j], r == 1));
            }
            i = j;
        }
        if (copies.empty()) continue;

        PlyraChromosome part;
        part.Sheet.GeneCount = int32_t(copies.size());
        part.Sheet.Length = waste.SizeX;
        part.Sheet.Width = waste.SizeY;
        part.Allocate();
        part.Reset();
        part.Sheet.WasteCount = 0;
        RunNestedSearch(part, copies.data(), int32_t(copies.size()), waste, pass,
                        int32_t(copies.size()), true);
        // One waste of unchanged size counts as no gain, and a result with none or several is
        // dropped too; the merge relies on there being exactly one, as it reads Wastes[0].
        const bool smaller =
            part.Sheet.WasteCount == 1 && (part.Sheet.Wastes[0].SizeX != waste.SizeX ||
                                           part.Sheet.Wastes[0].SizeY != waste.SizeY);
        if (!smaller) continue;
        MergeFilledWaste(layout, w, part, copies);
        replaced = true;
    }
    return replaced;
}

}  // namespace lumbrix

// The engine's part around one single-sheet optimisation, for tests.
#include "support/optimiser_stand_in.h"

#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace lumbrix::testing {

// Runs one TCutSingleSheet2D search for a test and keeps a copy of what it reports. SetSheet and
// SetDemand hand the input over and must come before the search is started through opt. While it
// runs, the tick callback counts ticks and decides when to stop, and the solution callback
// replaces seen with the newest result. CopyFaults and Describe then work from seen, so they need
// a search that has reported a solution. Both callbacks carry the address of this object, so it
// has to stay in place while opt can call them.
EngineStandIn::EngineStandIn(int32_t stallLimit) : stallLimit_(stallLimit) {
    opt.OnIteration = {&EngineStandIn::Tick, this};
    opt.OnSolution = {&EngineStandIn::Solution, this};
}

void EngineStandIn::SetSheet(const SheetGeometry& s, const CutParameters& p) {
    opt.SetLength(s.Length);
    opt.SetWidth(s.Width);
    opt.SetTrimTop(s.TrimTop);
    opt.SetTrimLeft(s.TrimLeft);
    opt.SetTrimBottom(s.TrimBottom);
    opt.SetTrimRight(s.TrimRight);
    opt.SetHoleCount(int32_t(s.Holes.size()));
    for (size_t i = 0; i < s.Holes.size(); ++i) {
        const HoleRecord& h = s.Holes[i];
        opt.SetHole(int32_t(i), h.TopX, h.TopY, h.BottomX, h.BottomY, h.ExternalID);
    }
    opt.SetBladeWidth(p.BladeWidth);
    opt.SetMinimalLengthBreakage(p.MinimalLengthBreakage);
    opt.SetMinimalWidthBreakage(p.MinimalWidthBreakage);
    opt.SetMaximalCutLength(p.MaximalCutLength);
}

void EngineStandIn::SetDemand(std::vector<DemandPiece> demand) {
    // opt receives a raw pointer and a count, so the vector is kept as a member for as long as a
    // search may read it. A later call replaces the buffer, which is why pointer and count are set
    // again together.
    demand_ = std::move(demand);
    opt.DemandList = demand_.data();
    opt.DemandCount = int32_t(demand_.size());
}

void EngineStandIn::Tick(void* self) {
    static_cast<EngineStandIn*>(self)->OnTick();
}

void EngineStandIn::Solution(void* self) {
    static_cast<EngineStandIn*>(self)->OnResult();
}

void EngineStandIn::OnTick() {
    ++ticks;
    // Counts ticks in a row without improvement. With a limit of 3, one improving tick followed by
    // three idle ones stops the search on the third idle one.
    stall_ = opt.HasImproved() ? 0 : stall_ + 1;
    if (stall_ == stallLimit_ || ticks == stopAfterTicks) {
        opt.Stop();
        // The next search with the same object starts with a full stall allowance.
        stall_ = 0;
    }
}

void EngineStandIn::OnResult() {
    ++solutions;
    // Starting from an empty record keeps the lists of an earlier solution from being appended to.
    seen = Seen();
    seen.IdleInside = opt.Idle != 0;
    seen.Repetitions = opt.GetRepetitions();
    // Has to be set before the copies are read, because ReadCopy takes the used area from seen to
    // work out the covered share.
    seen.UsedArea = opt.Result.UsedArea;
    for (int32_t d = 0; d < opt.GetPieceCount(); ++d) {
        seen.CopyOf.push_back(opt.GetPieceCopyIndex(d));
    }
    for (int32_t copy = 0; copy < seen.Repetitions; ++copy) seen.Copies.push_back(ReadCopy(copy));
    for (int32_t i = 0; i < opt.GetBasicCNCCutCount(); ++i) {
        CutRecord c;
        opt.GetBasicCNCCut(i, c.TopX, c.TopY, c.BottomX, c.BottomY, c.CutThickness, c.Level, c.Type,
                           c.Tag);
        seen.BasicCuts.push_back(c);
    }
    seen.BasicText = opt.GetBasicCNCText().c_str();
}

// Only the placed pieces are asked for by copy. Cuts and wastes are read without a copy number, so
// each copy's layout receives the same ones.
SheetLayout EngineStandIn::ReadCopy(int32_t copy) const {
    SheetLayout layout;
    for (int32_t i = 0; i < opt.GetPlacedCount(); ++i) {
        PlacedPiece p;
        opt.GetPlacedPiece(i, copy, p.TopX, p.TopY, p.BottomX, p.BottomY, p.Rotated, p.DemandIndex,
                           p.DemandExternalID);
        p.SizeX = p.BottomX - p.TopX;
        p.SizeY = p.BottomY - p.TopY;
        layout.Pieces.push_back(p);
    }
    for (int32_t i = 0; i < opt.GetCutCount(); ++i) {
        CutRecord c;
        opt.GetCut(i, c.TopX, c.TopY, c.BottomX, c.BottomY, c.CutThickness, c.Level, c.Tag);
        layout.Cuts.push_back(c);
    }
    for (int32_t i = 0; i < opt.GetWasteCount(); ++i) {
        WasteRectangle w;
        opt.GetWaste(i, w.TopX, w.TopY, w.BottomX, w.BottomY);
        w.SizeX = w.BottomX - w.TopX;
        w.SizeY = w.BottomY - w.TopY;
        layout.Wastes.push_back(w);
    }
    // A percentage: a used area of 400000 on a 1000 x 500 sheet gives 80. The conversion to double
    // comes before the multiplication, so the sheet's area is not formed in 32 bits.
    layout.CoveredShare = seen.UsedArea * 100.0 / (double(opt.GetLength()) * opt.GetWidth());
    return layout;
}

std::vector<std::string> EngineStandIn::CopyFaults(const SheetGeometry& sheet,
                                                   const std::vector<DemandPiece>& demand,
                                                   const CutParameters& params,
                                                   const ValidatorOptions& options) const {
    const auto sizes = DemandSizesOf(demand.data(), int32_t(demand.size()));
    std::vector<std::string> faults;
    // Shared by all copies, so a demand piece placed in copy 0 and again in copy 1 is found as
    // well as one placed twice within a copy.
    std::set<int32_t> used;
    for (int32_t copy = 0; copy < seen.Repetitions; ++copy) {
        const SheetLayout& layout = seen.Copies[size_t(copy)];
        for (std::string& f : ValidateLayout(sheet, sizes, params, layout, options)) {
            faults.push_back("copy " + std::to_string(copy) + ": " + f);
        }
        for (const PlacedPiece& p : layout.Pieces) {
            // insert reports false in second when the index was already there. The other half of
            // the test compares the copy the optimiser named for the piece with the copy it was
            // found in.
            if (!used.insert(p.DemandIndex).second || seen.CopyOf[size_t(p.DemandIndex)] != copy) {
                faults.push_back("copy " + std::to_string(copy) + ": demand piece " +
                                 std::to_string(p.DemandIndex) + " placed twice or misnamed");
            }
        }
    }
    return faults;
}

namespace {

// Widening each field to int64_t prints one-byte fields as numbers, not as characters. The braces
// refuse narrowing, so passing a double fails to compile.
template <class... Fields>
void Line(std::ostringstream& out, const char* kind, Fields... fields) {
    out << kind;
    ((out << ' ' << int64_t{fields}), ...);
    out << '\n';
}

}  // namespace

std::string EngineStandIn::Describe() const {
    std::ostringstream out;
    // Seventeen significant digits are enough to tell any two different doubles apart, so unequal
    // used areas give unequal texts.
    out.precision(17);
    out << "repetitions " << seen.Repetitions << " used area " << seen.UsedArea << '\n';
    for (const int32_t copy : seen.CopyOf) Line(out, "copy of", copy);
    for (const SheetLayout& l : seen.Copies) {
        for (const PlacedPiece& p : l.Pieces) {
            Line(out, "piece", p.TopX, p.TopY, p.BottomX, p.BottomY, p.Rotated, p.DemandIndex,
                 p.DemandExternalID);
        }
        for (const CutRecord& c : l.Cuts) {
            Line(out, "cut", c.TopX, c.TopY, c.BottomX, c.BottomY, c.CutThickness, c.Level, c.Tag);
        }
        for (const WasteRectangle& w : l.Wastes) {
            Line(out, "waste", w.TopX, w.TopY, w.BottomX, w.BottomY);
        }
    }
    for (const CutRecord& c : seen.BasicCuts) {
        Line(out, "machine cut", c.TopX, c.TopY, c.BottomX, c.BottomY, c.CutThickness, c.Level,
             c.Type, c.Tag);
    }
    out << "machine text " << seen.BasicText << '\n';
    return out.str();
}

const char* NameOf(SheetMethod method) {
    switch (method) {
        case SheetMethod::kGuillotine:
            return "guillotine";
        case SheetMethod::kMultiStages:
            return "multi-stage";
        case SheetMethod::kSinglePieceStrips:
            return "single-piece strips";
        case SheetMethod::kNested:
            return "nested";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "";
}

void Optimize(EngineStandIn& e, SheetMethod method, int32_t pass) {
    e.opt.SinglePieceStrips = method == SheetMethod::kSinglePieceStrips ? 1 : 0;
    switch (method) {
        case SheetMethod::kGuillotine:
            e.opt.OptimizeGuillotine(pass);
            break;
        case SheetMethod::kMultiStages:
        case SheetMethod::kSinglePieceStrips:
            e.opt.OptimizeMultiStages(pass);
            break;
        case SheetMethod::kNested:
            e.opt.OptimizeNested(pass);
            break;
    }
}

SheetGeometry Sheet(int32_t length, int32_t width) {
    SheetGeometry s;
    s.Length = length;
    s.Width = width;
    return s;
}

SheetGeometry Trimmed(SheetGeometry s, int32_t top, int32_t left, int32_t bottom, int32_t right) {
    s.TrimTop = top;
    s.TrimLeft = left;
    s.TrimBottom = bottom;
    s.TrimRight = right;
    return s;
}

// Like Trimmed, takes and returns the sheet by value, so the helpers can be nested around Sheet
// and leave the caller's own sheet unchanged.
SheetGeometry WithHoles(SheetGeometry s, std::vector<HoleRecord> holes) {
    s.Holes = std::move(holes);
    return s;
}

std::vector<DemandPiece> Indexed(std::vector<DemandPiece> pieces) {
    for (size_t i = 0; i < pieces.size(); ++i) pieces[i].OwnIndex = int32_t(i);
    return pieces;
}

}  // namespace lumbrix::testing

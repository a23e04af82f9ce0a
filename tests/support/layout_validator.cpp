// The independent layout validator: every geometry rule of a sheet layout,
// checked from the layout's entries alone.
//
// Conventions: a rectangle covers [x1, x2] x [y1, y2]; two rectangles overlap
// when their interiors meet (touching is allowed). A cut at c with thickness t
// takes the band c .. c + t across its span (a horizontal cut at y the band
// y .. y + t, a vertical cut at x the band x .. x + t).
//
// Breakage rules. The breakage minimums decide, while a piece is laid, whether
// the strip left beside it in its free rectangle is either usable (at least
// breakage plus blade) or thin enough to go with the saw cut (at most the
// blade). Those free rectangles are not part of the result, so most of that
// rule cannot be checked afterwards:
// - between two pieces a gap may legitimately lie anywhere from the blade to
//   twice the blade (a thin leftover next to an earlier kerf), so no breakage
//   gap between pieces is checked;
// - towards an edge without a trim, the free strip beside a piece may be the
//   continuation of a narrow offcut under a neighbouring block, so a distance
//   between the blade and breakage plus blade is not by itself a fault.
// What does follow from the result is the trim allowance: a piece next to an
// edge with a trim stands at least max(trim, breakage + blade) from that
// edge, because the strip cut off with the trim must itself be breakable.
// It is checked behind ValidatorOptions::CheckTrimBreakage.
//
// Maximal cut length: when a limit is given, every cut is checked against it.
// The guillotine and multi-stage searches bind it (with none given they use
// the sheet's longer side, which no cut inside the sheet exceeds); nested
// layouts have no limit, so their callers pass 0.
#include "support/layout_validator.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace lumbrix::testing {
namespace {

constexpr double kShareTolerance = 0.01;
constexpr size_t kMaxListedPieces = 10;

// A rectangle with wide coordinates, so that sums of lengths never overflow.
struct Box {
    int64_t x1 = 0;
    int64_t y1 = 0;
    int64_t x2 = 0;
    int64_t y2 = 0;

    bool HasArea() const { return x2 > x1 && y2 > y1; }
};

bool InteriorsMeet(const Box& a, const Box& b) {
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

bool Inside(const Box& inner, const Box& outer) {
    return inner.x1 >= outer.x1 && inner.y1 >= outer.y1 && inner.x2 <= outer.x2 &&
           inner.y2 <= outer.y2;
}

template <class Record>
Box BoxOf(const Record& r) {
    return {r.TopX, r.TopY, r.BottomX, r.BottomY};
}

Box HoleBox(const HoleRecord& h) {
    return {std::min(h.TopX, h.BottomX), std::min(h.TopY, h.BottomY), std::max(h.TopX, h.BottomX),
            std::max(h.TopY, h.BottomY)};
}

std::string Text(const Box& b) {
    std::ostringstream s;
    s << "(" << b.x1 << "," << b.y1 << ")-(" << b.x2 << "," << b.y2 << ")";
    return s.str();
}

// Collects the violation lines, each opened by its rule tag.
class Report {
  public:
    std::ostringstream& Add(const char* rule) {
        Flush();
        open_ = true;
        line_ << rule << ": ";
        return line_;
    }
    std::vector<std::string> Take() {
        Flush();
        return std::move(lines_);
    }

  private:
    void Flush() {
        if (!open_) return;
        lines_.push_back(line_.str());
        line_.str("");
        open_ = false;
    }
    std::vector<std::string> lines_;
    std::ostringstream line_;
    bool open_ = false;
};

// Everything the rules read, gathered once.
struct Context {
    const SheetGeometry& sheet;
    const std::vector<DemandSize>& demand;
    const CutParameters& params;
    const SheetLayout& layout;
    const ValidatorOptions& options;
    Box sheetBox;
    Box usable;                 // the sheet less its trims
    std::vector<Box> pieces;    // one per placed piece
    std::vector<int32_t> real;  // indices of the pieces with positive extents
    Report report;
};

std::string PieceText(const Context& c, size_t i) {
    std::ostringstream s;
    s << "piece " << i << " " << Text(c.pieces[i]) << " demand " << c.layout.Pieces[i].DemandIndex;
    return s.str();
}

void CheckPieceExtents(Context& c, size_t i) {
    const PlacedPiece& p = c.layout.Pieces[i];
    const Box& b = c.pieces[i];
    if (!b.HasArea()) {
        c.report.Add(kRulePieceExtent) << PieceText(c, i) << " has no positive extents";
    } else if (p.SizeX != b.x2 - b.x1 || p.SizeY != b.y2 - b.y1) {
        c.report.Add(kRulePieceExtent) << PieceText(c, i) << " stores extents " << p.SizeX << " x "
                                       << p.SizeY << " that disagree with its corners";
    }
}

// Size against the demand piece, exchanged when the piece is turned.
void CheckPieceSize(Context& c, size_t i, const DemandSize& d) {
    const PlacedPiece& p = c.layout.Pieces[i];
    const Box& b = c.pieces[i];
    const bool turned = p.Rotated != 0;
    const int64_t wantX = turned ? d.Width : d.Length;
    const int64_t wantY = turned ? d.Length : d.Width;
    if (b.x2 - b.x1 != wantX || b.y2 - b.y1 != wantY) {
        c.report.Add(kRulePieceSize)
            << PieceText(c, i) << " measures " << b.x2 - b.x1 << " x " << b.y2 - b.y1
            << " but its demand piece, " << (turned ? "turned" : "not turned") << ", measures "
            << wantX << " x " << wantY;
    }
    if (turned && !d.CanRotate) {
        c.report.Add(kRulePieceTurned) << PieceText(c, i) << " is turned but may not turn";
    }
}

void CheckPieceDemand(Context& c, size_t i, std::vector<int32_t>& user) {
    const int32_t d = c.layout.Pieces[i].DemandIndex;
    if (d < 0 || static_cast<size_t>(d) >= c.demand.size()) {
        c.report.Add(kRulePieceDemand)
            << PieceText(c, i) << " names no demand piece (of " << c.demand.size() << ")";
        return;
    }
    if (user[d] >= 0) {
        c.report.Add(kRulePieceDemand)
            << PieceText(c, i) << " uses the demand piece of piece " << user[d] << " again";
    } else {
        user[d] = static_cast<int32_t>(i);
    }
    CheckPieceSize(c, i, c.demand[d]);
}

// The trim allowance of one edge: max(trim, breakage + blade) when trimmed.
void CheckTrimAllowance(Context& c, size_t i, const char* edge, int64_t trim, int64_t breakage,
                        int64_t distance) {
    if (trim <= 0) return;
    const int64_t allowance = std::max(trim, breakage + c.params.BladeWidth);
    if (distance < allowance) {
        c.report.Add(kRuleTrimBreakage) << PieceText(c, i) << " stands " << distance << " from the "
                                        << edge << " edge, less than " << allowance;
    }
}

void CheckPiecePlace(Context& c, size_t i) {
    const Box& b = c.pieces[i];
    if (!Inside(b, c.usable)) {
        c.report.Add(kRulePieceOutside)
            << PieceText(c, i) << " leaves the sheet less its trims " << Text(c.usable);
    }
    for (size_t h = 0; h < c.sheet.Holes.size(); ++h) {
        const Box hole = HoleBox(c.sheet.Holes[h]);
        if (InteriorsMeet(b, hole)) {
            c.report.Add(kRulePieceOnHole)
                << PieceText(c, i) << " overlaps hole " << h << " " << Text(hole);
        }
    }
    if (!c.options.CheckTrimBreakage) return;
    const SheetGeometry& s = c.sheet;
    const int64_t mL = c.params.MinimalLengthBreakage;
    const int64_t mW = c.params.MinimalWidthBreakage;
    CheckTrimAllowance(c, i, "top", s.TrimTop, mW, b.y1);
    CheckTrimAllowance(c, i, "left", s.TrimLeft, mL, b.x1);
    CheckTrimAllowance(c, i, "bottom", s.TrimBottom, mW, s.Width - b.y2);
    CheckTrimAllowance(c, i, "right", s.TrimRight, mL, s.Length - b.x2);
}

void CheckPieces(Context& c) {
    std::vector<int32_t> user(c.demand.size(), -1);
    for (size_t i = 0; i < c.pieces.size(); ++i) {
        CheckPieceExtents(c, i);
        CheckPieceDemand(c, i, user);
        CheckPiecePlace(c, i);
    }
}

// Any two pieces must not overlap and must lie at least one blade apart along
// x or along y, so that a kerf fits between them. Pieces are swept by x1: once
// a later piece starts a blade beyond this one's end, no further one can clash.
void CheckPiecePairs(Context& c) {
    std::vector<int32_t> order = c.real;
    std::sort(order.begin(), order.end(),
              [&](int32_t a, int32_t b) { return c.pieces[a].x1 < c.pieces[b].x1; });
    const int64_t blade = c.params.BladeWidth;
    for (size_t m = 0; m < order.size(); ++m) {
        const Box& a = c.pieces[order[m]];
        for (size_t n = m + 1; n < order.size(); ++n) {
            const Box& b = c.pieces[order[n]];
            if (b.x1 >= a.x2 + blade) break;
            const int64_t gapX = std::max(b.x1 - a.x2, a.x1 - b.x2);
            const int64_t gapY = std::max(b.y1 - a.y2, a.y1 - b.y2);
            const size_t i = std::min(order[m], order[n]);
            const size_t j = std::max(order[m], order[n]);
            if (gapX < 0 && gapY < 0) {
                c.report.Add(kRulePieceOverlap) << PieceText(c, i) << " and " << PieceText(c, j);
            } else if (std::max(gapX, gapY) < blade) {
                c.report.Add(kRulePieceGap) << PieceText(c, i) << " and " << PieceText(c, j)
                                            << " lie less than the blade " << blade << " apart";
            }
        }
    }
}

// The band a cut takes, its span normalised.
Box CutBand(const CutRecord& cut) {
    const int64_t t = std::max<int64_t>(cut.CutThickness, 0);
    if (cut.IsHorizontal()) {
        return {std::min(cut.TopX, cut.BottomX), cut.TopY, std::max(cut.TopX, cut.BottomX),
                cut.TopY + t};
    }
    return {cut.TopX, std::min(cut.TopY, cut.BottomY), cut.TopX + t,
            std::max(cut.TopY, cut.BottomY)};
}

std::string CutText(const CutRecord& cut, size_t k) {
    std::ostringstream s;
    s << "cut " << k << " (" << cut.TopX << "," << cut.TopY << ")-(" << cut.BottomX << ","
      << cut.BottomY << ") thickness " << cut.CutThickness;
    return s.str();
}

void CheckCut(Context& c, size_t k) {
    const CutRecord& cut = c.layout.Cuts[k];
    if (cut.TopX != cut.BottomX && cut.TopY != cut.BottomY) {
        c.report.Add(kRuleCutAxis) << CutText(cut, k) << " is not axis-parallel";
        return;
    }
    if (cut.CutThickness < 0 || cut.CutThickness > c.params.BladeWidth) {
        c.report.Add(kRuleCutThickness)
            << CutText(cut, k) << " is not within 0 .. blade " << c.params.BladeWidth;
    }
    const Box band = CutBand(cut);
    if (!Inside(band, c.sheetBox)) {
        c.report.Add(kRuleCutOutside) << CutText(cut, k) << " leaves the sheet";
    }
    const int64_t length = cut.IsHorizontal() ? band.x2 - band.x1 : band.y2 - band.y1;
    if (c.params.MaximalCutLength > 0 && length > c.params.MaximalCutLength) {
        c.report.Add(kRuleCutLength) << CutText(cut, k) << " is " << length << " long, more than "
                                     << c.params.MaximalCutLength;
    }
    // A closed band against open piece interiors: a cut of thickness 0 still
    // crosses a piece when its line runs strictly inside it.
    for (int32_t i : c.real) {
        const Box& p = c.pieces[i];
        if (band.x1 < p.x2 && band.x2 > p.x1 && band.y1 < p.y2 && band.y2 > p.y1) {
            c.report.Add(kRuleCutThroughPiece) << CutText(cut, k) << " crosses " << PieceText(c, i);
        }
    }
}

void CheckWastes(Context& c) {
    const std::vector<WasteRectangle>& wastes = c.layout.Wastes;
    for (size_t w = 0; w < wastes.size(); ++w) {
        const Box b = BoxOf(wastes[w]);
        if (!b.HasArea()) {
            c.report.Add(kRuleWasteExtent)
                << "waste " << w << " " << Text(b) << " has no positive extents";
            continue;
        }
        if (wastes[w].SizeX != b.x2 - b.x1 || wastes[w].SizeY != b.y2 - b.y1) {
            c.report.Add(kRuleWasteExtent)
                << "waste " << w << " " << Text(b) << " stores extents " << wastes[w].SizeX << " x "
                << wastes[w].SizeY << " that disagree with its corners";
        }
        if (!Inside(b, c.sheetBox)) {
            c.report.Add(kRuleWasteOutside)
                << "waste " << w << " " << Text(b) << " leaves the sheet";
        } else if (c.options.WastesInsideTrims && !Inside(b, c.usable)) {
            c.report.Add(kRuleWasteInTrim) << "waste " << w << " " << Text(b)
                                           << " leaves the sheet less its trims " << Text(c.usable);
        }
        for (int32_t i : c.real) {
            if (InteriorsMeet(b, c.pieces[i])) {
                c.report.Add(kRuleWasteOnPiece)
                    << "waste " << w << " " << Text(b) << " overlaps " << PieceText(c, i);
            }
        }
        for (size_t v = w + 1; v < wastes.size(); ++v) {
            const Box o = BoxOf(wastes[v]);
            if (o.HasArea() && InteriorsMeet(b, o)) {
                c.report.Add(kRuleWasteOverlap)
                    << "waste " << w << " " << Text(b) << " and waste " << v << " " << Text(o);
            }
        }
    }
}

// Splits a group of pieces by one edge-to-edge cut of the blade's width along
// one axis: sorted by their near edges, the first pieces all end at least a
// blade before the next one starts. Any such cut will do, since the parts of a
// separable set stay separable.
bool SplitGroup(const Context& c, std::vector<int32_t>& group, bool alongX,
                std::vector<int32_t>& rest) {
    auto near = [&](int32_t i) { return alongX ? c.pieces[i].x1 : c.pieces[i].y1; };
    auto far = [&](int32_t i) { return alongX ? c.pieces[i].x2 : c.pieces[i].y2; };
    std::sort(group.begin(), group.end(), [&](int32_t a, int32_t b) { return near(a) < near(b); });
    int64_t reach = far(group[0]);
    for (size_t k = 1; k < group.size(); ++k) {
        if (reach + c.params.BladeWidth <= near(group[k])) {
            rest.assign(group.begin() + k, group.end());
            group.resize(k);
            return true;
        }
        reach = std::max(reach, far(group[k]));
    }
    return false;
}

void ReportInseparable(Context& c, std::vector<int32_t> group) {
    std::sort(group.begin(), group.end());
    std::ostringstream& line = c.report.Add(kRuleGuillotine);
    line << "no edge-to-edge cut separates pieces";
    for (size_t k = 0; k < group.size() && k < kMaxListedPieces; ++k) {
        line << " " << group[k] << " " << Text(c.pieces[group[k]]);
    }
    if (group.size() > kMaxListedPieces)
        line << " and " << group.size() - kMaxListedPieces << " more";
}

void CheckGuillotine(Context& c) {
    std::vector<std::vector<int32_t>> open;
    if (c.real.size() > 1) open.push_back(c.real);
    while (!open.empty()) {
        std::vector<int32_t> group = std::move(open.back());
        open.pop_back();
        std::vector<int32_t> rest;
        if (!SplitGroup(c, group, true, rest) && !SplitGroup(c, group, false, rest)) {
            ReportInseparable(c, std::move(group));
            continue;
        }
        if (group.size() > 1) open.push_back(std::move(group));
        if (rest.size() > 1) open.push_back(std::move(rest));
    }
}

// Every part a stage leaves when it makes all the cuts of one direction that
// it can in the group.
std::vector<std::vector<int32_t>> SplitAll(const Context& c, std::vector<int32_t> group,
                                           bool alongX) {
    std::vector<std::vector<int32_t>> parts;
    std::vector<int32_t> rest;
    while (SplitGroup(c, group, alongX, rest)) {
        parts.push_back(std::move(group));
        group = std::move(rest);
        rest.clear();
    }
    parts.push_back(std::move(group));
    return parts;
}

// The fewest alternating stages that part the group's pieces, the first
// stage cutting lines along x when horizontal; -1 when no cut parts them.
int32_t StagesNeeded(const Context& c, const std::vector<int32_t>& group, bool horizontal,
                     bool otherTried = false) {
    if (group.size() <= 1) return 0;
    const auto parts = SplitAll(c, group, !horizontal);
    if (parts.size() == 1) {
        if (otherTried) return -1;
        const int32_t next = StagesNeeded(c, group, !horizontal, true);
        return next < 0 ? -1 : next + 1;
    }
    int32_t deepest = 0;
    for (const auto& part : parts) {
        const int32_t need = StagesNeeded(c, part, !horizontal);
        if (need < 0) return -1;
        deepest = std::max(deepest, need);
    }
    return deepest + 1;
}

void CheckStages(Context& c) {
    const int32_t need = StagesNeeded(c, c.real, c.options.FirstStageHorizontal);
    if (need <= c.options.MaxStages) return;
    c.report.Add(kRuleStages) << "the pieces need " << need << " stages beginning "
                              << (c.options.FirstStageHorizontal ? "horizontally" : "vertically")
                              << ", more than " << c.options.MaxStages;
}

void CheckCoveredShare(Context& c) {
    double area = 0.0;
    for (const Box& b : c.pieces) area += double(b.x2 - b.x1) * double(b.y2 - b.y1);
    const double expected = 100.0 * area / (double(c.sheet.Length) * double(c.sheet.Width));
    const double reported = *c.layout.CoveredShare;
    if (!(std::fabs(reported - expected) <= kShareTolerance)) {
        c.report.Add(kRuleCoveredShare)
            << "reported " << reported << " but the pieces cover " << expected << " percent";
    }
}

}  // namespace

std::vector<std::string> ValidateLayout(const SheetGeometry& sheet,
                                        const std::vector<DemandSize>& demand,
                                        const CutParameters& params, const SheetLayout& layout,
                                        const ValidatorOptions& options) {
    Context c{sheet, demand, params, layout, options, {}, {}, {}, {}, {}};
    if (sheet.Length <= 0 || sheet.Width <= 0) {
        c.report.Add(kRuleSheet) << "the sheet " << sheet.Length << " x " << sheet.Width
                                 << " has no positive extents";
        return c.report.Take();
    }
    c.sheetBox = {0, 0, sheet.Length, sheet.Width};
    c.usable = {sheet.TrimLeft, sheet.TrimTop, int64_t{sheet.Length} - sheet.TrimRight,
                int64_t{sheet.Width} - sheet.TrimBottom};
    for (size_t i = 0; i < layout.Pieces.size(); ++i) {
        c.pieces.push_back(BoxOf(layout.Pieces[i]));
        if (c.pieces.back().HasArea()) c.real.push_back(static_cast<int32_t>(i));
    }
    CheckPieces(c);
    CheckPiecePairs(c);
    for (size_t k = 0; k < layout.Cuts.size(); ++k) {
        const CutRecord& cut = layout.Cuts[k];
        const bool border = cut.TopX == sheet.Length && cut.BottomX == sheet.Length &&
                            cut.TopY == 0 && cut.BottomY == sheet.Width && cut.CutThickness == 0;
        if (!(options.SkipBorderCut && border)) CheckCut(c, k);
    }
    CheckWastes(c);
    if (options.CheckGuillotine) CheckGuillotine(c);
    if (options.MaxStages > 0) CheckStages(c);
    if (layout.CoveredShare) CheckCoveredShare(c);
    return c.report.Take();
}

bool HasViolation(const std::vector<std::string>& violations, const char* rule) {
    const std::string prefix = std::string(rule) + ":";
    return std::any_of(violations.begin(), violations.end(),
                       [&](const std::string& v) { return v.rfind(prefix, 0) == 0; });
}

std::string JoinViolations(const std::vector<std::string>& violations) {
    std::string all;
    for (const std::string& v : violations) all += v + "\n";
    return all;
}

SheetLayout LayoutOf(const TSheet& sheet, std::optional<double> coveredShare) {
    SheetLayout layout;
    if (sheet.Pieces) layout.Pieces.assign(sheet.Pieces, sheet.Pieces + sheet.PieceCount);
    if (sheet.Cuts) layout.Cuts.assign(sheet.Cuts, sheet.Cuts + sheet.CutCount);
    if (sheet.Wastes) layout.Wastes.assign(sheet.Wastes, sheet.Wastes + sheet.WasteCount);
    layout.CoveredShare = coveredShare;
    return layout;
}

std::vector<DemandSize> DemandSizesOf(const DemandPiece* pieces, int32_t count) {
    std::vector<DemandSize> sizes;
    for (int32_t i = 0; i < count; ++i) {
        sizes.push_back({pieces[i].Length, pieces[i].Width, pieces[i].CanRotate != 0});
    }
    return sizes;
}

}  // namespace lumbrix::testing

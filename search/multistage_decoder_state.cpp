// The shared working state of the two multi-stage decoders.
#include "search/multistage_decoder_state.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <span>

#include "search/individual_operations.h"
#include "search/multistage_individual.h"

namespace lumbrix {

void UpdateExtents(WasteRectangle& w) {
    w.SizeX = w.BottomX - w.TopX;
    w.SizeY = w.BottomY - w.TopY;
}

namespace {

constexpr int64_t kNoRoom = std::numeric_limits<int64_t>::max();

// A length of 0 or more, kept at 2147483647 when it passes 32 bits.
int32_t Saturated(int64_t length) {
    return int32_t(std::min<int64_t>(length, std::numeric_limits<int32_t>::max()));
}

// The least room from a position to the far edge that passes any of the fit
// test's room tests along one axis: the extent, less the most that one of
// them lets it lack (the breakage minimum, with or without the blade, or
// the far trim, where those are negative).
int64_t LeastRoom(int64_t extent, int64_t minimum, int64_t blade, int64_t farTrim) {
    return extent + std::min({int64_t{0}, minimum, minimum + blade, farTrim});
}

}  // namespace

void SetNearEdgeX(WasteRectangle& w, int64_t x) {
    w.TopX = Saturated(x);
    w.SizeX = int32_t(w.BottomX - x);
}

void SetNearEdgeY(WasteRectangle& w, int64_t y) {
    w.TopY = Saturated(y);
    w.SizeY = int32_t(w.BottomY - y);
}

int32_t CellStart(int32_t origin, int32_t index, int32_t side, int32_t blade) {
    return int32_t(origin + int64_t{index} * (int64_t{side} + blade));
}

NStagesDecoding::NStagesDecoding(const TCutSingleSheet2D& optimiser,
                                 PlyraChromosomeNStages& individual, const DemandPiece* candidates,
                                 const HoleRecord* holes, int32_t holeCount,
                                 const HoleCoordinateLists& lists)
    : opt_(optimiser),
      individual_(individual),
      candidates_(candidates),
      holes_(holes, holeCount),
      lists_(lists) {}

void NStagesDecoding::Reset(const WasteRectangle& sheet) {
    TSheet& s = individual_.Sheet;
    WasteRectangle& first = s.Wastes[0];
    first = WasteRectangle{};
    first.TopX = sheet.TopX;
    first.TopY = sheet.TopY;
    first.BottomX = sheet.BottomX;
    first.BottomY = sheet.BottomY;
    UpdateExtents(first);
    s.WasteCount = 1;
    s.CutCount = 0;
    s.PieceCount = 0;
    individual_.UsedX = individual_.UsedY = 0;
    individual_.PlacedArea = individual_.TotalWasteArea = 0.0;
    std::fill_n(individual_.Placed, s.GeneCount, kGeneNotPlaced);
}

int32_t NStagesDecoding::ExtentX(int32_t gene) const {
    const int32_t g = individual_.Order[gene];
    return GeneXExtent(candidates_[g], individual_.Rotation[g]);
}

int32_t NStagesDecoding::ExtentY(int32_t gene) const {
    const int32_t g = individual_.Order[gene];
    return GeneYExtent(candidates_[g], individual_.Rotation[g]);
}

RectangleTrims NStagesDecoding::TrimsOf(const WasteRectangle& w) const {
    const int64_t b = opt_.BladeWidth;
    RectangleTrims t;
    if (w.TopX == 0 && opt_.TrimLeft > 0) {
        t.NearX = Saturated(std::max<int64_t>(opt_.MinimalLengthBreakage + b, opt_.TrimLeft));
    }
    if (w.TopY == 0 && opt_.TrimTop > 0) {
        t.NearY = Saturated(std::max<int64_t>(opt_.MinimalWidthBreakage + b, opt_.TrimTop));
    }
    t.FarX = w.BottomX == opt_.Length ? opt_.TrimRight : 0;
    t.FarY = w.BottomY == opt_.Width ? opt_.TrimBottom : 0;
    return t;
}

PositionGaps NStagesDecoding::GapsAt(const WasteRectangle& w, const RectangleTrims& t, int32_t x,
                                     int32_t y) const {
    const int64_t b = opt_.BladeWidth;
    PositionGaps g;
    g.GapX =
        x == w.TopX ? 0 : Saturated(std::max(opt_.MinimalLengthBreakage + b, int64_t{x} - w.TopX));
    g.GapY =
        y == w.TopY ? 0 : Saturated(std::max(opt_.MinimalWidthBreakage + b, int64_t{y} - w.TopY));
    g.OffX = std::max(t.NearX, g.GapX);
    g.OffY = std::max(t.NearY, g.GapY);
    return g;
}

bool NStagesDecoding::PositionAt(const std::vector<int32_t>& edges, int32_t lo, int32_t hi,
                                 int32_t near, int32_t k, int32_t& value) {
    if (k == 0) {
        value = lo + near;
    } else {
        value = edges[size_t(k - 1)];
    }
    return lo <= value && value <= hi;
}

EdgeIndexRange NStagesDecoding::EdgeIndices(const std::vector<int32_t>& edges, int32_t lo,
                                            int32_t hi) {
    const std::span<const int32_t> within = HoleEdgesWithin(edges, lo, hi);
    const int32_t first = int32_t(within.data() - edges.data()) + 1;
    return EdgeIndexRange{first, first + int32_t(within.size())};
}

// A block is tested where it will lie, at the offsets of the position from
// the rectangle's corner: a hole edge closer to the rectangle's edge than a
// breakage strip moves the block away from the edge, past the hole edge.
bool NStagesDecoding::PieceFitsAlone(const DemandPiece& p, const CandidatePosition& at) const {
    const WasteRectangle& w = *at.Rect;
    int32_t x = 0, y = 0;
    if (!OffsetPosition(at, x, y)) return false;
    if (opt_.PieceFitsAt(p, w, 0, x, y, true, holes_)) return true;
    return p.CanRotate != 0 && opt_.PieceFitsAt(p, w, 1, x, y, true, holes_);
}

// The fit test measures the room from the position's offsets, or from its
// own trim offsets where those are larger; either way the room only shrinks
// at later positions.
bool NStagesDecoding::HasNoRoom(int64_t sizeX, int64_t sizeY, const CandidatePosition& at) const {
    const WasteRectangle& w = *at.Rect;
    const int64_t b = opt_.BladeWidth;
    if (sizeX > w.SizeX || sizeY > w.SizeY) return true;
    return w.SizeX - at.Gaps.OffX <
               LeastRoom(sizeX, opt_.MinimalLengthBreakage, b, at.Trims.FarX) ||
           w.SizeY - at.Gaps.OffY < LeastRoom(sizeY, opt_.MinimalWidthBreakage, b, at.Trims.FarY);
}

// An orientation without room counts only where the fit test stands the
// piece where the hole test does, so that the other orientation's hole
// keeps it from fitting too.
HoleIndex::Reach NStagesDecoding::PieceReach(const DemandPiece& p, const CandidatePosition& at,
                                             int64_t x, int64_t y) const {
    const WasteRectangle& w = *at.Rect;
    const int64_t b = opt_.BladeWidth;
    const int64_t tL = w.TopX == 0 ? opt_.TrimLeft : 0, tT = w.TopY == 0 ? opt_.TrimTop : 0;
    const int64_t nearX = tL != 0 ? std::max(opt_.MinimalLengthBreakage + b, tL) : 0;
    const int64_t nearY = tT != 0 ? std::max(opt_.MinimalWidthBreakage + b, tT) : 0;
    const bool samePlace = nearX <= at.Gaps.OffX && nearY <= at.Gaps.OffY;
    auto reach = [&](int64_t sizeX, int64_t sizeY) {
        if (samePlace && HasNoRoom(sizeX, sizeY, at)) return HoleIndex::Reach{kNoRoom, kNoRoom};
        return holes_.ReachInto(PieceRectangle(x, y, sizeX, sizeY));
    };
    return HoleIndex::EveryOrientation(p.Length, p.Width, p.CanRotate != 0, reach);
}

bool NStagesDecoding::BlockFits(int32_t bx, int32_t by, const CandidatePosition& at) const {
    DemandPiece block;
    block.Length = bx;
    block.Width = by;
    int32_t x = 0, y = 0;
    if (!OffsetPosition(at, x, y)) return false;
    return opt_.PieceFitsAt(block, *at.Rect, 0, x, y, true, holes_);
}

BlockPlacement NStagesDecoding::Prepare(const NStagesChoice& choice, int32_t gene) {
    BlockPlacement block;
    block.Index = choice.Index;
    block.Rect = individual_.Sheet.Wastes[choice.Index];
    block.Level = block.Rect.StageLevel;
    block.Parity = (block.Level + opt_.FirstDirectionMultiStages) % 2;
    block.Gene = gene;
    block.A = choice.A;
    block.B = choice.B;
    const int32_t k = choice.A * choice.B;
    for (int32_t j = gene; j < gene + k; ++j) {
        uint8_t& r = individual_.Rotation[individual_.Order[j]];
        r = uint8_t((r + (choice.Turned ? 1 : 0)) % 2);
    }
    block.SX = ExtentX(gene);
    block.SY = ExtentY(gene);
    const int32_t b = opt_.BladeWidth;
    block.X = block.A * block.SX + (block.A - 1) * b;
    block.Y = block.B * block.SY + (block.B - 1) * b;
    individual_.PlacedArea += double(k) * double(block.SX) * double(block.SY);

    const WasteRectangle& w = block.Rect;
    block.Trims = TrimsOf(w);
    block.Gaps = GapsAt(w, block.Trims, choice.X, choice.Y);
    RectangleTrims& t = block.Trims;
    const PositionGaps& g = block.Gaps;
    // A position gap within a breakage of the trim gap takes the trim's form.
    if (std::abs(g.GapY - t.NearY) <= opt_.MinimalWidthBreakage && t.NearY < g.GapY) {
        t.NearY = g.GapY;
    }
    if (std::abs(g.GapX - t.NearX) <= opt_.MinimalLengthBreakage && t.NearX < g.GapX) {
        t.NearX = g.GapX;
    }
    return block;
}

PlacedPiece& NStagesDecoding::AddPiece(const BlockPlacement& block, int32_t gene, int32_t x,
                                       int32_t y) {
    const int32_t g = individual_.Order[gene];
    const DemandPiece& c = candidates_[g];
    PlacedPiece& piece = individual_.Sheet.Pieces[individual_.Sheet.PieceCount++];
    piece.TopX = x;
    piece.TopY = y;
    piece.BottomX = x + block.SX;
    piece.BottomY = y + block.SY;
    piece.SizeX = block.SX;
    piece.SizeY = block.SY;
    piece.Rotated = int8_t((individual_.Rotation[g] + c.Turned) % 2);
    piece.DemandIndex = c.OwnIndex;
    piece.DemandExternalID = c.ExternalID;
    individual_.Placed[g] = 0;
    return piece;
}

CutRecord& NStagesDecoding::AddCut(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                   int32_t thickness, int32_t level) {
    CutRecord& cut = individual_.Sheet.Cuts[individual_.Sheet.CutCount++];
    cut = CutRecord{};
    cut.TopX = x1;
    cut.TopY = y1;
    cut.BottomX = x2;
    cut.BottomY = y2;
    cut.CutThickness = thickness;
    cut.Level = level;
    return cut;
}

int32_t NStagesDecoding::AddRectangle(const WasteRectangle& rect) {
    TSheet& s = individual_.Sheet;
    s.Wastes[s.WasteCount] = rect;
    return s.WasteCount++;
}

// Either gap lies between the rectangle's edge and the block: in its trim
// form it is as wide as the trim gap, in its position form as the gap to the
// position.
void NStagesDecoding::AddGapRectangles(const BlockPlacement& block, const GapCutLevels& levels,
                                       const GapStageLevels& stages) {
    const WasteRectangle& w = block.Rect;
    const RectangleTrims& t = block.Trims;
    const PositionGaps& g = block.Gaps;
    const int32_t b = opt_.BladeWidth;
    const bool xTrim = t.NearX > 0 && g.GapX <= t.NearX;
    const bool xGap = xTrim || t.NearX < g.GapX;
    if (xGap) {
        WasteRectangle gap = w;
        gap.StageLevel = stages.X;
        gap.Opened = 1;
        gap.BottomX = w.TopX + (xTrim ? t.NearX : g.GapX) - b;
        gap.BottomY = block.Bottom();
        UpdateExtents(gap);
        AddRectangle(gap);
        AddCut(gap.BottomX, gap.TopY, gap.BottomX, gap.BottomY, b,
               xTrim ? levels.XTrim : levels.XPosition);
    }
    const bool yTrim = t.NearY > 0 && g.GapY <= t.NearY;
    if (yTrim || t.NearY < g.GapY) {
        WasteRectangle gap = w;
        gap.StageLevel = xGap ? stages.YBesideXGap : stages.Y;
        gap.Opened = 1;
        gap.TopX = block.Left();
        gap.BottomX = block.Right();
        gap.BottomY = w.TopY + (yTrim ? t.NearY : g.GapY) - b;
        UpdateExtents(gap);
        AddRectangle(gap);
        AddCut(gap.TopX, gap.BottomY, gap.BottomX, gap.BottomY, b,
               yTrim ? levels.YTrim : levels.YPosition);
    }
}

void NStagesDecoding::Finish() {
    ComputeWasteStatistics(individual_);
}

namespace {

int64_t CountAlong(int64_t span, int64_t blade, int64_t farTrim, int64_t side) {
    return (span + blade - farTrim) / (side + blade);
}

}  // namespace

BlockOffer::BlockOffer(const TCutSingleSheet2D& opt, const NStagesDecoding& d, int32_t gene,
                       bool singlePieceStrips, NStagesChoice& choice)
    : opt_(opt),
      d_(d),
      p_(d.CandidateAt(gene)),
      gene_(gene),
      single_(singlePieceStrips),
      choice_(choice) {}

bool BlockOffer::MayTakeFrom(const WasteRectangle& w) const {
    return !choice_.RulesOut(w);
}

bool BlockOffer::operator()(const CandidatePosition& at) {
    const WasteRectangle& w = *at.Rect;
    reached_ = IsStageLevelReached(w.StageLevel, w.Opened != 0, opt_.NumberOfStages);
    untouched_ = w.StageLevel == 0 && w.Opened == 0;
    parity_ = (w.StageLevel + opt_.FirstDirectionMultiStages) % 2;
    sX_ = d_.ExtentX(gene_);
    sY_ = d_.ExtentY(gene_);
    const Counts c = CountsAt(at);
    const PlyraChromosomeNStages& individual = d_.Individual();
    const int32_t same = individual.SameRuns[gene_];
    const bool mayTurn =
        p_.CanRotate != 0 && same <= individual.TurnRuns[gene_] && p_.Length != p_.Width;
    const int64_t most = std::min<int64_t>(std::max(c.X * c.Y, c.TurnedX * c.TurnedY), same);
    for (int32_t k = int32_t(most); k >= 1; --k) {
        if (OfferCount(at, c, k, mayTurn)) return true;
    }
    return false;
}

// In a grid decoder a rectangle whose stage level is reached takes a single
// row (strip along x) or column (along y); with single-piece strips only an
// untouched rectangle takes a row or column, every other one a single piece.
BlockOffer::Counts BlockOffer::CountsAt(const CandidatePosition& at) const {
    Counts c{1, 1, 1, 1};
    if (single_ && !untouched_) return c;
    const WasteRectangle& w = *at.Rect;
    const int64_t b = opt_.BladeWidth;
    const int64_t spanX = int64_t{w.SizeX} - at.Gaps.OffX;
    const int64_t spanY = int64_t{w.SizeY} - at.Gaps.OffY;
    const int32_t fX = at.Trims.FarX, fY = at.Trims.FarY;
    const bool oneRow = (single_ || reached_) && parity_ == 0;
    const bool oneColumn = (single_ || reached_) && parity_ == 1;
    if (!oneColumn) {
        c.X = CountAlong(spanX, b, fX, sX_);
        c.TurnedX = CountAlong(spanX, b, fX, sY_);
    }
    if (!oneRow) {
        c.Y = CountAlong(spanY, b, fY, sY_);
        c.TurnedY = CountAlong(spanY, b, fY, sX_);
    }
    return c;
}

// Every block of k pieces, in the gene orientation and, while none was taken
// for this k, turned; returns whether one was taken.
bool BlockOffer::OfferCount(const CandidatePosition& at, const Counts& c, int32_t k, bool mayTurn) {
    FactorPair line = parity_ == 0 ? FactorPair{k, 1} : FactorPair{1, k};
    const FactorPair* pairs = single_ ? &line : FactorPairs.Pairs(k);
    const int32_t count = single_ ? 1 : FactorPairs.Count(k);
    bool found = false;
    for (int32_t j = 0; j < count; ++j) {
        const FactorPair& f = pairs[j];
        if (f.A <= c.X && f.B <= c.Y && Offer(at, f, sX_, sY_, false)) found = true;
        if (!found && mayTurn && f.A <= c.TurnedX && f.B <= c.TurnedY &&
            Offer(at, f, sY_, sX_, true)) {
            found = true;
        }
    }
    return found;
}

// Every cut that laying the block lays stays within the maximal cut length.
// Where the strip runs along x (parity 0, and a single piece in a strip
// along y) the cuts along x span the rectangle's x extent and the cuts
// across it reach from the rectangle's edge past the block, offset and all;
// likewise along y. A single piece in a strip along x is cut off across the
// whole strip and its rest is cut off under it, so its cuts lie the other way.
bool BlockOffer::CutsWithinLimit(const CandidatePosition& at, int64_t bx, int64_t by) const {
    const WasteRectangle& w = *at.Rect;
    const int64_t m = opt_.MaximalCutLength;
    const bool alongX = (single_ && !untouched_) ? parity_ == 1 : parity_ == 0;
    if (alongX) return w.SizeX <= m && at.Gaps.OffY + by <= m;
    return w.SizeY <= m && at.Gaps.OffX + bx <= m;
}

// One block of f.A by f.B pieces of px by py: the strip height rule, the
// maximal cut length, the fit, then the choice.
bool BlockOffer::Offer(const CandidatePosition& at, const FactorPair& f, int32_t px, int32_t py,
                       bool turned) {
    const WasteRectangle& w = *at.Rect;
    if (reached_ && opt_.OnlyPiecesOfTheSameHeightInAStrip != 0) {
        const int32_t off = parity_ == 0 ? w.SizeY - py : w.SizeX - px;
        if (std::abs(off) > opt_.HeightTolerance) return false;
    }
    const int64_t b = opt_.BladeWidth;
    const int64_t bx = int64_t{f.A} * px + (f.A - 1) * b;
    const int64_t by = int64_t{f.B} * py + (f.B - 1) * b;
    if (!CutsWithinLimit(at, bx, by) || !d_.BlockFits(int32_t(bx), int32_t(by), at)) {
        return false;
    }
    if (!opt_.TryWasteForPiece(w, int32_t(bx), int32_t(by), at.Index, f.A, f.B, choice_)) {
        return false;
    }
    choice_.X = at.X;
    choice_.Y = at.Y;
    choice_.Turned = turned;
    return true;
}

}  // namespace lumbrix

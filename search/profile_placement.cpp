// Profile placement of nested layouts and the compaction of a guillotine
// layout into a nested one.
#include "search/profile_placement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumbrix {
namespace {

// Each profile has room for this many segments per gene, and one more; a
// decode never needs more than two per placed piece.
constexpr int32_t kSegmentsPerGene = 5;
// Two pieces closer than the blade by more than this conflict.
constexpr double kClearanceTolerance = 0.01;
constexpr int64_t kNoLimit = std::numeric_limits<int64_t>::max();

int64_t End(const ProfileSegment& s) {
    return int64_t{s.Start} + s.Length;
}

// The segments that a piece of extent d needs from a start on: the sum of
// their lengths, the largest of `height` and their heights, and whether they
// give room for the piece and the blade after it (the blade is not needed
// when the piece reaches the profile's end).
struct ProfileScan {
    int64_t Sum = 0;
    int32_t Height = 0;
    bool Room = false;
};

ProfileScan ScanProfile(const Profile& p, size_t first, int64_t firstLength, int32_t height,
                        int64_t d, int32_t blade) {
    ProfileScan scan{firstLength, std::max(height, p[first].Height), false};
    const size_t last = p.size() - 1;
    size_t j = first;
    for (;;) {
        const bool short_ = j + 1 <= last && scan.Sum < d + blade;
        const bool beforeLast =
            blade > 0 && j + 1 == last && scan.Sum >= d && scan.Sum <= d + blade;
        if (!short_ && !beforeLast) break;
        ++j;
        scan.Sum += p[j].Length;
        scan.Height = std::max(scan.Height, p[j].Height);
    }
    scan.Room = scan.Sum >= d + blade || (j == last && scan.Sum >= d);
    return scan;
}

// The three phases of the position search for one orientation of a piece.
// The compaction adds a limit along x and the clearance from the pieces of
// its guillotine layout that are still to come.
class PositionSearch {
  public:
    PositionSearch(const Profile& xProfile, const Profile& yProfile, const PlacementFrame& frame,
                   const HoleIndex& holes, ProfilePosition& kept)
        : xp_(xProfile), yp_(yProfile), f_(frame), holes_(holes), kept_(kept) {}

    void LimitTo(const PlyraChromosomeGuillotine* layout, int32_t piece, int64_t xLimit) {
        layout_ = layout;
        piece_ = piece;
        xLimit_ = xLimit;
    }

    bool Found() const { return found_; }

    // Phase 1: at the segment starts of the x-profile.
    void AtXStarts(int32_t o, int32_t dx, int32_t dy) {
        for (size_t i = 0; i < xp_.size(); ++i) {
            const ProfileSegment& s = xp_[i];
            if (int64_t{s.Start} + dx > xLimit_) continue;
            OfferFirstHeight<false>(o, s.Start, i, s.Length, s.Height, int64_t{kept_.Y} - 1, dx, dy,
                                    [&](int64_t y) { return Clear(s.Start, int32_t(y)); });
        }
    }

    // Phase 2: at the segment starts of the y-profile.
    void AtYStarts(int32_t o, int32_t dx, int32_t dy) {
        for (size_t i = 0; i < yp_.size(); ++i) {
            const ProfileSegment& s = yp_[i];
            if (int64_t{s.Height} + dx > xLimit_) continue;
            const ProfileScan scan = ScanProfile(yp_, i, s.Length, s.Height, dy, f_.Blade);
            if (!Fits(scan, scan.Height, s.Start, dx, dy) || !Clear(scan.Height, s.Start)) continue;
            Offer(o, scan.Height, s.Start);
        }
    }

    // Phase 3: right after the hole edges along x.
    void AtHoleEdges(int32_t o, int32_t dx, int32_t dy) {
        if (f_.Lists == nullptr) return;
        held_ = HeldColumn{};
        const int64_t yFirst = yp_.front().Start, yLast = End(yp_.back());
        const std::vector<int32_t>& xs = f_.Lists->Xs;
        for (auto at = std::lower_bound(xs.begin(), xs.end(), xp_.front().Start);
             at != xs.end() && *at <= End(xp_.back()); ++at) {
            const int32_t cx = *at;
            if (int64_t{cx} + dx > std::min<int64_t>(xLimit_, f_.Length)) break;
            size_t i = 0;
            while (i < xp_.size() && !(xp_[i].Start <= cx && cx <= End(xp_[i]))) ++i;
            if (i == xp_.size() || xp_[i].Start == cx) continue;
            const ProfileSegment& s = xp_[i];
            OfferFirstHeight<true>(o, cx, i, End(s) - cx, yFirst, std::min<int64_t>(yLast, kept_.Y),
                                   dx, dy, [](int64_t) { return true; });
        }
    }

  private:
    // Offers the piece at x, which stands on x-profile segment i from
    // firstLength before its end on, at the first height above the segment
    // at which it fits and clear(y) holds, of the heights h (the segment's),
    // then the hole edges along y, ascending, each tried only within lo ..
    // hi. At height c the piece stands on the segments that the scan from x
    // meets, at y = max(c, their height); the room and the extent along x
    // do not depend on c. So the heights that give a y already tried, or a y
    // at which the piece still reaches into a hole it met before, are passed
    // over, and once y puts the piece beyond the far edge no later height
    // fits. The heights tried depend on x only through h and the scan's
    // height, so at the hole edges (AtHoleEdges) an x that gives the same
    // ones as a column searched before, and stands before the far edges
    // along x of the holes that held the piece there, is passed over: the
    // holes hold it at the same heights, and where that column offered the
    // piece, this x would offer it no higher and further right, which is
    // kept no more.
    template <bool AtHoleEdges, class Clear>
    void OfferFirstHeight(int32_t o, int64_t x, size_t i, int64_t firstLength, int64_t lo,
                          int64_t hi, int32_t dx, int32_t dy, Clear clear) {
        const int32_t h = xp_[i].Height;
        if (hi < h) return;
        const ProfileScan scan = ScanProfile(xp_, i, firstLength, h, dx, f_.Blade);
        if (!scan.Room || x + dx > f_.Length) return;
        if constexpr (AtHoleEdges) {
            const HeldColumn column{kNoLimit, h, scan.Height, lo, hi};
            if (held_.Holds(x, column)) return;
            held_ = column;
        }
        int64_t next = std::max<int64_t>(h, lo);  // the least height worth trying
        auto stopsAt = [&](int64_t c) {
            const int64_t y = std::max<int64_t>(c, scan.Height);
            if (y + dy > f_.Width) return true;
            next = y + 1;
            const HoleIndex::Reach held = holes_.Count() == 0
                                              ? HoleIndex::Reach{}
                                              : holes_.ReachInto(PieceRectangle(x, y, dx, dy));
            if (held.Blocked()) {
                next = std::max(next, held.ToY);
                if constexpr (AtHoleEdges) held_.ToX = std::min(held_.ToX, held.ToX);
                return false;
            }
            if (!clear(y)) {
                if constexpr (AtHoleEdges) held_.ToX = HoleIndex::kNotBlocked;
                return false;
            }
            Offer(o, int32_t(x), int32_t(y));
            return true;
        };
        if (h >= lo && stopsAt(h)) return;
        if (f_.Lists == nullptr) return;
        const std::vector<int32_t>& ys = f_.Lists->Ys;
        for (auto c = ys.begin();;) {
            c = std::lower_bound(c, ys.end(), next);
            if (c == ys.end() || *c > hi || stopsAt(*c)) return;
        }
    }

    bool Fits(const ProfileScan& scan, int64_t x, int64_t y, int32_t dx, int32_t dy) const {
        if (!scan.Room || y + dy > f_.Width || x + dx > f_.Length) return false;
        return holes_.Count() <= 0 || !holes_.Overlaps(PieceRectangle(x, y, dx, dy));
    }

    bool Clear(int32_t x, int32_t y) const {
        return layout_ == nullptr || IsClearOfLaterPieces(*layout_, piece_, x, y, f_.Blade);
    }

    void Offer(int32_t o, int32_t x, int32_t y) {
        if (KeepBetterCandidate(o, x, y, kept_)) found_ = true;
    }

    const Profile& xp_;
    const Profile& yp_;
    const PlacementFrame& f_;
    const HoleIndex& holes_;
    ProfilePosition& kept_;
    // The last column searched at the hole edges: the nearest far edge
    // along x of the holes that held the piece at the heights tried before
    // it was offered (kNotBlocked once a free height was not clear), and
    // what chose those heights.
    struct HeldColumn {
        int64_t ToX = HoleIndex::kNotBlocked;
        int32_t Height = 0, ScanHeight = 0;
        int64_t Lo = 0, Hi = 0;

        bool Holds(int64_t x, const HeldColumn& c) const {
            return x < ToX && c.Height == Height && c.ScanHeight == ScanHeight && c.Lo == Lo &&
                   c.Hi == Hi;
        }
    };
    HeldColumn held_;
    const PlyraChromosomeGuillotine* layout_ = nullptr;
    int32_t piece_ = -1;
    int64_t xLimit_ = kNoLimit;
    bool found_ = false;
};

ProfilePosition NothingKept(const PlacementFrame& frame) {
    return ProfilePosition{frame.Length, frame.Width, -1};
}

// Splits segment i at position `at`: the first part keeps the segment's
// height unless firstHeight says otherwise, the second takes secondHeight.
// A split at or beyond the segment's end leaves the second part empty; the
// normalisation removes it.
void SplitSegment(Profile& p, size_t i, int64_t at, int32_t firstHeight, int32_t secondHeight) {
    const ProfileSegment old = p[i];
    at = std::min(at, End(old));
    p[i].Length = int32_t(at - old.Start);
    p[i].Height = firstHeight;
    const ProfileSegment second{int32_t(at), int32_t(End(old) - at), secondHeight};
    p.insert(p.begin() + std::ptrdiff_t(i + 1), second);
}

// Whether a segment [s, en] lies under a piece range [a1, e].
bool IsUnderPiece(int64_t s, int64_t en, int64_t a1, int64_t e) {
    if ((en == a1 && s < e) || (s == e && en > a1)) return false;
    const int hits =
        (s >= a1 && s <= e) + (en >= a1 && en <= e) + (a1 >= s && a1 <= en) + (e >= s && e <= en);
    return hits >= 2;
}

Profile NewProfile(int32_t extent, int32_t n) {
    Profile p;
    p.reserve(size_t(kSegmentsPerGene) * size_t(std::max(n, 0)) + 1);
    p.push_back(ProfileSegment{0, extent, 0});
    return p;
}

void ResetLayout(PlyraChromosomeNested& c) {
    c.Sheet.PieceCount = 0;
    c.Sheet.WasteCount = 0;
    c.Sheet.CutCount = 0;
    c.UsedX = c.UsedY = 0;
    c.PlacedArea = 0.0;
    c.XProfileCount = c.YProfileCount = 1;
    std::fill_n(c.Placed, c.Sheet.GeneCount, kGeneNotPlaced);
}

// Appends a piece to the layout and raises both profiles under it.
void AddPiece(PlyraChromosomeNested& c, const PlacedPiece& piece, double area, Profile& xp,
              Profile& yp, const PlacementFrame& f) {
    c.Sheet.Pieces[c.Sheet.PieceCount++] = piece;
    c.UsedY = std::max(c.UsedY, piece.BottomY);
    c.UsedX = std::max(c.UsedX, piece.BottomX);
    c.PlacedArea += area;
    RaiseProfile(xp, piece.TopX, piece.BottomX, piece.TopY, piece.BottomY, f.Length, f.Width,
                 f.Blade);
    RaiseProfile(yp, piece.TopY, piece.BottomY, piece.TopX, piece.BottomX, f.Width, f.Length,
                 f.Blade);
    NormalizeProfile(xp, f.Length, f.Width);
    NormalizeProfile(yp, f.Width, f.Length);
    c.XProfileCount = int32_t(xp.size());
    c.YProfileCount = int32_t(yp.size());
}

// Places candidate p at its lowest, then leftmost position, if it has one.
void PlaceCandidate(PlyraChromosomeNested& c, const DemandPiece* candidates, int32_t p, Profile& xp,
                    Profile& yp, const PlacementFrame& f, const HoleIndex& holes) {
    const DemandPiece& d = candidates[p];
    ProfilePosition at;
    if (!FindProfilePosition(d, c.Rotation[p], xp, yp, f, holes, at)) return;
    c.Rotation[p] = uint8_t(at.Orientation);
    c.Placed[p] = 0;
    PlacedPiece piece;
    piece.TopX = at.X;
    piece.TopY = at.Y;
    piece.BottomX = at.X + (at.Orientation == 0 ? d.Length : d.Width);
    piece.BottomY = at.Y + (at.Orientation == 0 ? d.Width : d.Length);
    piece.SizeX = piece.BottomX - piece.TopX;
    piece.SizeY = piece.BottomY - piece.TopY;
    piece.Rotated = int8_t((d.Turned + at.Orientation) % 2);
    piece.DemandIndex = d.OwnIndex;
    piece.DemandExternalID = d.ExternalID;
    AddPiece(c, piece, double(d.Length) * double(d.Width), xp, yp, f);
}

void ClearLargestWastes(PlyraChromosomeNested& c) {
    c.LargestWaste = c.SecondLargestWaste = c.ThirdLargestWaste = 0.0;
}

}  // namespace

bool KeepBetterCandidate(int32_t orientation, int32_t x, int32_t y, ProfilePosition& kept) {
    if (y > kept.Y || (y == kept.Y && x >= kept.X)) return false;
    kept = ProfilePosition{x, y, orientation};
    return true;
}

void NormalizeProfile(Profile& p, int32_t extent, int32_t heightCap) {
    for (ProfileSegment& s : p) {
        if (s.Length < 1 || s.Height < 0) {
            s.Length = 0;
            s.Height = 0;
        } else if (s.Height > heightCap) {
            s.Height = heightCap;
        }
    }
    bool changed = true;
    while (changed) {
        changed = false;
        size_t i = 0;
        while (i + 1 < p.size()) {
            const ProfileSegment next = p[i + 1];
            if (next.Height != p[i].Height && next.Length >= 1) {
                ++i;
                continue;
            }
            p[i].Length += next.Length;
            if (End(p[i]) > extent) p[i].Length = extent - p[i].Start;
            p.erase(p.begin() + std::ptrdiff_t(i + 1));
            changed = true;
        }
    }
}

void RaiseProfile(Profile& p, int32_t a1, int32_t a2, int32_t b1, int32_t b2, int32_t extent,
                  int32_t heightCap, int32_t blade) {
    const int64_t e = std::min<int64_t>(extent, int64_t{a2} + blade);
    const int32_t h = int32_t(std::min<int64_t>(heightCap, int64_t{b2} + blade));
    size_t c = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        if (p[i].Start <= a1) c = i;
    }
    const int32_t hc = p[c].Height;
    int32_t m = std::numeric_limits<int32_t>::min();
    size_t t = c;
    int32_t ht = hc;
    for (size_t i = 0; i < p.size(); ++i) {
        if (!IsUnderPiece(p[i].Start, End(p[i]), a1, e)) continue;
        m = std::max(m, p[i].Height);
        t = i;
        ht = p[i].Height;
        if (p[i].Height < h) p[i].Height = h;
    }
    // The part of c before the piece keeps its old height. It ends where the
    // piece starts: a piece later placed there needs the blade before this
    // one, and the room test of a position asks for it.
    if (p[c].Start != a1 && m <= b1) {
        SplitSegment(p, c, a1, hc, p[c].Height);
        ++t;
    }
    SplitSegment(p, t, int64_t{a2} + blade, p[t].Height, ht);
}

bool FindProfilePosition(const DemandPiece& candidate, int32_t rotation, const Profile& xProfile,
                         const Profile& yProfile, const PlacementFrame& frame,
                         const HoleIndex& holes, ProfilePosition& position) {
    position = NothingKept(frame);
    PositionSearch search(xProfile, yProfile, frame, holes, position);
    const bool both = candidate.CanRotate != 0 && candidate.Length != candidate.Width;
    const int32_t orientations[2] = {rotation, 1 - rotation};
    const int32_t count = both ? 2 : 1;
    auto dx = [&](int32_t o) { return o == 0 ? candidate.Length : candidate.Width; };
    auto dy = [&](int32_t o) { return o == 0 ? candidate.Width : candidate.Length; };
    for (int32_t k = 0; k < count; ++k)
        search.AtXStarts(orientations[k], dx(orientations[k]), dy(orientations[k]));
    for (int32_t k = 0; k < count; ++k)
        search.AtYStarts(orientations[k], dx(orientations[k]), dy(orientations[k]));
    for (int32_t k = 0; k < count; ++k)
        search.AtHoleEdges(orientations[k], dx(orientations[k]), dy(orientations[k]));
    return search.Found();
}

bool FindProfilePositionAlt(const PlyraChromosomeGuillotine& layout, int32_t k,
                            const Profile& xProfile, const Profile& yProfile,
                            const PlacementFrame& frame, const HoleIndex& holes, int32_t xLimit,
                            ProfilePosition& position) {
    position = NothingKept(frame);
    const PlacedPiece& piece = layout.Sheet.Pieces[k];
    PositionSearch search(xProfile, yProfile, frame, holes, position);
    search.LimitTo(&layout, k, xLimit);
    search.AtXStarts(0, piece.SizeX, piece.SizeY);
    search.AtYStarts(0, piece.SizeX, piece.SizeY);
    search.LimitTo(nullptr, k, xLimit);
    search.AtHoleEdges(0, piece.SizeX, piece.SizeY);
    return search.Found();
}

bool IsClearOfLaterPieces(const PlyraChromosomeGuillotine& layout, int32_t k, int32_t x, int32_t y,
                          int32_t blade) {
    const PlacedPiece& p = layout.Sheet.Pieces[k];
    for (int32_t j = k + 1; j < layout.Sheet.PieceCount; ++j) {
        const PlacedPiece& q = layout.Sheet.Pieces[j];
        const double dx = std::fabs(x + p.SizeX / 2.0 - (double(q.TopX) + q.BottomX) / 2.0);
        const double sx = blade + q.SizeX / 2.0 + p.SizeX / 2.0;
        const double dy = std::fabs(y + p.SizeY / 2.0 - (double(q.TopY) + q.BottomY) / 2.0);
        const double sy = blade + q.SizeY / 2.0 + p.SizeY / 2.0;
        if (dx < sx - kClearanceTolerance && dy < sy - kClearanceTolerance) return false;
    }
    return true;
}

void DecodeNested(PlyraChromosomeNested& c, const DemandPiece* candidates, int32_t n,
                  const PlacementFrame& frame) {
    Profile xp = NewProfile(frame.Length, n);
    Profile yp = NewProfile(frame.Width, n);
    const HoleIndex holes(frame.Holes, frame.HoleCount);
    ResetLayout(c);
    for (int32_t k = 0; k < n; ++k) {
        const int32_t p = c.Order[k];
        c.Placed[p] = kGeneNotPlaced;
        PlaceCandidate(c, candidates, p, xp, yp, frame, holes);
    }
    ClearLargestWastes(c);
}

void CompactLayoutToNested(const PlyraChromosomeGuillotine& g, PlyraChromosomeNested& c,
                           const DemandPiece* candidates, int32_t n, const PlacementFrame& frame) {
    Profile xp = NewProfile(frame.Length, n);
    Profile yp = NewProfile(frame.Width, n);
    const HoleIndex holes(frame.Holes, frame.HoleCount);
    ResetLayout(c);
    std::copy_n(g.Order, n, c.Order);
    std::copy_n(g.Rotation, n, c.Rotation);
    for (int32_t k = 0; k < g.Sheet.PieceCount; ++k) {
        PlacedPiece piece = g.Sheet.Pieces[k];
        ProfilePosition at;
        if (!FindProfilePositionAlt(g, k, xp, yp, frame, holes, piece.BottomX, at)) continue;
        piece.TopX = at.X;
        piece.TopY = at.Y;
        piece.BottomX = at.X + piece.SizeX;
        piece.BottomY = at.Y + piece.SizeY;
        for (int32_t j = 0; j < n; ++j) {
            if (candidates[j].OwnIndex == piece.DemandIndex) c.Placed[j] = 0;
        }
        AddPiece(c, piece, double(piece.SizeX) * double(piece.SizeY), xp, yp, frame);
    }
    if (c.Sheet.PieceCount < n) {
        for (int32_t i = 0; i < n; ++i) {
            const int32_t p = c.Order[i];
            if (c.Placed[p] == kGeneNotPlaced) {
                PlaceCandidate(c, candidates, p, xp, yp, frame, holes);
            }
        }
    }
    ClearLargestWastes(c);
}

}  // namespace lumbrix

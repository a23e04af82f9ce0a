// The hole index against the plain hole test that tries every hole in turn
// (OverlapsAnyHole): hand-made cases at the edges of the overlap rule, and
// generated hole sets of every kind (small and large holes, corners given in
// either order, extents that do not match the corners, coordinates up to the
// ends of the 32-bit range) with many rectangles each. Where a rectangle
// reaches into a hole, the far edge the index names must keep it in a hole
// wherever it stands before that edge.
#include "search/hole_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

#include "search/cut_single_sheet.h"
#include "support/job_generator.h"
#include "support/layout_records.h"

namespace lumbrix::testing {
namespace {

constexpr int kHoleSets = GeneratedJobCount(2000);
constexpr int kRectanglesPerSet = 60;
constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
constexpr int32_t kLeast = std::numeric_limits<int32_t>::min();

// A hole as the optimiser's SetHole keeps it: the corners as given, the
// extents their distances.
HoleRecord GivenHole(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    HoleRecord h = MakeHole(x1, y1, x2, y2);
    h.SizeX = int32_t(std::llabs(int64_t{x2} - x1));
    h.SizeY = int32_t(std::llabs(int64_t{y2} - y1));
    return h;
}

// Small holes far from the cases' holes, so that the index files the holes
// in its grid instead of trying every one.
std::vector<HoleRecord> WithFarHoles(std::vector<HoleRecord> holes) {
    for (int32_t i = 0; i < 30; ++i) {
        const int32_t x = 100000 + 50 * (i % 6), y = 100000 + 50 * (i / 6);
        holes.push_back(GivenHole(x, y, x + 10, y + 10));
    }
    return holes;
}

struct OverlapCase {
    const char* Name;
    HoleRecord Hole;
    WasteRectangle Rect;
    bool Overlaps;
};

TEST(HoleIndex, OverlapsByTheRuleOfTheHoleTest) {
    const OverlapCase cases[] = {
        {"touching at the right", GivenHole(0, 0, 10, 10), MakeWaste(10, 0, 20, 10), false},
        {"touching below", GivenHole(0, 0, 10, 10), MakeWaste(0, 10, 10, 20), false},
        {"touching at a corner", GivenHole(0, 0, 10, 10), MakeWaste(10, 10, 20, 20), false},
        {"one unit inside", GivenHole(0, 0, 10, 10), MakeWaste(9, 9, 20, 20), true},
        {"hole inside", GivenHole(2, 2, 4, 4), MakeWaste(0, 0, 10, 10), true},
        {"rectangle inside", GivenHole(0, 0, 100, 100), MakeWaste(40, 40, 50, 50), true},
        {"corners reversed", GivenHole(60, 60, 10, 0), MakeWaste(5, 5, 15, 15), true},
        {"corners reversed, apart", GivenHole(60, 60, 10, 0), MakeWaste(0, 0, 10, 10), false},
        {"line across", GivenHole(5, 0, 5, 50), MakeWaste(0, 10, 10, 20), true},
        {"line along the edge", GivenHole(10, 0, 10, 50), MakeWaste(0, 10, 10, 20), false},
        {"extents negative", MakeHole(20, 20, 0, 0), MakeWaste(5, 5, 15, 15), false},
        {"far outside", GivenHole(0, 0, 10, 10), MakeWaste(-500, -500, -400, -400), false},
        {"most of the range", GivenHole(kLeast / 2, kLeast / 2, kMost / 2, kMost / 2),
         MakeWaste(0, 0, 1, 1), true},
        {"at the far end", GivenHole(kMost - 10, 0, kMost, 10), MakeWaste(kMost - 1, 5, kMost, 6),
         true},
    };
    for (const OverlapCase& c : cases) {
        const std::vector<HoleRecord> holes = WithFarHoles({c.Hole});
        const int32_t count = int32_t(holes.size());
        EXPECT_EQ(TCutSingleSheet2D::OverlapsAnyHole(c.Rect, holes.data(), count), c.Overlaps)
            << c.Name;
        EXPECT_EQ(HoleIndex(holes.data(), count).Overlaps(c.Rect), c.Overlaps) << c.Name;
        EXPECT_EQ(HoleIndex(holes.data(), 1).Overlaps(c.Rect), c.Overlaps) << c.Name;
    }
    EXPECT_FALSE(HoleIndex().Overlaps(MakeWaste(0, 0, 10, 10)));
}

// Hole sets and rectangles drawn from one generator.
class HoleSets {
  public:
    explicit HoleSets(uint32_t seed) : random_(seed) {}

    // Up to 300 holes in a field of one scale: most of them small, some
    // large, some with their corners reversed, a few with extents that do
    // not match their corners.
    std::vector<HoleRecord> Next() {
        field_ = Chance(10) ? kMost / 2 : Draw(10, 5000);
        std::vector<HoleRecord> holes;
        const int32_t count = Draw(0, 300);
        for (int32_t i = 0; i < count; ++i) {
            const int32_t most = Chance(10) ? field_ : std::max(1, field_ / 30);
            int32_t x1 = Draw(-field_ / 10, field_), y1 = Draw(-field_ / 10, field_);
            int32_t x2 = x1 + Draw(0, most), y2 = y1 + Draw(0, most);
            if (Chance(20)) std::swap(x1, x2);
            if (Chance(20)) std::swap(y1, y2);
            HoleRecord h = GivenHole(x1, y1, x2, y2);
            if (Chance(3)) h.SizeX = Draw(-most, most);
            if (Chance(3)) h.SizeY = Draw(-most, most);
            holes.push_back(h);
        }
        return holes;
    }

    // A rectangle in or near the field, of any size up to the field's.
    WasteRectangle Rectangle() {
        const int32_t x = Draw(-field_ / 5, field_), y = Draw(-field_ / 5, field_);
        const int32_t most = Chance(20) ? field_ : std::max(1, field_ / 20);
        return MakeWaste(x, y, x + Draw(1, most), y + Draw(1, most));
    }

    int32_t Draw(int32_t lo, int32_t hi) {
        return lo + int32_t(random_() % (uint64_t(int64_t{hi} - lo) + 1));
    }

  private:
    bool Chance(int32_t percent) { return Draw(0, 99) < percent; }

    std::mt19937_64 random_;
    int32_t field_ = 0;
};

// The rectangle moved along y so that its top stands at y.
WasteRectangle MovedTo(const WasteRectangle& r, int64_t y) {
    return PieceRectangle(r.TopX, y, r.SizeX, r.SizeY);
}

TEST(HoleIndex, AnswersAsTheHoleTestOnGeneratedHoles) {
    HoleSets sets(20260413);
    int32_t overlaps = 0, tests = 0;
    for (int n = 0; n < kHoleSets; ++n) {
        const std::vector<HoleRecord> holes = sets.Next();
        const int32_t count = int32_t(holes.size());
        const HoleIndex index(holes.data(), count);
        for (int k = 0; k < kRectanglesPerSet; ++k) {
            const WasteRectangle r = sets.Rectangle();
            const bool plain = TCutSingleSheet2D::OverlapsAnyHole(r, holes.data(), count);
            ASSERT_EQ(index.Overlaps(r), plain) << "set " << n << " rectangle " << k;
            const int64_t to = index.ReachInto(r).ToY;
            ASSERT_EQ(to != HoleIndex::kNotBlocked, plain) << "set " << n << " rectangle " << k;
            ++tests;
            if (!plain) continue;
            ++overlaps;
            ASSERT_GT(to, r.TopY) << "set " << n << " rectangle " << k;
            const int64_t between =
                to - 1 - sets.Draw(0, int32_t(std::min<int64_t>(to - 1 - r.TopY, kMost)));
            for (int64_t y : {to - 1, between}) {
                if (y + r.SizeY > kMost) continue;
                ASSERT_TRUE(TCutSingleSheet2D::OverlapsAnyHole(MovedTo(r, y), holes.data(), count))
                    << "set " << n << " rectangle " << k << " moved to " << y;
            }
        }
    }
    // Both answers occur often.
    EXPECT_GT(overlaps, tests / 5);
    EXPECT_LT(overlaps, tests * 4 / 5);
}

// The rectangle moved right and down so that its corner stands at (x, y).
WasteRectangle MovedTo(const WasteRectangle& r, int64_t x, int64_t y) {
    return PieceRectangle(x, y, r.SizeX, r.SizeY);
}

// Where the index holds a piece, the far edges along x and y that it names
// keep the piece in a hole in every orientation it may lie in wherever its
// corner stands before both: moved right, down or both, to the last unit
// before them or halfway there.
void ExpectHeldBeforeTheFarEdges(const HoleIndex& index, const std::vector<HoleRecord>& holes,
                                 const WasteRectangle& lying, bool mayTurn) {
    const HoleIndex::Reach to =
        index.PieceReach(lying.TopX, lying.TopY, lying.SizeX, lying.SizeY, mayTurn);
    if (!to.Blocked()) return;
    ASSERT_GT(to.ToX, lying.TopX);
    const int64_t xs[] = {lying.TopX, (lying.TopX + to.ToX - 1) / 2, to.ToX - 1};
    const int64_t ys[] = {lying.TopY, (lying.TopY + to.ToY - 1) / 2, to.ToY - 1};
    const WasteRectangle turned = PieceRectangle(lying.TopX, lying.TopY, lying.SizeY, lying.SizeX);
    for (int32_t o = 0; o < (mayTurn ? 2 : 1); ++o) {
        const WasteRectangle& r = o == 0 ? lying : turned;
        for (int64_t x : xs) {
            for (int64_t y : ys) {
                if (x + r.SizeX > kMost || y + r.SizeY > kMost) continue;
                ASSERT_TRUE(TCutSingleSheet2D::OverlapsAnyHole(MovedTo(r, x, y), holes.data(),
                                                               int32_t(holes.size())))
                    << "orientation " << o << " moved to " << x << ", " << y;
            }
        }
    }
}

// A piece that may turn is held only where it reaches into a hole both ways,
// and stays held before the far edges that the index names.
TEST(HoleIndex, APieceIsHeldUpOnlyWhereEveryOrientationReachesIntoAHole) {
    HoleSets sets(412);
    for (int n = 0; n < kHoleSets / 4; ++n) {
        const std::vector<HoleRecord> holes = sets.Next();
        const int32_t count = int32_t(holes.size());
        const HoleIndex index(holes.data(), count);
        for (int k = 0; k < kRectanglesPerSet; ++k) {
            const WasteRectangle lying = sets.Rectangle();
            const WasteRectangle turned =
                PieceRectangle(lying.TopX, lying.TopY, lying.SizeY, lying.SizeX);
            for (bool mayTurn : {false, true}) {
                const int64_t to =
                    index.PieceReach(lying.TopX, lying.TopY, lying.SizeX, lying.SizeY, mayTurn).ToY;
                const bool held =
                    TCutSingleSheet2D::OverlapsAnyHole(lying, holes.data(), count) &&
                    (!mayTurn || TCutSingleSheet2D::OverlapsAnyHole(turned, holes.data(), count));
                ASSERT_EQ(to != HoleIndex::kNotBlocked, held) << "set " << n << " piece " << k;
                ASSERT_NO_FATAL_FAILURE(ExpectHeldBeforeTheFarEdges(index, holes, lying, mayTurn))
                    << "set " << n << " piece " << k;
                if (!held) continue;
                for (int32_t o = 0; o < (mayTurn ? 2 : 1); ++o) {
                    const WasteRectangle& r = o == 0 ? lying : turned;
                    if (to - 1 + r.SizeY > kMost) continue;
                    ASSERT_TRUE(
                        TCutSingleSheet2D::OverlapsAnyHole(MovedTo(r, to - 1), holes.data(), count))
                        << "set " << n << " piece " << k << " orientation " << o;
                }
            }
        }
    }
}

}  // namespace
}  // namespace lumbrix::testing

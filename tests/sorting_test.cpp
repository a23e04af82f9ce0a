// The tolerant comparison, the fixed quicksort and the stock and demand piece sorts.
#include "engine/sorting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace lumbrix {
namespace {

// Pins down the exact results of the tolerant comparison, the generic quicksort and the two piece
// sorts. The small quicksort cases use comparators that record their calls in file-level
// variables, so each test resets those before it sorts. The stock and demand cases build records
// with small helpers, sort an inclusive index range and read the outcome back through external
// identifiers. The larger cases draw from fixed seeds, so a failure repeats, and check order as
// well as the integrity of the moved records.
TEST(CompareValueTest, EqualWithinTolerance) {
    struct Case {
        double a, b, tolerance;
        int expected;
    };
    // The boundary case uses 0.5, 0.75 and 0.25 because binary floating point holds them exactly,
    // so the difference really equals the tolerance. Decimal values such as 1.0 and 1.01 would be
    // decided by rounding.
    const Case cases[] = {
        {1.0, 1.0, 0.01, 0},        {1.0, 1.005, 0.01, 0},
        {0.5, 0.75, 0.25, 0},  // a difference of exactly the tolerance is still equal
        {1.0, 1.02, 0.01, -1},      {1.02, 1.0, 0.01, 1},
        {-5.0, 5.0, 0.001, -1},     {100.0005, 100.0, 0.001, 0},
        {100.002, 100.0, 0.001, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareValue(c.a, c.b, c.tolerance), c.expected) << c.a << " vs " << c.b;
    }
}

// ---- QuickSort ------------------------------------------------------------------------------

// An element with a sort key and a tag that tells equal keys apart.
struct Tagged {
    int key;
    char tag;
};

// CompareTagged only ever adds to this, so the count is per sort only if the caller sets it to 0
// first.
int g_comparisons = 0;

int CompareTagged(const void* a, const void* b) {
    ++g_comparisons;
    const int ka = static_cast<const Tagged*>(a)->key;
    const int kb = static_cast<const Tagged*>(b)->key;
    // Gives -1, 0 or 1 without subtracting the keys, which could overflow: for keys 2 and 1 it is
    // 1 - 0 = 1.
    return (ka > kb) - (ka < kb);
}

// Builds elements from keys, tagged 'a', 'b', ... in input order.
std::vector<Tagged> FromKeys(const std::vector<int>& keys) {
    std::vector<Tagged> v;
    // The cast is needed because 'a' + i has type size_t, and brace initialisation refuses to
    // narrow that to char. Up to 26 keys get letters as tags.
    for (size_t i = 0; i < keys.size(); ++i) v.push_back({keys[i], static_cast<char>('a' + i)});
    return v;
}

// The tags read in sorted order show the permutation applied: keys {2, 1} become "ba".
std::string Tags(const std::vector<Tagged>& v) {
    std::string s;
    for (const Tagged& t : v) s += t.tag;
    return s;
}

// Orders and comparison counts traced by hand through the median-of-three and the partition.
TEST(QuickSortTest, TieOrderAndComparisonCountOnSmallInputs) {
    struct Case {
        std::vector<int> keys;
        std::string expectedTags;
        int expectedComparisons;
    };
    // The expected strings fix the order of ties too, which a check on keys alone would miss. In
    // {2, 1, 2, 1, 2} the ones are b and d and the twos a, c and e; "bdeca" says the twos come out
    // as e, c, a.
    const Case cases[] = {
        {{}, "", 0},
        {{5}, "a", 0},
        {{1, 1}, "ab", 1},
        {{2, 1}, "ba", 1},
        {{1, 1, 1}, "bac", 3},  // the final exchange of first and middle
        {{1, 2, 3}, "abc", 2},
        {{3, 2, 1}, "cba", 3},
        {{1, 1, 1, 1, 1}, "abcde", 8},
        {{2, 1, 2, 1, 2}, "bdeca", 9},
        {{2, 3, 1, 2, 3, 1}, "fcdaeb", 13},
        {{2, 3, 3, 1, 1}, "edabc", 9},
    };
    for (const Case& c : cases) {
        std::vector<Tagged> v = FromKeys(c.keys);
        // Without this reset the counts of the earlier cases would be added to this one.
        g_comparisons = 0;
        QuickSort(v.data(), static_cast<int32_t>(v.size()), sizeof(Tagged), CompareTagged);
        EXPECT_EQ(Tags(v), c.expectedTags) << "input of " << c.keys.size() << " keys";
        EXPECT_EQ(g_comparisons, c.expectedComparisons) << "input " << c.expectedTags;
    }
}

// Which elements were compared with the pivot (the element at index 0 during the partition).
std::vector<char> g_comparedWithPivot;

// Records a call only when the element tagged 'a' is the second argument, so it depends on the
// sort passing the pivot there. The first argument's tag is what gets stored.
int CompareAndRecord(const void* a, const void* b) {
    const Tagged* ta = static_cast<const Tagged*>(a);
    const Tagged* tb = static_cast<const Tagged*>(b);
    if (tb->tag == 'a') g_comparedWithPivot.push_back(ta->tag);
    return (ta->key > tb->key) - (ta->key < tb->key);
}

TEST(QuickSortTest, AllEqualElementsAreComparedOnceInOnePartition) {
    // The parentheses matter: they give seven keys of value 4, where braces would give the two
    // keys 7 and 4.
    std::vector<Tagged> v = FromKeys(std::vector<int>(7, 4));
    g_comparedWithPivot.clear();
    QuickSort(v.data(), 7, sizeof(Tagged), CompareAndRecord);
    EXPECT_EQ(Tags(v), "abcdefg");
    // b..g once each during the scan; g again in the cursor check that closes the partition;
    // before that the median-of-three compares the middle element d with a.
    const std::vector<char> expected = {'d', 'b', 'c', 'd', 'e', 'f', 'g', 'g'};
    EXPECT_EQ(g_comparedWithPivot, expected);
}

// An element wider than a machine word, so that the byte-wise exchange is exercised.
struct Wide {
    int32_t key;
    int32_t serial;
    char pad[9];
};

int CompareWide(const void* a, const void* b) {
    const int32_t ka = static_cast<const Wide*>(a)->key;
    const int32_t kb = static_cast<const Wide*>(b)->key;
    return (ka > kb) - (ka < kb);
}

TEST(QuickSortTest, SortsLargeInputsWithManyTies) {
    std::mt19937 rng(42);
    // A range of 1 makes all keys equal, 3 gives long runs of ties, and 100000 leaves few ties in
    // the smaller inputs.
    for (int keyRange : {1, 3, 50, 100000}) {
        for (int n : {4, 5, 17, 1000, 20000}) {
            std::vector<Wide> v(n);
            for (int i = 0; i < n; ++i) {
                v[i].key = static_cast<int32_t>(rng() % keyRange);
                v[i].serial = i;
                std::fill(std::begin(v[i].pad), std::end(v[i].pad), static_cast<char>(i));
            }
            // The unsorted vector is kept because a serial is an index into it, which the checks
            // below use to find each element's original.
            std::vector<Wide> sorted = v;
            QuickSort(sorted.data(), n, sizeof(Wide), CompareWide);
            // Only keys are compared, since the order among ties is left open here.
            ASSERT_TRUE(std::is_sorted(sorted.begin(), sorted.end(),
                                       [](auto& x, auto& y) { return x.key < y.key; }))
                << "n " << n << " range " << keyRange;
            // Every element arrives whole: its serial still matches its key and padding.
            std::vector<bool> seen(n, false);
            for (const Wide& w : sorted) {
                ASSERT_EQ(w.key, v[w.serial].key);
                // This byte lies at offset 16, the last one of the members. An exchange that moved
                // only two eight-byte words would leave it behind.
                ASSERT_EQ(w.pad[8], static_cast<char>(w.serial));
                // No serial may occur twice; with n elements checked, that means every input
                // element is present exactly once.
                ASSERT_FALSE(seen[w.serial]);
                seen[w.serial] = true;
            }
        }
    }
}

TEST(QuickSortTest, SortedAndReversedInputs) {
    for (bool reversed : {false, true}) {
        std::vector<Wide> v(50000);
        // Keys run 0 to 49999, or 50000 down to 1 when reversed. They are distinct, so the check
        // below can demand strictly rising keys. Splitting off one element per partition would
        // take about 1.25 billion comparisons on this size.
        for (int i = 0; i < 50000; ++i) v[i] = {reversed ? 50000 - i : i, i, {}};
        QuickSort(v.data(), 50000, sizeof(Wide), CompareWide);
        for (int i = 1; i < 50000; ++i) ASSERT_LT(v[i - 1].key, v[i].key);
    }
}

// ---- Stock pieces -------------------------------------------------------------------------

StockPiece Stock(int32_t length, int32_t width, int32_t priority, int32_t ownIndex) {
    StockPiece s;
    s.Length = length;
    s.Width = width;
    s.Priority = priority;
    s.OwnIndex = ownIndex;
    // The identifier is derived from the own index, so the sorted identifiers tell which record
    // landed where: own index 4 shows up as 1004.
    s.ExternalID = 1000 + ownIndex;
    return s;
}

std::vector<int32_t> ExternalIDs(const std::vector<StockPiece>& v) {
    std::vector<int32_t> ids;
    for (const StockPiece& s : v) ids.push_back(s.ExternalID);
    return ids;
}

TEST(SortStockPiecesTest, PriorityThenAreaThenOwnIndex) {
    // Within priority 0 the areas are 2, 12, 12 and 25. The two twelves are ordered by own index 1
    // before 4, which gives 1005, 1001, 1004, 1003 ahead of the later priorities.
    std::vector<StockPiece> v = {
        Stock(3, 4, 0, 4),    // area 12
        Stock(10, 10, 1, 0),  // larger area but a later priority
        Stock(2, 6, 0, 1),    // area 12 too: OwnIndex decides
        Stock(1, 1, 2, 2),   Stock(5, 5, 0, 3), Stock(1, 2, 0, 5),
    };
    // The last argument is the index of the last record, not a count, hence the - 1.
    SortStockPieces(v.data(), 0, static_cast<int32_t>(v.size()) - 1);
    const std::vector<int32_t> expected = {1005, 1001, 1004, 1003, 1000, 1002};
    EXPECT_EQ(ExternalIDs(v), expected);
}

TEST(SortStockPiecesTest, SortsOnlyTheGivenRange) {
    std::vector<StockPiece> v = {Stock(9, 9, 0, 0), Stock(5, 5, 0, 1), Stock(1, 1, 0, 2),
                                 Stock(2, 2, 0, 3)};
    // Only areas 25 and 1 change places. The 81 in front and the 4 at the end would both move if
    // the sort reached past its bounds.
    SortStockPieces(v.data(), 1, 2);
    const std::vector<int32_t> expected = {1000, 1002, 1001, 1003};
    EXPECT_EQ(ExternalIDs(v), expected);
}

TEST(SortStockPiecesTest, HolesTravelWithTheirPiece) {
    // The areas 81, 25 and 1 are in falling order, so the first and last records have to be
    // exchanged along with their hole lists.
    std::vector<StockPiece> v = {Stock(9, 9, 0, 0), Stock(5, 5, 0, 1), Stock(1, 1, 0, 2)};
    for (StockPiece& s : v) {
        s.NumberOfHoles = 2;
        s.Holes.resize(2);
        // Hole identifiers are computed from the owner's, so a mixed-up list is noticed: piece
        // 1002 owns holes 10020 and 10021.
        s.Holes[0].ExternalID = s.ExternalID * 10;
        s.Holes[1].ExternalID = s.ExternalID * 10 + 1;
    }
    SortStockPieces(v.data(), 0, 2);
    for (const StockPiece& s : v) {
        ASSERT_EQ(s.Holes.size(), 2u);
        EXPECT_EQ(s.Holes[0].ExternalID, s.ExternalID * 10);
        EXPECT_EQ(s.Holes[1].ExternalID, s.ExternalID * 10 + 1);
    }
}

// Records that were never given their own index all carry the same one: exchanging two of
// them that equal the pivot must not go on forever.
TEST(SortStockPiecesTest, EndsWhenRecordsCompareEqual) {
    std::mt19937 rng(7);
    for (int n : {2, 3, 4, 9, 200}) {
        // With one size every side is 1, so the records differ at most in priority and nearly all
        // comparisons in the longer inputs are ties.
        for (int sizes : {1, 2, 5}) {
            std::vector<StockPiece> v;
            for (int i = 0; i < n; ++i) {
                const int32_t side = 1 + static_cast<int32_t>(rng() % sizes);
                v.push_back(Stock(side, side, static_cast<int32_t>(rng() % 2), 0));
            }
            SortStockPieces(v.data(), 0, n - 1);
            EXPECT_TRUE(std::is_sorted(v.begin(), v.end(),
                                       [](auto& a, auto& b) {
                                           return a.Priority != b.Priority
                                                      ? a.Priority < b.Priority
                                                      : a.Length * a.Width < b.Length * b.Width;
                                       }))
                << "n " << n << " sizes " << sizes;
        }
    }
}

TEST(SortStockPiecesTest, ManyDistinctRecords) {
    std::mt19937 rng(3);
    std::vector<StockPiece> v;
    for (int i = 0; i < 3000; ++i) {
        // There are at most 20 * 20 * 3 = 1200 combinations of sides and priority for 3000
        // records, so ties are certain. The distinct own index i settles them, which leaves
        // exactly one correct order to compare with.
        v.push_back(Stock(1 + static_cast<int32_t>(rng() % 20),
                          1 + static_cast<int32_t>(rng() % 20), static_cast<int32_t>(rng() % 3),
                          i));
    }
    std::vector<StockPiece> expected = v;
    std::sort(expected.begin(), expected.end(), [](const StockPiece& a, const StockPiece& b) {
        const int64_t areaA = int64_t{a.Length} * a.Width;
        const int64_t areaB = int64_t{b.Length} * b.Width;
        if (a.Priority != b.Priority) return a.Priority < b.Priority;
        if (areaA != areaB) return areaA < areaB;
        return a.OwnIndex < b.OwnIndex;
    });
    SortStockPieces(v.data(), 0, 2999);
    EXPECT_EQ(ExternalIDs(v), ExternalIDs(expected));
}

// ---- Demand pieces ------------------------------------------------------------------------

DemandPiece Demand(int32_t length, int32_t width, int32_t priority, int32_t fitCount,
                   int32_t externalID) {
    DemandPiece d;
    d.Length = length;
    d.Width = width;
    d.Priority = priority;
    d.FitCount = fitCount;
    d.ExternalID = externalID;
    return d;
}

// After a sort, map[k] is the input position of the piece that now stands at position k.
struct DemandSorted {
    std::vector<int32_t> externalIDs;
    std::vector<int32_t> map;
};

// Takes the pieces by value, so the caller's vector keeps its input order and can be looked up
// through the returned map.
DemandSorted SortDemand(std::vector<DemandPiece> v) {
    std::vector<int32_t> map(v.size());
    // The map has to start as the identity; the sort moves its entries together with the pieces,
    // and only then does an entry name an input position.
    std::iota(map.begin(), map.end(), 0);
    SortDemandPieces(v.data(), map.data(), 0, static_cast<int32_t>(v.size()) - 1);
    DemandSorted out;
    for (const DemandPiece& d : v) out.externalIDs.push_back(d.ExternalID);
    out.map = map;
    return out;
}

TEST(SortDemandPiecesTest, PriorityThenFitCountThenLargerAreaFirst) {
    // Piece 101 leads by priority. Of the rest, 103 and 102 fit once and go by area, 9 before 4,
    // and 100 follows with its fit count of 2.
    const DemandSorted s = SortDemand({
        Demand(5, 2, 1, 2, 100),  // area 10, fits on two stock pieces
        Demand(1, 1, 0, 5, 101),  // earliest priority despite fitting everywhere
        Demand(2, 2, 1, 1, 102),
        Demand(3, 3, 1, 1, 103),
    });
    EXPECT_EQ(s.externalIDs, (std::vector<int32_t>{101, 103, 102, 100}));
    EXPECT_EQ(s.map, (std::vector<int32_t>{1, 3, 2, 0}));
}

// Pieces equal in every key keep the order the partition steps give, traced by hand.
TEST(SortDemandPiecesTest, EquivalentPiecesFallInPartitionOrder) {
    struct Case {
        int count;
        std::vector<int32_t> expectedIDs;
        std::vector<int32_t> expectedMap;
    };
    // No further key separates such pieces, so the input order is not kept: two equal pieces come
    // out exchanged. Each map entry is the identifier less 10.
    const Case cases[] = {
        {2, {11, 10}, {1, 0}},
        {3, {12, 11, 10}, {2, 1, 0}},
        {4, {12, 13, 10, 11}, {2, 3, 0, 1}},
    };
    for (const Case& c : cases) {
        std::vector<DemandPiece> v;
        for (int i = 0; i < c.count; ++i) v.push_back(Demand(4, 3, 0, 1, 10 + i));
        const DemandSorted s = SortDemand(v);
        EXPECT_EQ(s.externalIDs, c.expectedIDs) << c.count << " pieces";
        EXPECT_EQ(s.map, c.expectedMap) << c.count << " pieces";
    }
}

TEST(SortDemandPiecesTest, MapFollowsThePiecesInLargeInputs) {
    std::mt19937 rng(11);
    std::vector<DemandPiece> v;
    for (int i = 0; i < 2000; ++i) {
        v.push_back(Demand(1 + static_cast<int32_t>(rng() % 6), 1 + static_cast<int32_t>(rng() % 6),
                           static_cast<int32_t>(rng() % 3), static_cast<int32_t>(rng() % 4), i));
    }
    const DemandSorted s = SortDemand(v);
    for (size_t k = 0; k < v.size(); ++k) {
        // The input vector is still unsorted here, so this ties the map to the pieces and not just
        // to a plausible order.
        ASSERT_EQ(s.externalIDs[k], v[s.map[k]].ExternalID);
    }
    for (size_t k = 1; k < v.size(); ++k) {
        const DemandPiece& a = v[s.map[k - 1]];
        const DemandPiece& b = v[s.map[k]];
        ASSERT_LE(a.Priority, b.Priority);
        // A later key counts only when the earlier ones are equal, so a pair already decided by
        // priority is not tested further.
        if (a.Priority != b.Priority) continue;
        ASSERT_LE(a.FitCount, b.FitCount);
        if (a.FitCount != b.FitCount) continue;
        // Area runs the other way from the first two keys: the larger piece comes first, and equal
        // areas are allowed.
        ASSERT_GE(a.Length * a.Width, b.Length * b.Width);
    }
}

}  // namespace
}  // namespace lumbrix

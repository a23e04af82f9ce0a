// Initial piece orders, priority groups, the factor-pair table and the
// stage-level rule.
#include "search/piece_orders.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "engine/random.h"
#include "support/layout_records.h"

namespace lumbrix {
namespace {

// Checks index orders, priority groups and the factor-pair table on small inputs whose results can
// be worked out by hand, and the table also against a slow reference builder. FactorPairs is
// shared by the tests, so each test that builds it frees it with the same size before ending. Sort
// ranges and group ends are inclusive last indices, and the sorts rearrange an index array while
// the pieces stay put. The random-order tests reseed the generator and compare the next draw,
// which reveals how many numbers a call consumed.
DemandPiece Piece(int32_t length, int32_t width, int32_t priority = 0, int32_t fit = 0) {
    DemandPiece p = testing::MakeDemand(length, width, 0, priority);
    p.FitCount = fit;
    return p;
}
// The table as the pairs are defined: for each k every a, then b from a up.
std::vector<std::vector<std::pair<int32_t, int32_t>>> StraightforwardTable(int32_t n) {
    // The extra row lets k index the table directly; row 0 stays empty because k starts at 1.
    std::vector<std::vector<std::pair<int32_t, int32_t>>> table(size_t(n) + 1);
    for (int32_t k = 1; k <= n; ++k) {
        for (int32_t a = 1; a <= n; ++a) {
            // The bound n / a keeps a * b at or below n, and starting at a meets each unordered
            // pair once. With n = 10 and k = 6, a = 1 finds b = 6 and a = 2 finds b = 3, while a =
            // 3 only tries 3 * 3 = 9.
            for (int32_t b = a; b <= n / a; ++b) {
                if (a * b != k) continue;
                table[k].push_back({a, b});
                // The mirrored pair follows at once, which fixes the order {1, 4}, {4, 1}, {2, 2}
                // for 4; a square pair is its own mirror and is listed once.
                if (a != b) table[k].push_back({b, a});
            }
        }
    }
    return table;
}

TEST(FactorPairTable, ListsPairsInTheirDefinedOrder) {
    BuildFactorPairTable(10);
    auto pairs = [](int32_t k) {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (int32_t i = 0; i < FactorPairs.Count(k); ++i) {
            out.push_back({FactorPairs.Pairs(k)[i].A, FactorPairs.Pairs(k)[i].B});
        }
        return out;
    };
    using V = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(pairs(0), V{});
    EXPECT_EQ(pairs(1), (V{{1, 1}}));
    EXPECT_EQ(pairs(4), (V{{1, 4}, {4, 1}, {2, 2}}));
    EXPECT_EQ(pairs(6), (V{{1, 6}, {6, 1}, {2, 3}, {3, 2}}));
    EXPECT_EQ(pairs(7), (V{{1, 7}, {7, 1}}));
    FreeFactorPairTable(10);
    // A freed table reports -1, distinct from a table built for n = 0, whose size is 0.
    EXPECT_EQ(FactorPairs.Size(), -1);
}

TEST(FactorPairTable, FastBuildEqualsTheStraightforwardOne) {
    std::vector<int32_t> sizes;
    for (int32_t n = 0; n <= 120; ++n) sizes.push_back(n);
    for (int32_t n : {127, 128, 360, 500, 719, 720}) sizes.push_back(n);
    for (int32_t n : sizes) {
        const auto expected = StraightforwardTable(n);
        BuildFactorPairTable(n);
        ASSERT_EQ(FactorPairs.Size(), n);
        for (int32_t k = 0; k <= n; ++k) {
            // A fatal check, because the loop below reads as many entries as the reference has and
            // would run past a shorter row.
            ASSERT_EQ(FactorPairs.Count(k), int32_t(expected[k].size())) << "n " << n << " k " << k;
            for (size_t i = 0; i < expected[k].size(); ++i) {
                ASSERT_EQ(FactorPairs.Pairs(k)[i].A, expected[k][i].first) << n << " " << k;
                ASSERT_EQ(FactorPairs.Pairs(k)[i].B, expected[k][i].second) << n << " " << k;
            }
        }
        FreeFactorPairTable(n);
    }
}

TEST(PriorityGroups, SplitsByPriorityAndFlagsUniformGroups) {
    // Equal priorities already stand next to each other here: 1, 1, 2, 2, 7.
    const std::vector<DemandPiece> c = {Piece(5, 5, 1), Piece(5, 5, 1), Piece(4, 5, 2),
                                        Piece(5, 4, 2), Piece(3, 3, 7)};
    PriorityGroupTable t;
    t.Build(c.data(), int32_t(c.size()));
    ASSERT_EQ(t.GroupCount, 3);
    EXPECT_EQ(std::vector<int32_t>(t.GroupEnd, t.GroupEnd + 3), (std::vector<int32_t>{1, 3, 4}));
    EXPECT_EQ(std::vector<int32_t>(t.GroupOf, t.GroupOf + 5),
              (std::vector<int32_t>{0, 0, 1, 1, 2}));
    // Group 1 holds a 4x5 and a 5x4 piece. They are equal only after a turn, so the group does not
    // count as uniform; the single piece of group 2 does.
    EXPECT_EQ(std::vector<uint8_t>(t.GroupSameSize, t.GroupSameSize + 3),
              (std::vector<uint8_t>{1, 0, 1}));

    const std::vector<DemandPiece> one = {Piece(2, 3), Piece(2, 3), Piece(2, 3)};
    // Building again replaces the earlier result, so the count falls from 3 to 1.
    t.Build(one.data(), 3);
    EXPECT_EQ(t.GroupCount, 1);
    EXPECT_EQ(t.GroupEnd[0], 2);
    EXPECT_EQ(t.GroupSameSize[0], 1);
}

TEST(IndexSorts, OrderByPriorityFitCountThenTheirOwnKey) {
    // Priority and fit count come before the third key.
    const std::vector<DemandPiece> c = {Piece(10, 1, 1), Piece(2, 9, 0, 3), Piece(3, 3, 0, 1),
                                        Piece(8, 2, 0, 1), Piece(1, 5, 0, 1)};
    // The sort permutes this array in place, so it is set back to the identity before each of the
    // three sorts.
    std::vector<int32_t> order = {0, 1, 2, 3, 4};
    SortDemandIndexByArea(c.data(), order.data(), 0, 4);
    // Piece 1 has the largest area, 18, but its fit count of 3 puts it behind the pieces with 1;
    // piece 0 comes last for its priority of 1.
    EXPECT_EQ(order, (std::vector<int32_t>{3, 2, 4, 1, 0}));  // areas 16, 9, 5 at fit 1
    order = {0, 1, 2, 3, 4};
    SortDemandIndexByLongerSide(c.data(), order.data(), 0, 4);
    EXPECT_EQ(order, (std::vector<int32_t>{3, 4, 2, 1, 0}));  // longer sides 8, 5, 3
    order = {0, 1, 2, 3, 4};
    SortDemandIndexByShorterSide(c.data(), order.data(), 0, 4);
    EXPECT_EQ(order, (std::vector<int32_t>{2, 3, 4, 1, 0}));  // shorter sides 3, 2, 1
}

TEST(SeedOrders, MoveRunsAsWholesWithinEachGroup) {
    // Group 0: runs A (one 2x2, area 4), B (three 1x1, area 3), C (one 3x1, area 3).
    // Group 1: one run.
    const std::vector<DemandPiece> c = {Piece(2, 2), Piece(1, 1), Piece(1, 1),
                                        Piece(1, 1), Piece(3, 1), Piece(9, 9, 1)};
    // Last positions of the two groups: 0 to 4 and 5 to 5.
    const int32_t ends[] = {4, 5};
    std::vector<int32_t> order(6);
    // The array arrives filled with zeros and comes back as a full permutation, so the starting
    // order is written by the call itself.
    SeedOrderByTotalArea(c.data(), order.data(), 6, ends, 2);
    EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));  // 4, 3, 3: equal totals stay
    SeedOrderByCount(c.data(), order.data(), 6, ends, 2);
    // Run B moves ahead of A as a block, A and C keep their order with one member each, and piece
    // 5 cannot leave its group.
    EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 3, 0, 4, 5}));  // three members first

    // A group of one run draws no random number.
    const std::vector<DemandPiece> same = {Piece(2, 2), Piece(2, 2), Piece(2, 2)};
    const int32_t end[] = {2};
    SeedRandom(7);
    SeedOrderRandom(same.data(), order.data(), 3, end, 1);
    const int32_t next = DrawRandom();
    // Seeding again with 7 replays the sequence: if the call had drawn a number, the value kept in
    // next would be the second of the sequence and not the first.
    SeedRandom(7);
    EXPECT_EQ(next, DrawRandom());
    // Only three entries were rewritten; the array still has six from the checks above.
    EXPECT_EQ(std::vector<int32_t>(order.begin(), order.begin() + 3),
              (std::vector<int32_t>{0, 1, 2}));
}

TEST(SeedOrders, RandomOrderDrawsOneNumberPerExchange) {
    // Two runs in one group: one exchange, with r = rand() % 1 = 0.
    const std::vector<DemandPiece> c = {Piece(2, 2), Piece(1, 1), Piece(1, 1)};
    const int32_t end[] = {2};
    std::vector<int32_t> order(3);
    SeedRandom(3);
    SeedOrderRandom(c.data(), order.data(), 3, end, 1);
    // Any remainder by 1 is 0, so this result does not depend on the seed: the run of piece 0 and
    // the run of pieces 1 and 2 change places.
    EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 0}));
    const int32_t next = DrawRandom();
    SeedRandom(3);
    // Stands for the one draw of the exchange, after which both sequences must be level again.
    DrawRandom();
    EXPECT_EQ(next, DrawRandom());
}

TEST(StageLevel, FollowsTheNumberOfStages) {
    // With three stages the first argument decides and the flag does not help; with one stage even
    // 0 passes; with two stages the flag decides, so 5 without it fails.
    EXPECT_TRUE(IsStageLevelReached(1, false, 3));
    EXPECT_FALSE(IsStageLevelReached(0, true, 3));
    EXPECT_TRUE(IsStageLevelReached(0, false, 1));
    EXPECT_TRUE(IsStageLevelReached(9, false, 1));
    EXPECT_TRUE(IsStageLevelReached(0, true, 2));
    EXPECT_FALSE(IsStageLevelReached(5, false, 2));
}

TEST(QuickSortIntPairs, PairsMoveWithTheirKeys) {
    // Each pair carries ten times its key in B, so a pair left behind by its key shows up at once.
    int32_t keys[] = {5, 1, 4, 2, 3};
    FactorPair pairs[] = {{5, 50}, {1, 10}, {4, 40}, {2, 20}, {3, 30}};
    QuickSortIntPairs(keys, pairs, 0, 4);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(keys[i], i + 1);
        EXPECT_EQ(pairs[i].B, (i + 1) * 10);
    }
}

// The ascending comparison of the library quicksort answers by sign for every
// pair of ints, also where their difference leaves the 32-bit range.
TEST(IntComparison, SignFollowsTheOrderOverTheWholeRange) {
    constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
    constexpr int32_t kHighest = std::numeric_limits<int32_t>::max();
    struct Case {
        int32_t a, b;
        int sign;
    };
    // 1073741824 minus -1073741824 is 2147483648, one more than an int32_t holds, so a comparison
    // by plain subtraction could not give the right sign for such rows.
    const Case cases[] = {
        {3, 7, -1},
        {7, 3, 1},
        {-5, -5, 0},
        {1073741824, -1073741824, 1},
        {-1073741824, 1073741824, -1},
        {kHighest, kLowest, 1},
        {kLowest, kHighest, -1},
        {kLowest, 1, -1},
        {kHighest, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.a) + " " + ::testing::PrintToString(c.b));
        for (auto compare : {&CompareIntAscending2, &CompareIntAscending3}) {
            const int r = compare(&c.a, &c.b);
            // Reduces the result to -1, 0 or 1, because the size of a comparison result carries no
            // meaning.
            EXPECT_EQ((r > 0) - (r < 0), c.sign);
        }
    }
}

}  // namespace
}  // namespace lumbrix

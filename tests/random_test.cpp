// The engine's linear congruential generator: seeding and the sequence of draws.
#include "engine/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace lumbrix {
namespace {

// Expected values worked out from state = state * 22695477 + 1 (mod 2^32), draw =
// (state >> 16) & 0x7FFF, with the seeding draw discarded.
TEST(RandomTest, FirstFiveDrawsAfterSeeding) {
    struct Case {
        uint32_t seed;
        std::array<int32_t, 5> draws;
    };
    const Case cases[] = {
        {0, {346, 130, 10982, 1090, 11656}},
        {1, {130, 10982, 1090, 11656, 7117}},
        {7, {31604, 10557, 7276, 9515, 12651}},
        {12345, {24996, 10921, 23577, 19316, 10386}},
    };
    for (const Case& c : cases) {
        SeedRandom(c.seed);
        for (size_t k = 0; k < c.draws.size(); ++k) {
            EXPECT_EQ(DrawRandom(), c.draws[k]) << "seed " << c.seed << " draw " << k;
        }
    }
}

TEST(RandomTest, ReseedingRestartsTheSequence) {
    SeedRandom(7);
    DrawRandom();
    DrawRandom();
    SeedRandom(7);
    EXPECT_EQ(DrawRandom(), 31604);
}

TEST(RandomTest, DrawsStayInFifteenBits) {
    SeedRandom(0xFFFFFFFFu);
    for (int k = 0; k < 10000; ++k) {
        const int32_t d = DrawRandom();
        ASSERT_GE(d, 0);
        ASSERT_LE(d, 32767);
    }
}

// The state before any seeding is 1, so an unseeded generator draws like seed 0.
// Checked in a freshly started process so that no other test has drawn before.
TEST(RandomDeathTest, UnseededStateIsOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool ok = DrawRandom() == 346 && DrawRandom() == 130;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace lumbrix

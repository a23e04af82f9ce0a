// The sheet-merging step on solutions laid by hand, with the run's working
// arrays prepared as a run prepares them.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "support/engine_runs.h"

namespace lumbrix {
namespace {

using testing::GiveInputs;
using testing::StockInput;

// Host stock pieces, sorted by priority and area into working order
// 0: host 2 (80 x 100), 1: host 0, 2: host 1 (both 100 x 100), 3: host 4
// (100 x 120), 4: host 3 (100 x 120 of priority 1).
class SheetMergingTest : public ::testing::Test {
  protected:
    void Prepare(int32_t largePriority) {
        GiveInputs(engine, {{100, 50, 0, 10}, {100, 50, 0, 11}},
                   {{100, 100, 0, 0, 0, 0, 0, 0},
                    {100, 100, 0, 0, 0, 0, 1, 0},
                    {80, 100, 0, 0, 0, 0, 2, 0},
                    {100, 120, 0, 0, 0, 0, 3, 1},
                    {100, 120, 0, 0, 0, 0, 4, largePriority}});
        engine.Idle = 0;
        engine.GuillotineRun = 1;
        engine.MinimalWidthBreakage = engine.MinimalLengthBreakage = 0;
        engine.StallLimit = 3;
        engine.PrepareSortedPieces();
        for (TGlobalSolution* s : {&engine.PublishedSolution, &solution}) {
            s->StockCount = 5;
            s->DemandCount = 2;
            s->Reset();
        }
        // Each 100 x 100 sheet holds one 100 x 50 piece.
        for (int32_t i = 0; i < 2; ++i) {
            auto* sheet = new Chromosome;
            sheet->Sheet.Length = sheet->Sheet.Width = 100;
            sheet->Sheet.PieceCount = 1;
            sheet->Sheet.Pieces = new PlacedPiece[1]{{0, 0, 100, 50, 100, 50, 0, i, 10 + i}};
            sheet->UsedArea = 5000;
            sheet->WasteSurface = 5000;
            sheet->StockIndex = 1 + i;
            solution.StockToSheet[1 + i] = i;
            solution.DemandToStock[i] = i;
            solution.Sheets.Add(sheet);
        }
        solution.TotalWaste = solution.UncoveredArea = 10000;
        engine.RandomSeed = 3;
    }

    void TearDown() override {
        engine.Idle = 1;
        engine.GuillotineRun = 0;
    }

    TPlyraImpl engine;
    TGlobalSolution solution;
};

TEST_F(SheetMergingTest, TwoSheetsMoveToASmallerFreePieceOfTheirPriority) {
    Prepare(0);
    engine.MergeSheetPairs(solution, 1, 20);
    ASSERT_EQ(solution.Sheets.Count, 1);
    const Chromosome& merged = *solution.Sheets.Items(0);
    EXPECT_EQ(merged.StockIndex, 3);
    EXPECT_EQ(merged.Sheet.PieceCount, 2);
    EXPECT_EQ(solution.StockToSheet[1], -1);
    EXPECT_EQ(solution.StockToSheet[2], -1);
    EXPECT_NE(solution.StockToSheet[3], -1);
    EXPECT_EQ(solution.DemandToStock[0], 4);
    EXPECT_EQ(solution.DemandToStock[1], 4);
    EXPECT_DOUBLE_EQ(solution.UncoveredArea, 2000);
    EXPECT_EQ(engine.RandomSeed, 3);
}

TEST_F(SheetMergingTest, NoFreePieceOfTheSamePriorityAndEnoughAreaMeansNoChange) {
    // Left free: the 80 x 100 piece (too small for 10000) and a 100 x 120
    // piece of another priority.
    Prepare(1);
    engine.MergeSheetPairs(solution, 1, 20);
    ASSERT_EQ(solution.Sheets.Count, 2);
    EXPECT_EQ(solution.Sheets.Items(0)->StockIndex, 1);
    EXPECT_EQ(solution.DemandToStock[0], 0);
    EXPECT_DOUBLE_EQ(solution.UncoveredArea, 10000);
}

TEST_F(SheetMergingTest, SolutionsAtTheSheetLimitAreLeftAlone) {
    Prepare(0);
    engine.MergeSheetPairs(solution, 1, 2);
    EXPECT_EQ(solution.Sheets.Count, 2);
    EXPECT_EQ(solution.Sheets.Items(1)->StockIndex, 2);
}

// The trials raise the seed by one per repetition; at the end of the range it
// wraps round as unsigned arithmetic does, and is restored afterwards.
TEST_F(SheetMergingTest, TrialSeedsWrapAtTheEndOfTheRange) {
    constexpr int32_t kHighest = std::numeric_limits<int32_t>::max();
    Prepare(0);
    engine.RandomSeed = kHighest - 1;
    testing::RunHooks hooks(engine);
    std::set<int32_t> seeds;
    hooks.Progress = [&] { seeds.insert(engine.RandomSeed); };
    engine.MergeSheetPairs(solution, 3, 20);
    EXPECT_EQ(seeds,
              (std::set<int32_t>{kHighest - 1, kHighest, std::numeric_limits<int32_t>::min()}));
    EXPECT_EQ(engine.RandomSeed, kHighest - 1);
    EXPECT_EQ(solution.Sheets.Count, 1);
}

}  // namespace
}  // namespace lumbrix

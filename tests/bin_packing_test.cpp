// A small subset of the bin-packing jobs in bench/data/2bp (the first 20-piece
// instance of every class, oriented and with rotation) run as whole guillotine
// optimisations, each result checked inside the finish callback.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/bin_packing_jobs.h"

namespace lumbrix {
namespace {

using testing::BinPackingSet;

TEST(BinPackingTest, SmallInstancesGiveValidSolutionsNoBetterThanKnown) {
    const std::string directory =
        std::string(LUMBRIX_SOURCE_DIR) + testing::kBinPackingSubdirectory;
    ASSERT_TRUE(std::filesystem::is_directory(directory)) << "no jobs in " << directory;
    for (BinPackingSet set : {BinPackingSet::Oriented, BinPackingSet::Rotation}) {
        const auto best = testing::ReadBestKnown(directory, set);
        for (int32_t cls = 1; cls <= 5; ++cls) {
            const std::string name = "Class_0" + std::to_string(cls) + "_20_1";
            SCOPED_TRACE(std::string(testing::BinPackingSetName(set)) + " " + name);
            ASSERT_EQ(best.count(name), 1u);
            const std::string path =
                directory + "/" + testing::BinPackingSetName(set) + "/" + name + ".job";
            const testing::BinPackingRun run = testing::RunBinPackingJob(path, 1, true);
            ASSERT_TRUE(run.Loaded);
            EXPECT_EQ(run.Faults, 0) << run.FirstFault;
            EXPECT_EQ(run.Placed, run.Demand);
            // Fewer sheets than the best known would point to a fault.
            EXPECT_GE(run.Sheets, best.at(name).AreaBound);
            EXPECT_GE(run.Sheets, best.at(name).NonGuillotine);
        }
    }
}

}  // namespace
}  // namespace lumbrix

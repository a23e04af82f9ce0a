// The layout measures that every search individual shares: the priority
// classes of the placed candidates.
#include "search/individual_operations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "search/guillotine_individual.h"
#include "support/layout_records.h"

namespace lumbrix {
namespace {

using testing::MakeDemand;

struct ClassCase {
    const char* name;
    std::vector<int32_t> priorities;  // one 10 x 10(i + 1) candidate per entry
    std::vector<uint8_t> placed;      // Placed entries, 0 placed
    std::vector<int32_t> values;      // expected class values, ascending
    std::vector<double> areas;        // expected class areas
};

TEST(PriorityClasses, AreDistinctAscendingAndSumThePlacedAreas) {
    const std::vector<ClassCase> cases = {
        {"sorted", {1, 1, 2, 3}, {0, 0, kGeneNotPlaced, 0}, {1, 3}, {300, 400}},
        // A priority that comes back after a smaller one is the same class.
        {"unsorted", {5, 3, 5, 3}, {0, 0, 0, 0}, {3, 5}, {600, 400}},
        {"one class", {2, 2, 2}, {0, kGeneNotPlaced, 0}, {2}, {400}},
    };
    for (const ClassCase& k : cases) {
        SCOPED_TRACE(k.name);
        const int32_t n = int32_t(k.priorities.size());
        std::vector<DemandPiece> candidates;
        double placedArea = 0.0;
        for (int32_t i = 0; i < n; ++i) {
            candidates.push_back(MakeDemand(10, 10 * (i + 1), 0, k.priorities[i]));
            if (k.placed[i] == 0) placedArea += 100.0 * (i + 1);
        }
        PlyraChromosomeGuillotine c;
        PrepareIndividual(c, n, 100, 100, n, n);
        std::copy(k.placed.begin(), k.placed.end(), c.Placed);
        c.PlacedArea = placedArea;
        ComputePriorityAreas(c, candidates.data());
        ASSERT_EQ(c.PriorityClassCount, int32_t(k.values.size()));
        for (size_t i = 0; i < k.values.size(); ++i) {
            EXPECT_EQ(c.PriorityClassValue[i], k.values[i]);
            EXPECT_DOUBLE_EQ(c.PriorityClassArea[i], k.areas[i]);
        }
        c.Free();
    }
}

}  // namespace
}  // namespace lumbrix

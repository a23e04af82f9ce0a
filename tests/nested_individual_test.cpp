// The nested individual: its comparisons, its mutation and its copy.
#include "search/nested_individual.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/random.h"
#include "search/individual_operations.h"
#include "support/layout_records.h"

namespace lumbrix {
namespace {

using testing::MakeDemand;

// A 100 x 100 individual with the measures the comparisons read.
struct Measures {
    // The tests fill these fields by position, so their order is part of every braced initialiser
    // below: {5000, 40, 3} is placed area, used y and profile count. A new field belongs at the
    // end.
    double Placed = 0.0;
    int32_t UsedY = 0;
    int32_t XProfile = 1;
    double TotalWaste = 0.0;
    double Largest = 0.0;
    int32_t Wastes = 0;
};

// Owns a prepared individual for the length of a test: the constructor allocates it and writes the
// measures directly, without decoding a layout, and the destructor frees it.
class Individual {
  public:
    explicit Individual(const Measures& m) {
        PrepareIndividual(c, 1, 100, 100, 1, 1);
        c.PlacedArea = m.Placed;
        c.UsedY = m.UsedY;
        c.XProfileCount = m.XProfile;
        c.TotalWasteArea = m.TotalWaste;
        c.LargestWaste = m.Largest;
        // Only the number of wastes matters to the comparisons; a test that reads the rectangles
        // has to fill them itself.
        c.ReplaceWastes(m.Wastes);
    }
    ~Individual() { c.Free(); }
    PlyraChromosomeNested c;
};

TEST(NestedIndividual, BuiltInComparisons) {
    struct Case {
        const char* What;
        Measures A, B;
        bool Better, ByRemnant, ByWaste;
    };
    // The first two comparisons share their expected results: placed area, then used y, then
    // profile segments. The third looks at wastes only, so it finds the first five rows equal. In
    // the second row the areas differ by 0.005, within the tolerance, and used y 40 against 50
    // decides. Equal individuals are never better, as the comparisons are strict.
    const std::vector<Case> cases = {
        {"more placed", {5000, 90}, {4000, 10}, true, true, false},
        {"placed equal within 0.01", {4999.995, 40}, {5000, 50}, true, true, false},
        {"lower used y", {5000, 40, 3}, {5000, 50, 1}, true, true, false},
        {"fewer profile segments", {5000, 40, 2}, {5000, 40, 3}, true, true, false},
        {"all equal", {5000, 40, 2}, {5000, 40, 2}, false, false, false},
        {"less total waste", {0, 0, 1, 100, 10}, {0, 0, 1, 200, 150}, false, false, true},
        {"equal waste, larger largest",
         {0, 0, 1, 200, 150},
         {0, 0, 1, 200, 100},
         false,
         false,
         true},
        {"equal wastes, fewer of them",
         {0, 0, 1, 200, 150, 2},
         {0, 0, 1, 200, 150, 3},
         false,
         false,
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.What);
        Individual a(k.A), b(k.B);
        EXPECT_EQ(IsBetterNested(a.c, b.c), k.Better);
        EXPECT_EQ(IsBetterNestedByRemnant(a.c, b.c), k.ByRemnant);
        EXPECT_EQ(IsBetterNestedByWaste(a.c, b.c), k.ByWaste);
    }
}

// The sort goes by the priority classes first, then by the used y extent.
TEST(NestedIndividual, SortOrderReadsThePriorityClassesFirst) {
    Individual a({0, 80}), b({0, 20});
    a.c.PriorityClassCount = b.c.PriorityClassCount = 1;
    a.c.PriorityClassValue[0] = b.c.PriorityClassValue[0] = 0;
    a.c.PriorityClassArea[0] = 3000;
    b.c.PriorityClassArea[0] = 2000;
    // The larger class area puts a first although its used y is 80 against 20; once the areas are
    // equal, the used y puts b first.
    EXPECT_EQ(CompareNestedForSort(&a.c, &b.c), -1);
    b.c.PriorityClassArea[0] = 3000;
    EXPECT_EQ(CompareNestedForSort(&a.c, &b.c), 1);
    b.c.PriorityClassValue[0] = -1;
    EXPECT_EQ(CompareNestedForSort(&a.c, &b.c), 1);
}

int32_t gSeen = 0;
int32_t AlwaysFirst(const void*, const void*) {
    ++gSeen;
    return -1;
}

TEST(NestedIndividual, APluginDecidesEveryComparison) {
    // By placed area b would win with 9000 against 0, so a true result can only come from the
    // plug-in. It is set on the first argument alone, and a negative return means that the first
    // is better.
    Individual a({0}), b({9000});
    a.c.CompareSheets = &AlwaysFirst;
    EXPECT_TRUE(IsBetterNested(a.c, b.c));
    EXPECT_TRUE(IsBetterNestedByRemnant(a.c, b.c));
    EXPECT_TRUE(IsBetterNestedByWaste(a.c, b.c));
    EXPECT_EQ(CompareNestedForSort(&a.c, &b.c), -1);
    EXPECT_EQ(gSeen, 4);
}

// Children of the first five parents only turn pieces, and only pieces that
// may turn; later children also exchange pieces of one priority.
TEST(NestedIndividual, MutationTurnsAndSwapsAsThePartsAllow) {
    std::vector<DemandPiece> candidates = {MakeDemand(10, 20, 0), MakeDemand(30, 40, -1),
                                           MakeDemand(50, 60, 0), MakeDemand(70, 80, 0)};
    // All four pieces are put in one group, whose same-size flag is 0 because their sizes differ.
    const int32_t groupEnd[1] = {3};
    const uint8_t sameSize[1] = {0};
    PlyraChromosomeNested c;
    PrepareIndividual(c, 4, 100, 100, 1, 4);
    SeedRandom(5);
    // One mutation may leave the order as it was, so a swap is demanded only once over all rounds
    // of parents 5 and 9.
    bool swapped = false;
    // Parents 4 and 5 stand on the two sides of the limit from which orders may change.
    for (int32_t parent : {0, 4, 5, 9}) {
        for (int32_t round = 0; round < 50; ++round) {
            // Mutate works in place, so each round starts from the identity again; otherwise
            // earlier swaps and turns would be counted as new ones.
            for (int32_t i = 0; i < 4; ++i) {
                c.Order[i] = i;
                c.Rotation[i] = 0;
            }
            Mutate(c, candidates.data(), groupEnd, sameSize, 0.1, parent);
            // Piece 1 is left out because it alone may turn; the others must stay unturned even in
            // rounds that change the order.
            EXPECT_EQ(c.Rotation[0] + c.Rotation[2] + c.Rotation[3], 0);
            // Exchanges keep the order a permutation, so three genes in their places leave the
            // fourth no other place.
            const bool identity = c.Order[0] == 0 && c.Order[1] == 1 && c.Order[2] == 2;
            if (parent < 5) {
                EXPECT_TRUE(identity);
            }
            swapped = swapped || !identity;
        }
    }
    EXPECT_TRUE(swapped);
    c.Free();
}

// A copy replaces the waste array by one of the source's count.
TEST(NestedIndividual, ACopyTakesTheSourcesWastes) {
    // Each measure of a has a different value, so a field copied into the wrong place is noticed.
    // The waste counts 7 and 1 force the copy to replace the target's array.
    Individual a({1, 2, 3, 4, 5, 7}), b({0, 0, 1, 0, 0, 1});
    for (int32_t i = 0; i < 7; ++i) a.c.Sheet.Wastes[i] = testing::MakeWaste(i, 0, i + 1, 1);
    b.c.Assign(a.c);
    // Stops the test on a wrong count, before element 6 of a shorter array would be read.
    ASSERT_EQ(b.c.Sheet.WasteCount, 7);
    EXPECT_EQ(b.c.Sheet.Wastes[6].TopX, 6);
    EXPECT_EQ(b.c.UsedY, 2);
    EXPECT_EQ(b.c.XProfileCount, 3);
    // A source without wastes must leave the target with a null array as well, not with its seven
    // old rectangles.
    a.c.ReplaceWastes(0);
    b.c.Assign(a.c);
    EXPECT_EQ(b.c.Sheet.WasteCount, 0);
    EXPECT_EQ(b.c.Sheet.Wastes, nullptr);
}

}  // namespace
}  // namespace lumbrix

// The sheet layout record: allocation, copy, reset and the clean-up of wastes
// and cuts.
#include "search/plyra_chromosome.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "support/layout_records.h"

namespace lumbrix {
namespace {

using testing::MakeCut;
using testing::MakePiece;
using testing::MakeWaste;

// The gene count has to be set first, because Allocate derives the array sizes from it.
void AllocateFor(PlyraChromosome& layout, int32_t genes) {
    layout.Sheet.GeneCount = genes;
    layout.Allocate();
}

// Fills a layout allocated for `genes` genes to the top of every array.
void FillCompletely(PlyraChromosome& layout) {
    // Entry i carries i in a field the copy tests read back: DemandIndex for pieces, TopX for cuts
    // and wastes, TopY for basic cuts. A shifted or dropped entry is therefore noticed.
    TSheet& s = layout.Sheet;
    s.Length = 1000;
    s.Width = 500;
    s.PieceCount = layout.PieceCapacity;
    for (int32_t i = 0; i < s.PieceCount; ++i) s.Pieces[i] = MakePiece(i, i, i + 5, i + 7, i);
    s.CutCount = layout.CutCapacity;
    for (int32_t i = 0; i < s.CutCount; ++i) s.Cuts[i] = MakeCut(i, 3, i, 9, i % 3);
    s.WasteCount = layout.WasteCapacity;
    for (int32_t i = 0; i < s.WasteCount; ++i) s.Wastes[i] = MakeWaste(i, 0, i + 2, 4);
    layout.BasicCutCount = layout.BasicCutCapacity;
    for (int32_t i = 0; i < layout.BasicCutCount; ++i) layout.BasicCuts[i] = MakeCut(0, i, 50, i);
    // Gives the repeating pattern -1, 0, 1, 2; gene 8, for example, gets -1.
    for (int32_t i = 0; i < s.GeneCount; ++i) layout.Placement[i] = i % 4 - 1;
    layout.UsedArea = 123.5;
    layout.LargestWaste = 40;
    layout.SecondLargestWaste = 30;
    layout.ThirdLargestWaste = 20;
    layout.TotalWasteArea = 95;
    layout.UsedX = 700;
    layout.UsedY = 450;
    layout.FirstDirection = 1;
    // The priority class arrays are sized by the number of classes, not of genes, and so need a
    // call of their own.
    layout.ReallocateClassArrays(2);
    layout.PriorityClassArea[0] = 80.0;
    layout.PriorityClassArea[1] = 43.5;
    layout.PriorityClassValue[0] = 1;
    layout.PriorityClassValue[1] = 4;
}

// The expected capacities for n genes follow 6n + 2 cuts, 8n + 4 wastes and 24n + 2 basic cuts,
// with one piece and one placement per gene. For n = 3 that is 20, 28 and 74; for n = 0 only the
// constants remain.
TEST(PlyraChromosomeTest, AllocateSizesEveryArrayFromTheGeneCount) {
    PlyraChromosome layout;
    AllocateFor(layout, 3);
    EXPECT_EQ(layout.PieceCapacity, 3);
    EXPECT_EQ(layout.CutCapacity, 20);
    EXPECT_EQ(layout.WasteCapacity, 28);
    EXPECT_EQ(layout.PlacementCapacity, 3);
    EXPECT_EQ(layout.BasicCutCapacity, 74);
    FillCompletely(layout);  // writes every slot: ASan checks the sizes

    AllocateFor(layout, 0);  // a second allocation replaces the arrays
    EXPECT_EQ(layout.CutCapacity, 2);
    EXPECT_EQ(layout.WasteCapacity, 4);
    EXPECT_EQ(layout.BasicCutCapacity, 2);
}

TEST(PlyraChromosomeTest, CopyTakesEveryEntryAndKeepsTheGeneCount) {
    PlyraChromosome source;
    AllocateFor(source, 4);
    FillCompletely(source);
    PlyraChromosome target;
    // The target is larger than the source, so the counts checked below can only come from the
    // source, while GeneCount must stay at 6.
    AllocateFor(target, 6);
    target.ReallocateClassArrays(5);
    // TakenCount belongs to the target and is not part of the copied layout, so the 9 has to
    // survive.
    target.TakenCount = 9;

    target = source;

    const TSheet& t = target.Sheet;
    EXPECT_EQ(t.GeneCount, 6);
    EXPECT_EQ(target.TakenCount, 9);
    EXPECT_EQ(t.Length, 1000);
    EXPECT_EQ(t.Width, 500);
    ASSERT_EQ(t.PieceCount, 4);
    ASSERT_EQ(t.CutCount, 26);
    ASSERT_EQ(t.WasteCount, 36);
    ASSERT_EQ(target.BasicCutCount, 98);
    for (int32_t i = 0; i < t.PieceCount; ++i) EXPECT_EQ(t.Pieces[i].DemandIndex, i);
    for (int32_t i = 0; i < t.CutCount; ++i) EXPECT_EQ(t.Cuts[i].TopX, i);
    for (int32_t i = 0; i < t.WasteCount; ++i) EXPECT_EQ(t.Wastes[i].TopX, i);
    for (int32_t i = 0; i < target.BasicCutCount; ++i) EXPECT_EQ(target.BasicCuts[i].TopY, i);
    // Only the source's four genes have copied placements; the target's other two are not
    // compared.
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(target.Placement[i], i % 4 - 1);
    EXPECT_EQ(target.UsedArea, 123.5);
    EXPECT_EQ(target.LargestWaste, 40);
    EXPECT_EQ(target.SecondLargestWaste, 30);
    EXPECT_EQ(target.ThirdLargestWaste, 20);
    EXPECT_EQ(target.TotalWasteArea, 95);
    EXPECT_EQ(target.UsedX, 700);
    EXPECT_EQ(target.UsedY, 450);
    EXPECT_EQ(target.FirstDirection, 1);
    // The target had room for five classes; the copy takes over the source's count of two.
    ASSERT_EQ(target.PriorityClassCount, 2);
    EXPECT_EQ(target.PriorityClassArea[1], 43.5);
    EXPECT_EQ(target.PriorityClassValue[1], 4);
    // The copy owns its arrays.
    EXPECT_NE(t.Cuts, source.Sheet.Cuts);
    EXPECT_NE(target.PriorityClassArea, source.PriorityClassArea);
}

TEST(PlyraChromosomeTest, CopyIntoSmallerArraysGrowsThem) {
    PlyraChromosome source;
    AllocateFor(source, 9);
    FillCompletely(source);
    PlyraChromosome target;
    // Room for one gene means 8 cuts, 12 wastes and 26 basic cuts, while the source brings 56, 76
    // and 218. A copy without a capacity check would write past the ends.
    AllocateFor(target, 1);

    target = source;

    const TSheet& t = target.Sheet;
    // GeneCount still says 1 although the arrays now hold nine genes' worth of entries. After a
    // copy, the capacity fields tell the room, not a calculation from GeneCount.
    EXPECT_EQ(t.GeneCount, 1);
    ASSERT_EQ(t.CutCount, 56);
    EXPECT_GE(target.CutCapacity, t.CutCount);
    EXPECT_GE(target.PieceCapacity, t.PieceCount);
    EXPECT_GE(target.WasteCapacity, t.WasteCount);
    EXPECT_GE(target.BasicCutCapacity, target.BasicCutCount);
    EXPECT_GE(target.PlacementCapacity, 9);
    EXPECT_EQ(t.Cuts[55].TopX, 55);
    EXPECT_EQ(t.Pieces[8].DemandIndex, 8);
    EXPECT_EQ(t.Wastes[75].TopX, 75);
    EXPECT_EQ(target.BasicCuts[217].TopY, 217);
    EXPECT_EQ(target.Placement[8], 8 % 4 - 1);

    // A target that was never allocated receives arrays too.
    PlyraChromosome empty;
    empty = source;
    ASSERT_EQ(empty.Sheet.WasteCount, 76);
    EXPECT_EQ(empty.Sheet.Wastes[75].TopX, 75);
}

TEST(PlyraChromosomeTest, SelfCopyChangesNothing) {
    PlyraChromosome layout;
    AllocateFor(layout, 2);
    FillCompletely(layout);
    // The addresses are kept to show that a self-copy reallocates nothing. Releasing the target's
    // arrays before reading the source would destroy the data here, since both are the same
    // object.
    const CutRecord* cuts = layout.Sheet.Cuts;
    const double* areas = layout.PriorityClassArea;
    PlyraChromosome& same = layout;
    layout = same;
    EXPECT_EQ(layout.Sheet.Cuts, cuts);
    EXPECT_EQ(layout.PriorityClassArea, areas);
    EXPECT_EQ(layout.PriorityClassArea[0], 80.0);
}

TEST(PlyraChromosomeTest, ResetClearsTheLayoutButKeepsThePriorityClasses) {
    PlyraChromosome layout;
    AllocateFor(layout, 4);
    FillCompletely(layout);
    layout.Reset();
    const TSheet& s = layout.Sheet;
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(layout.Placement[i], kNotPlaced);
    // Counts are never negative, so a sum of zero means that each of them is zero.
    EXPECT_EQ(s.PieceCount + s.CutCount + s.WasteCount + layout.BasicCutCount, 0);
    EXPECT_EQ(layout.UsedArea, 0.0);
    EXPECT_EQ(layout.LargestWaste + layout.SecondLargestWaste + layout.ThirdLargestWaste, 0.0);
    EXPECT_EQ(layout.TotalWasteArea, 0.0);
    EXPECT_EQ(layout.UsedX + layout.UsedY + layout.FirstDirection, 0);
    // The sheet's dimensions describe the material, not the layout, and survive the reset like the
    // priority classes.
    EXPECT_EQ(s.Length, 1000);
    ASSERT_EQ(layout.PriorityClassCount, 2);
    EXPECT_EQ(layout.PriorityClassArea[0], 80.0);
    EXPECT_EQ(layout.PriorityClassValue[1], 4);
}

TEST(PlyraChromosomeTest, FreeAndDetachLeaveTheCounts) {
    PlyraChromosome layout;
    AllocateFor(layout, 2);
    FillCompletely(layout);
    std::vector<CutRecord> taken(layout.Sheet.Cuts, layout.Sheet.Cuts + layout.Sheet.CutCount);
    // The addresses must be saved before DetachArrays, which clears the pointers without releasing
    // the memory. From then on the test owns the five arrays and has to delete them itself.
    CutRecord* cuts = layout.Sheet.Cuts;
    PlacedPiece* pieces = layout.Sheet.Pieces;
    WasteRectangle* wastes = layout.Sheet.Wastes;
    int32_t* placement = layout.Placement;
    CutRecord* basic = layout.BasicCuts;
    layout.DetachArrays();
    EXPECT_EQ(layout.Sheet.Cuts, nullptr);
    EXPECT_EQ(layout.Sheet.Pieces, nullptr);
    EXPECT_EQ(layout.Sheet.Wastes, nullptr);
    EXPECT_EQ(layout.Placement, nullptr);
    EXPECT_EQ(layout.BasicCuts, nullptr);
    // Two genes give 6 * 2 + 2 = 14 cuts, so index 13 below is the last one.
    EXPECT_EQ(layout.Sheet.CutCount, 14);
    EXPECT_EQ(cuts[13].TopX, taken[13].TopX);  // still alive: nobody released it
    delete[] cuts;
    delete[] pieces;
    delete[] wastes;
    delete[] placement;
    delete[] basic;

    // The five detached pointers are null by now, so Free does not release those arrays a second
    // time; the priority class arrays were not detached and are released here.
    layout.Free();
    EXPECT_EQ(layout.PriorityClassArea, nullptr);
    EXPECT_EQ(layout.PriorityClassValue, nullptr);
    // The count stays at 2 with no array behind it, so it must not be used as a sign that the
    // arrays exist.
    EXPECT_EQ(layout.PriorityClassCount, 2);
}

TEST(PlyraChromosomeTest, GrowWastesKeepsTheWastesAndZeroesTheNewRoom) {
    PlyraChromosome layout;
    AllocateFor(layout, 1);
    layout.Sheet.WasteCount = 2;
    layout.Sheet.Wastes[0] = MakeWaste(0, 0, 10, 10);
    layout.Sheet.Wastes[1] = MakeWaste(10, 0, 30, 10);

    // The argument is the room wanted beyond the wastes in use, not beyond the capacity. With 2
    // wastes, 0 cuts the initial capacity of 12 down to 2, and the later call with 2 gives 4.
    layout.GrowWastes(0);
    EXPECT_EQ(layout.WasteCapacity, 2);
    EXPECT_EQ(layout.Sheet.WasteCount, 2);
    EXPECT_EQ(layout.Sheet.Wastes[1].SizeX, 20);

    layout.GrowWastes(2);
    EXPECT_EQ(layout.WasteCapacity, 4);
    EXPECT_EQ(layout.Sheet.WasteCount, 2);
    EXPECT_EQ(layout.Sheet.Wastes[0].SizeX, 10);
    // Slot 3 is the last of the new ones; its fields must be zero and not whatever the allocation
    // happened to contain.
    const WasteRectangle& fresh = layout.Sheet.Wastes[3];
    EXPECT_EQ(fresh.TopX + fresh.BottomY + fresh.SizeX + fresh.StageLevel, 0);
    EXPECT_EQ(fresh.TopCut, 0);
    EXPECT_EQ(fresh.SplitFrom, 0);
}

TEST(PlyraChromosomeTest, RemoveEmptyWastesTestsTheSameSlotAgainAfterARemoval) {
    PlyraChromosome layout;
    AllocateFor(layout, 2);
    // Entries 1 and 2 are both empty and adjacent. Once the first is removed, another entry moves
    // into its slot and has to be tested before the index advances, or one empty waste could slip
    // through.
    const WasteRectangle wastes[] = {
        MakeWaste(0, 0, 10, 10),  MakeWaste(10, 0, 10, 10),
        MakeWaste(10, 0, 10, 5),                             // two of x extent 0
        MakeWaste(20, 0, 40, 10), MakeWaste(0, 10, 40, 10),  // y extent 0 at the end
    };
    layout.Sheet.WasteCount = 5;
    std::copy(std::begin(wastes), std::end(wastes), layout.Sheet.Wastes);
    // The corners still describe an extent of 0; the negative value shows that anything not above
    // zero counts as empty.
    layout.Sheet.Wastes[1].SizeX = -3;  // stored extents decide, not the corners
    layout.RemoveEmptyWastes();
    ASSERT_EQ(layout.Sheet.WasteCount, 2);
    EXPECT_EQ(layout.Sheet.Wastes[0].TopX, 0);
    EXPECT_EQ(layout.Sheet.Wastes[1].TopX, 20);
}

// Cuts carry their list position in Tag, so that the survivors can be named.
std::vector<CutRecord> Tagged(std::vector<CutRecord> cuts) {
    for (size_t i = 0; i < cuts.size(); ++i) cuts[i].Tag = static_cast<int32_t>(i);
    return cuts;
}

// Runs the removal on a layout and returns the tags of the surviving cuts in list order. One gene
// per cut is merely a simple way to get enough room: n genes allow 6n + 2 cuts.
std::vector<int32_t> TagsAfterRemoval(const std::vector<CutRecord>& cuts) {
    PlyraChromosome layout;
    AllocateFor(layout, static_cast<int32_t>(cuts.size()));
    layout.Sheet.CutCount = static_cast<int32_t>(cuts.size());
    std::copy(cuts.begin(), cuts.end(), layout.Sheet.Cuts);
    layout.RemoveRedundantCuts();
    std::vector<int32_t> tags;
    for (int32_t i = 0; i < layout.Sheet.CutCount; ++i) tags.push_back(layout.Sheet.Cuts[i].Tag);
    return tags;
}

TEST(PlyraChromosomeTest, RemoveRedundantCutsKeepsOneOfEachLineSegment) {
    // Lies on the same segment as the plain cut in its test case but differs in level and
    // thickness, so it is dropped only if the geometry alone is compared.
    CutRecord thick = MakeCut(0, 50, 500, 50, 2);
    thick.CutThickness = 7;
    struct Case {
        const char* name;
        std::vector<CutRecord> cuts;
        std::vector<int32_t> kept;
    };
    // Of identical cuts the first listed survives, but a longer cut removes a shorter one wherever
    // it stands in the list. Overlapping cuts both stay if neither contains the other, and a
    // vertical cut is never absorbed by a horizontal one that it merely touches.
    const Case cases[] = {
        {"three identical",
         {MakeCut(0, 50, 500, 50), MakeCut(0, 50, 500, 50), MakeCut(0, 50, 500, 50)},
         {0}},
        {"shorter inside longer", {MakeCut(0, 50, 500, 50), MakeCut(100, 50, 200, 50)}, {0}},
        {"shorter listed first", {MakeCut(100, 50, 200, 50), MakeCut(0, 50, 500, 50)}, {1}},
        {"other line", {MakeCut(0, 50, 500, 50), MakeCut(100, 60, 200, 60)}, {0, 1}},
        {"vertical through the points",
         {MakeCut(0, 50, 500, 50), MakeCut(100, 50, 100, 200), MakeCut(100, 0, 100, 50)},
         {0, 1, 2}},
        {"vertical inside vertical",
         {MakeCut(30, 0, 30, 90), MakeCut(30, 10, 30, 90), MakeCut(31, 10, 31, 90)},
         {0, 2}},
        {"overlapping only", {MakeCut(0, 50, 300, 50), MakeCut(200, 50, 500, 50)}, {0, 1}},
        {"thickness and level not compared", {MakeCut(0, 50, 500, 50), thick}, {0}},
        {"identical ones inside a longer one",
         {MakeCut(100, 50, 200, 50), MakeCut(100, 50, 200, 50), MakeCut(0, 50, 500, 50)},
         {2}},
        {"touching ends", {MakeCut(0, 50, 200, 50), MakeCut(200, 50, 200, 50)}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TagsAfterRemoval(Tagged(c.cuts)), c.kept);
    }
}

// The pairwise rule, applied literally: for every cut A in list order and every
// other cut B not yet flagged, B is flagged when it lies on A's line within
// A's span, unless B has exactly A's span and A is flagged itself.
std::vector<CutRecord> RemoveRedundantCutsPairwise(const std::vector<CutRecord>& cuts) {
    const size_t n = cuts.size();
    std::vector<bool> flagged(n, false);
    for (size_t a = 0; a < n; ++a) {
        const CutRecord& A = cuts[a];
        for (size_t b = 0; b < n; ++b) {
            if (b == a || flagged[b]) continue;
            const CutRecord& B = cuts[b];
            bool within = false;
            bool sameSpan = false;
            if (A.IsHorizontal() && B.IsHorizontal()) {
                // Both ends of B are tested against A's span, including the limits. A span given
                // backwards contains nothing: for A from 5 to 2, no x satisfies 5 <= x <= 2. B
                // itself may run backwards and still lie within A.
                within = A.TopY == B.TopY && A.TopX <= B.TopX && B.TopX <= A.BottomX &&
                         A.TopX <= B.BottomX && B.BottomX <= A.BottomX;
                sameSpan = B.TopX == A.TopX && B.BottomX == A.BottomX;
            } else if (!A.IsHorizontal() && !B.IsHorizontal()) {
                // Whatever is not horizontal is treated as vertical here and placed on the line of
                // its TopX, crooked records included.
                within = A.TopX == B.TopX && A.TopY <= B.TopY && B.TopY <= A.BottomY &&
                         A.TopY <= B.BottomY && B.BottomY <= A.BottomY;
                sameSpan = B.TopY == A.TopY && B.BottomY == A.BottomY;
            }
            // The exception keeps one of several identical cuts. With two of them, the first flags
            // the second; when the second's turn comes, it is flagged itself and may not flag the
            // first, which would lose both. A flagged cut still removes strictly shorter ones.
            if (within && !(sameSpan && flagged[a])) flagged[b] = true;
        }
    }
    std::vector<CutRecord> kept;
    for (size_t i = 0; i < n; ++i) {
        if (!flagged[i]) kept.push_back(cuts[i]);
    }
    return kept;
}

// Random cuts on a small grid, so that shared lines, identical spans, spans
// given backwards and crooked records all occur often.
std::vector<CutRecord> RandomCuts(std::mt19937& rng) {
    // Coordinates take only seven values. Of the ten kinds, four are horizontal, four vertical,
    // one backwards and one crooked; a count of 0 also brings up the empty list.
    std::uniform_int_distribution<int32_t> count(0, 40), coord(0, 6), kind(0, 9);
    std::vector<CutRecord> cuts(static_cast<size_t>(count(rng)));
    for (CutRecord& c : cuts) {
        const int32_t line = coord(rng), a = coord(rng), b = coord(rng);
        const int32_t k = kind(rng);
        if (k < 4) {
            c = MakeCut(std::min(a, b), line, std::max(a, b), line);
        } else if (k < 8) {
            c = MakeCut(line, std::min(a, b), line, std::max(a, b));
        } else if (k == 8) {
            // An odd line value gives a horizontal cut, an even one a vertical cut, with the
            // larger coordinate first.
            c = line % 2 ? MakeCut(std::max(a, b), line, std::min(a, b), line)
                         : MakeCut(line, std::max(a, b), line, std::min(a, b));
        } else {
            c = MakeCut(line, a, coord(rng), b);  // neither horizontal nor upright
        }
    }
    return Tagged(cuts);
}

TEST(PlyraChromosomeTest, RemoveRedundantCutsAgreesWithThePairwiseRule) {
    // The fixed seed makes a failure repeatable with the same standard library. The distributions
    // are not specified exactly, so another library may generate other cuts.
    std::mt19937 rng(20261231);
    for (int trial = 0; trial < 3000; ++trial) {
        const std::vector<CutRecord> cuts = RandomCuts(rng);
        std::vector<int32_t> expected;
        // Comparing tags in list order checks which of several identical cuts survives and that
        // the order is kept, not just how many remain.
        for (const CutRecord& c : RemoveRedundantCutsPairwise(cuts)) expected.push_back(c.Tag);
        ASSERT_EQ(TagsAfterRemoval(cuts), expected) << "trial " << trial;
    }
}

}  // namespace
}  // namespace lumbrix

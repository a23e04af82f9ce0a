// Result sheets: the three sheet comparisons on hand-made sheets around each
// tolerance, and copy and growth of the sheet's arrays.
#include "engine/chromosome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "support/priority_classes.h"

namespace lumbrix {
namespace {

// The measures a sheet comparison reads; defaults give a plain 100 x 200 sheet
// with one piece that ties with another default sheet.
struct SheetMeasures {
    // A row in the tables below names just the measures it changes, and designated initialisers
    // must follow the declaration order, so moving a field here breaks rows that use it. A sheet
    // of 100 x 200 is longer along y, which makes usedY the deciding reach unless a row changes
    // the size or the run.
    int32_t length = 100;
    int32_t width = 200;
    int32_t pieces = 1;
    double covered = 80.0;
    // Agrees with the coverage above: 80 % of 100 x 200 is 16000. The two are still set
    // independently, so a row can change one and leave the other tied.
    double used = 16000.0;
    // With 0 the reaches usedX and usedY play no part in the comparison; rows that test them set 1
    // on both sheets.
    uint8_t wasteType = 0;
    // Read in multi-stage runs, and there from the first sheet alone: 0 compares the y reaches, 1
    // the x reaches. With 1, reaches of 99 and 10 along x make the first sheet lose, although its
    // y reach of 150 beats 160.
    uint8_t firstDirection = 0;
    int32_t usedX = 90;
    int32_t usedY = 160;
    double largest = 500.0;
    double second = 300.0;
    int32_t wastes = 2;
};

// Counts without arrays, as the construction's summaries hold them.
void Fill(Chromosome& sheet, const SheetMeasures& m) {
    // Nothing is allocated here: the piece and waste counts are set while the array pointers stay
    // as constructed, so a comparison has to get by with the counts and the summary measures.
    sheet.Sheet.Length = m.length;
    sheet.Sheet.Width = m.width;
    sheet.Sheet.PieceCount = m.pieces;
    sheet.Sheet.WasteCount = m.wastes;
    sheet.SurfaceCovered = m.covered;
    sheet.UsedArea = m.used;
    sheet.WasteType = m.wasteType;
    sheet.FirstDirectionMultiStages = m.firstDirection;
    sheet.UsedX = m.usedX;
    sheet.UsedY = m.usedY;
    sheet.LargestWaste = m.largest;
    sheet.SecondLargestWaste = m.second;
}

// Stands for the two flags a sheet comparison takes: Guillotine sets the first, Nested the second,
// and MultiStage is the case where both are false.
enum class Run { Guillotine, Nested, MultiStage };

// One table row. The expected result is -1 when the first sheet is better, 1 when the second is,
// and 0 for a tie. Rows are positional, so run has to be written out in each of them to reach
// expected, despite its default.
struct SheetCase {
    const char* name;
    SheetMeasures a, b;
    Run run = Run::Guillotine;
    int expected;
};

// Takes the comparison as a function pointer so that one table can be run through both the
// coverage and the used-area order. Both sheets are built anew for each call, so no row sees
// values from an earlier one.
int Compare(int (*compare)(const Chromosome&, const Chromosome&, bool, bool), const SheetCase& c) {
    Chromosome a, b;
    Fill(a, c.a);
    Fill(b, c.b);
    return compare(a, b, c.run == Run::Guillotine, c.run == Run::Nested);
}

// Rules shared by both orders; the main measure is set in both fields so the
// same table serves the coverage and the used-area order.
const SheetCase kSharedCases[] = {
    {"both without pieces", {.pieces = 0}, {.pieces = 0}, Run::Guillotine, -1},
    {"second without pieces", {}, {.pieces = 0}, Run::Guillotine, -1},
    {"first without pieces", {.pieces = 0}, {}, Run::Guillotine, 1},
    {"remnant ignored with waste type 0", {.usedY = 100}, {}, Run::Guillotine, 0},
    {"long along y: smaller y reach wins",
     {.wasteType = 1, .usedX = 99, .usedY = 150},
     {.wasteType = 1, .usedX = 10, .usedY = 160},
     Run::Guillotine,
     -1},
    {"long along y: larger y reach loses",
     {.wasteType = 1, .usedY = 170},
     {.wasteType = 1, .usedY = 160},
     Run::Nested,
     1},
    {"long along x: x reach decides",
     {.width = 50, .wasteType = 1, .usedX = 80, .usedY = 50},
     {.width = 50, .wasteType = 1, .usedX = 90, .usedY = 10},
     Run::Guillotine,
     -1},
    {"square: smaller of the two reaches",
     {.width = 100, .wasteType = 1, .usedX = 95, .usedY = 40},
     {.width = 100, .wasteType = 1, .usedX = 50, .usedY = 60},
     Run::Guillotine,
     -1},
    {"square: equal smaller reaches go on",
     {.width = 100, .wasteType = 1, .usedX = 50, .usedY = 90, .wastes = 3},
     {.width = 100, .wasteType = 1, .usedX = 80, .usedY = 50},
     Run::Guillotine,
     1},
    {"multi-stage direction 0: y reach",
     {.wasteType = 1, .usedX = 99, .usedY = 150},
     {.wasteType = 1, .usedX = 10, .usedY = 160},
     Run::MultiStage,
     -1},
    {"multi-stage direction 1: x reach",
     {.wasteType = 1, .firstDirection = 1, .usedX = 99, .usedY = 150},
     {.wasteType = 1, .usedX = 10, .usedY = 160},
     Run::MultiStage,
     1},
    {"multi-stage uses the first sheet's direction",
     {.wasteType = 1, .usedX = 99, .usedY = 150},
     {.wasteType = 1, .firstDirection = 1, .usedX = 10, .usedY = 160},
     Run::MultiStage,
     -1},
    {"largest waste just inside", {.largest = 500.0099, .wastes = 3}, {}, Run::Guillotine, 1},
    {"largest waste just outside, larger",
     {.largest = 500.0101, .wastes = 3},
     {},
     Run::Guillotine,
     -1},
    {"largest waste just outside, smaller", {.largest = 499.9899}, {}, Run::Guillotine, 1},
    {"second waste just inside", {.second = 300.0099, .wastes = 1}, {}, Run::Guillotine, -1},
    {"second waste just outside", {.second = 300.0101, .wastes = 3}, {}, Run::Guillotine, -1},
    {"fewer wastes", {.wastes = 1}, {}, Run::MultiStage, -1},
    {"more wastes", {.wastes = 3}, {}, Run::MultiStage, 1},
    {"all equal", {}, {}, Run::MultiStage, 0},
};

// Both main measures tie in these rows, so the verdict comes from the piece counts or from the
// rules after the main measure. Within a row the two sheets also have equal sizes, which the
// used-area order needs to get as far as the waste count. For example, on the square sheet reaches
// of 95 and 40 count as 40, those of 50 and 60 as 50, and the first sheet wins.
TEST(CompareSheetsTest, SharedRulesInBothOrders) {
    for (const SheetCase& c : kSharedCases) {
        EXPECT_EQ(Compare(CompareSheetsByCoverage, c), c.expected) << "coverage: " << c.name;
        EXPECT_EQ(Compare(CompareSheetsByUsedArea, c), c.expected) << "used area: " << c.name;
    }
}

// Larger coverage wins once the difference passes 0.01. The rows just outside that limit give the
// waste count the opposite vote: 80.0101 with 3 wastes still beats 80 with 2, and 79.9899 with 1
// waste still loses, so it must be the coverage that decided. The last row puts coverage ahead of
// the remnant, as 80.02 wins in spite of a y reach of 199 against 160.
TEST(CompareSheetsTest, CoverageTolerance) {
    const SheetCase cases[] = {
        {"80.004 and 80.012 are equal",
         {.covered = 80.004, .wastes = 3},
         {.covered = 80.012},
         Run::Guillotine,
         1},
        {"just inside above", {.covered = 80.0099, .wastes = 1}, {}, Run::Guillotine, -1},
        {"just outside above", {.covered = 80.0101, .wastes = 3}, {}, Run::Guillotine, -1},
        {"just outside below", {.covered = 79.9899, .wastes = 1}, {}, Run::Guillotine, 1},
        {"80.00 and 80.02 differ", {.covered = 80.00}, {.covered = 80.02}, Run::Guillotine, 1},
        {"used area not read", {.used = 1.0}, {}, Run::Guillotine, 0},
        {"coverage before the remnant",
         {.covered = 80.02, .wasteType = 1, .usedY = 199},
         {.wasteType = 1},
         Run::Guillotine,
         -1},
    };
    for (const SheetCase& c : cases) {
        EXPECT_EQ(Compare(CompareSheetsByCoverage, c), c.expected) << c.name;
    }
}

// The same 0.01 limit applies to areas here: 16000.0099 ties with 16000, so 3 wastes against 2
// lose. Sheets of different sizes are still ranked by used area and then by remnant, but the waste
// count is not consulted for them: the result is 1 whichever of the two has fewer wastes.
TEST(CompareSheetsTest, UsedAreaToleranceAndSizes) {
    const SheetCase cases[] = {
        {"just inside", {.used = 16000.0099, .wastes = 3}, {}, Run::Guillotine, 1},
        {"just outside above", {.used = 16000.0101, .wastes = 3}, {}, Run::Guillotine, -1},
        {"just outside below", {.used = 15999.9899, .wastes = 1}, {}, Run::Guillotine, 1},
        {"coverage not read", {.covered = 1.0}, {}, Run::Guillotine, 0},
        {"different sizes, a fewer wastes", {.width = 201, .wastes = 1}, {}, Run::Guillotine, 1},
        {"different sizes, b fewer wastes", {}, {.width = 201, .wastes = 1}, Run::Guillotine, 1},
        {"different sizes, remnant still decides",
         {.length = 101, .wasteType = 1, .usedY = 150},
         {.wasteType = 1},
         Run::Guillotine,
         -1},
        {"different sizes, used area still decides",
         {.length = 101, .used = 16001.0},
         {},
         Run::Guillotine,
         -1},
    };
    for (const SheetCase& c : cases) {
        EXPECT_EQ(Compare(CompareSheetsByUsedArea, c), c.expected) << c.name;
    }
}

// A sheet with priority classes given as (value, area) pairs.
struct ClassSheet {
    int32_t length = 100;
    int32_t width = 200;
    // Left empty unless a row fills it, which is what the row without classes relies on.
    testing::PriorityClasses classes;
};

// Sets the size and the classes and leaves every other measure as constructed, so two sheets
// filled here can differ in nothing else.
void FillClasses(Chromosome& sheet, const ClassSheet& s) {
    sheet.Sheet.Length = s.length;
    sheet.Sheet.Width = s.width;
    testing::SetPriorityClasses(sheet, s.classes);
}

// Classes are compared pairwise from the front, and the first difference decides: a smaller class
// value wins whatever the areas, then a larger area wins if it is ahead by more than 0.01. So
// 50.0099 against 50 ties and the second class, 70 against 80, gives 1, while 50.0101 wins at
// once. Different sizes or a first sheet without classes give 1, and a class that just one sheet
// has does not break a tie.
TEST(ComparePriorityAreasTest, ClassByClass) {
    struct Case {
        const char* name;
        ClassSheet a, b;
        int expected;
    };
    const Case cases[] = {
        {"second class decides",
         {.classes = {{0, 50.0}, {2, 80.0}}},
         {.classes = {{0, 50.0}, {2, 70.0}}},
         -1},
        {"second class decides against a",
         {.classes = {{0, 50.0}, {2, 70.0}}},
         {.classes = {{0, 50.0}, {2, 80.0}}},
         1},
        {"areas just inside",
         {.classes = {{0, 50.0099}, {2, 70.0}}},
         {.classes = {{0, 50.0}, {2, 80.0}}},
         1},
        {"areas just outside",
         {.classes = {{0, 50.0101}, {2, 70.0}}},
         {.classes = {{0, 50.0}, {2, 80.0}}},
         -1},
        {"smaller class value first", {.classes = {{0, 10.0}}}, {.classes = {{1, 90.0}}}, -1},
        {"larger class value", {.classes = {{3, 90.0}}}, {.classes = {{1, 10.0}}}, 1},
        {"all shared classes agree",
         {.classes = {{0, 50.0}, {2, 9.0}}},
         {.classes = {{0, 50.0}}},
         0},
        {"different sizes", {.width = 199, .classes = {{0, 90.0}}}, {.classes = {{0, 10.0}}}, 1},
        {"different sizes, other order",
         {.classes = {{0, 10.0}}},
         {.length = 99, .classes = {{0, 90.0}}},
         1},
        {"no classes", {}, {.classes = {{0, 10.0}}}, 1},
    };
    for (const Case& c : cases) {
        Chromosome a, b;
        FillClasses(a, c.a);
        FillClasses(b, c.b);
        EXPECT_EQ(ComparePriorityAreas(a, b), c.expected) << c.name;
    }
}

// ---- copy and growth ----------------------------------------------------------------------

PlacedPiece Piece(int32_t i) {
    PlacedPiece p;
    // The corners agree with SizeX 10 and SizeY 5, and the values depend on the index, so a
    // shifted or repeated entry shows up in a comparison.
    p.TopX = i;
    p.TopY = 2 * i;
    p.BottomX = i + 10;
    p.BottomY = 2 * i + 5;
    p.SizeX = 10;
    p.SizeY = 5;
    p.Rotated = static_cast<int8_t>(i % 2);
    // The two demand fields use separate ranges, so that one copied into the other is noticed:
    // piece 2 has 102 here and 1002 below.
    p.DemandIndex = 100 + i;
    p.DemandExternalID = 1000 + i;
    return p;
}

CutRecord Cut(int32_t i) {
    CutRecord c;
    // Equal x at both ends makes this a vertical cut. Level and Tag grow at different rates, so
    // they cannot be mistaken for each other from entry 1 on.
    c.TopX = c.BottomX = 10 * i;
    c.BottomY = 200;
    c.CutThickness = 4;
    c.Level = i;
    c.Type = 1;
    c.Tag = 7 * i;
    return c;
}

WasteRectangle Waste(int32_t i) {
    WasteRectangle w;
    w.TopX = i;
    w.BottomX = i + 3;
    w.BottomY = 9;
    w.SizeX = 3;
    w.SizeY = 9;
    // StageLevel and Opened are non-zero in every entry, even entry 0, which sets a filled waste
    // apart from the zeroed one that growth appends.
    w.StageLevel = 2;
    w.Opened = 1;
    w.TopCut = i;
    return w;
}

template <typename T>
T* MakeArray(int32_t count, T (*make)(int32_t)) {
    // The array has exactly count entries and no spare room, so an access past the count leaves
    // the allocation. Ownership goes to the caller with the raw pointer. A count of 0 gives a
    // non-null array without entries.
    T* array = new T[count];
    for (int32_t i = 0; i < count; ++i) array[i] = make(i);
    return array;
}

// A sheet with `count` entries in each entry array and `classes` classes.
void FillLayout(Chromosome& sheet, int32_t count, int32_t classes) {
    // Expects a sheet that has no arrays yet: the pointers below are overwritten without releasing
    // what they held, so a second call on the same sheet would lose the first set.
    sheet.Sheet.Length = 2800;
    sheet.Sheet.Width = 2070;
    sheet.Sheet.Pieces = MakeArray(count, Piece);
    sheet.Sheet.PieceCount = count;
    sheet.Sheet.Cuts = MakeArray(count, Cut);
    sheet.Sheet.CutCount = count;
    sheet.Sheet.Wastes = MakeArray(count, Waste);
    sheet.Sheet.WasteCount = count;
    sheet.BasicCuts = MakeArray(count, Cut);
    sheet.BasicCutCount = count;
    sheet.PriorityClassCount = classes;
    // The two class arrays run in parallel, and both must have PriorityClassCount entries. Class
    // 1, for instance, has area 1.5 and value 3.
    sheet.PriorityClassArea = new double[classes];
    sheet.PriorityClassValue = new int32_t[classes];
    for (int32_t i = 0; i < classes; ++i) {
        sheet.PriorityClassArea[i] = 1.5 * i;
        sheet.PriorityClassValue[i] = 3 * i;
    }
}

template <typename T>
bool SameBytes(const T* a, const T* b, int32_t count) {
    return std::memcmp(a, b, sizeof(T) * count) == 0;
}

void ExpectSameLayout(const Chromosome& copy, const Chromosome& source) {
    // The piece count also serves as the index limit for cuts, wastes and basic cuts. That holds
    // for sheets from FillLayout, which gives all four arrays the same length; a source with fewer
    // cuts than pieces would be read past its end.
    const int32_t n = source.Sheet.PieceCount;
    // The counts are asserted before any entry is read, because a wrong count would send the loops
    // beyond the copy's arrays. A failed ASSERT leaves this helper only, and the calling test
    // carries on.
    ASSERT_EQ(copy.Sheet.PieceCount, n);
    ASSERT_EQ(copy.Sheet.CutCount, source.Sheet.CutCount);
    ASSERT_EQ(copy.Sheet.WasteCount, source.Sheet.WasteCount);
    ASSERT_EQ(copy.BasicCutCount, source.BasicCutCount);
    ASSERT_EQ(copy.PriorityClassCount, source.PriorityClassCount);
    EXPECT_EQ(copy.Sheet.Length, source.Sheet.Length);
    EXPECT_EQ(copy.Sheet.Width, source.Sheet.Width);
    for (int32_t i = 0; i < n; ++i) {
        EXPECT_EQ(copy.Sheet.Pieces[i].DemandExternalID, source.Sheet.Pieces[i].DemandExternalID);
        EXPECT_EQ(copy.Sheet.Cuts[i].Tag, source.Sheet.Cuts[i].Tag);
        EXPECT_EQ(copy.Sheet.Wastes[i].TopX, source.Sheet.Wastes[i].TopX);
        EXPECT_EQ(copy.BasicCuts[i].Level, source.BasicCuts[i].Level);
    }
    for (int32_t i = 0; i < source.PriorityClassCount; ++i) {
        EXPECT_EQ(copy.PriorityClassArea[i], source.PriorityClassArea[i]);
        EXPECT_EQ(copy.PriorityClassValue[i], source.PriorityClassValue[i]);
    }
}

// The scalar measures all get values unlike one another where they share a type, so two fields
// swapped in the copy would not compare equal.
TEST(ChromosomeCopyTest, CopiesEveryFieldDeeply) {
    Chromosome source;
    FillLayout(source, 3, 2);
    source.WasteType = 1;
    source.UsedX = 2700;
    source.UsedY = 2000;
    source.FirstDirectionMultiStages = 1;
    source.UsedArea = 5.0e6;
    source.SurfaceCovered = 86.3;
    source.LargestWaste = 4.0;
    source.SecondLargestWaste = 3.0;
    source.ThirdLargestWaste = 2.0;
    source.CutSurface = 11.0;
    source.GarbageWaste = 12.0;
    source.WasteSurface = 13.0;
    source.CutLength = 14.0;
    source.StockIndex = 6;
    source.BasicText = "G0 X100 Y200";

    // Held on the heap so that the copy can be destroyed halfway through the test, while the
    // source is still in use.
    auto copy = std::make_unique<Chromosome>();
    *copy = source;
    ExpectSameLayout(*copy, source);
    EXPECT_EQ(copy->WasteType, 1);
    EXPECT_EQ(copy->UsedX, 2700);
    EXPECT_EQ(copy->UsedY, 2000);
    EXPECT_EQ(copy->FirstDirectionMultiStages, 1);
    EXPECT_EQ(copy->UsedArea, 5.0e6);
    EXPECT_EQ(copy->SurfaceCovered, 86.3);
    EXPECT_EQ(copy->ThirdLargestWaste, 2.0);
    EXPECT_EQ(copy->GarbageWaste, 12.0);
    EXPECT_EQ(copy->CutLength, 14.0);
    EXPECT_EQ(copy->StockIndex, 6);
    EXPECT_STREQ(copy->BasicText.c_str(), "G0 X100 Y200");
    // Equal contents would also result from sharing the pointers; different addresses show that
    // the copy has arrays of its own.
    EXPECT_NE(copy->Sheet.Pieces, source.Sheet.Pieces);
    EXPECT_NE(copy->PriorityClassArea, source.PriorityClassArea);

    copy.reset();  // releasing the copy leaves the source intact
    // Had the copy shared its arrays, these reads would touch memory released with it.
    EXPECT_EQ(source.Sheet.Pieces[2].DemandIndex, 102);
    EXPECT_EQ(source.PriorityClassValue[1], 3);
    EXPECT_STREQ(source.BasicText.c_str(), "G0 X100 Y200");

    // Copy construction starts without an old state to replace, so it is checked apart from the
    // assignment above.
    Chromosome constructed(source);
    ExpectSameLayout(constructed, source);
}

// A destination whose arrays are smaller or larger than the source's gets
// arrays of the source's counts; none is written past (ASan checks) or cut.
TEST(ChromosomeCopyTest, ResizesArraysOfAnotherSize) {
    // One size below and one above the source's 3 entries, so the assignment meets arrays that are
    // too short and arrays that are too long.
    for (int32_t destinationCount : {1, 5}) {
        Chromosome source, destination;
        FillLayout(source, 3, 3);
        FillLayout(destination, destinationCount, destinationCount);
        destination = source;
        ExpectSameLayout(destination, source);
        // The count still matches the array: growing appends right after it.
        destination.GrowWastes();
        // Growing leaves the count to the caller, so it goes from 3 to 4 here. Entry 2 is then the
        // last copied waste and entry 3 the new zeroed one; a leftover from the five-entry
        // destination would show TopX 3 instead of 0.
        destination.Sheet.WasteCount++;
        EXPECT_EQ(destination.Sheet.Wastes[2].TopX, 2);
        EXPECT_EQ(destination.Sheet.Wastes[3].TopX, 0);
    }
}

// A summary has counts but null arrays, so a copy may not take a count of 4 as proof that there
// are 4 pieces to read. The counts must come across as they are, and the arrays the destination
// had before must give way to null pointers.
TEST(ChromosomeCopyTest, SourceWithoutArrays) {
    Chromosome summary, destination;
    Fill(summary, {.pieces = 4, .wastes = 2});
    FillLayout(destination, 3, 2);
    destination = summary;
    EXPECT_EQ(destination.Sheet.PieceCount, 4);
    EXPECT_EQ(destination.Sheet.WasteCount, 2);
    EXPECT_EQ(destination.Sheet.Pieces, nullptr);
    EXPECT_EQ(destination.Sheet.Wastes, nullptr);
    EXPECT_EQ(destination.PriorityClassArea, nullptr);
    EXPECT_EQ(destination.PriorityClassCount, 0);
}

TEST(ChromosomeCopyTest, SelfAssignmentKeepsTheSheet) {
    Chromosome sheet;
    FillLayout(sheet, 2, 1);
    const PlacedPiece* pieces = sheet.Sheet.Pieces;
    Chromosome& alias = sheet;
    // Going through a reference keeps compilers from warning about a plain self-assignment. An
    // assignment that released its own arrays before copying would destroy its source here; the
    // unchanged pointer shows that the arrays were not even replaced.
    sheet = alias;
    EXPECT_EQ(sheet.Sheet.Pieces, pieces);
    EXPECT_EQ(sheet.Sheet.Pieces[1].DemandIndex, 101);
}

TEST(ChromosomeGrowTest, AppendsOneZeroedEntry) {
    Chromosome sheet;
    FillLayout(sheet, 2, 0);
    sheet.GrowWastes();
    sheet.GrowCuts();
    EXPECT_EQ(sheet.Sheet.WasteCount, 2);  // the caller raises the counts
    EXPECT_EQ(sheet.Sheet.CutCount, 2);
    EXPECT_EQ(sheet.Sheet.Wastes[1].TopX, 1);
    EXPECT_EQ(sheet.Sheet.Wastes[1].StageLevel, 2);
    // Index 2 is the old count, so this is the appended entry. It can be read although the count
    // still says 2, because the array itself already has 3 entries.
    const WasteRectangle& w = sheet.Sheet.Wastes[2];
    for (int32_t field : {w.TopX, w.TopY, w.BottomX, w.BottomY, w.SizeX, w.SizeY, w.StageLevel,
                          w.TopCut, w.LeftCut, w.BottomCut, w.RightCut, w.SplitFrom}) {
        EXPECT_EQ(field, 0);
    }
    EXPECT_EQ(w.Opened, 0);
    EXPECT_EQ(sheet.Sheet.Cuts[1].Tag, 7);
    const CutRecord& c = sheet.Sheet.Cuts[2];
    // Combining the fields with a bitwise OR gives 0 only if every one of them is 0.
    EXPECT_EQ(c.TopX | c.TopY | c.BottomX | c.BottomY | c.CutThickness | c.Level | c.Tag, 0);
    EXPECT_EQ(c.Type, 0);
}

TEST(ChromosomeGrowTest, GrowsAnEmptySheet) {
    Chromosome sheet;
    // The first growth starts from a sheet without any cut array and has to create one with a
    // single entry.
    sheet.GrowCuts();
    // The count must be raised before growing again, since it tells the next growth how many
    // entries to keep and where the new one goes. After the second call entries 0 and 1 both
    // exist, and writing to entry 1 must leave entry 0 at zero.
    sheet.Sheet.CutCount = 1;
    sheet.GrowCuts();
    sheet.Sheet.CutCount = 2;
    sheet.Sheet.Cuts[1].Level = 3;
    EXPECT_EQ(sheet.Sheet.Cuts[0].Level, 0);
    EXPECT_EQ(sheet.Sheet.Cuts[1].Level, 3);
}

}  // namespace
}  // namespace lumbrix

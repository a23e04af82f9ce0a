// Whole solutions: the sheet list, Clear, Reset, copy and the built-in
// comparison on hand-made solutions around each tolerance.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "lumbrix/plugin.h"
#include "lumbrix/solution.h"
#include "support/priority_classes.h"

namespace lumbrix {
namespace {

// ---- TSheetList ---------------------------------------------------------------------------

TEST(SheetListTest, AddItemsAndDelete) {
    Chromosome s0, s1, s2, s3;
    TSheetList list;
    list.Add(&s0);
    list.Add(&s1);
    list.Add(&s2);
    EXPECT_EQ(list.Count, 3);
    EXPECT_EQ(list.Items(0), &s0);
    EXPECT_EQ(list.Items(2), &s2);
    EXPECT_EQ(list.Items(-1), nullptr);
    EXPECT_EQ(list.Items(3), nullptr);

    list.Delete(3);
    list.Delete(-1);
    EXPECT_EQ(list.Count, 3);

    list.Delete(2);  // the last node: the tail moves back
    EXPECT_EQ(list.Tail->Sheet, &s1);
    list.Add(&s3);
    EXPECT_EQ(list.Count, 3);
    EXPECT_EQ(list.Items(2), &s3);

    list.Delete(1);
    EXPECT_EQ(list.Items(0), &s0);
    EXPECT_EQ(list.Items(1), &s3);
    list.Delete(0);
    EXPECT_EQ(list.Head->Sheet, &s3);
    EXPECT_EQ(list.Tail->Sheet, &s3);
    list.Delete(0);  // one node: the list becomes empty
    EXPECT_EQ(list.Count, 0);
    EXPECT_EQ(list.Head, nullptr);
    EXPECT_EQ(list.Tail, nullptr);
    list.Add(&s2);
    EXPECT_EQ(list.Items(0), &s2);
    EXPECT_EQ(list.Head, list.Tail);
}

// ---- Clear, Reset, copy -------------------------------------------------------------------

Chromosome* NewSheet(int32_t pieces, int32_t stockIndex) {
    auto* sheet = new Chromosome;
    sheet->Sheet.Length = 100;
    sheet->Sheet.Width = 50;
    sheet->Sheet.Pieces = new PlacedPiece[pieces];
    sheet->Sheet.PieceCount = pieces;
    for (int32_t i = 0; i < pieces; ++i) sheet->Sheet.Pieces[i].DemandIndex = i;
    sheet->StockIndex = stockIndex;
    return sheet;
}

int32_t* NewTable(std::initializer_list<int32_t> values) {
    auto* table = new int32_t[values.size()];
    std::copy(values.begin(), values.end(), table);
    return table;
}

int32_t AlwaysFirst(const TGlobalSolution*, const TGlobalSolution*) {
    return -1;
}

// A solution of `sheets` sheets with every field set.
void Fill(TGlobalSolution& s, int32_t sheets) {
    for (int32_t i = 0; i < sheets; ++i) s.Sheets.Add(NewSheet(i + 1, i));
    s.TotalWaste = 10.0;
    s.LargestWaste = 4.0;
    s.TotalWastes = 3;
    s.TotalPieces = 6;
    s.TotalCuts = 7;
    s.DemandToStock = NewTable({0, 1, 1, 2, 2, 2});
    s.DemandCount = 6;
    s.StockToSheet = NewTable({0, 1, 2, -1});
    s.StockCount = 4;
    s.UsedArea = 9000.0;
    s.UncoveredArea = 6000.0;
    s.LastUsedX = 90;
    s.LastUsedY = 40;
    s.LastLength = 100;
    s.LastWidth = 50;
    s.WasteType = 1;
    s.FirstDirectionMultiStages = 1;
    s.CompareGlobalSolutions = AlwaysFirst;
}

void ExpectTotalsZero(const TGlobalSolution& s) {
    EXPECT_EQ(s.Sheets.Count, 0);
    EXPECT_EQ(s.Sheets.Head, nullptr);
    EXPECT_EQ(s.Sheets.Tail, nullptr);
    EXPECT_EQ(s.TotalWaste, 0.0);
    EXPECT_EQ(s.LargestWaste, 0.0);
    EXPECT_EQ(s.TotalWastes + s.TotalPieces + s.TotalCuts, 0);
    EXPECT_EQ(s.UsedArea, 0.0);
    EXPECT_EQ(s.UncoveredArea, 0.0);
    EXPECT_EQ(s.LastUsedX | s.LastUsedY | s.LastLength | s.LastWidth, 0);
    EXPECT_EQ(s.CompareGlobalSolutions, nullptr);
}

TEST(GlobalSolutionTest, ClearReleasesEverything) {
    TGlobalSolution s;
    Fill(s, 3);
    s.Clear();
    ExpectTotalsZero(s);
    EXPECT_EQ(s.DemandToStock, nullptr);
    EXPECT_EQ(s.StockToSheet, nullptr);
    EXPECT_EQ(s.DemandCount, 0);
    EXPECT_EQ(s.StockCount, 0);
    EXPECT_EQ(s.WasteType, 0);
    EXPECT_EQ(s.FirstDirectionMultiStages, 0);
}

TEST(GlobalSolutionTest, ResetKeepsTablesAndCounts) {
    TGlobalSolution s;
    Fill(s, 2);
    const int32_t* demandTable = s.DemandToStock;
    s.Reset();
    ExpectTotalsZero(s);
    EXPECT_EQ(s.DemandToStock, demandTable);
    EXPECT_EQ(s.DemandCount, 6);
    EXPECT_EQ(s.StockCount, 4);
    EXPECT_EQ(s.WasteType, 1);
    EXPECT_EQ(s.FirstDirectionMultiStages, 1);
    EXPECT_EQ(std::vector<int32_t>(s.DemandToStock, s.DemandToStock + 6),
              std::vector<int32_t>(6, -1));
    EXPECT_EQ(std::vector<int32_t>(s.StockToSheet, s.StockToSheet + 4),
              std::vector<int32_t>(4, -1));
}

TEST(GlobalSolutionTest, ResetMakesMissingTables) {
    TGlobalSolution s;
    s.DemandCount = 3;
    s.Reset();
    ASSERT_NE(s.DemandToStock, nullptr);
    EXPECT_EQ(std::vector<int32_t>(s.DemandToStock, s.DemandToStock + 3),
              std::vector<int32_t>(3, -1));
    EXPECT_EQ(s.StockToSheet, nullptr);  // count 0: no table
}

void ExpectSameSolution(const TGlobalSolution& copy, const TGlobalSolution& source) {
    ASSERT_EQ(copy.Sheets.Count, source.Sheets.Count);
    for (int32_t i = 0; i < source.Sheets.Count; ++i) {
        const Chromosome* c = copy.Sheets.Items(i);
        const Chromosome* s = source.Sheets.Items(i);
        EXPECT_NE(c, s);
        ASSERT_EQ(c->Sheet.PieceCount, s->Sheet.PieceCount);
        EXPECT_NE(c->Sheet.Pieces, s->Sheet.Pieces);
        EXPECT_EQ(c->Sheet.Pieces[i].DemandIndex, i);
        EXPECT_EQ(c->StockIndex, s->StockIndex);
    }
    EXPECT_EQ(copy.Sheets.Tail->Sheet, copy.Sheets.Items(copy.Sheets.Count - 1));
    EXPECT_EQ(copy.TotalWaste, 10.0);
    EXPECT_EQ(copy.LargestWaste, 4.0);
    EXPECT_EQ(copy.TotalWastes, 3);
    EXPECT_EQ(copy.TotalPieces, 6);
    EXPECT_EQ(copy.TotalCuts, 7);
    ASSERT_EQ(copy.DemandCount, 6);
    ASSERT_EQ(copy.StockCount, 4);
    EXPECT_NE(copy.DemandToStock, source.DemandToStock);
    EXPECT_EQ(std::vector<int32_t>(copy.DemandToStock, copy.DemandToStock + 6),
              (std::vector<int32_t>{0, 1, 1, 2, 2, 2}));
    EXPECT_EQ(std::vector<int32_t>(copy.StockToSheet, copy.StockToSheet + 4),
              (std::vector<int32_t>{0, 1, 2, -1}));
    EXPECT_EQ(copy.UsedArea, 9000.0);
    EXPECT_EQ(copy.UncoveredArea, 6000.0);
    EXPECT_EQ(copy.LastUsedX, 90);
    EXPECT_EQ(copy.LastUsedY, 40);
    EXPECT_EQ(copy.LastLength, 100);
    EXPECT_EQ(copy.LastWidth, 50);
    EXPECT_EQ(copy.WasteType, 1);
    EXPECT_EQ(copy.FirstDirectionMultiStages, 1);
    EXPECT_EQ(copy.CompareGlobalSolutions, AlwaysFirst);
}

TEST(GlobalSolutionTest, CopyReplacesTheDestination) {
    TGlobalSolution source;
    Fill(source, 3);
    auto destination = std::make_unique<TGlobalSolution>();
    destination->Sheets.Add(NewSheet(9, 0));
    destination->DemandToStock = NewTable({5});  // smaller than the source's table
    destination->DemandCount = 1;
    *destination = source;
    ExpectSameSolution(*destination, source);

    destination.reset();  // the source keeps its own sheets and tables
    EXPECT_EQ(source.Sheets.Items(2)->Sheet.Pieces[2].DemandIndex, 2);
    EXPECT_EQ(source.DemandToStock[5], 2);

    TGlobalSolution constructed(source);
    ExpectSameSolution(constructed, source);
    TGlobalSolution& alias = constructed;
    constructed = alias;
    ExpectSameSolution(constructed, source);
}

TEST(GlobalSolutionTest, DestroySheetsFromKeepsTheFront) {
    TGlobalSolution s;
    Fill(s, 3);
    s.DestroySheetsFrom(1);
    EXPECT_EQ(s.Sheets.Count, 1);
    EXPECT_EQ(s.Sheets.Tail, s.Sheets.Head);
    s.Sheets.Add(NewSheet(1, 8));
    EXPECT_EQ(s.Sheets.Items(1)->StockIndex, 8);
    s.DestroySheetsFrom(5);
    EXPECT_EQ(s.Sheets.Count, 2);
}

// ---- IsBetter -----------------------------------------------------------------------------

// The measures the comparison reads. Two default solutions tie up to the last
// rule, which then answers false; wastes = 4 makes a fall-through answer true.
struct Measures {
    int32_t pieces = 10;
    double used = 1000.0;
    double uncovered = 100.0;
    int32_t wasteType = 0;
    int32_t firstDirection = 0;
    int32_t lastLength = 200;
    int32_t lastWidth = 100;
    int32_t lastUsedX = 150;
    int32_t lastUsedY = 90;
    double largest = 50.0;
    int32_t wastes = 5;
};

void Fill(TGlobalSolution& s, const Measures& m) {
    s.TotalPieces = m.pieces;
    s.UsedArea = m.used;
    s.UncoveredArea = m.uncovered;
    s.WasteType = m.wasteType;
    s.FirstDirectionMultiStages = m.firstDirection;
    s.LastLength = m.lastLength;
    s.LastWidth = m.lastWidth;
    s.LastUsedX = m.lastUsedX;
    s.LastUsedY = m.lastUsedY;
    s.LargestWaste = m.largest;
    s.TotalWastes = m.wastes;
}

enum class Run { Guillotine, Nested, MultiStage };

struct SolutionCase {
    const char* name;
    Measures a, b;
    Run run = Run::Guillotine;
    bool expected;
};

bool IsBetter(const TGlobalSolution& a, const TGlobalSolution& b, Run run) {
    return TGlobalSolution::IsBetter(a, b, run == Run::Guillotine, run == Run::Nested);
}

const SolutionCase kCases[] = {
    {"both without pieces", {.pieces = 0}, {.pieces = 0}, Run::Guillotine, false},
    {"only a has pieces", {.used = 1.0}, {.pieces = 0}, Run::Guillotine, true},
    {"a without pieces", {.pieces = 0, .used = 2000.0}, {}, Run::Guillotine, false},
    // used area, tolerance 0.0001
    {"used just inside", {.used = 1000.00009, .wastes = 6}, {}, Run::Guillotine, false},
    {"used differ by 0.00005", {.used = 999.99995, .wastes = 4}, {}, Run::Guillotine, true},
    {"used just outside above", {.used = 1000.00011, .wastes = 6}, {}, Run::Guillotine, true},
    {"used just outside below", {.used = 999.99989, .wastes = 4}, {}, Run::Guillotine, false},
    {"used differ by 0.001", {.used = 1000.001, .wastes = 6}, {}, Run::Guillotine, true},
    // uncovered area: 0.001 when a is smaller, 0.01 when a is larger
    {"uncovered 100 against 100.005", {.wastes = 6}, {.uncovered = 100.005}, Run::Guillotine, true},
    {"uncovered smaller, just inside",
     {.wastes = 6},
     {.uncovered = 100.0009},
     Run::Guillotine,
     false},
    {"uncovered smaller, just outside",
     {.wastes = 6},
     {.uncovered = 100.0011},
     Run::Guillotine,
     true},
    {"uncovered 100.005 against 100",
     {.uncovered = 100.005, .wastes = 4},
     {},
     Run::Guillotine,
     true},
    {"uncovered larger, just inside",
     {.uncovered = 100.0099, .wastes = 4},
     {},
     Run::Guillotine,
     true},
    {"uncovered larger, just outside",
     {.uncovered = 100.0101, .wastes = 4},
     {},
     Run::Guillotine,
     false},
    {"uncovered 100.02 against 100",
     {.uncovered = 100.02, .wastes = 4},
     {},
     Run::Guillotine,
     false},
    // remnant rule, by a's last sheet
    {"waste type 0 ignores the reach", {.lastUsedX = 100, .wastes = 6}, {}, Run::Guillotine, false},
    {"long along x: smaller x reach",
     {.wasteType = 1, .lastUsedX = 140, .lastUsedY = 99, .wastes = 6},
     {.wasteType = 1},
     Run::Guillotine,
     true},
    {"long along x: larger x reach",
     {.wasteType = 1, .lastUsedX = 160, .lastUsedY = 10, .wastes = 4},
     {.wasteType = 1},
     Run::Nested,
     false},
    {"long along x: equal reach goes on",
     {.wasteType = 1, .lastUsedY = 10, .wastes = 4},
     {.wasteType = 1},
     Run::Guillotine,
     true},
    {"long along y: y reach",
     {.wasteType = 1,
      .lastLength = 100,
      .lastWidth = 200,
      .lastUsedX = 190,
      .lastUsedY = 80,
      .wastes = 6},
     {.wasteType = 1},
     Run::Guillotine,
     true},
    {"square, equal smaller reaches: false at once",
     {.wasteType = 1,
      .lastLength = 100,
      .lastWidth = 100,
      .lastUsedX = 60,
      .lastUsedY = 90,
      .largest = 60.0,
      .wastes = 4},
     {.wasteType = 1, .lastUsedX = 90, .lastUsedY = 60},
     Run::Nested,
     false},
    {"square, smaller reach",
     {.wasteType = 1, .lastLength = 100, .lastWidth = 100, .wastes = 6},
     {.wasteType = 1, .lastUsedX = 100, .lastUsedY = 95},
     Run::Guillotine,
     true},
    {"square, larger reach",
     {.wasteType = 1, .lastLength = 100, .lastWidth = 100, .wastes = 4},
     {.wasteType = 1, .lastUsedX = 80, .lastUsedY = 95},
     Run::Guillotine,
     false},
    {"multi-stage direction 0: y reach",
     {.wasteType = 1, .lastUsedX = 190, .lastUsedY = 80, .wastes = 6},
     {.wasteType = 1},
     Run::MultiStage,
     true},
    {"multi-stage direction 1: x reach",
     {.wasteType = 1, .firstDirection = 1, .lastUsedX = 160, .lastUsedY = 10, .wastes = 4},
     {.wasteType = 1},
     Run::MultiStage,
     false},
    {"multi-stage, square with equal reaches goes on",
     {.wasteType = 1, .lastLength = 100, .lastWidth = 100, .wastes = 4},
     {.wasteType = 1, .lastLength = 100, .lastWidth = 100},
     Run::MultiStage,
     true},
    // largest waste, tolerance 0.01
    {"largest just inside", {.largest = 50.0099, .wastes = 6}, {}, Run::Guillotine, false},
    {"largest just outside above", {.largest = 50.0101, .wastes = 6}, {}, Run::Guillotine, true},
    {"largest just outside below", {.largest = 49.9899, .wastes = 4}, {}, Run::MultiStage, false},
    // waste count
    {"fewer wastes", {.wastes = 4}, {}, Run::MultiStage, true},
    {"same number of wastes", {}, {}, Run::MultiStage, false},
    {"more wastes", {.wastes = 6}, {}, Run::MultiStage, false},
};

TEST(IsBetterTest, RulesAndTolerances) {
    for (const SolutionCase& c : kCases) {
        TGlobalSolution a, b;
        Fill(a, c.a);
        Fill(b, c.b);
        EXPECT_EQ(IsBetter(a, b, c.run), c.expected) << c.name;
    }
}

// Rule 5: the sheets pairwise by their priority class areas.
struct SheetClasses {
    int32_t length = 100;
    int32_t width = 50;
    testing::PriorityClasses classes = {{0, 500.0}};
};

void AddSheets(TGlobalSolution& s, const std::vector<SheetClasses>& sheets) {
    for (const SheetClasses& c : sheets) {
        auto* sheet = new Chromosome;
        sheet->Sheet.Length = c.length;
        sheet->Sheet.Width = c.width;
        testing::SetPriorityClasses(*sheet, c.classes);
        s.Sheets.Add(sheet);
    }
}

TEST(IsBetterTest, SheetBySheet) {
    struct Case {
        const char* name;
        std::vector<SheetClasses> a, b;
        int32_t aWastes;  // 4: a fall-through answers true; 6: false
        bool expected;
    };
    const Case cases[] = {
        {"first sheets of different sizes",
         {{.width = 60}, {.classes = {{0, 900.0}}}},
         {{}, {}},
         4,
         false},
        {"second pair decides for a", {{}, {.classes = {{0, 500.0101}}}}, {{}, {}}, 6, true},
        {"second pair within tolerance", {{}, {.classes = {{0, 500.0099}}}}, {{}, {}}, 6, false},
        {"first pair decides against a",
         {{.classes = {{0, 400.0}}}, {.classes = {{0, 900.0}}}},
         {{}, {}},
         4,
         false},
        {"sheets without classes", {{.classes = {}}}, {{.classes = {}}}, 4, false},
        {"only the common pairs count", {{}, {.width = 10}}, {{}}, 4, true},
    };
    for (const Case& c : cases) {
        TGlobalSolution a, b;
        Fill(a, Measures{.wastes = c.aWastes});
        Fill(b, Measures{});
        AddSheets(a, c.a);
        AddSheets(b, c.b);
        EXPECT_EQ(IsBetter(a, b, Run::Guillotine), c.expected) << c.name;
    }
}

const TGlobalSolution* g_first = nullptr;
const TGlobalSolution* g_second = nullptr;
int32_t g_answer = 0;

int32_t Recording(const TGlobalSolution* first, const TGlobalSolution* second) {
    g_first = first;
    g_second = second;
    return g_answer;
}

TEST(IsBetterTest, PluginComparisonReplacesTheRules) {
    TGlobalSolution a, b;
    Fill(a, Measures{.used = 2000.0});  // better by every built-in rule
    Fill(b, Measures{});
    a.CompareGlobalSolutions = Recording;
    for (int32_t answer : {-1, 0, 1, -2}) {
        g_answer = answer;
        EXPECT_EQ(IsBetter(a, b, Run::Guillotine), answer == -1) << answer;
        EXPECT_EQ(g_first, &a);
        EXPECT_EQ(g_second, &b);
    }
    // Only the first solution's plug-in is asked.
    Fill(a, Measures{.used = 500.0});
    a.CompareGlobalSolutions = nullptr;
    b.CompareGlobalSolutions = AlwaysFirst;
    EXPECT_FALSE(IsBetter(a, b, Run::Guillotine));
}

}  // namespace
}  // namespace lumbrix

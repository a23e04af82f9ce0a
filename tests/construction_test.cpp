// The sheet-by-sheet construction: which stock pieces a step offers, the
// repetition of a layout on the following identical stock pieces, and what
// keeps a layout from being repeated.
#include "engine/construction.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/step_offers.h"
#include "support/engine_runs.h"
#include "support/left_over_pieces.h"
#include "support/run_fingerprint.h"
#include "support/solution_checks.h"

namespace lumbrix {
namespace {

using testing::DemandInput;
using testing::GiveInputs;
using testing::HoleInput;
using testing::RunHooks;
using testing::StockInput;

struct SheetRead {
    int32_t Stock = -1;
    std::vector<std::vector<int32_t>> Pieces;  // corners of each placed piece
};

std::vector<SheetRead> ReadSheets(const TPlyraImpl& engine) {
    int32_t sheets = 0;
    engine.get_TotalNumberOfUtilizedRepositoryPieces(&sheets);
    std::vector<SheetRead> result(static_cast<size_t>(sheets));
    for (int32_t s = 0; s < sheets; ++s) {
        int32_t count = 0, external = 0;
        engine.NumberOfUtilizedDemandPieces(s, &count, &result[s].Stock, &external);
        for (int32_t i = 0; i < count; ++i) {
            std::vector<int32_t> p(4);
            int32_t rotated, stock, demand, demandExternal;
            engine.GetUtilizedDemandPiece(s, i, &p[0], &p[1], &p[2], &p[3], &rotated, &stock,
                                          &demand, &external, &demandExternal);
            result[s].Pieces.push_back(p);
        }
    }
    return result;
}

// Six fixed 50 x 90 pieces, two to a 100 x 100 sheet, on three stock pieces
// of that size; the second one differs as the case says.
struct RepeatCase {
    const char* name;
    StockInput second;
    std::set<int32_t> offered;  // working stock indices the searches ran on
    bool repeated;
};

TEST(ConstructionTest, LayoutRepeatsOnlyOnIdenticalFollowingStockPieces) {
    const RepeatCase cases[] = {
        {"identical", {100, 100}, {0}, true},
        {"other trim", {100, 100, 5}, {0, 1, 2}, false},
        {"with a hole", {100, 100, 0, 0, 0, 0, 0, 0, {{0, 95, 5, 100}}}, {0, 1, 2}, false},
        {"other external id", {100, 100, 0, 0, 0, 0, 77}, {0}, true},
    };
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE(c.name);
        TPlyraImpl engine;
        GiveInputs(engine, std::vector<testing::DemandInput>(6, {50, 90}),
                   {{100, 100}, c.second, {100, 100}});
        RunHooks hooks(engine);
        std::set<int32_t> offered;
        hooks.Progress = [&] { offered.insert(engine.StepStock); };
        std::vector<SheetRead> sheets;
        hooks.Finish = [&] { sheets = ReadSheets(engine); };
        engine.StartGuillotine();
        EXPECT_EQ(offered, c.offered);
        ASSERT_EQ(sheets.size(), 3u);
        for (size_t s = 0; s < sheets.size(); ++s) {
            EXPECT_EQ(sheets[s].Stock, static_cast<int32_t>(s));
            EXPECT_EQ(sheets[s].Pieces.size(), 2u);
            if (c.repeated) {
                EXPECT_EQ(sheets[s].Pieces, sheets[0].Pieces);
            }
        }
    }
}

TEST(ConstructionTest, SameStockPieceIgnoresIdentifiersButNotGeometry) {
    StockPiece a;
    a.Length = 100;
    a.Width = 50;
    a.NumberOfHoles = 1;
    a.Holes = {{10, 10, 20, 20, 10, 10, 1}};
    StockPiece b = a;
    b.ExternalID = 9;
    b.OwnIndex = 4;
    b.Holes[0].ExternalID = 2;
    EXPECT_TRUE(SameStockPiece(a, b));
    StockPiece c = a;
    c.Holes[0].BottomY = 21;
    EXPECT_FALSE(SameStockPiece(a, c));
    StockPiece d = a;
    d.Priority = 1;
    EXPECT_FALSE(SameStockPiece(a, d));
    StockPiece e = a;
    e.TrimRight = 1;
    EXPECT_FALSE(SameStockPiece(a, e));
}

// Each case changes the second and third of four copies of one piece, which
// are offered in order.
TEST(ConstructionTest, StepOffersEachIdentityOnce) {
    StockPiece first;
    first.Length = 100;
    first.Width = 50;
    first.NumberOfHoles = 2;
    first.Holes = {{10, 10, 20, 20, 10, 10, 1}, {30, 5, 40, 15, 10, 10, 2}};
    struct Case {
        const char* name;
        void (*change)(StockPiece&);
        bool offered;
    };
    const Case cases[] = {
        {"identifiers only", [](StockPiece& p) { p.ExternalID = 9, p.Holes[1].ExternalID = 7; },
         false},
        {"holes listed the other way", [](StockPiece& p) { std::swap(p.Holes[0], p.Holes[1]); },
         true},
        {"a hole corner one unit off", [](StockPiece& p) { p.Holes[1].BottomX = 41; }, true},
        {"one hole fewer",
         [](StockPiece& p) {
             p.Holes.pop_back();
             p.NumberOfHoles = 1;
         },
         true},
        {"a trim", [](StockPiece& p) { p.TrimBottom = 1; }, true},
        {"the priority", [](StockPiece& p) { p.Priority = 1; }, true},
        {"turned", [](StockPiece& p) { std::swap(p.Length, p.Width); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<StockPiece> stock = {first, first, first, first};
        c.change(stock[1]);
        c.change(stock[2]);
        stock[3].ExternalID = 5;
        stock[3].OwnIndex = 3;
        stock[3].Holes[0].ExternalID = 8;
        StepOffers offers(stock);
        EXPECT_TRUE(offers.Offer(0));
        EXPECT_FALSE(offers.Offer(0)) << "offered already";
        EXPECT_EQ(offers.Offer(1), c.offered);
        EXPECT_FALSE(offers.Offer(2)) << "identical to the piece just before";
        EXPECT_FALSE(offers.Offer(3)) << "the first piece with other identifiers";
        EXPECT_EQ(offers.WasOffered(1), c.offered);
        EXPECT_FALSE(offers.WasOffered(2));
        EXPECT_FALSE(offers.WasOffered(3));
    }
}

TEST(ConstructionTest, StockPiecesOfTurnedSizesAreBothOffered) {
    TPlyraImpl engine;
    // 100 x 50 and 50 x 100 have the same area; the fixed 90 x 40 piece fits
    // only the first, the fixed 40 x 90 piece only the second.
    GiveInputs(engine, {{90, 40}, {40, 90}}, {{100, 50}, {50, 100}});
    RunHooks hooks(engine);
    std::set<int32_t> firstStep;
    hooks.Progress = [&] {
        if (engine.StepStart == 0) firstStep.insert(engine.StepStock);
    };
    std::vector<SheetRead> sheets;
    hooks.Finish = [&] { sheets = ReadSheets(engine); };
    engine.StartGuillotine();
    EXPECT_EQ(firstStep, (std::set<int32_t>{0, 1}));
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].Pieces.size() + sheets[1].Pieces.size(), 2u);
}

TEST(ConstructionTest, GroupsWithoutFittingFreeStockArePassedOver) {
    TPlyraImpl engine;
    // Priority 0 holds a stock piece too small for every demand piece; the
    // pieces go to the priority 1 stock piece.
    GiveInputs(engine, {{60, 60, 0, 1}, {30, 30, 0, 2}},
               {{20, 20, 0, 0, 0, 0, 5, 0}, {100, 100, 0, 0, 0, 0, 6, 1}});
    RunHooks hooks(engine);
    std::vector<SheetRead> sheets;
    hooks.Finish = [&] { sheets = ReadSheets(engine); };
    engine.StartGuillotine();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].Stock, 1);
    EXPECT_EQ(sheets[0].Pieces.size(), 2u);
}

// Jobs on which the first stock pieces that a step looks at take no piece
// while later free ones would take them all.
struct FreeStockCase {
    const char* name;
    std::vector<DemandInput> demand;
    std::vector<StockInput> stock;
    int32_t blade;
    int32_t maximalCutLength;    // 0: none
    int32_t firstDirection = 0;  // of the multi-stage strips
};

std::vector<StockInput> Repeated(int32_t count, const StockInput& stock) {
    return std::vector<StockInput>(static_cast<size_t>(count), stock);
}

std::vector<StockInput> Joined(std::initializer_list<std::vector<StockInput>> parts) {
    std::vector<StockInput> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(ConstructionTest, StepGoesOnToFreeStockThatTakesTheRemainingPieces) {
    const HoleInput centre{450, 450, 550, 550};
    const FreeStockCase cases[] = {
        // The same size as the trimmed board, so once skipped.
        {"boards of one size, the first trimmed",
         {{50, 50}, {60, 45}},
         {{100, 100, 30, 30, 30, 30}, {100, 100}, {100, 100}},
         0,
         0},
        // The size rule accepts the piece on the first board; its hole does not.
        {"hole in the way, free board of the next priority",
         {{60, 60}},
         {{100, 100, 0, 0, 0, 0, 0, 0, {{40, 40, 60, 60}}}, {200, 200, 0, 0, 0, 0, 0, 1}},
         0,
         0},
        {"holes in the way of the large piece",
         {{800, 800}, {400, 400}, {400, 400}, {400, 400}, {400, 400}},
         Joined({Repeated(2, {1000, 1000, 0, 0, 0, 0, 0, 0, {centre}}),
                 {{1000, 1000, 0, 0, 0, 0, 0, 1}}}),
         4,
         0},
        // No cut across a 2800 x 2070 board is 1500 long or less; the
        // multi-stage strips run across the 1500 wide boards.
        {"cut limit shorter than both sides",
         {{924, 122}, {1052, 295}},
         Joined({Repeated(10, {2800, 2070}), Repeated(10, {600, 1500}),
                 Repeated(3, {3050, 1500, 0, 0, 0, 0, 0, 1})}),
         0,
         1500,
         1},
    };
    for (const FreeStockCase& c : cases) {
        for (const testing::RunMethod& method : testing::RunMethods()) {
            SCOPED_TRACE(std::string(c.name) + ", " + method.Name);
            const testing::RunInputs inputs{c.demand, c.stock};
            const testing::EngineAction setUp = [&c](TPlyraImpl& engine) {
                engine.set_BladeWidth(c.blade);
                if (c.maximalCutLength > 0) engine.set_MaximalCutLength(c.maximalCutLength);
                engine.set_FirstDirectionMultiStages(c.firstDirection);
            };
            TPlyraImpl engine;
            GiveInputs(engine, inputs);
            setUp(engine);
            testing::SolutionCheckOptions options;
            options.Parameters = {c.blade, 0, 0, c.maximalCutLength};
            options.Validator = method.Rules;
            RunHooks hooks(engine);
            testing::SolutionReport report;
            testing::LeftOvers left;
            hooks.Finish = [&] {
                report = testing::CheckPublishedSolution(engine, options);
                left = testing::ReadLeftOvers(engine);
            };
            method.Start(engine);
            EXPECT_TRUE(report.Faults.empty()) << testing::JoinViolations(report.Faults);
            EXPECT_EQ(report.PlacedPieces, static_cast<int32_t>(c.demand.size()));
            const auto alone = testing::PiecesPlacedAlone(inputs, left, setUp, method.Start);
            EXPECT_TRUE(alone.empty()) << testing::JoinViolations(alone);
        }
    }
}

// n boards 2000 x 1000 of priority 0, each with a hole over the whole board in
// one of two layouts that differ by one unit, grouped or alternating; then
// three free boards of priority 1.
std::vector<StockInput> BlockedThenFreeBoards(int32_t n, bool alternating) {
    const StockInput layouts[] = {
        {2000, 1000, 0, 0, 0, 0, 0, 0, {{0, 0, 2000, 1000}}},
        {2000, 1000, 0, 0, 0, 0, 0, 0, {{0, 0, 1999, 1000}}},
    };
    std::vector<StockInput> stock;
    for (int32_t i = 0; i < n; ++i) {
        stock.push_back(layouts[alternating ? i % 2 : (2 * i >= n ? 1 : 0)]);
    }
    const std::vector<StockInput> free = Repeated(3, {2000, 1000, 0, 0, 0, 0, 0, 1});
    stock.insert(stock.end(), free.begin(), free.end());
    return stock;
}

// A step offers each identity of stock piece once, wherever its copies lie:
// how many pieces each step searches, and the layouts, do not depend on how
// often identical boards alternate.
TEST(ConstructionTest, StepSearchesEachIdentityOfStockOnce) {
    struct Order {
        const char* name;
        int32_t boards;
        bool alternating;
    };
    const Order orders[] = {
        {"grouped, 2 boards", 2, false},
        {"alternating, 2 boards", 2, true},
        {"grouped, 8 boards", 8, false},
        {"alternating, 8 boards", 8, true},
    };
    // More than one free board takes: each step after the first starts again
    // with the blocked boards.
    const std::vector<DemandInput> demand = {{900, 600, 1}, {900, 600, 1}, {900, 600, 1},
                                             {800, 500, 1}, {800, 500, 1}, {800, 500, 1},
                                             {700, 450, 1}, {700, 450, 1}, {700, 450, 1}};
    for (const testing::RunMethod& method : testing::RunMethods()) {
        std::vector<size_t> reference;  // pieces searched per step with grouped boards
        uint64_t groupedPrint = 0;
        for (const Order& order : orders) {
            SCOPED_TRACE(std::string(method.Name) + ", " + order.name);
            TPlyraImpl engine;
            GiveInputs(engine, demand, BlockedThenFreeBoards(order.boards, order.alternating));
            RunHooks hooks(engine);
            std::map<int32_t, std::set<int32_t>> searched;  // by step start
            hooks.Progress = [&] { searched[engine.StepStart].insert(engine.StepStock); };
            uint64_t print = 0;
            hooks.Finish = [&] { print = testing::FingerprintPublishedResult(engine); };
            method.Start(engine);
            std::vector<size_t> perStep;
            for (const auto& [step, stock] : searched) perStep.push_back(stock.size());
            if (reference.empty()) reference = perStep;
            EXPECT_EQ(perStep, reference);
            if (!order.alternating) groupedPrint = print;
            EXPECT_EQ(print, groupedPrint);
        }
    }
}

}  // namespace
}  // namespace lumbrix

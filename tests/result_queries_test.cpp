// The result queries: their idle guard, their answers for bad sheet and entry
// indices, and the checks of the stock and demand indices a solution holds
// against the arrays that exist now.
#include <gtest/gtest.h>

#include "support/engine_runs.h"

namespace lumbrix {
namespace {

using testing::GiveInputs;
using testing::RunHooks;

// Start value of the outputs: one that still holds it was not written. It differs from -1, which a
// sheet can hold as its stock index.
constexpr int32_t kUntouched = -777;

struct Outputs {
    int32_t a = kUntouched, b = kUntouched, c = kUntouched, d = kUntouched, e = kUntouched,
            f = kUntouched, g = kUntouched;
};

// A sheet laid by hand: one piece, one cut, one waste, on the given stock index.
Chromosome* HandSheet(int32_t stockIndex) {
    auto* sheet = new Chromosome;
    sheet->Sheet.Length = 100;
    sheet->Sheet.Width = 50;
    sheet->Sheet.PieceCount = 1;
    // The last two values, 1 and 31, match demand piece 1 of the fixture, whose external ID is 31.
    sheet->Sheet.Pieces = new PlacedPiece[1]{{0, 0, 40, 50, 40, 50, 0, 1, 31}};
    sheet->Sheet.CutCount = 1;
    sheet->Sheet.Cuts = new CutRecord[1]{{40, 0, 40, 50, 3, 0, 0, 0}};
    sheet->Sheet.WasteCount = 1;
    sheet->Sheet.Wastes = new WasteRectangle[1];
    // The cut at x = 40 carries a 3, so the waste starts at 43 and is 100 - 43 = 57 long. 57 * 50
    // gives the 2850 below, an area, while the covered surface is a percentage: 40 * 50 of 100 *
    // 50 is 40.
    sheet->Sheet.Wastes[0] = {43, 0, 100, 50, 57, 50};
    sheet->StockIndex = stockIndex;
    sheet->SurfaceCovered = 40.0;
    sheet->WasteSurface = 2850.0;
    return sheet;
}

// Fills the published solution by hand instead of running a search, so indices that point nowhere
// can be planted in it and the expected answers are known exactly.
class HandSolutionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GiveInputs(engine, {{40, 50, 0, 30}, {40, 50, 0, 31}, {40, 50, 0, 32}},
                   {{100, 50, 0, 0, 0, 0, 70}, {100, 50, 0, 0, 0, 0, 71}});
        TGlobalSolution& s = engine.PublishedSolution;
        s.Sheets.Add(HandSheet(1));
        s.Sheets.Add(HandSheet(5));   // no such stock piece
        s.Sheets.Add(HandSheet(-1));  // laid without a stock piece
        // Tables shorter than the inputs: two demand and one stock entry.
        s.DemandCount = 2;
        // Demand piece 0 names stock 7, beyond the two stock pieces; demand piece 1 names stock 0.
        s.DemandToStock = new int32_t[2]{7, 0};
        s.StockCount = 1;
        // Sends stock 0 to sheet 0, although that sheet itself carries stock index 1. The mismatch
        // shows whether a query reads the sheet or the tables.
        s.StockToSheet = new int32_t[1]{0};
    }
    TPlyraImpl engine;
};

TEST_F(HandSolutionTest, StockValuesComeOnlyFromStockPiecesThatExist) {
    struct Case {
        int32_t sheet;
        int32_t stock;
        int32_t external;
    };
    // The stored stock index is reported even when it names no stock piece; only the external ID,
    // which has to be looked up, is then left unwritten.
    const Case cases[] = {{0, 1, 71}, {1, 5, kUntouched}, {2, -1, kUntouched}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        Outputs o;
        engine.NumberOfCuttings(c.sheet, &o.a, &o.b, &o.c);
        EXPECT_EQ(o.a, 1);
        EXPECT_EQ(o.b, c.stock);
        EXPECT_EQ(o.c, c.external);
        Outputs p;
        // The query has nine outputs and the struct seven, so the last two go to fields of o that
        // the call above left alone.
        engine.GetUtilizedDemandPiece(c.sheet, 0, &p.a, &p.b, &p.c, &p.d, &p.e, &p.f, &p.g, &o.d,
                                      &o.e);
        EXPECT_EQ(p.c, 40);
        EXPECT_EQ(p.f, c.stock);
        EXPECT_EQ(p.g, 1);
        EXPECT_EQ(o.d, c.external);
        EXPECT_EQ(o.e, 31);
        Outputs q;
        engine.GetUtilizedRepositoryPiece(c.sheet, &q.a, &q.b);
        EXPECT_EQ(q.a, c.stock);
        EXPECT_EQ(q.b, c.external);
    }
}

TEST_F(HandSolutionTest, DemandAndStockEntriesAreCheckedAgainstTheirTables) {
    // Entry 0 names stock 7, which does not exist: only what is valid is written.
    Outputs o;
    engine.DemandPieceUtilized(0, &o.a, &o.b, &o.c, &o.d);
    EXPECT_EQ(o.a, kUntouched);
    EXPECT_EQ(o.b, 7);
    EXPECT_EQ(o.c, 30);
    EXPECT_EQ(o.d, kUntouched);
    Outputs p;
    engine.DemandPieceUtilized(1, &p.a, &p.b, &p.c, &p.d);
    // Entry 1 leads to stock 0, the stock table leads from there to sheet 0, and 70 is the
    // external ID of stock 0.
    EXPECT_EQ(p.a, 0);
    EXPECT_EQ(p.b, 0);
    EXPECT_EQ(p.c, 31);
    EXPECT_EQ(p.d, 70);
    // Demand piece 2 has no entry in the table.
    Outputs q;
    engine.DemandPieceUtilized(2, &q.a, &q.b, &q.c, &q.d);
    EXPECT_EQ(q.a + q.b + q.c + q.d, 4 * kUntouched);

    Outputs r;
    engine.RepositoryPieceUtilized(0, &r.a, &r.b);
    EXPECT_EQ(r.a, 0);
    EXPECT_EQ(r.b, 70);
    // Stock piece 1 lies beyond the stock table: the bad-index answer.
    Outputs s;
    engine.RepositoryPieceUtilized(1, &s.a, &s.b);
    EXPECT_EQ(s.a, 3);
    // Stock piece 1 exists with external ID 71, but its ID is withheld as well, because the table
    // ends before it.
    EXPECT_EQ(s.b, kUntouched);
}

TEST_F(HandSolutionTest, BadIndicesLeaveOutputsOrGiveTheFixedAnswer) {
    // The nearest indices outside the three sheets, 0 to 2.
    for (int32_t sheet : {-1, 3}) {
        SCOPED_TRACE(sheet);
        Outputs o;
        engine.NumberOfCuttings(sheet, &o.a, &o.b, &o.c);
        EXPECT_EQ(o.a, 0);
        EXPECT_EQ(o.b, kUntouched);
        EXPECT_EQ(o.c, kUntouched);
        engine.NumberOfWastePieces(sheet, &o.d, &o.b, &o.c);
        EXPECT_EQ(o.d, 0);
        // Starting at -1 tells a written 0.0 from an output left alone: SurfaceCovered writes the
        // zero, WasteSurface below writes nothing.
        double covered = -1;
        engine.SurfaceCovered(sheet, &covered, &o.b, &o.c);
        EXPECT_EQ(covered, 0.0);
        EXPECT_EQ(o.b, kUntouched);
        double surface = -1;
        engine.WasteSurface(sheet, &surface, &o.b, &o.c);
        EXPECT_EQ(surface, -1);
    }
    Outputs o;
    engine.GetCut(0, 1, &o.a, &o.b, &o.c, &o.d, &o.e, &o.f, &o.g);
    EXPECT_EQ(o.a + o.b + o.c + o.d + o.e + o.f + o.g, 7 * kUntouched);
    engine.GetWastePiece(0, -1, &o.a, &o.b, &o.c, &o.d, &o.e, &o.f);
    EXPECT_EQ(o.a + o.f, 2 * kUntouched);
    // The same outputs now take a valid cut, which shows that the index alone kept them unwritten
    // before.
    engine.GetCut(0, 0, &o.a, &o.b, &o.c, &o.d, &o.e, &o.f, &o.g);
    EXPECT_EQ(o.a, 40);
    EXPECT_EQ(o.d, 50);
    EXPECT_EQ(o.e, 3);
}

TEST_F(HandSolutionTest, QueriesWithAnIdleGuardAnswerNothingDuringARun) {
    // Puts the engine in its busy state without a run, while the hand-laid solution is still there
    // to be read.
    engine.Idle = 0;
    Outputs o;
    engine.NumberOfCuttings(0, &o.a, &o.b, &o.c);
    EXPECT_EQ(o.a, 0);
    EXPECT_EQ(o.b, kUntouched);
    engine.get_TotalNumberOfUtilizedRepositoryPieces(&o.d);
    EXPECT_EQ(o.d, 0);
    double waste = -1;
    engine.get_TotalWaste(&waste);
    EXPECT_EQ(waste, -1);
    // Demand piece 1 has a full answer when the engine is idle, so the silence here comes from the
    // guard.
    engine.DemandPieceUtilized(1, &o.e, &o.f, &o.g, &o.c);
    EXPECT_EQ(o.e + o.f + o.g + o.c, 4 * kUntouched);
    // Two queries answer at any time.
    double covered = -1;
    engine.SurfaceCovered(0, &covered, &o.b, &o.c);
    EXPECT_EQ(covered, 40.0);
    EXPECT_EQ(o.c, 71);
    engine.RepositoryPieceUtilized(0, &o.a, &o.b);
    EXPECT_EQ(o.a, 0);
    engine.Idle = 1;
}

TEST(ResultQueriesTest, UnusedPiecesAnswerTheStockCount) {
    TPlyraImpl engine;
    // Twelve stock pieces keep the "unused" answer apart from the three demand pieces and the
    // single sheet.
    std::vector<testing::StockInput> stock(12, testing::StockInput{100, 100});
    for (int32_t k = 0; k < 12; ++k) stock[k].ExternalID = 200 + k;
    // The large piece fits no stock piece; the two others share one sheet.
    GiveInputs(engine, {{500, 500, 1, 1}, {50, 40, 0, 2}, {50, 40, 0, 3}}, stock);
    RunHooks hooks(engine);
    hooks.Finish = [&] {
        Outputs o;
        engine.DemandPieceUtilized(0, &o.a, &o.b, &o.c, &o.d);
        EXPECT_EQ(o.a, 12);
        EXPECT_EQ(o.b, 12);
        EXPECT_EQ(o.c, 1);
        EXPECT_EQ(o.d, 12);
        Outputs p;
        engine.DemandPieceUtilized(1, &p.a, &p.b, &p.c, &p.d);
        EXPECT_EQ(p.a, 0);
        // The search chooses the stock piece, so only its range is fixed; the checks below follow
        // whichever index it reports.
        ASSERT_GE(p.b, 0);
        ASSERT_LT(p.b, 12);
        EXPECT_EQ(p.d, 200 + p.b);
        for (int32_t k = 0; k < 12; ++k) {
            int32_t utilized = kUntouched, external = kUntouched;
            engine.RepositoryPieceUtilized(k, &utilized, &external);
            EXPECT_EQ(utilized, k == p.b ? 0 : 12);
            EXPECT_EQ(external, 200 + k);
        }
        int32_t length = kUntouched, stockIndex = kUntouched, external = kUntouched;
        engine.GetBasicCNCLength(0, &length, &stockIndex, &external);
        EXPECT_EQ(length, 0);
        // Filled with x so that the terminator of the empty text is seen to be written.
        char text[4] = {'x', 'x', 'x', 'x'};
        engine.BasicCNC(0, text, &stockIndex, &external);
        EXPECT_EQ(text[0], '\0');
        EXPECT_EQ(stockIndex, p.b);
    };
    engine.StartGuillotine();
    // The checks above sit in the callback and would be skipped silently if it did not run.
    EXPECT_EQ(hooks.FinishCount, 1);
}

}  // namespace
}  // namespace lumbrix

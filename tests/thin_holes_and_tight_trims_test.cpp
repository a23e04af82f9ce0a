// Holes without width or height (lines and points) and boards whose trims
// leave no room, searched by every method: no piece is laid across a line or
// a point, with trims or without, and nothing is laid outside the board less
// its trims. Hand-made jobs through the optimiser and through the engine,
// then generated sheets with lines and points, every layout checked by the
// independent layout validator.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "search/cut_single_sheet.h"
#include "support/engine_runs.h"
#include "support/job_generator.h"
#include "support/layout_records.h"
#include "support/layout_validator.h"
#include "support/optimiser_stand_in.h"
#include "support/solution_checks.h"

namespace lumbrix::testing {
namespace {

constexpr int kGeneratedJobs = GeneratedJobCount(1000);

std::vector<DemandPiece> Copies(int32_t count, const DemandPiece& piece) {
    return Indexed(std::vector<DemandPiece>(size_t(count), piece));
}

// The rules every layout of the method keeps. A nested layout's wastes keep
// out of the trims, except the one waste of the whole sheet that a sheet
// without any candidate gets.
ValidatorOptions RulesOf(SheetMethod method, const EngineStandIn& e) {
    ValidatorOptions rules;
    rules.CheckGuillotine = method != SheetMethod::kNested;
    rules.SkipBorderCut = true;
    rules.WastesInsideTrims = method == SheetMethod::kNested && !e.seen.Copies[0].Pieces.empty();
    return rules;
}

// A 1000 x 500 board, cut across by a line from (300, 0) to (300, 500).
SheetGeometry LinedBoard(int32_t trim) {
    return WithHoles(Trimmed(Sheet(1000, 500), trim, trim, trim, trim),
                     {MakeHole(300, 0, 300, 500)});
}

// A 2800 x 1500 board with trims of 10 and eight points and eight lines
// spread over it.
SheetGeometry PointedBoard() {
    return WithHoles(Trimmed(Sheet(2800, 1500), 10, 10, 10, 10),
                     {MakeHole(662, 668, 662, 668), MakeHole(1400, 300, 1400, 300),
                      MakeHole(2100, 1200, 2100, 1200), MakeHole(300, 1100, 300, 1100),
                      MakeHole(1800, 700, 1800, 700), MakeHole(950, 150, 950, 150),
                      MakeHole(2500, 400, 2500, 400), MakeHole(1200, 1350, 1200, 1350),
                      MakeHole(500, 200, 500, 600), MakeHole(2000, 900, 2000, 1300),
                      MakeHole(1600, 0, 1600, 250), MakeHole(2700, 600, 2700, 1500),
                      MakeHole(100, 1000, 900, 1000), MakeHole(1900, 450, 2600, 450),
                      MakeHole(1000, 800, 1400, 800), MakeHole(1500, 1450, 2300, 1450)});
}

struct SheetJob {
    const char* Name;
    SheetGeometry Sheet;
    CutParameters Parameters;
    std::vector<DemandPiece> Demand;
    int32_t MinPlaced;  // every method lays at least this many pieces
};

std::vector<SheetJob> ThinHoleJobs() {
    const std::vector<DemandPiece> strips = Copies(5, MakeDemand(400, 100, 1));
    return {
        {"a line across a board trimmed by 1", LinedBoard(1), {4, 0, 0, 0}, strips, 5},
        {"the same line without trims", LinedBoard(0), {4, 0, 0, 0}, strips, 5},
        {"a line along x under trims of 20",
         WithHoles(Trimmed(Sheet(1000, 500), 20, 20, 20, 20), {MakeHole(0, 250, 1000, 250)}),
         {4, 0, 0, 0},
         strips,
         5},
        {"a line and a point on a board with a left trim only",
         WithHoles(Trimmed(Sheet(1000, 500), 0, 30, 0, 0),
                   {MakeHole(500, 0, 500, 500), MakeHole(250, 250, 250, 250)}),
         {2, 10, 10, 0},
         strips,
         5},
        {"points and lines on a trimmed 2800 x 1500 board",
         PointedBoard(),
         {4, 0, 0, 0},
         Copies(5, MakeDemand(1453, 149)),
         3},
    };
}

// Searches the job with the method and validates every copy of its layout.
void SearchAndValidate(EngineStandIn& e, const SheetJob& job, SheetMethod method) {
    e.SetSheet(job.Sheet, job.Parameters);
    e.SetDemand(job.Demand);
    e.opt.SetPopulationSize(2);
    Optimize(e, method, 0);
    ASSERT_EQ(e.solutions, 1);
    const auto faults = e.CopyFaults(job.Sheet, job.Demand, job.Parameters, RulesOf(method, e));
    EXPECT_TRUE(faults.empty()) << JoinViolations(faults);
}

TEST(ThinHolesAndTightTrims, NoMethodLaysAPieceAcrossALineOrAPoint) {
    for (const SheetJob& job : ThinHoleJobs()) {
        for (SheetMethod method : kSheetMethods) {
            SCOPED_TRACE(std::string(job.Name) + ", " + NameOf(method));
            EngineStandIn e(2);
            ASSERT_NO_FATAL_FAILURE(SearchAndValidate(e, job, method));
            EXPECT_GE(e.seen.Copies[0].Pieces.size(), size_t(job.MinPlaced));
        }
    }
}

// Boards whose trims take a whole side or more, with pieces that fit the
// board by size: no method lays a piece, and a layout's only waste, if any,
// is the whole board.
std::vector<SheetJob> NoRoomJobs() {
    const std::vector<DemandPiece> one = Indexed({MakeDemand(1, 100)});
    const std::vector<DemandPiece> small = Indexed({MakeDemand(10, 10, 1), MakeDemand(20, 5, 1)});
    return {
        {"1 x 1000 with a left trim of 5",
         Trimmed(Sheet(1, 1000), 0, 5, 0, 0),
         {5, 0, 0, 0},
         one,
         0},
        {"a right trim longer than the board",
         Trimmed(Sheet(100, 50), 0, 0, 0, 200),
         {2, 0, 0, 0},
         small,
         0},
        {"left and right trims that meet",
         Trimmed(Sheet(100, 50), 0, 60, 0, 40),
         {0, 0, 0, 0},
         small,
         0},
        {"top and bottom trims that overlap",
         Trimmed(Sheet(100, 50), 30, 0, 30, 0),
         {2, 0, 0, 0},
         small,
         0},
        {"a top trim wider than the board, with a hole",
         WithHoles(Trimmed(Sheet(100, 50), 80, 0, 0, 0), {MakeHole(10, 10, 20, 20)}),
         {2, 0, 0, 0},
         small,
         0},
    };
}

TEST(ThinHolesAndTightTrims, ABoardWhoseTrimsLeaveNoRoomTakesNothing) {
    for (const SheetJob& job : NoRoomJobs()) {
        for (SheetMethod method : kSheetMethods) {
            SCOPED_TRACE(std::string(job.Name) + ", " + NameOf(method));
            EngineStandIn e(2);
            ASSERT_NO_FATAL_FAILURE(SearchAndValidate(e, job, method));
            const SheetLayout& layout = e.seen.Copies[0];
            EXPECT_TRUE(layout.Pieces.empty());
            for (const WasteRectangle& w : layout.Wastes) {
                EXPECT_EQ(layout.Wastes.size(), 1u);
                EXPECT_TRUE(w.TopX == 0 && w.TopY == 0 && w.BottomX == job.Sheet.Length &&
                            w.BottomY == job.Sheet.Width)
                    << w.TopX << "," << w.TopY << " " << w.BottomX << "," << w.BottomY;
            }
        }
    }
}

// The jobs as a host gives them, through every start member.
struct EngineJob {
    const char* Name;
    StockInput Stock;
    std::vector<DemandInput> Demand;
    int32_t Blade;
    int32_t MinimalLengthBreakage;  // 0: not given
    int32_t MinPlaced;
    int32_t Sheets;
};

std::vector<EngineJob> EngineJobs() {
    const std::vector<DemandInput> strips(5, DemandInput{400, 100, 1});
    return {
        {"a line across a board trimmed by 1", StockOf(LinedBoard(1), 1, 0, true), strips, 4, 0, 5,
         1},
        {"points and lines on a trimmed 2800 x 1500 board", StockOf(PointedBoard(), 1, 0, true),
         std::vector<DemandInput>(5, DemandInput{1453, 149}), 4, 0, 3, 1},
        {"1 x 1000 with a left trim of 5",
         StockOf(Trimmed(Sheet(1, 1000), 0, 5, 0, 0), 1, 0, true),
         {{1, 100}},
         5,
         -10,
         0,
         0},
    };
}

TEST(ThinHolesAndTightTrims, TheEngineKeepsToTheTrimmedBoardAndOffThinHoles) {
    for (const EngineJob& job : EngineJobs()) {
        for (const RunMethod& method : RunMethods()) {
            SCOPED_TRACE(std::string(job.Name) + ", " + method.Name);
            TPlyraImpl engine;
            GiveInputs(engine, job.Demand, {job.Stock});
            engine.set_BladeWidth(job.Blade);
            // Stored as a load file stores it, without the setter's range rule.
            if (job.MinimalLengthBreakage != 0) {
                engine.MinimalLengthBreakage = job.MinimalLengthBreakage;
            }
            SolutionCheckOptions options;
            options.Parameters = {job.Blade, 0, 0, 0};
            options.Validator = method.Rules;
            RunHooks hooks(engine);
            SolutionReport report;
            hooks.Finish = [&] { report = CheckPublishedSolution(engine, options); };
            method.Start(engine);
            ASSERT_EQ(hooks.FinishCount, 1);
            EXPECT_TRUE(report.Faults.empty()) << JoinViolations(report.Faults);
            EXPECT_GE(report.PlacedPieces, job.MinPlaced);
            EXPECT_EQ(report.Sheets, job.Sheets);
        }
    }
}

// Lines along x or y and points anywhere on the sheet, a fifth of their
// coordinates across a trim line or on the sheet's edge.
void AddThinHoles(GeneratedJob& job, std::mt19937& random) {
    auto draw = [&](int32_t lo, int32_t hi) {
        return hi <= lo ? lo : lo + int32_t(random() % uint32_t(hi - lo + 1));
    };
    const SheetGeometry& s = job.Sheet;
    auto at = [&](int32_t side, int32_t nearTrim, int32_t farTrim) {
        if (draw(0, 4) != 0) return draw(0, side);
        const int32_t lines[] = {0, nearTrim, side - farTrim, side};
        return lines[draw(0, 3)];
    };
    const int32_t count = draw(1, 6);
    for (int32_t h = 0; h < count; ++h) {
        const int32_t x = at(s.Length, s.TrimLeft, s.TrimRight);
        const int32_t y = at(s.Width, s.TrimTop, s.TrimBottom);
        HoleRecord hole;
        switch (draw(0, 2)) {
            case 0:
                hole = MakeHole(x, y, x, draw(y, s.Width));
                break;
            case 1:
                hole = MakeHole(x, y, draw(x, s.Length), y);
                break;
            default:
                hole = MakeHole(x, y, x, y);
                break;
        }
        hole.ExternalID = 100 + h;
        job.Sheet.Holes.push_back(hole);
    }
}

// Every generated sheet, with or without trims and holes, gets a few lines
// and points; every method keeps every piece off them.
TEST(ThinHolesAndTightTrims, GeneratedSheetsWithLinesAndPoints) {
    JobGeneratorLimits limits;
    limits.MaxPieces = 20;
    JobGenerator jobs(20270103, limits);
    std::mt19937 holes(103);
    int32_t placedSheets = 0;
    for (int n = 0; n < kGeneratedJobs; ++n) {
        GeneratedJob job = jobs.Next();
        AddThinHoles(job, holes);
        for (SheetMethod method : kSheetMethods) {
            EngineStandIn e(2);
            e.SetSheet(job.Sheet, job.Parameters);
            e.SetDemand(job.Demand);
            e.opt.SetPopulationSize(1 + n % 2);
            e.opt.SetRandomSeed(n);
            Optimize(e, method, n % 5);
            ASSERT_EQ(e.solutions, 1);
            const auto faults =
                e.CopyFaults(job.Sheet, job.Demand, job.Parameters, RulesOf(method, e));
            ASSERT_TRUE(faults.empty()) << "job " << n << ", " << NameOf(method) << "\n"
                                        << JoinViolations(faults);
            placedSheets += !e.seen.Copies[0].Pieces.empty();
        }
    }
    EXPECT_GT(placedSheets, kGeneratedJobs);
}

}  // namespace
}  // namespace lumbrix::testing

// Sheets built by long sequences of random additions by hand (fixed seeds),
// with the independent layout validator run after every step: pieces inside
// the sheet and off its holes, no overlap, blade-wide gaps, cuts off the
// pieces, wastes apart and off the pieces, guillotine separability, trim
// allowances. Before every addition the position test is asked, and it must
// agree with whether the addition then succeeds; a refused addition changes
// nothing.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "manual/edit_sheet.h"
#include "support/engine_runs.h"
#include "support/manual_edit.h"

namespace lumbrix {
namespace {

using testing::AddGuillotine;
using testing::Addition;
using testing::AddNStages;
using testing::Corners;
using testing::CutsOf;
using testing::DemandSize;
using testing::DrawEditSheet;
using testing::DrawnSheet;
using testing::EditGeometry;
using testing::EditParameters;
using testing::GiveInputs;
using testing::HoleInput;
using testing::IsValidPosition;
using testing::JoinViolations;
using testing::LayoutOf;
using testing::PieceCorners;
using testing::StockInput;
using testing::ValidateLayout;
using testing::ValidatorOptions;
using testing::WasteCorners;

constexpr int32_t kSheetsPerMode = 300;
constexpr int32_t kStepsPerSheet = 40;

class RandomEditor {
  public:
    // With unsetBreakage the breakage minimums are never set.
    RandomEditor(uint32_t seed, int32_t mode, bool unsetBreakage = false)
        : random_(seed), mode_(mode), unsetBreakage_(unsetBreakage) {}

    // Sets up one random sheet on the engine.
    void Prepare(TPlyraImpl& engine) {
        StockInput stock{Draw(50, 3000), Draw(50, 3000)};
        int32_t* trims[] = {&stock.TrimTop, &stock.TrimLeft, &stock.TrimBottom, &stock.TrimRight};
        for (int32_t* trim : trims) *trim = Chance(50) ? Draw(1, 30) : 0;
        const int32_t blade = Draw(0, 10);
        DrawnSheet drawn{{{0, 0, stock.Length, stock.Width}}};
        if (stock.Length >= 200 && stock.Width >= 200 && Chance(30)) {
            // A hole in the bottom right corner and two wastes beside it, a
            // blade apart as a cut would leave them (a cut that no piece lies
            // against would be cleaned up), clear of the trim allowances.
            const int32_t hx = Draw(stock.Length / 2, stock.Length - 50);
            const int32_t hy = Draw(stock.Width / 2, stock.Width - 50);
            stock.Holes = {HoleInput{hx, hy, stock.Length, stock.Width}};
            drawn.Wastes = {{0, 0, hx - blade, stock.Width}, {hx, 0, stock.Length, hy}};
        }
        GiveInputs(engine, {}, {stock});
        engine.set_BladeWidth(blade);
        if (!unsetBreakage_) {
            engine.set_MinimalLengthBreakage(Draw(0, 30));
            engine.set_MinimalWidthBreakage(Draw(0, 30));
        }
        engine.set_FirstDirectionMultiStages(Draw(0, 2));
        engine.set_OnlyPiecesOfTheSameHeightInAStrip(Chance(30) ? 1 : 0);
        engine.set_HeightTolerance(Chance(50) ? 0 : Draw(0, 50));
        if (Chance(30)) engine.set_MaximalCutLength(Draw(stock.Length / 2, 3000));
        engine.set_ManualArrangeOptimizationType(mode_);
        DrawEditSheet(engine, drawn);
    }

    // A piece somewhere in a waste (or, now and then, anywhere), in any
    // corner, sometimes exactly as large as the waste allows.
    Corners NextPiece(const TPlyraImpl& engine, const Chromosome& sheet) {
        const StockPiece& stock = engine.RepositoryPieces[0];
        Corners area{0, 0, stock.Length, stock.Width};
        if (sheet.Sheet.WasteCount > 0 && Chance(90)) {
            const WasteRectangle& w = sheet.Sheet.Wastes[Draw(0, sheet.Sheet.WasteCount - 1)];
            area = {w.TopX, w.TopY, w.BottomX, w.BottomY};
        }
        const int32_t x = Draw(area.TopX, area.BottomX);
        const int32_t y = Draw(area.TopY, area.BottomY);
        // Filling both axes makes the strips on the far sides.
        const bool fill = Chance(15);
        const int32_t sizeX =
            DrawSize(area.BottomX - area.TopX, area.TopX == 0, area.BottomX == stock.Length,
                     stock.TrimLeft, stock.TrimRight, engine.MinimalLengthBreakage, engine, fill);
        const int32_t sizeY =
            DrawSize(area.BottomY - area.TopY, area.TopY == 0, area.BottomY == stock.Width,
                     stock.TrimTop, stock.TrimBottom, engine.MinimalWidthBreakage, engine, fill);
        Corners piece{x, y, x + sizeX, y + sizeY};
        if (Chance(5)) std::swap(piece.TopX, piece.BottomX);  // reversed in x only
        if (Chance(5)) piece = {piece.BottomX, piece.BottomY, piece.TopX, piece.TopY};
        return piece;
    }

    int32_t NextCutType() { return Chance(5) ? 3 : Draw(0, 2); }
    bool BreakageUnset() const { return unsetBreakage_; }
    bool Chance(int32_t percent) { return Draw(1, 100) <= percent; }
    int32_t Draw(int32_t lo, int32_t hi) {
        return std::uniform_int_distribution<int32_t>(lo, std::max(lo, hi))(random_);
    }

  private:
    // Along one axis: what fills the extent between the trim clearances, a
    // little more, or anything up to the extent.
    int32_t DrawSize(int32_t extent, bool atStart, bool atEnd, int32_t startTrim, int32_t endTrim,
                     int32_t breakage, const TPlyraImpl& engine, bool fill) {
        auto clearance = [&](bool atEdge, int32_t trim) {
            return atEdge && trim > 0 ? std::max(trim, std::max(breakage, 0) + engine.BladeWidth)
                                      : 0;
        };
        const int32_t filling = extent - clearance(atStart, startTrim) - clearance(atEnd, endTrim);
        const int32_t pick = fill ? 1 : Draw(1, 10);
        if (pick <= 3 && filling > 0) return filling;
        if (pick == 4) return std::max(1, filling + Draw(1, 3));
        if (pick <= 7) return Draw(1, std::max(1, extent / 3));
        return Draw(1, std::max(1, extent));
    }

    std::mt19937 random_;
    int32_t mode_;
    bool unsetBreakage_;
};

std::string Describe(const Chromosome& sheet) {
    std::ostringstream s;
    for (const Corners& p : PieceCorners(sheet)) s << " piece " << p << "\n";
    for (const auto& c : CutsOf(sheet)) s << " " << c << "\n";
    for (const Corners& w : WasteCorners(sheet)) s << " waste " << w << "\n";
    return s.str();
}

// With the minimums unset the cut-thickness rule leaves a waste beyond a cut
// also when the rest is exactly a blade wide: a waste of no extent, which
// covers nothing. One of negative extent is still found by the overlaps.
bool IsEmptyWasteFinding(const std::string& line) {
    return line.rfind(testing::kRuleWasteExtent, 0) == 0 &&
           line.find("has no positive extents") != std::string::npos;
}

struct Tally {
    int32_t Added = 0;
    int32_t Refused = 0;
};

// Runs the steps on one sheet; false at the first fault.
bool BuildSheet(RandomEditor& editor, int32_t mode, Tally& tally, const std::string& label) {
    TPlyraImpl engine;
    editor.Prepare(engine);
    Chromosome& sheet = *engine.PublishedSolution.Sheets.Items(0);
    std::vector<DemandSize> demand;
    ValidatorOptions options;
    options.CheckTrimBreakage = true;
    for (int32_t step = 0; step < kStepsPerSheet; ++step) {
        const Corners piece = editor.NextPiece(engine, sheet);
        const int32_t cutType = editor.NextCutType();
        const std::string where = label + " step " + std::to_string(step);
        const int32_t allowed = IsValidPosition(engine, piece, cutType);
        const Chromosome before = sheet;
        const int32_t rotated = editor.Chance(30) ? 1 : 0;
        const bool viaNStages = mode == kMultiStageMethod && editor.Chance(50);
        const Addition a = viaNStages ? AddNStages(engine, piece, rotated)
                                      : AddGuillotine(engine, piece, cutType, rotated);
        EXPECT_EQ(a.AllowAdd, allowed) << where;
        if (a.AllowAdd != 1) {
            ++tally.Refused;
            EXPECT_EQ(PieceCorners(sheet), PieceCorners(before)) << where;
            EXPECT_EQ(CutsOf(sheet), CutsOf(before)) << where;
            EXPECT_EQ(WasteCorners(sheet), WasteCorners(before)) << where;
            if (::testing::Test::HasFailure()) return false;
            continue;
        }
        ++tally.Added;
        const PlacedPiece& placed = sheet.Sheet.Pieces[sheet.Sheet.PieceCount - 1];
        // The piece is stored as given, marked turned but never turned.
        const int32_t sizeX = std::abs(piece.BottomX - piece.TopX);
        const int32_t sizeY = std::abs(piece.BottomY - piece.TopY);
        demand.push_back(rotated != 0 ? DemandSize{sizeY, sizeX, true}
                                      : DemandSize{sizeX, sizeY, false});
        EXPECT_DOUBLE_EQ(sheet.UsedArea, before.UsedArea + ExtentArea(placed.SizeX, placed.SizeY));
        for (int32_t w : {a.WasteInserted1, a.WasteInserted2}) {
            EXPECT_TRUE(w >= -1 && w < sheet.Sheet.WasteCount) << where;
        }
        std::vector<std::string> faults = ValidateLayout(
            EditGeometry(engine), demand, EditParameters(engine), LayoutOf(sheet.Sheet), options);
        if (editor.BreakageUnset()) std::erase_if(faults, IsEmptyWasteFinding);
        EXPECT_TRUE(faults.empty())
            << where << " adding " << piece << " cut type " << cutType << "\n"
            << JoinViolations(faults) << "\nbefore:\n"
            << Describe(before) << "after:\n"
            << Describe(sheet);
        if (::testing::Test::HasFailure()) return false;
    }
    return true;
}

void RunMode(int32_t mode, uint32_t seed, bool unsetBreakage = false) {
    RandomEditor editor(seed, mode, unsetBreakage);
    Tally tally;
    for (int32_t n = 0; n < kSheetsPerMode; ++n) {
        if (!BuildSheet(editor, mode, tally, "sheet " + std::to_string(n))) return;
    }
    // The jobs must exercise both outcomes in earnest.
    EXPECT_GT(tally.Added, kSheetsPerMode * 2);
    EXPECT_GT(tally.Refused, kSheetsPerMode * 2);
}

TEST(ManualRandomAdditionsTest, GuillotineAdditionsKeepTheLayoutValid) {
    RunMode(kGuillotineMethod, 20260101);
}

TEST(ManualRandomAdditionsTest, MultiStageAdditionsKeepTheLayoutValid) {
    RunMode(kMultiStageMethod, 20260102);
}

// Unset minimums count as 0 in the clearances at trimmed edges, so that trims
// thinner than the blade keep the edge cuts on the sheet.
TEST(ManualRandomAdditionsTest, GuillotineAdditionsWithUnsetMinimumsKeepTheLayoutValid) {
    RunMode(kGuillotineMethod, 20260104, true);
}

TEST(ManualRandomAdditionsTest, MultiStageAdditionsWithUnsetMinimumsKeepTheLayoutValid) {
    RunMode(kMultiStageMethod, 20260105, true);
}

TEST(ManualRandomAdditionsTest, NestedModeRefusesEveryAddition) {
    RandomEditor editor(20260103, kNestedMethod);
    for (int32_t n = 0; n < 20; ++n) {
        TPlyraImpl engine;
        editor.Prepare(engine);
        const Chromosome& sheet = *engine.PublishedSolution.Sheets.Items(0);
        const Corners piece = editor.NextPiece(engine, sheet);
        EXPECT_EQ(IsValidPosition(engine, piece), 0);
        EXPECT_EQ(AddGuillotine(engine, piece).AllowAdd, 0);
    }
}

}  // namespace
}  // namespace lumbrix

// Whole-result checks read through the engine's result queries.
#include "support/solution_checks.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <sstream>

namespace lumbrix::testing {
namespace {

// Checks a whole published result by reading it back through the engine's queries and comparing it
// with the engine's inputs and with itself. The demand is read first; then each sheet is rebuilt
// as a SheetLayout, validated, and entered in the tables and sums held by Checker. The demand and
// stock tables and the run's totals are compared last, because they are measured against what the
// sheets left in Checker. A fault does not end the check: each is added as a line, and the lines
// reach the report at the end.
constexpr double kSurfaceTolerance = 1e-6;

struct Checker {
    const TPlyraImpl& engine;
    const SolutionCheckOptions& options;
    SolutionReport report = {};
    int32_t demandCount = 0;
    int32_t stockCount = 0;
    std::vector<DemandPiece> demand = {};
    std::vector<DemandSize> demandSizes = {};
    // These three tables are filled while the sheets are read; -1 stands for a piece that no sheet
    // has used so far.
    std::vector<int32_t> sheetOfDemand = {};
    std::vector<int32_t> stockOfDemand = {};
    std::vector<int32_t> sheetOfStock = {};
    double placedArea = 0;
    double wasteTotal = 0;

    // Opens a new line for one fault. The reference holds only until the next call, since growing
    // the vector can move the streams, so each message is written in a single statement.
    std::ostringstream& Fault() {
        lines.emplace_back();
        return lines.back();
    }
    std::vector<std::ostringstream> lines = {};
};

// The tolerance is relative to b, the expected value, but never below that for 1: an expected
// 2000000 allows a difference of 2, an expected 0 allows 0.000001.
bool Near(double a, double b) {
    return std::fabs(a - b) <= kSurfaceTolerance * std::max(1.0, std::fabs(b));
}

// Both sides become double before the multiplication, so large sheets cannot overflow an integer.
double Area(int64_t x, int64_t y) {
    return static_cast<double>(x) * static_cast<double>(y);
}

void ReadInputs(Checker& c) {
    c.engine.get_NumberOfDemandPieces(&c.demandCount);
    c.engine.get_NumberOfRepositoryPieces(&c.stockCount);
    c.demand.resize(c.demandCount);
    for (int32_t i = 0; i < c.demandCount; ++i) {
        DemandPiece& d = c.demand[i];
        int32_t canRotate = 0;
        c.engine.GetDemandPiece(i, &d.Length, &d.Width, &canRotate, &d.ExternalID, &d.Priority);
        d.CanRotate = static_cast<int8_t>(canRotate);
        d.OwnIndex = i;
    }
    // Needs the demand list complete, and its result serves the validation of every sheet.
    c.demandSizes = DemandSizesOf(c.demand.data(), c.demandCount);
    c.sheetOfDemand.assign(c.demandCount, -1);
    c.stockOfDemand.assign(c.demandCount, -1);
    c.sheetOfStock.assign(c.stockCount, -1);
}

SheetGeometry StockGeometry(const TPlyraImpl& engine, int32_t index, int32_t* externalId) {
    SheetGeometry g;
    int32_t priority = 0, holes = 0;
    engine.GetRepositoryPiece(index, &g.Length, &g.Width, &g.TrimTop, &g.TrimLeft, &g.TrimBottom,
                              &g.TrimRight, externalId, &priority, &holes);
    // A negative count gives an empty list, and the loop below then does not run.
    g.Holes.resize(std::max(holes, 0));
    for (int32_t h = 0; h < holes; ++h) {
        HoleRecord& hole = g.Holes[h];
        engine.GetRepositoryHole(index, h, &hole.TopX, &hole.TopY, &hole.BottomX, &hole.BottomY,
                                 &hole.ExternalID);
        // The query returns corners only, so the sizes are derived here.
        hole.SizeX = hole.BottomX - hole.TopX;
        hole.SizeY = hole.BottomY - hole.TopY;
    }
    return g;
}

void ReadPieces(Checker& c, int32_t s, int32_t stock, SheetLayout& layout) {
    int32_t count = 0, rep = 0, ext = 0;
    c.engine.NumberOfUtilizedDemandPieces(s, &count, &rep, &ext);
    // Counts what the sheets list, including pieces whose index turns out wrong, for the
    // comparison with the engine's total.
    c.report.PlacedPieces += count;
    for (int32_t i = 0; i < count; ++i) {
        PlacedPiece p;
        int32_t rotated = 0;
        c.engine.GetUtilizedDemandPiece(s, i, &p.TopX, &p.TopY, &p.BottomX, &p.BottomY, &rotated,
                                        &rep, &p.DemandIndex, &ext, &p.DemandExternalID);
        p.Rotated = static_cast<int8_t>(rotated);
        p.SizeX = p.BottomX - p.TopX;
        p.SizeY = p.BottomY - p.TopY;
        // Added before the index is tested, so that the layout check still sees the rectangle of a
        // piece with a bad index. Such a piece skips the table lookups below.
        layout.Pieces.push_back(p);
        const int32_t d = p.DemandIndex;
        if (d < 0 || d >= c.demandCount) {
            c.Fault() << "sheet " << s << " piece " << i << ": demand index " << d
                      << " names no demand piece";
            continue;
        }
        // After a duplicate is reported the later sheet takes the entry, so the demand table is
        // afterwards compared with the last sheet that holds the piece.
        if (c.sheetOfDemand[d] != -1) {
            c.Fault() << "demand piece " << d << " on sheets " << c.sheetOfDemand[d] << " and "
                      << s;
        }
        c.sheetOfDemand[d] = s;
        c.stockOfDemand[d] = stock;
        if (p.DemandExternalID != c.demand[d].ExternalID) {
            c.Fault() << "sheet " << s << " piece " << i << ": external id " << p.DemandExternalID
                      << " instead of " << c.demand[d].ExternalID;
        }
        // Uses the ordered size, not the placed rectangle, so a wrongly placed piece does not
        // shift the area bound.
        c.placedArea += Area(c.demand[d].Length, c.demand[d].Width);
    }
}

void ReadCutsAndWastes(Checker& c, int32_t s, SheetLayout& layout) {
    int32_t count = 0, rep = 0, ext = 0;
    c.engine.NumberOfCuttings(s, &count, &rep, &ext);
    for (int32_t i = 0; i < count; ++i) {
        CutRecord cut;
        c.engine.GetCutMultiStages(s, i, &cut.TopX, &cut.TopY, &cut.BottomX, &cut.BottomY,
                                   &cut.CutThickness, &cut.Level, &rep, &ext);
        layout.Cuts.push_back(cut);
    }
    c.engine.NumberOfWastePieces(s, &count, &rep, &ext);
    for (int32_t i = 0; i < count; ++i) {
        WasteRectangle w;
        c.engine.GetWastePiece(s, i, &w.TopX, &w.TopY, &w.BottomX, &w.BottomY, &rep, &ext);
        w.SizeX = w.BottomX - w.TopX;
        w.SizeY = w.BottomY - w.TopY;
        layout.Wastes.push_back(w);
    }
}

// The sheet's surfaces as the queries give them against the sums of its
// records.
void CheckSheetTotals(Checker& c, int32_t s, const SheetLayout& layout) {
    double waste = 0, garbage = 0, cutSurface = 0, cutLength = 0;
    for (const WasteRectangle& w : layout.Wastes) {
        const double area = Area(w.SizeX, w.SizeY);
        waste += area;
        // One short side is enough. With a useful size of 100, a 300 x 80 waste adds 24000 to both
        // sums, while a 300 x 100 waste counts as waste only.
        if (w.SizeX < c.options.MinimalUsefulSize || w.SizeY < c.options.MinimalUsefulSize) {
            garbage += area;
        }
    }
    for (const CutRecord& cut : layout.Cuts) {
        // For a cut parallel to an edge one of the two terms is zero. A cut from (0, 50) to (800,
        // 50) with thickness 4 has length 800 and surface 3200.
        const double length = std::fabs(static_cast<double>(cut.BottomX) - cut.TopX) +
                              std::fabs(static_cast<double>(cut.BottomY) - cut.TopY);
        cutLength += length;
        cutSurface += cut.CutThickness * length;
    }
    c.wasteTotal += waste;
    // The four queries share one signature, so a table of member pointers lets one loop compare
    // them all.
    struct Measure {
        const char* name;
        void (TPlyraImpl::*query)(int32_t, double*, int32_t*, int32_t*) const;
        double expected;
    };
    const Measure measures[] = {
        {"waste surface", &TPlyraImpl::WasteSurface, waste},
        {"garbage waste", &TPlyraImpl::GarbageWaste, garbage},
        {"cut surface", &TPlyraImpl::CutSurface, cutSurface},
        {"cut length", &TPlyraImpl::CutLength, cutLength},
    };
    for (const Measure& m : measures) {
        // The sums of a valid sheet are never negative, so a query that leaves this value
        // untouched shows up as a mismatch.
        double value = -1;
        int32_t rep = 0, ext = 0;
        (c.engine.*m.query)(s, &value, &rep, &ext);
        if (!Near(value, m.expected)) {
            c.Fault() << "sheet " << s << ": " << m.name << " " << value << " instead of "
                      << m.expected;
        }
    }
}

void CheckSheet(Checker& c, int32_t s) {
    // The stock index starts at -1 so that the range test below also catches a query that does not
    // write it.
    int32_t cuts = 0, stock = -1, ext = -7;
    c.engine.NumberOfCuttings(s, &cuts, &stock, &ext);
    if (stock < 0 || stock >= c.stockCount) {
        c.Fault() << "sheet " << s << ": stock index " << stock << " names no stock piece";
        // Without a stock piece there is no geometry to validate against. The sheet's pieces then
        // stay uncounted, so faults in the tables and totals can follow from this one.
        return;
    }
    // A stock piece is a single physical sheet here, so a second result sheet may not name it
    // again.
    if (c.sheetOfStock[stock] != -1) {
        c.Fault() << "stock piece " << stock << " cut for sheets " << c.sheetOfStock[stock]
                  << " and " << s;
    }
    c.sheetOfStock[stock] = s;
    int32_t stockExternal = 0;
    const SheetGeometry geometry = StockGeometry(c.engine, stock, &stockExternal);
    if (ext != stockExternal) {
        c.Fault() << "sheet " << s << ": stock external id " << ext << " instead of "
                  << stockExternal;
    }
    SheetLayout layout;
    ReadPieces(c, s, stock, layout);
    ReadCutsAndWastes(c, s, layout);
    // The covered share is the engine's own figure, put into the layout before validation so that
    // ValidateLayout receives it with the records.
    double covered = 0;
    int32_t rep = 0;
    c.engine.SurfaceCovered(s, &covered, &rep, &ext);
    layout.CoveredShare = covered;
    for (const std::string& line : ValidateLayout(geometry, c.demandSizes, c.options.Parameters,
                                                  layout, c.options.Validator)) {
        c.Fault() << "sheet " << s << " (stock " << stock << "): " << line;
    }
    CheckSheetTotals(c, s, layout);
}

void CheckDemandTables(Checker& c) {
    for (int32_t d = 0; d < c.demandCount; ++d) {
        // No expected index is negative, so an output that is never written cannot pass for a
        // correct answer.
        int32_t sheet = -5, stock = -5, ext = -5, stockExt = -5;
        c.engine.DemandPieceUtilized(d, &sheet, &stock, &ext, &stockExt);
        const bool placed = c.sheetOfDemand[d] != -1;
        // For an unplaced piece both queries must answer with the number of stock pieces, one past
        // the last valid stock index: 10 when there are 10 stock pieces.
        const int32_t wantSheet = placed ? c.sheetOfDemand[d] : c.stockCount;
        const int32_t wantStock = placed ? c.stockOfDemand[d] : c.stockCount;
        if (sheet != wantSheet || stock != wantStock || ext != c.demand[d].ExternalID) {
            c.Fault() << "demand piece " << d << ": utilized on sheet " << sheet << " stock "
                      << stock << ", sheets say sheet " << wantSheet << " stock " << wantStock;
        }
    }
    for (int32_t k = 0; k < c.stockCount; ++k) {
        int32_t utilized = -5, ext = -5;
        c.engine.RepositoryPieceUtilized(k, &utilized, &ext);
        // The same marker stands for an unused stock piece.
        const int32_t want = c.sheetOfStock[k] != -1 ? c.sheetOfStock[k] : c.stockCount;
        if (utilized != want) {
            c.Fault() << "stock piece " << k << ": utilized " << utilized << " instead of " << want;
        }
    }
}

// The fewest free stock pieces, largest first, whose area holds the placed area.
int32_t AreaBound(const TPlyraImpl& engine, int32_t stockCount, double placedArea) {
    std::vector<double> areas;
    for (int32_t k = 0; k < stockCount; ++k) {
        int32_t ext = 0;
        const SheetGeometry g = StockGeometry(engine, k, &ext);
        // Trims and holes are not deducted, so the bound can come out too low but not too high.
        areas.push_back(Area(g.Length, g.Width));
    }
    std::sort(areas.begin(), areas.end(), std::greater<>());
    double sum = 0;
    int32_t bound = 0;
    // For areas 100, 60 and 50 and a placed area of 120, the sum goes from 100 to 160 and the
    // bound is 2. The small slack keeps rounding from asking for one more sheet, and the loop also
    // ends when the stock runs out.
    while (sum + 1e-9 < placedArea && bound < static_cast<int32_t>(areas.size())) {
        sum += areas[bound++];
    }
    return bound;
}

void CheckTotals(Checker& c) {
    int32_t total = -1;
    c.engine.get_TotalNumberOfUtilizedDemandPieces(&total);
    if (total != c.report.PlacedPieces) {
        c.Fault() << "total of used demand pieces " << total << " instead of "
                  << c.report.PlacedPieces;
    }
    double waste = -1;
    c.engine.get_TotalWaste(&waste);
    if (!Near(waste, c.wasteTotal)) {
        c.Fault() << "total waste " << waste << " instead of " << c.wasteTotal;
    }
    c.report.AreaBound = AreaBound(c.engine, c.stockCount, c.placedArea);
    // Only too few sheets is a fault, since the pieces could not fit on them by area. Using more
    // than the bound is normal, as the bound ignores shapes and cuts.
    if (c.report.Sheets < c.report.AreaBound) {
        c.Fault() << c.report.Sheets << " sheets, fewer than the area bound " << c.report.AreaBound;
    }
}

}  // namespace

SolutionReport CheckPublishedSolution(const TPlyraImpl& engine,
                                      const SolutionCheckOptions& options) {
    Checker c{engine, options, {}};
    ReadInputs(c);
    engine.get_TotalNumberOfUtilizedRepositoryPieces(&c.report.Sheets);
    // Has to finish before the two checks below, which read the tables and sums it fills.
    for (int32_t s = 0; s < c.report.Sheets; ++s) CheckSheet(c, s);
    CheckDemandTables(c);
    CheckTotals(c);
    for (const std::ostringstream& line : c.lines) c.report.Faults.push_back(line.str());
    return c.report;
}

}  // namespace lumbrix::testing

// A sample job entered through IVelmora, and the check of every result member read inside
// OnFinish against the independent layout validator. Header-only, so that only the tests
// that use the automation object depend on it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "lumbrix/velmora.h"
#include "support/layout_validator.h"

namespace lumbrix::testing {

// Describes a cutting job as plain data, enters it through the automation interface, and later
// checks the published result against that same data. A test builds the job, enters it, starts a
// guillotine run, and reads the results inside OnFinish with the unchanged job. Positions in the
// stock and demand vectors are the indices used in the interface calls, so reordering a vector
// between entering and checking breaks the comparison. The reader rebuilds each sheet's layout for
// the validator, recomputes the totals, and then asks the reverse queries where each piece went.
struct SampleStock {
    SheetGeometry Geometry;
    int32_t ExternalID;
    int32_t Priority;
};

// CanRotate is a flag passed on as a long; the checks take any nonzero value as permission to
// rotate.
struct SampleDemand {
    int32_t Length, Width, CanRotate, ExternalID;
};

struct SampleJob {
    std::vector<SampleStock> Stock;
    std::vector<SampleDemand> Demand;
    CutParameters Parameters;  // as the run uses them
    int32_t MinimalUsefulSize = 0;
    int32_t RandomSeed = 0;
};

// Three stock sheets (one with trims and a hole, one of another priority) and twelve pieces.
inline SampleJob MakeSampleJob() {
    SampleJob job;
    SheetGeometry first{1000, 600, 10, 10, 0, 0, {}};
    HoleRecord hole;
    hole.TopX = 400;
    hole.TopY = 200;
    hole.BottomX = 450;
    hole.BottomY = 260;
    // The sizes must agree with the corners, 450 - 400 = 50 and 260 - 200 = 60. Only the corners
    // are entered through the interface, while the validator receives this whole record.
    hole.SizeX = 50;
    hole.SizeY = 60;
    hole.ExternalID = 7;
    first.Holes.push_back(hole);
    // External IDs differ from the indices 0 to 2, so a result that mixes up the two fails the
    // checks.
    job.Stock = {{first, 101, 0},
                 {SheetGeometry{1200, 800, 0, 0, 0, 0, {}}, 102, 0},
                 {SheetGeometry{1000, 600, 0, 0, 0, 0, {}}, 103, 1}};
    // The two 300 by 200 pieces, and likewise the two 120 by 80 ones, differ only in external ID,
    // so the checks must tell equal pieces apart by index.
    job.Demand = {{300, 200, 1, 1}, {300, 200, 1, 2},  {250, 150, 0, 3}, {400, 300, 1, 4},
                  {500, 250, 0, 5}, {120, 80, 1, 6},   {120, 80, 1, 7},  {600, 300, 1, 8},
                  {200, 200, 0, 9}, {350, 100, 1, 10}, {180, 90, 1, 11}, {700, 350, 1, 12}};
    job.Parameters = CutParameters{4, 15, 10, 0};
    job.MinimalUsefulSize = 50;
    job.RandomSeed = 7;
    return job;
}

inline void EnterJob(IVelmora* v, const SampleJob& job) {
    v->set_BladeWidth(job.Parameters.BladeWidth);
    // A negative breakage minimum is left unset.
    if (job.Parameters.MinimalLengthBreakage >= 0) {
        v->set_MinimalLengthBreakage(job.Parameters.MinimalLengthBreakage);
    }
    if (job.Parameters.MinimalWidthBreakage >= 0) {
        v->set_MinimalWidthBreakage(job.Parameters.MinimalWidthBreakage);
    }
    v->set_MinimalUsefulSize(job.MinimalUsefulSize);
    v->set_RandomSeed(job.RandomSeed);
    // The level is fixed here and is not part of the job, so all jobs entered this way run at the
    // same one.
    v->set_OptimizationLevel(1);
    // The count is announced before the pieces, whose indices run from 0 to the count less one.
    // Each piece in turn announces its number of holes before they are entered.
    v->set_NumberOfRepositoryPieces(static_cast<LONG>(job.Stock.size()));
    for (size_t i = 0; i < job.Stock.size(); ++i) {
        const SampleStock& s = job.Stock[i];
        const SheetGeometry& g = s.Geometry;
        const auto index = static_cast<LONG>(i);
        v->SetRepositoryPiece(index, g.Length, g.Width, g.TrimTop, g.TrimLeft, g.TrimBottom,
                              g.TrimRight, s.ExternalID, s.Priority,
                              static_cast<LONG>(g.Holes.size()));
        // Hole indices start again at 0 for each stock piece. The sample makes one such call, for
        // hole 0 of piece 0.
        for (size_t h = 0; h < g.Holes.size(); ++h) {
            const HoleRecord& r = g.Holes[h];
            v->SetRepositoryHole(index, static_cast<LONG>(h), r.TopX, r.TopY, r.BottomX, r.BottomY,
                                 r.ExternalID);
        }
    }
    v->set_NumberOfDemandPieces(static_cast<LONG>(job.Demand.size()));
    for (size_t i = 0; i < job.Demand.size(); ++i) {
        const SampleDemand& d = job.Demand[i];
        v->SetDemandPiece(static_cast<LONG>(i), d.Length, d.Width, d.CanRotate, d.ExternalID, 0);
    }
}

// What the result members told, for comparisons between runs.
struct ReadResult {
    int32_t Sheets = 0;
    int32_t PlacedPieces = 0;
    double TotalWaste = 0;
};

inline double Extent(const CutRecord& c) {
    // For a cut parallel to an axis one difference is zero, so the sum is its length: from (10,
    // 20) to (10, 320) gives 0 + 300. The absolute values make the order of the end points
    // irrelevant.
    return std::abs(c.BottomX - c.TopX) + std::abs(c.BottomY - c.TopY);
}

// Reads every result member for every sheet and piece and checks them; call inside
// OnFinish. A compare plug-in may leave the result without sheets.
inline ReadResult ReadAndCheckResults(IVelmora* v, const SampleJob& job, bool expectSheets = true) {
    ReadResult result;
    const auto stockCount = static_cast<int32_t>(job.Stock.size());
    const auto demandCount = static_cast<int32_t>(job.Demand.size());
    std::vector<DemandSize> sizes;
    // Kept in demand order, because each placed piece refers to its size by DemandIndex.
    for (const SampleDemand& d : job.Demand) sizes.push_back({d.Length, d.Width, d.CanRotate != 0});
    EXPECT_EQ(v->get_TotalNumberOfUtilizedRepositoryPieces(&result.Sheets), S_OK);
    if (expectSheets) {
        EXPECT_GT(result.Sheets, 0);
    }
    // Filled while the sheets are read, with -1 for not used. They expose a piece used twice and
    // later serve as the expected answers of the reverse queries.
    std::vector<int32_t> sheetOfDemand(static_cast<size_t>(demandCount), -1);
    std::vector<int32_t> sheetOfStock(static_cast<size_t>(stockCount), -1);
    double wasteTotal = 0;
    for (int32_t s = 0; s < result.Sheets; ++s) {
        SCOPED_TRACE(::testing::Message() << "sheet " << s);
        LONG stock = -1, external = -1;
        v->GetUtilizedRepositoryPiece(s, &stock, &external);
        EXPECT_TRUE(stock >= 0 && stock < stockCount) << stock;
        // The expectation above only records the failure and goes on, so the bad index must be
        // kept away from the vectors here. The skipped sheet adds nothing to the totals.
        if (stock < 0 || stock >= stockCount) continue;
        EXPECT_EQ(external, job.Stock[stock].ExternalID);
        EXPECT_EQ(sheetOfStock[stock], -1) << "stock piece used twice";
        sheetOfStock[stock] = s;
        LONG cuts = -1, pieces = -1, wastes = -1, ri = -1, re = -1;
        v->NumberOfCuttings(s, &cuts, &ri, &re);
        EXPECT_EQ(ri, stock);
        EXPECT_EQ(re, external);
        v->NumberOfUtilizedDemandPieces(s, &pieces, &ri, &re);
        v->NumberOfWastePieces(s, &wastes, &ri, &re);
        SheetLayout layout;
        for (LONG p = 0; p < pieces; ++p) {
            LONG tx, ty, bx, by, rotated, demand, demandExternal;
            v->GetUtilizedDemandPiece(s, p, &tx, &ty, &bx, &by, &rotated, &ri, &demand, &re,
                                      &demandExternal);
            EXPECT_TRUE(demand >= 0 && demand < demandCount) << demand;
            if (demand < 0 || demand >= demandCount) continue;
            EXPECT_EQ(demandExternal, job.Demand[demand].ExternalID);
            EXPECT_EQ(sheetOfDemand[demand], -1) << "demand piece placed twice";
            sheetOfDemand[demand] = s;
            PlacedPiece piece;
            piece.TopX = tx, piece.TopY = ty, piece.BottomX = bx, piece.BottomY = by;
            piece.SizeX = bx - tx, piece.SizeY = by - ty;
            piece.Rotated = static_cast<int8_t>(rotated);
            piece.DemandIndex = demand;
            piece.DemandExternalID = demandExternal;
            layout.Pieces.push_back(piece);
        }
        double cutLength = 0, cutSurface = 0;
        for (LONG c = 0; c < cuts; ++c) {
            CutRecord cut;
            v->GetCut(s, c, &cut.TopX, &cut.TopY, &cut.BottomX, &cut.BottomY, &cut.CutThickness,
                      &ri, &re);
            LONG x1, y1, x2, y2, thickness, level;
            // Reads the same cut through a second query, which must agree with the first and also
            // supplies the level that GetCut does not return.
            v->GetCutMultiStages(s, c, &x1, &y1, &x2, &y2, &thickness, &level, &ri, &re);
            EXPECT_EQ(x1, cut.TopX);
            EXPECT_EQ(y2, cut.BottomY);
            EXPECT_EQ(thickness, cut.CutThickness);
            cut.Level = level;
            cutLength += Extent(cut);
            // Length times thickness: a cut 300 long and 4 thick removes 1200.
            cutSurface += cut.CutThickness * Extent(cut);
            layout.Cuts.push_back(cut);
        }
        double wasteArea = 0, garbage = 0;
        for (LONG w = 0; w < wastes; ++w) {
            WasteRectangle waste;
            v->GetWastePiece(s, w, &waste.TopX, &waste.TopY, &waste.BottomX, &waste.BottomY, &ri,
                             &re);
            waste.SizeX = waste.BottomX - waste.TopX;
            waste.SizeY = waste.BottomY - waste.TopY;
            // Converting before the multiplication keeps the product of two large sides from
            // overflowing an integer.
            const double area = double(waste.SizeX) * waste.SizeY;
            wasteArea += area;
            // One short side is enough. With a minimum of 50, a 49 by 600 rest adds 29400 to the
            // garbage, while a 50 by 50 rest adds nothing.
            if (waste.SizeX < job.MinimalUsefulSize || waste.SizeY < job.MinimalUsefulSize) {
                garbage += area;
            }
            layout.Wastes.push_back(waste);
        }
        double covered = -1, surface = -1;
        v->SurfaceCovered(s, &covered, &ri, &re);
        layout.CoveredShare = covered;
        const std::vector<std::string> faults =
            ValidateLayout(job.Stock[stock].Geometry, sizes, job.Parameters, layout);
        EXPECT_TRUE(faults.empty()) << JoinViolations(faults);
        v->WasteSurface(s, &surface, &ri, &re);
        EXPECT_NEAR(surface, wasteArea, 1e-6);
        wasteTotal += surface;
        v->GarbageWaste(s, &surface, &ri, &re);
        EXPECT_NEAR(surface, garbage, 1e-6);
        v->CutSurface(s, &surface, &ri, &re);
        EXPECT_NEAR(surface, cutSurface, 1e-6);
        v->CutLength(s, &surface, &ri, &re);
        EXPECT_NEAR(surface, cutLength, 1e-6);
        EXPECT_EQ(ri, stock);
        LONG basicCuts = -1;
        v->BasicCNCNumberOfCuts(s, &basicCuts, &ri, &re);
        EXPECT_EQ(basicCuts, 0) << "a guillotine run makes no machine-control list";
        BSTR text = nullptr;
        EXPECT_EQ(v->BasicCNC(s, &text, &ri, &re), S_OK);
        // The length check below cannot replace this one, because SysStringLen also gives 0 for a
        // null string.
        EXPECT_NE(text, nullptr);
        EXPECT_EQ(SysStringLen(text), 0u);
        SysFreeString(text);
        result.PlacedPieces += pieces;
    }
    for (int32_t d = 0; d < demandCount; ++d) {
        // The start value -2 is neither an index nor the -1 of the tables, so an output left
        // unwritten fails the comparisons.
        LONG sheet = -2, stock = -2, demandExternal = -2, stockExternal = -2;
        v->DemandPieceUtilized(d, &sheet, &stock, &demandExternal, &stockExternal);
        EXPECT_EQ(demandExternal, job.Demand[d].ExternalID);
        if (sheetOfDemand[d] < 0) {
            // An unplaced piece is reported with the number of stock pieces, 3 in the sample, as
            // both sheet and stock index. That is one past the last valid stock index.
            EXPECT_EQ(sheet, stockCount);
            EXPECT_EQ(stock, stockCount);
        } else {
            EXPECT_EQ(sheet, sheetOfDemand[d]);
            EXPECT_EQ(sheetOfStock[stock], sheet);
            EXPECT_EQ(stockExternal, job.Stock[stock].ExternalID);
        }
    }
    for (int32_t k = 0; k < stockCount; ++k) {
        LONG utilized = -2, external = -2;
        v->RepositoryPieceUtilized(k, &utilized, &external);
        // Each stock piece makes at most one sheet, so sheet indices stay below the stock count
        // and the count itself can mean unused.
        EXPECT_EQ(utilized, sheetOfStock[k] < 0 ? stockCount : sheetOfStock[k]);
        EXPECT_EQ(external, job.Stock[k].ExternalID);
    }
    v->get_TotalWaste(&result.TotalWaste);
    // Compares the engine's total with the sum of its own sheet values, each already checked
    // against the waste rectangles.
    EXPECT_NEAR(result.TotalWaste, wasteTotal, 1e-6);
    LONG total = -1, method = -2;
    v->get_TotalNumberOfUtilizedDemandPieces(&total);
    EXPECT_EQ(total, result.PlacedPieces);
    v->get_WhichStartMethodStarted(&method);
    EXPECT_EQ(method, 0) << "the running method inside OnFinish";
    return result;
}

}  // namespace lumbrix::testing

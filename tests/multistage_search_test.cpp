// The single-sheet optimiser's multi-stage entry point from the engine's
// side: thousands of generated sheets, searched with either decoder, every
// stage count and both first directions, whose every layout copy the
// independent layout validator checks, the stage depth included.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/random.h"
#include "search/cut_single_sheet.h"
#include "search/individual_operations.h"
#include "search/multistage_individual.h"
#include "support/job_generator.h"
#include "support/layout_records.h"
#include "support/layout_validator.h"
#include "support/optimiser_stand_in.h"

namespace lumbrix::testing {
namespace {

constexpr int kGeneratedJobs = GeneratedJobCount(2000);
constexpr int32_t kMostStages = 5;

// The multi-stage settings of generated job n: stage count, first direction
// and the strip rules cycle with different periods, so that they meet in
// every combination.
struct MultiStageSettings {
    int32_t Stages = 2;
    int32_t FirstDirection = 0;
    int32_t SinglePieceStrips = 0;
    int32_t SameHeight = 0;
    int32_t HeightTolerance = 0;
    int32_t CutAllStripsFirst = 1;
    int32_t GenerateBasicCNC = 0;
};

MultiStageSettings SettingsOf(int n) {
    MultiStageSettings s;
    s.Stages = 1 + n % kMostStages;
    s.FirstDirection = (n / 2) % 2;
    s.SinglePieceStrips = (n / 3) % 2;
    s.SameHeight = (n / 7) % 3 == 0;
    s.HeightTolerance = (n % 4) * 5;
    s.CutAllStripsFirst = (n / 11) % 2;
    s.GenerateBasicCNC = (n / 5) % 2;
    return s;
}

void Apply(TCutSingleSheet2D& opt, const MultiStageSettings& s) {
    opt.SetNumberOfStages(s.Stages);
    opt.SetFirstDirectionMultiStages(s.FirstDirection);
    opt.SinglePieceStrips = s.SinglePieceStrips;
    opt.SetOnlyPiecesOfTheSameHeightInAStrip(s.SameHeight);
    opt.SetHeightTolerance(s.HeightTolerance);
    opt.SetCutAllStripsFirst(s.CutAllStripsFirst);
    opt.SetGenerateBasicCNC(s.GenerateBasicCNC);
}

// Searches every job of the stream and validates every copy of its layout:
// geometry, guillotine separability, demand sizes of the copy's pieces,
// covered share and the stage depth, also on sheets with holes; no demand
// piece serves two places. Most sheets must get a piece.
void ExpectValidLayouts(JobGenerator& jobs, int jobCount) {
    int32_t placedSheets = 0;
    for (int n = 0; n < jobCount; ++n) {
        GeneratedJob job = jobs.Next();
        const MultiStageSettings settings = SettingsOf(n);
        EngineStandIn e(2);
        e.SetSheet(job.Sheet, job.Parameters);
        e.SetDemand(job.Demand);
        Apply(e.opt, settings);
        e.opt.SetPopulationSize(1 + n % 3);
        e.opt.SetRandomSeed(n);
        e.opt.SetWasteType(n % 2);
        e.opt.MinimalUsefulSize = (n % 5) * 10;
        e.opt.OptimizeMultiStages(n % 5);
        ASSERT_EQ(e.solutions, 1);
        ValidatorOptions options;
        options.MaxStages = settings.Stages + 1;
        options.FirstStageHorizontal = settings.FirstDirection == 0;
        options.SkipBorderCut = true;
        const auto faults = e.CopyFaults(job.Sheet, job.Demand, job.Parameters, options);
        ASSERT_TRUE(faults.empty()) << "job " << n << "\n" << JoinViolations(faults);
        placedSheets += !e.seen.Copies[0].Pieces.empty();
    }
    EXPECT_GT(placedSheets, jobCount / 2);
}

TEST(MultiStageSearch, GeneratedSheetsGiveValidLayouts) {
    JobGenerator jobs(20261230);
    ExpectValidLayouts(jobs, kGeneratedJobs);
}

// Sheets trimmed on all four edges, where a piece could end within a blade
// of the far edge: no piece may reach into the far trims.
TEST(MultiStageSearch, GeneratedSheetsWithFourTrimsKeepPiecesOffTheTrims) {
    JobGeneratorLimits limits;
    limits.AllFourTrimsPercent = 100;
    JobGenerator jobs(5, limits);
    ExpectValidLayouts(jobs, kGeneratedJobs / 2);
}

// Two individuals with their priority classes and waste measures only.
struct Pair {
    PlyraChromosomeNStages a, b;
    double areasA[2] = {0, 0}, areasB[2] = {0, 0};
    int32_t valuesA[2] = {0, 0}, valuesB[2] = {0, 0};

    Pair() {
        for (PlyraChromosomeNStages* c : {&a, &b}) {
            c->Sheet.Length = 100;
            c->Sheet.Width = 50;
        }
        a.PriorityClassArea = areasA;
        b.PriorityClassArea = areasB;
        a.PriorityClassValue = valuesA;
        b.PriorityClassValue = valuesB;
    }
};

struct ComparisonCase {
    const char* name;
    void (*change)(Pair&);
    bool better;  // IsBetterNStages(a, b)
    int sorted;   // CompareNStagesForSort(a, b)
};

// The is-better test compares the waste areas within 0.01, the population
// sort exactly; every other criterion is the same in both.
TEST(MultiStageSearch, TheComparisonsAndThePopulationOrder) {
    const ComparisonCase cases[] = {
        {"all equal", [](Pair&) {}, false, 0},
        {"second class decides",
         [](Pair& p) {
             p.a.PriorityClassCount = p.b.PriorityClassCount = 2;
             p.areasA[0] = p.areasB[0] = 900;
             p.valuesA[1] = p.valuesB[1] = 1;
             p.areasA[1] = 400;
             p.areasB[1] = 300;
             p.a.LargestWaste = 1;  // not reached
         },
         true, -1},
        {"smaller class value first",
         [](Pair& p) {
             p.a.PriorityClassCount = p.b.PriorityClassCount = 1;
             p.valuesB[0] = 1;
         },
         true, -1},
        {"no classes: larger waste",
         [](Pair& p) {
             p.a.LargestWaste = 10;
             p.b.LargestWaste = 20;
         },
         false, 1},
        {"smaller used y with waste type 1 and first direction 0",
         [](Pair& p) {
             p.a.WasteType = 1;
             p.a.UsedY = 30;
             p.b.UsedY = 40;
             p.a.UsedX = 90;
             p.b.LargestWaste = 500;
         },
         true, -1},
        {"used x with first direction 1",
         [](Pair& p) {
             p.a.WasteType = 1;
             p.a.FirstDirection = 1;
             p.a.UsedX = 60;
             p.b.UsedX = 50;
         },
         false, 1},
        {"wastes within the tolerance: fewer records",
         [](Pair& p) {
             p.a.LargestWaste = 100.005;
             p.b.LargestWaste = 100;
             p.a.Sheet.WasteCount = 3;
             p.b.Sheet.WasteCount = 2;
         },
         false, -1},
        {"third waste",
         [](Pair& p) {
             p.a.ThirdLargestWaste = 5;
             p.b.ThirdLargestWaste = 4;
         },
         true, -1},
    };
    for (const ComparisonCase& c : cases) {
        Pair p;
        c.change(p);
        EXPECT_EQ(IsBetterNStages(p.a, p.b), c.better) << c.name;
        const int sorted = CompareNStagesForSort(&p.a, &p.b);
        EXPECT_EQ((sorted > 0) - (sorted < 0), c.sorted) << c.name;
    }
}

// Children of the first five parents keep their order genes; from parent 5
// on a mutation also exchanges two of them inside a priority group. A gene
// count of 9 makes one step (one orientation flip drawn), 10 makes two.
TEST(MultiStageSearch, MutationSwapsOrdersFromTheFifthParentOn) {
    for (const int32_t n : {9, 10}) {
        std::vector<DemandPiece> candidates;
        for (int32_t i = 0; i < n; ++i) candidates.push_back(MakeDemand(10 + i, 5, 1));
        PriorityGroupTable groups;
        groups.Build(candidates.data(), n);
        for (const int32_t parent : {4, 5}) {
            SCOPED_TRACE(::testing::Message() << n << " genes, parent " << parent);
            PlyraChromosomeNStages c;
            PrepareIndividual(c, n, 100, 50, groups.GroupCount, n);
            for (int32_t i = 0; i < n; ++i) {
                c.Order[i] = i;
                c.Rotation[i] = 0;
                c.BitGene[i] = 0;
            }
            SeedRandom(7);
            Mutate(c, candidates.data(), groups.GroupEnd, groups.GroupSameSize, 0.1, parent);
            int32_t moved = 0, turned = 0, flipped = 0;
            for (int32_t i = 0; i < n; ++i) {
                moved += c.Order[i] != i;
                turned += c.Rotation[i];
                flipped += c.BitGene[i];
            }
            EXPECT_EQ(moved > 0, parent == 5);
            const int32_t steps = n / 10 + 1;
            EXPECT_LE(turned, steps);
            EXPECT_EQ(flipped % 2, steps % 2);  // each step flips one bit gene
            c.Free();
        }
    }
}

// Unlike the guillotine search, a layout without waste does not end the
// search: it ticks until the engine stops it, here after three ticks.
TEST(MultiStageSearch, ATilingStillTicksUntilStopped) {
    EngineStandIn e(1000);
    SheetGeometry sheet;
    sheet.Length = sheet.Width = 100;
    e.SetSheet(sheet, {});
    std::vector<DemandPiece> pieces(4, MakeDemand(50, 50));
    for (size_t i = 0; i < pieces.size(); ++i) pieces[i].OwnIndex = int32_t(i);
    e.SetDemand(pieces);
    e.stopAfterTicks = 3;
    e.opt.OptimizeMultiStages(0);
    EXPECT_EQ(e.ticks, 3);
    EXPECT_EQ(e.solutions, 1);
    EXPECT_EQ(e.seen.UsedArea, 10000.0);
    EXPECT_TRUE(e.seen.Copies[0].Wastes.empty());
    EXPECT_EQ(e.opt.Idle, 1);
    EXPECT_EQ(e.opt.NStagesPopulation, nullptr);
}

int32_t gPluginCalls = 0;
int32_t gPluginSheetLength = 0;

int32_t NeverBetter(const void* first, const void*) {
    ++gPluginCalls;
    gPluginSheetLength = static_cast<const PlyraChromosomeNStages*>(first)->Sheet.Length;
    return 1;
}

std::vector<PlacedPiece> Searched(TCompareSheetsFunc plugin, int32_t stopAfterTicks) {
    EngineStandIn e(10);
    SheetGeometry sheet;
    sheet.Length = 230;
    sheet.Width = 150;
    e.SetSheet(sheet, {2, 0, 0, 0});
    std::vector<DemandPiece> pieces;
    for (int32_t i = 0; i < 24; ++i) {
        pieces.push_back(MakeDemand(23 + 13 * (i % 5), 17 + 11 * (i % 3), 1));
        pieces.back().OwnIndex = i;
    }
    e.SetDemand(pieces);
    e.opt.SetPopulationSize(1);
    e.opt.CompareSheets = plugin;
    e.stopAfterTicks = stopAfterTicks;
    e.opt.OptimizeMultiStages(0);
    return e.seen.Copies[0].Pieces;
}

bool SameLayout(const std::vector<PlacedPiece>& a, const std::vector<PlacedPiece>& b) {
    auto same = [](const PlacedPiece& p, const PlacedPiece& q) {
        return p.TopX == q.TopX && p.TopY == q.TopY && p.BottomX == q.BottomX &&
               p.BottomY == q.BottomY && p.DemandIndex == q.DemandIndex;
    };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), same);
}

// A plug-in that finds no layout better replaces the built-in comparisons
// entirely: no child ever replaces its parent and the search keeps the first
// parent, the layout that the search stopped at its first tick returns.
TEST(MultiStageSearch, APluginThatPrefersNothingKeepsTheFirstParent) {
    const std::vector<PlacedPiece> first = Searched(nullptr, 1);
    gPluginCalls = 0;
    const std::vector<PlacedPiece> withPlugin = Searched(&NeverBetter, -1);
    EXPECT_GT(gPluginCalls, 0);
    EXPECT_EQ(gPluginSheetLength, 230);
    EXPECT_TRUE(SameLayout(withPlugin, first));
    EXPECT_FALSE(first.empty());
}

// On a sheet without holes and without top and left trims, cut by strips in
// guillotine order, the layout gets the border cut and the machine-control
// list and text; the next sheet of the same optimiser, with a hole, gets
// neither.
TEST(MultiStageSearch, TheMachineControlListOnlyForPlainSheets) {
    EngineStandIn e(2);
    SheetGeometry sheet;
    sheet.Length = 100;
    sheet.Width = 60;
    e.SetSheet(sheet, {});
    std::vector<DemandPiece> pieces = {MakeDemand(30, 20), MakeDemand(30, 20), MakeDemand(40, 25)};
    for (size_t i = 0; i < pieces.size(); ++i) pieces[i].OwnIndex = int32_t(i);
    e.SetDemand(pieces);
    e.opt.SetCutAllStripsFirst(0);
    e.opt.SetGenerateBasicCNC(1);
    e.opt.OptimizeMultiStages(0);
    const std::vector<CutRecord>& cuts = e.seen.Copies[0].Cuts;
    auto border = std::find_if(cuts.begin(), cuts.end(), [](const CutRecord& c) {
        return c.TopX == 100 && c.BottomX == 100 && c.TopY == 0 && c.BottomY == 60;
    });
    ASSERT_NE(border, cuts.end());
    EXPECT_EQ(border->Level, 0);
    for (const CutRecord& c : cuts) {
        if (&c != &*border) {
            EXPECT_GE(c.Level, 1);
        }
    }
    EXPECT_FALSE(e.seen.BasicCuts.empty());
    EXPECT_FALSE(e.seen.BasicText.empty());

    sheet.Holes = {MakeHole(90, 50, 95, 55)};
    e.SetSheet(sheet, {});
    e.opt.OptimizeMultiStages(0);
    EXPECT_EQ(e.solutions, 2);
    EXPECT_TRUE(e.seen.BasicCuts.empty());
    EXPECT_TRUE(e.seen.BasicText.empty());
}

}  // namespace
}  // namespace lumbrix::testing

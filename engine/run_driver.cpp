// The run driver: the three starts, Stop, and the whole optimisation run with
// its two phases, the publication of the result and the release of results
// and inputs afterwards.
#include "engine/run_driver.h"

#include <algorithm>
#include <new>
#include <numeric>

#include "engine/plyra_impl.h"
#include "engine/random.h"
#include "engine/run_claim.h"
#include "engine/sorting.h"

namespace lumbrix {

namespace {

struct RepetitionRow {
    int32_t MaximumPieces;  // the row holds for demand counts up to this
    RunRepetitions Value;
};

// One piece, or 1000 and more, get a single repetition.
constexpr RepetitionRow kRepetitionTable[] = {
    {1, {1, 3}},
    {9, {10, 10}},
    {99, {5, 5}},
    {999, {3, 5}},
};
constexpr RunRepetitions kManyPiecesRepetitions{1, 3};

struct LevelCapRow {
    int32_t MaximumPieces;
    int32_t Cap;
};

constexpr LevelCapRow kLevelCapTable[] = {
    {100, 10000}, {500, 4000}, {1000, 1000}, {5000, 100}, {10000, 20},
};
constexpr int32_t kManyPiecesLevelCap = 10;

// Whether piece fits on stock in either orientation, by size alone.
bool FitsBySize(const DemandPiece& piece, const StockPiece& stock) {
    return (piece.Length <= stock.Length && piece.Width <= stock.Width) ||
           (piece.Length <= stock.Width && piece.Width <= stock.Length);
}

int32_t PlacedPieceCount(const TGlobalSolution& solution) {
    int32_t count = 0;
    for (const TSheetListNode* node = solution.Sheets.Head; node != nullptr; node = node->Next) {
        count += node->Sheet->Sheet.PieceCount;
    }
    return count;
}

}  // namespace

RunRepetitions ChooseRunRepetitions(int32_t demandCount) {
    for (const RepetitionRow& row : kRepetitionTable) {
        if (demandCount <= row.MaximumPieces) return row.Value;
    }
    return kManyPiecesRepetitions;
}

int32_t CapOptimizationLevel(int32_t level, int32_t demandCount) {
    int32_t cap = kManyPiecesLevelCap;
    for (const LevelCapRow& row : kLevelCapTable) {
        if (demandCount <= row.MaximumPieces) {
            cap = row.Cap;
            break;
        }
    }
    return std::min(level, cap);
}

int32_t BuildPriorityGroups(const StockPiece* stock, int32_t count, std::vector<int32_t>& ends) {
    ends.clear();
    for (int32_t i = 0; i < count; ++i) {
        if (i + 1 == count || stock[i + 1].Priority != stock[i].Priority) ends.push_back(i);
    }
    return static_cast<int32_t>(ends.size());
}

// --- starts ------------------------------------------------------------------

void TPlyraImpl::StartGuillotine() {
    StartMethod(GuillotineRun, kGuillotineMethod);
}

void TPlyraImpl::StartNested() {
    StartMethod(NestedRun, kNestedMethod);
}

void TPlyraImpl::StartMultiStages() {
    StartMethod(MultiStageRun, kMultiStageMethod);
}

void TPlyraImpl::StartMethod(uint8_t& runFlag, int32_t method) {
    // A callback of the running run asked for another one: the outer run
    // still holds every table, so nothing may change here.
    if (RunInProgress != 0) return;
    // Likewise while a run of another engine is in progress (from one of its
    // callbacks, or on another thread): its search uses the process's
    // factor-pair table and random generator.
    RunClaim claim(this);
    if (!claim.Held()) return;
    RunInProgress = 1;
    runFlag = 1;
    try {
        RunOptimization();
    } catch (const std::bad_alloc&) {
        // The run has been abandoned; the start leaves no mark of it.
        runFlag = 0;
        RunInProgress = 0;
        throw;
    }
    runFlag = 0;
    ManualArrangeOptimizationType = method;
    RunInProgress = 0;
}

void TPlyraImpl::Stop() {
    StopRequested = 1;
}

// --- the run -----------------------------------------------------------------

void TPlyraImpl::RunOptimization() {
    Idle = 0;
    StopRequested = 0;
    if (NumberOfRepositoryPieces == 0 || NumberOfDemandPieces == 0) {
        Idle = 1;
        return;
    }
    const int32_t savedWidthBreakage = MinimalWidthBreakage;
    const int32_t savedLengthBreakage = MinimalLengthBreakage;
    const BreakageMinimums settled = SettledBreakageMinimums();
    MinimalWidthBreakage = settled.Width;
    MinimalLengthBreakage = settled.Length;

    try {
        PrepareSortedPieces();
        PrepareRunSolutions();
        const RunRepetitions repetitions = ChooseRunRepetitions(NumberOfDemandPieces);
        StallLimit = repetitions.StallLimit;

        RunPhaseOne(repetitions.Repetitions);
        const bool phaseTwoImproved = RunPhaseTwo(repetitions.Repetitions);
        StockGroupEnds.clear();
        StockGroupCount = 0;
        if (!phaseTwoImproved) {
            MergeSheetPairs(BestSolution, repetitions.Repetitions, kMergeSheetLimit);
        }
        PublishedSolution = BestSolution;
    } catch (const std::bad_alloc&) {
        AbandonRun(savedWidthBreakage, savedLengthBreakage);
        throw;
    }

    PublishResult();
    ReleaseRunResultsAndInputs();
    MinimalWidthBreakage = savedWidthBreakage;
    MinimalLengthBreakage = savedLengthBreakage;
}

void TPlyraImpl::PublishResult() {
    Idle = 1;
    StopRequested = 0;
    MapSheetsToRepository(PublishedSolution);
    TotalNumberOfUtilizedDemandPieces = PlacedPieceCount(PublishedSolution);
    ReleaseWorkingArrays();
    // No search of this run follows, so the finish handler may start another
    // engine's run.
    ReleaseRunClaim(this);
    OnFinish.Raise();
}

void TPlyraImpl::ReleaseRunResultsAndInputs() {
    ReleaseDemandPieces();
    ReleaseRepositoryPieces();
    ForgetRun();
}

void TPlyraImpl::ForgetRun() {
    PublishedSolution.Clear();
    BestSolution.Clear();
    CandidateMap = {};
    CandidateOwnIndexMap = {};
    CompareSheets = nullptr;
    CompareGlobalSolutions = nullptr;
}

void TPlyraImpl::AbandonRun(int32_t savedWidthBreakage, int32_t savedLengthBreakage) {
    Idle = 1;
    StopRequested = 0;
    Optimizer.DemandList = nullptr;
    Optimizer.DemandCount = 0;
    ReleaseWorkingArrays();
    ConstructionStockPieces = {};
    ConstructionDemandPieces = {};
    DemandPlacedInStep = {};
    StockUsedInStep = {};
    StepBestSheet.reset();
    StepCandidateSheet.reset();
    StockGroupEnds = {};
    StockGroupCount = 0;
    ForgetRun();
    MinimalWidthBreakage = savedWidthBreakage;
    MinimalLengthBreakage = savedLengthBreakage;
}

void TPlyraImpl::PrepareSortedPieces() {
    const int32_t stockCount = NumberOfRepositoryPieces;
    const int32_t demandCount = NumberOfDemandPieces;
    WorkingStockPieces.assign(RepositoryPieces.begin(), RepositoryPieces.begin() + stockCount);
    SortStockPieces(WorkingStockPieces.data(), 0, stockCount - 1);

    for (DemandPiece& piece : DemandPieces) {
        piece.FitCount = static_cast<int32_t>(
            std::count_if(RepositoryPieces.begin(), RepositoryPieces.end(),
                          [&piece](const StockPiece& s) { return FitsBySize(piece, s); }));
    }
    WorkingDemandPieces.assign(DemandPieces.begin(), DemandPieces.begin() + demandCount);
    std::vector<int32_t> order(static_cast<size_t>(demandCount));
    std::iota(order.begin(), order.end(), 0);
    SortDemandPieces(WorkingDemandPieces.data(), order.data(), 0, demandCount - 1);
    DemandToWorkingMap.assign(static_cast<size_t>(demandCount), 0);
    for (int32_t i = 0; i < demandCount; ++i) DemandToWorkingMap[order[i]] = i;
}

void TPlyraImpl::PrepareRunSolutions() {
    for (TGlobalSolution* solution : {&PublishedSolution, &BestSolution}) {
        // Tables left by an earlier manual layout may have other sizes.
        solution->Clear();
        solution->StockCount = NumberOfRepositoryPieces;
        solution->DemandCount = NumberOfDemandPieces;
        solution->WasteType = WasteType;
        solution->FirstDirectionMultiStages = FirstDirectionMultiStages;
    }
    CandidateMap.assign(static_cast<size_t>(NumberOfDemandPieces), 0);
    CandidateOwnIndexMap.assign(static_cast<size_t>(NumberOfDemandPieces), -1);
    StockGroupCount =
        BuildPriorityGroups(WorkingStockPieces.data(), NumberOfRepositoryPieces, StockGroupEnds);
}

void TPlyraImpl::BuildRunSolution(int32_t populationFactor, int32_t pass, uint8_t variant,
                                  const StockPiece* stock, int32_t stockCount,
                                  const DemandPiece* demand, int32_t demandCount,
                                  int32_t groupCount, const int32_t* groupEnds) {
    PublishedSolution.Reset();
    PublishedSolution.CompareGlobalSolutions = CompareGlobalSolutions;
    ConstructionVariant = variant;
    BuildGlobalSolution(PublishedSolution, populationFactor, pass, stock, stockCount, demand,
                        demandCount, groupCount, groupEnds);
}

void TPlyraImpl::BuildFromWorkingPieces(int32_t populationFactor, int32_t pass, uint8_t variant) {
    BuildRunSolution(populationFactor, pass, variant, WorkingStockPieces.data(),
                     NumberOfRepositoryPieces, WorkingDemandPieces.data(), NumberOfDemandPieces,
                     StockGroupCount, StockGroupEnds.data());
}

bool TPlyraImpl::IsBetterSolution(const TGlobalSolution& a, const TGlobalSolution& b) const {
    return TGlobalSolution::IsBetter(a, b, GuillotineRun != 0, NestedRun != 0);
}

void TPlyraImpl::RunPhaseOne(int32_t repetitions) {
    const int32_t seed0 = RandomSeed;
    BestSolution.Reset();
    for (int32_t pass = 0; pass < kPassCount; ++pass) {
        RandomSeed = seed0;
        for (int32_t r = 0; r < repetitions; ++r) {
            for (uint8_t variant = 0; variant <= 1; ++variant) {
                BuildFromWorkingPieces(1, pass, variant);
                if (IsBetterSolution(PublishedSolution, BestSolution)) {
                    BestSolution = PublishedSolution;
                }
            }
            RandomSeed = NextSeed(RandomSeed);
        }
    }
    RandomSeed = seed0;
}

bool TPlyraImpl::RunPhaseTwo(int32_t repetitions) {
    const int32_t level = CapOptimizationLevel(OptimizationLevel, NumberOfDemandPieces);
    if (level <= kPhaseTwoMinimumLevel) return false;
    BuildFromWorkingPieces(level, 0, 0);
    TGlobalSolution local(PublishedSolution);
    MergeSheetPairs(local, repetitions, kMergeSheetLimit);
    if (!IsBetterSolution(local, BestSolution)) return false;
    BestSolution = local;
    return true;
}

void TPlyraImpl::MapSheetsToRepository(TGlobalSolution& solution) {
    delete[] solution.StockToSheet;
    solution.StockToSheet = nullptr;
    solution.StockCount = NumberOfRepositoryPieces;
    if (NumberOfRepositoryPieces > 0) {
        solution.StockToSheet = new int32_t[NumberOfRepositoryPieces];
        std::fill_n(solution.StockToSheet, NumberOfRepositoryPieces, -1);
    }
    int32_t position = 0;
    for (TSheetListNode* node = solution.Sheets.Head; node != nullptr; node = node->Next) {
        Chromosome& sheet = *node->Sheet;
        const int32_t working = sheet.StockIndex;
        if (working >= 0 && static_cast<size_t>(working) < WorkingStockPieces.size()) {
            sheet.StockIndex = WorkingStockPieces[working].OwnIndex;
            if (sheet.StockIndex >= 0 && sheet.StockIndex < solution.StockCount) {
                solution.StockToSheet[sheet.StockIndex] = position;
            }
        }
        ++position;
    }
}

void TPlyraImpl::ReleaseWorkingArrays() {
    DemandToWorkingMap = {};
    WorkingStockPieces = {};
    WorkingDemandPieces = {};
}

}  // namespace lumbrix

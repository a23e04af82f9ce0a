// The sheet-merging step: two neighbouring sheets of a finished solution are
// replaced by one smaller free stock piece of the same priority when a
// construction on that piece takes all their pieces.
#include <vector>

#include "engine/plyra_impl.h"
#include "engine/random.h"
#include "engine/run_driver.h"

namespace lumbrix {

namespace {

constexpr int32_t kNone = -1;
// Any value other than kNone marks a stock piece as used.
constexpr int32_t kUsedMark = 1;

double StockArea(const StockPiece& stock) {
    return static_cast<double>(stock.Length) * static_cast<double>(stock.Width);
}

double Uncovered(const Chromosome& sheet) {
    return static_cast<double>(sheet.Sheet.Length) * static_cast<double>(sheet.Sheet.Width) -
           sheet.UsedArea;
}

}  // namespace

void TPlyraImpl::MergeSheetPairs(TGlobalSolution& solution, int32_t repetitions,
                                 int32_t sheetLimit) {
    if (solution.Sheets.Count >= sheetLimit) return;
    for (int32_t i = 0; i < solution.Sheets.Count - 1; ++i) {
        const Chromosome& a = *solution.Sheets.Items(i);
        const Chromosome& b = *solution.Sheets.Items(i + 1);
        std::vector<DemandPiece> demand;
        demand.reserve(static_cast<size_t>(a.Sheet.PieceCount + b.Sheet.PieceCount));
        for (const Chromosome* sheet : {&a, &b}) {
            for (int32_t p = 0; p < sheet->Sheet.PieceCount; ++p) {
                const int32_t host = sheet->Sheet.Pieces[p].DemandIndex;
                demand.push_back(WorkingDemandPieces[DemandToWorkingMap[host]]);
            }
        }
        // After a merge the next pair starts at the same position.
        if (TryMergePair(solution, i, demand, repetitions)) --i;
    }
}

bool TPlyraImpl::TryMergePair(TGlobalSolution& solution, int32_t i,
                              const std::vector<DemandPiece>& demand, int32_t repetitions) {
    const Chromosome& a = *solution.Sheets.Items(i);
    const Chromosome& b = *solution.Sheets.Items(i + 1);
    const StockPiece& stockA = WorkingStockPieces[a.StockIndex];
    const StockPiece& stockB = WorkingStockPieces[b.StockIndex];
    const double pairArea = StockArea(stockA) + StockArea(stockB);
    const double usedArea = a.UsedArea + b.UsedArea;
    int32_t lastTried = kNone;
    for (int32_t k = 0; k < NumberOfRepositoryPieces; ++k) {
        const StockPiece& stock = WorkingStockPieces[k];
        if (solution.StockToSheet[k] != kNone) continue;
        if (lastTried != kNone && stock.Length == WorkingStockPieces[lastTried].Length &&
            stock.Width == WorkingStockPieces[lastTried].Width) {
            continue;
        }
        if (!(StockArea(stock) < pairArea) || !(usedArea <= StockArea(stock))) continue;
        if (stock.Priority != stockA.Priority || stock.Priority != stockB.Priority) continue;
        lastTried = k;
        if (TryMergeOnStock(solution, i, k, demand, repetitions)) return true;
    }
    return false;
}

bool TPlyraImpl::TryMergeOnStock(TGlobalSolution& solution, int32_t i, int32_t k,
                                 const std::vector<DemandPiece>& demand, int32_t repetitions) {
    const std::vector<StockPiece> single{WorkingStockPieces[k]};
    std::vector<int32_t> groupEnds;
    const int32_t groupCount = BuildPriorityGroups(single.data(), 1, groupEnds);
    const int32_t seed0 = RandomSeed;
    TGlobalSolution merged;
    merged.Reset();
    merged.WasteType = WasteType;
    merged.FirstDirectionMultiStages = FirstDirectionMultiStages;
    for (int32_t pass = 0; pass < kPassCount; ++pass) {
        RandomSeed = seed0;
        for (int32_t r = 0; r < repetitions; ++r) {
            BuildRunSolution(1, pass, 0, single.data(), 1, demand.data(),
                             static_cast<int32_t>(demand.size()), groupCount, groupEnds.data());
            if (IsBetterSolution(PublishedSolution, merged)) merged = PublishedSolution;
            RandomSeed = NextSeed(RandomSeed);
        }
    }
    RandomSeed = seed0;

    const Chromosome* sheet = merged.Sheets.Items(0);
    const Chromosome& a = *solution.Sheets.Items(i);
    const Chromosome& b = *solution.Sheets.Items(i + 1);
    if (sheet == nullptr || sheet->Sheet.PieceCount != a.Sheet.PieceCount + b.Sheet.PieceCount) {
        return false;
    }
    ApplyMerge(solution, i, k, merged);
    return true;
}

void TPlyraImpl::ApplyMerge(TGlobalSolution& solution, int32_t i, int32_t k,
                            TGlobalSolution& merged) {
    Chromosome* a = solution.Sheets.Items(i);
    Chromosome* b = solution.Sheets.Items(i + 1);
    solution.StockToSheet[a->StockIndex] = kNone;
    solution.StockToSheet[b->StockIndex] = kNone;
    solution.StockToSheet[k] = kUsedMark;
    const int32_t hostA = WorkingStockPieces[a->StockIndex].OwnIndex;
    const int32_t hostB = WorkingStockPieces[b->StockIndex].OwnIndex;
    const int32_t hostK = WorkingStockPieces[k].OwnIndex;
    for (int32_t d = 0; d < solution.DemandCount; ++d) {
        int32_t& entry = solution.DemandToStock[d];
        if (entry == hostA || entry == hostB) entry = hostK;
    }
    solution.TotalWaste -= a->WasteSurface + b->WasteSurface;
    solution.UncoveredArea -= Uncovered(*a) + Uncovered(*b);
    delete a;
    delete b;
    solution.Sheets.Delete(i);
    solution.Sheets.Delete(i);

    Chromosome* sheet = merged.Sheets.Items(0);
    sheet->StockIndex = k;
    merged.Sheets.Delete(0);
    solution.Sheets.Add(sheet);
    solution.TotalWaste += merged.TotalWaste;
    solution.UncoveredArea += merged.UncoveredArea;
}

}  // namespace lumbrix

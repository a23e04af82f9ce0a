// The sheet-by-sheet construction of one complete solution, the parameter
// hand-over to the single-sheet optimiser, its two callbacks and the totals of
// the finished solution.
#include "engine/construction.h"

#include <algorithm>
#include <cstdlib>

#include "engine/chromosome.h"
#include "engine/plyra_impl.h"
#include "engine/step_offers.h"

namespace lumbrix {

namespace {

// Marks stock without a sheet and demand without stock; 0 would not do, being a valid index.
constexpr int32_t kNone = -1;
// A sheet with a single candidate ends its search after this many
// generations in a row without improvement.
constexpr int32_t kSingleCandidateStallLimit = 2;

// x runs along the length and y along the width. The trims are not taken off here; CandidateFits
// hands the stock piece over together with this rectangle.
WasteRectangle WholeSheet(const StockPiece& stock) {
    WasteRectangle rect;
    rect.TopX = 0;
    rect.TopY = 0;
    rect.BottomX = stock.Length;
    rect.BottomY = stock.Width;
    rect.SizeX = stock.Length;
    rect.SizeY = stock.Width;
    return rect;
}

bool SameSize(const StockPiece& a, const StockPiece& b) {
    return a.Length == b.Length && a.Width == b.Width;
}

// Both sides become double before the product: 100000 by 50000 is 5,000,000,000, too much for
// int32_t.
double SheetArea(const TSheet& sheet) {
    return static_cast<double>(sheet.Length) * static_cast<double>(sheet.Width);
}

// groupEnds holds the last index of each group, inclusive. With ends 2 and 5, group 1 starts at 3
// and loops run up to and including 5.
int32_t GroupStart(int32_t g, const int32_t* groupEnds) {
    return g == 0 ? 0 : groupEnds[g - 1] + 1;
}

template <class Record>
Record* NewArray(int32_t count) {
    // The parentheses zero plain numbers, so entries that are not filled later read as 0. A count
    // of 0 or less gives null, the same form CopyEntries uses for an empty list.
    return count > 0 ? new Record[count]() : nullptr;
}

// Frees the arrays the sheet had, unlike the other lists in CopySingleSheetResult. A negative
// count becomes 0, and a missing source array leaves its zeros in place.
void CopyPriorityClasses(const PlyraChromosome& result, Chromosome& sheet) {
    const int32_t count = std::max(result.PriorityClassCount, 0);
    delete[] sheet.PriorityClassArea;
    delete[] sheet.PriorityClassValue;
    sheet.PriorityClassArea = NewArray<double>(count);
    sheet.PriorityClassValue = NewArray<int32_t>(count);
    sheet.PriorityClassCount = count;
    if (result.PriorityClassArea != nullptr) {
        std::copy_n(result.PriorityClassArea, count, sheet.PriorityClassArea);
    }
    if (result.PriorityClassValue != nullptr) {
        std::copy_n(result.PriorityClassValue, count, sheet.PriorityClassValue);
    }
}

}  // namespace

// Two pieces are the same when size, trims, priority and hole rectangles agree. OwnIndex and the
// external ids of the holes are not compared, so separate stock entries can match and share one
// layout.
bool SameStockPiece(const StockPiece& a, const StockPiece& b) {
    if (a.Length != b.Length || a.Width != b.Width || a.TrimTop != b.TrimTop ||
        a.TrimLeft != b.TrimLeft || a.TrimBottom != b.TrimBottom || a.TrimRight != b.TrimRight ||
        a.Priority != b.Priority || a.NumberOfHoles != b.NumberOfHoles) {
        return false;
    }
    const size_t holes = std::min(a.Holes.size(), b.Holes.size());
    if (holes < static_cast<size_t>(std::max(a.NumberOfHoles, 0))) return false;
    for (size_t i = 0; i < holes; ++i) {
        const HoleRecord& p = a.Holes[i];
        const HoleRecord& q = b.Holes[i];
        if (p.TopX != q.TopX || p.TopY != q.TopY || p.BottomX != q.BottomX ||
            p.BottomY != q.BottomY) {
            return false;
        }
    }
    return true;
}

// --- the construction --------------------------------------------------------

void TPlyraImpl::BuildGlobalSolution(TGlobalSolution& solution, int32_t populationFactor,
                                     int32_t pass, const StockPiece* stock, int32_t stockCount,
                                     const DemandPiece* demand, int32_t demandCount,
                                     int32_t groupCount, const int32_t* groupEnds) {
    StepCandidateSheet = std::make_unique<Chromosome>();
    StepBestSheet = std::make_unique<Chromosome>();
    StepBestSheet->WasteType = static_cast<uint8_t>(WasteType);
    // The stock index k used during construction is a position in this copy. StockToSheet is
    // indexed by that position, whereas DemandToStock is indexed by the demand's OwnIndex and
    // stores the stock's OwnIndex.
    ConstructionStockPieces.assign(stock, stock + stockCount);
    ConstructionDemandPieces.assign(demand, demand + demandCount);
    StepStart = 0;
    // These two flag lists record what the current step has taken, so that InstallStepBest can
    // give back exactly that when a better layout arrives.
    DemandPlacedInStep.assign(static_cast<size_t>(demandCount), 0);
    StockUsedInStep.assign(static_cast<size_t>(stockCount), 0);
    if (CandidateMap.size() < static_cast<size_t>(demandCount)) CandidateMap.resize(demandCount);
    if (CandidateOwnIndexMap.size() < static_cast<size_t>(demandCount)) {
        CandidateOwnIndexMap.resize(demandCount);
    }
    std::fill(CandidateOwnIndexMap.begin(), CandidateOwnIndexMap.end(), kNone);
    // The optimiser gets a bare pointer into this local vector, so the pointer has to be cleared
    // before the method returns. One slot per demand piece suffices, as each yields at most one
    // candidate.
    std::vector<DemandPiece> candidates(static_cast<size_t>(demandCount));
    Optimizer.DemandList = candidates.data();

    // Progress is read from solution, but the solution callback installs into PublishedSolution;
    // the loop advances only when both are the same object. Each further round needs at least one
    // new sheet, so the loop ends.
    while (solution.Sheets.Count < stockCount) {
        // A piece count of 0 marks the best as empty, and CompareSheetHead then lets the step's
        // first candidate win. Measures left from the previous step are not read in that case.
        StepBestSheet->Sheet.PieceCount = 0;
        StepBestSheet->Sheet.WasteCount = 0;
        StepBestSheet->Sheet.CutCount = 0;
        CopiesInStep = 0;
        if (IsStopping()) break;
        RunConstructionStep(solution, populationFactor, pass, groupCount, groupEnds);
        // No new sheet means that no free stock piece took a remaining piece. After a stop the
        // sheets installed so far stay in the solution.
        if (solution.Sheets.Count == StepStart || IsStopping()) break;
        // This settles the step: InstallStepBest destroys sheets only from StepStart on. Clearing
        // the flags without resetting the assignments keeps stock and demand taken for the steps
        // that follow.
        StepStart = solution.Sheets.Count;
        std::fill(DemandPlacedInStep.begin(), DemandPlacedInStep.end(), 0);
        std::fill(StockUsedInStep.begin(), StockUsedInStep.end(), 0);
    }

    Optimizer.DemandList = nullptr;
    Optimizer.DemandCount = 0;
    DemandPlacedInStep = {};
    StockUsedInStep = {};
    // Reached after a stop as well, so a partly built solution also gets its totals.
    TotalSolution(solution);
    ConstructionStockPieces = {};
    ConstructionDemandPieces = {};
    StepBestSheet.reset();
    StepCandidateSheet.reset();
}

// A step offers the free stock pieces of the first group that has one on
// which a remaining piece fits, each size once. When none of them gave a
// layout, the step goes on with the free pieces it passed over, group by
// group in the working order, until a group gives a layout or none is left,
// so that the construction ends only when no free stock piece takes a piece.
// Neither pass offers a piece identical to one the step has offered already:
// it would give the same layout, which is not better than the step's best.
void TPlyraImpl::RunConstructionStep(TGlobalSolution& solution, int32_t populationFactor,
                                     int32_t pass, int32_t groupCount, const int32_t* groupEnds) {
    // One record serves both passes, which is how the second pass knows what the first has
    // offered.
    StepOffers offers(ConstructionStockPieces);
    OfferFirstFittingGroup(solution, populationFactor, pass, groupCount, groupEnds, offers);
    // A changed sheet count shows that a layout was found, because the solution callback installs
    // sheets while the search is still running.
    if (solution.Sheets.Count != StepStart || IsStopping()) return;
    OfferPassedOverStock(solution, populationFactor, pass, groupCount, groupEnds, offers);
}

void TPlyraImpl::OfferFirstFittingGroup(TGlobalSolution& solution, int32_t populationFactor,
                                        int32_t pass, int32_t groupCount, const int32_t* groupEnds,
                                        StepOffers& offers) {
    int32_t lastTried = kNone;
    for (int32_t g = 0; g < groupCount; ++g) {
        bool found = false;
        for (int32_t k = GroupStart(g, groupEnds); k <= groupEnds[g]; ++k) {
            if (solution.StockToSheet[k] != kNone) continue;
            const StockPiece& stock = ConstructionStockPieces[k];
            // Only the piece tried last is compared, so equal sizes must be neighbours to be
            // skipped. A piece of the same size but with other trims is skipped here without being
            // recorded in offers, which leaves it open to OfferPassedOverStock.
            if (lastTried != kNone && SameSize(stock, ConstructionStockPieces[lastTried])) continue;
            // A piece passed over as identical counts as tried: the size test of
            // the next one looks at it, as it would after offering it.
            lastTried = k;
            if (!offers.Offer(k)) continue;
            const StockOffer outcome = OfferAndSearch(solution, k, populationFactor, pass);
            if (outcome == StockOffer::kSearched) {
                // found says that a search ran, not that it gave a layout. The remaining sizes of
                // the group are still tried and compete for the step's best; only later groups are
                // left out.
                found = true;
                if (IsStopping()) break;
            } else if (outcome == StockOffer::kNoPieceLeft) {
                break;
            }
        }
        if (found) return;
    }
}

void TPlyraImpl::OfferPassedOverStock(TGlobalSolution& solution, int32_t populationFactor,
                                      int32_t pass, int32_t groupCount, const int32_t* groupEnds,
                                      StepOffers& offers) {
    for (int32_t g = 0; g < groupCount; ++g) {
        for (int32_t k = GroupStart(g, groupEnds); k <= groupEnds[g]; ++k) {
            // There is no size test in this pass: stock that shares its size with a tried piece
            // but differs in trims, holes or priority gets its turn here.
            if (solution.StockToSheet[k] != kNone || !offers.Offer(k)) continue;
            const StockOffer outcome = OfferAndSearch(solution, k, populationFactor, pass);
            if (outcome == StockOffer::kNoPieceLeft) return;
            if (outcome == StockOffer::kSearched && IsStopping()) return;
        }
        // Checked after the whole group, so all its pieces compete before the step ends.
        if (solution.Sheets.Count != StepStart) return;
    }
}

TPlyraImpl::StockOffer TPlyraImpl::OfferAndSearch(const TGlobalSolution& solution, int32_t k,
                                                  int32_t populationFactor, int32_t pass) {
    // Must be set before the search starts, since InstallStepBest reads StepStock from within the
    // optimiser's callback.
    StepStock = k;
    OfferStockPiece(k, populationFactor);
    bool any = false;
    const int32_t m = CollectCandidates(solution, k, any);
    Optimizer.DemandCount = m;
    // The two results steer the callers differently: without candidates for this stock piece they
    // try the next one, while with no open demand at all they leave their loop.
    if (m == 0) return any ? StockOffer::kNoCandidates : StockOffer::kNoPieceLeft;
    StallCount = 0;
    RunSingleSheetSearch(pass);
    return StockOffer::kSearched;
}

void TPlyraImpl::OfferStockPiece(int32_t k, int32_t populationFactor) {
    const StockPiece& stock = ConstructionStockPieces[k];
    Optimizer.SetLength(stock.Length);
    Optimizer.SetWidth(stock.Width);
    Optimizer.SetHoleCount(stock.NumberOfHoles);
    const int32_t holes = std::min<int32_t>(stock.NumberOfHoles, stock.Holes.size());
    for (int32_t i = 0; i < holes; ++i) {
        const HoleRecord& hole = stock.Holes[i];
        Optimizer.SetHole(i, hole.TopX, hole.TopY, hole.BottomX, hole.BottomY, hole.ExternalID);
    }
    // Trims and run settings are handed over again for each stock piece, together with the
    // callbacks.
    SetSingleSheetParameters(Optimizer, k, populationFactor);
}

// The turned position is tried only when the piece may rotate. A 500 by 1200 piece on a 2000 by
// 1000 sheet is too wide as it lies and can fit only turned.
bool TPlyraImpl::CandidateFits(const DemandPiece& piece, const StockPiece& stock) const {
    // A piece without area would fit everywhere and fill no sheet.
    if (piece.Length <= 0 || piece.Width <= 0) return false;
    const WasteRectangle sheet = WholeSheet(stock);
    return PieceFitsInWaste(piece, stock, sheet, 0) ||
           (piece.CanRotate != 0 && PieceFitsInWaste(piece, stock, sheet, 1));
}

int32_t TPlyraImpl::CollectCandidates(const TGlobalSolution& solution, int32_t k, bool& any) {
    const StockPiece& stock = ConstructionStockPieces[k];
    DemandPiece* list = Optimizer.DemandList;
    int32_t m = 0;
    any = false;
    for (size_t i = 0; i < ConstructionDemandPieces.size(); ++i) {
        // Clearing inside the loop does not harm entries already written: m never exceeds i, so a
        // filled slot lies at or before the current i and is not visited again. Slots past the
        // last candidate end as kNone.
        CandidateOwnIndexMap[i] = kNone;
        const DemandPiece& piece = ConstructionDemandPieces[i];
        // Pieces placed by the step's current best still count as open, because every stock piece
        // offered in the step competes for the same demand. Only placements from earlier steps
        // rule a piece out.
        const bool placedBefore =
            solution.DemandToStock[piece.OwnIndex] != kNone && DemandPlacedInStep[i] == 0;
        if (placedBefore) continue;
        // Set before the fit test, so that any tells "demand is left but does not fit" from
        // "nothing is left".
        any = true;
        if (!CandidateFits(piece, stock)) continue;
        DemandPiece& candidate = list[m];
        candidate = DemandPiece{};
        candidate.Length = piece.Length;
        candidate.Width = piece.Width;
        candidate.CanRotate = piece.CanRotate;
        candidate.ExternalID = piece.ExternalID;
        candidate.Priority = piece.Priority;
        candidate.FitCount = piece.FitCount;
        candidate.Turned = 0;
        // Inside the optimiser a piece is known by its list position. If demand 0 is placed and 1
        // and 2 fit, candidates 0 and 1 map to 1 and 2 through CandidateMap, and
        // CandidateOwnIndexMap holds their OwnIndex values.
        candidate.OwnIndex = m;
        CandidateMap[m] = static_cast<int32_t>(i);
        CandidateOwnIndexMap[m] = piece.OwnIndex;
        ++m;
    }
    return m;
}

// The nested flag is tested first and wins if the multi-stage flag is set too; with neither set
// the guillotine method runs.
void TPlyraImpl::RunSingleSheetSearch(int32_t pass) {
    if (NestedRun != 0) {
        Optimizer.OptimizeNested(pass);
    } else if (MultiStageRun != 0) {
        Optimizer.OptimizeMultiStages(pass);
    } else {
        Optimizer.OptimizeGuillotine(pass);
    }
}

void TPlyraImpl::SetSingleSheetParameters(TCutSingleSheet2D& optimizer, int32_t k,
                                          int32_t populationFactor) {
    // The optimiser calls plain static functions, and this travels along as the context that they
    // cast back to TPlyraImpl.
    optimizer.OnIteration = {&TPlyraImpl::OnSingleSheetIteration, this};
    optimizer.OnSolution = {&TPlyraImpl::OnSingleSheetSolution, this};
    optimizer.SetPopulationSize(populationFactor);
    optimizer.SetBladeWidth(BladeWidth);
    optimizer.SetFirstDirectionMultiStages(FirstDirectionMultiStages);
    optimizer.SetMaximalCutLength(MaximalCutLength);
    const BreakageMinimums breakage = SettledBreakageMinimums();
    optimizer.SetMinimalWidthBreakage(breakage.Width);
    optimizer.SetMinimalLengthBreakage(breakage.Length);
    optimizer.SetCutAllStripsFirst(CutAllStripsFirst);
    const StockPiece& stock = ConstructionStockPieces[k];
    optimizer.SetTrimBottom(stock.TrimBottom);
    optimizer.SetTrimTop(stock.TrimTop);
    optimizer.SetTrimLeft(stock.TrimLeft);
    optimizer.SetTrimRight(stock.TrimRight);
    optimizer.SetHeightTolerance(HeightTolerance);
    optimizer.SetNumberOfStages(NumberOfStages);
    optimizer.SetOnlyPiecesOfTheSameHeightInAStrip(OnlyPiecesOfTheSameHeightInAStrip);
    optimizer.SetGenerateBasicCNC(GenerateBasicCNC);
    optimizer.MinimalUsefulSize = MinimalUsefulSize;
    optimizer.SinglePieceStrips = SinglePieceStrips;
    optimizer.CompareSheets = CompareSheets;
    optimizer.SetWasteType(WasteType);
    optimizer.SetRandomSeed(RandomSeed);
}

// --- the optimiser's callbacks -----------------------------------------------

void TPlyraImpl::OnSingleSheetIteration(void* context) {
    static_cast<TPlyraImpl*>(context)->HandleSingleSheetIteration();
}

void TPlyraImpl::OnSingleSheetSolution(void* context) {
    static_cast<TPlyraImpl*>(context)->HandleSingleSheetSolution();
}

// Ends a search that no longer improves. With a limit of 2, two iterations in a row without
// improvement raise StallCount to 1 and 2 and stop it, while an improvement in between starts the
// count again at 0.
void TPlyraImpl::HandleSingleSheetIteration() {
    OnProgress.Raise();
    StallCount = Optimizer.HasImproved() != 0 ? 0 : StallCount + 1;
    const int32_t limit = Optimizer.DemandCount == 1 ? kSingleCandidateStallLimit : StallLimit;
    if (StallCount == limit || IsStopping()) {
        Optimizer.Stop();
        StallCount = 0;
    }
}

// Runs for each layout the optimiser reports. A better one is installed at once, so the published
// solution holds the step's best even if the search is stopped early.
void TPlyraImpl::HandleSingleSheetSolution() {
    FillCandidateSummary();
    if (!CandidateBeatsStepBest()) return;
    TakeCandidateAsStepBest();
    // An empty candidate also beats an empty best, so this test keeps a layout without pieces from
    // being installed.
    if (StepBestSheet->Sheet.PieceCount == 0) return;
    InstallStepBest(PublishedSolution);
}

// Fills only what the comparisons need. No piece, cut or waste array is copied, so the counts in
// the candidate stand without arrays behind them, and a rejected layout costs little.
void TPlyraImpl::FillCandidateSummary() {
    Chromosome& candidate = *StepCandidateSheet;
    const PlyraChromosome& result = Optimizer.Result;
    candidate.Sheet.PieceCount = Optimizer.GetPlacedCount();
    candidate.Sheet.WasteCount = Optimizer.GetWasteCount();
    candidate.Sheet.CutCount = Optimizer.GetCutCount();
    candidate.WasteType = static_cast<uint8_t>(WasteType);
    candidate.FirstDirectionMultiStages = static_cast<uint8_t>(FirstDirectionMultiStages);
    candidate.UsedArea = result.UsedArea;
    // Share in percent: 3,000,000 used on a 2000 by 2000 sheet gives 75.
    candidate.SurfaceCovered = result.UsedArea * 100.0 / SheetArea(result.Sheet);
    candidate.LargestWaste = result.LargestWaste;
    candidate.SecondLargestWaste = result.SecondLargestWaste;
    candidate.ThirdLargestWaste = result.ThirdLargestWaste;
    candidate.Sheet.Length = Optimizer.GetLength();
    candidate.Sheet.Width = Optimizer.GetWidth();
    Optimizer.GetUsedExtents(candidate.UsedX, candidate.UsedY);
}

// The variants can disagree: 900,000 on a 1000 by 1000 sheet covers 90 percent, 1,500,000 on a
// 2000 by 1000 sheet only 75. Variant 0 prefers the first, the others the second.
bool TPlyraImpl::CandidateBeatsStepBest() const {
    const bool guillotine = GuillotineRun != 0;
    const bool nested = NestedRun != 0;
    const Chromosome& candidate = *StepCandidateSheet;
    const Chromosome& best = *StepBestSheet;
    if (ConstructionVariant == 0) {
        return CompareSheetsByCoverage(candidate, best, guillotine, nested) < 0;
    }
    const int byArea = CompareSheetsByUsedArea(candidate, best, guillotine, nested);
    // byArea is 0 only for sheets of the same size, since a tie between different sizes comes back
    // as 1 and keeps the current best.
    return byArea < 0 ||
           (byArea == 0 && CompareSheetsByCoverage(candidate, best, guillotine, nested) < 0);
}

// The first direction is not carried over: the comparisons read it from their first argument,
// which is the candidate here.
void TPlyraImpl::TakeCandidateAsStepBest() {
    const Chromosome& candidate = *StepCandidateSheet;
    Chromosome& best = *StepBestSheet;
    best.UsedArea = candidate.UsedArea;
    best.SurfaceCovered = candidate.SurfaceCovered;
    best.Sheet.PieceCount = candidate.Sheet.PieceCount;
    best.Sheet.WasteCount = candidate.Sheet.WasteCount;
    best.Sheet.CutCount = candidate.Sheet.CutCount;
    best.LargestWaste = candidate.LargestWaste;
    best.SecondLargestWaste = candidate.SecondLargestWaste;
    best.ThirdLargestWaste = candidate.ThirdLargestWaste;
    best.UsedX = candidate.UsedX;
    best.UsedY = candidate.UsedY;
    best.Sheet.Length = candidate.Sheet.Length;
    best.Sheet.Width = candidate.Sheet.Width;
    best.WasteType = static_cast<uint8_t>(WasteType);
}

// Replaces everything the current step has installed by the optimiser's present result. It reads
// the layout straight from the optimiser, so it has to run while that result is still there, that
// is, from the solution callback.
void TPlyraImpl::InstallStepBest(TGlobalSolution& solution) {
    solution.DestroySheetsFrom(StepStart);
    for (size_t k = 0; k < StockUsedInStep.size(); ++k) {
        if (StockUsedInStep[k] == 0) continue;
        // The earlier best may have used StepStock itself. Unless its stock is released first,
        // CountIdenticalFreeStock would find the piece taken and return 0.
        solution.StockToSheet[k] = kNone;
        StockUsedInStep[k] = 0;
    }
    for (size_t i = 0; i < DemandPlacedInStep.size(); ++i) {
        if (DemandPlacedInStep[i] == 0) continue;
        // Only flagged pieces are freed; demand placed in earlier steps keeps its stock.
        solution.DemandToStock[ConstructionDemandPieces[i].OwnIndex] = kNone;
        DemandPlacedInStep[i] = 0;
    }
    CopiesInStep = CountIdenticalFreeStock(solution, Optimizer.GetRepetitions());
    for (int32_t c = 0; c < CopiesInStep; ++c) {
        auto* sheet = new Chromosome;
        CopySingleSheetResult(*sheet, c);
        sheet->StockIndex = StepStock + c;
        // Taken before Add, the sheet count is the index the new sheet is about to get.
        solution.StockToSheet[StepStock + c] = solution.Sheets.Count;
        StockUsedInStep[StepStock + c] = 1;
        solution.Sheets.Add(sheet);
    }
    const int32_t candidates = Optimizer.GetPieceCount();
    for (int32_t i = 0; i < candidates; ++i) {
        const int32_t c = Optimizer.GetPieceCopyIndex(i);
        // Pieces of copies that found no stock stay open for later steps. With 5 repetitions and 3
        // identical free stock pieces, copies 0 to 2 are installed and the pieces of copies 3 and
        // 4 are left.
        if (c < 0 || c >= CopiesInStep) continue;
        solution.DemandToStock[CandidateOwnIndexMap[i]] =
            ConstructionStockPieces[StepStock + c].OwnIndex;
        DemandPlacedInStep[CandidateMap[i]] = 1;
    }
}

// Counts an unbroken run from StepStock on, because the copies are later addressed as StepStock +
// c. If 4, 5 and 6 are free and identical and 7 differs, 5 repetitions give 3. Identical stock
// behind a gap is not counted.
int32_t TPlyraImpl::CountIdenticalFreeStock(const TGlobalSolution& solution,
                                            int32_t repetitions) const {
    const int32_t stockCount = static_cast<int32_t>(ConstructionStockPieces.size());
    const StockPiece& offered = ConstructionStockPieces[StepStock];
    int32_t copies = 0;
    for (int32_t k = StepStock; k < stockCount && copies < repetitions; ++k) {
        if (solution.StockToSheet[k] != kNone) break;
        if (!SameStockPiece(offered, ConstructionStockPieces[k])) break;
        ++copies;
    }
    return copies;
}

// Expects a newly made sheet: the cut, piece and waste pointers are overwritten without freeing
// what they held. All copies of a layout share the geometry; copy selects which demand pieces fill
// it.
void TPlyraImpl::CopySingleSheetResult(Chromosome& sheet, int32_t copy) const {
    const PlyraChromosome& result = Optimizer.Result;
    sheet.LargestWaste = result.LargestWaste;
    sheet.SecondLargestWaste = result.SecondLargestWaste;
    sheet.ThirdLargestWaste = result.ThirdLargestWaste;
    sheet.UsedArea = result.UsedArea;
    sheet.SurfaceCovered = result.UsedArea * 100.0 / SheetArea(result.Sheet);
    sheet.Sheet.Length = Optimizer.GetLength();
    sheet.Sheet.Width = Optimizer.GetWidth();

    const int32_t cuts = Optimizer.GetCutCount();
    sheet.Sheet.Cuts = NewArray<CutRecord>(cuts);
    sheet.Sheet.CutCount = cuts;
    for (int32_t i = 0; i < cuts; ++i) {
        CutRecord& cut = sheet.Sheet.Cuts[i];
        Optimizer.GetCut(i, cut.TopX, cut.TopY, cut.BottomX, cut.BottomY, cut.CutThickness,
                         cut.Level, cut.Tag);
        // GetCut delivers no type, so it is set here; the basic cuts below receive theirs from the
        // optimiser.
        cut.Type = 0;
    }
    const int32_t basicCuts = Optimizer.GetBasicCNCCutCount();
    sheet.BasicCuts = NewArray<CutRecord>(basicCuts);
    sheet.BasicCutCount = basicCuts;
    for (int32_t i = 0; i < basicCuts; ++i) {
        CutRecord& cut = sheet.BasicCuts[i];
        Optimizer.GetBasicCNCCut(i, cut.TopX, cut.TopY, cut.BottomX, cut.BottomY, cut.CutThickness,
                                 cut.Level, cut.Type, cut.Tag);
    }
    const int32_t pieces = Optimizer.GetPlacedCount();
    sheet.Sheet.Pieces = NewArray<PlacedPiece>(pieces);
    sheet.Sheet.PieceCount = pieces;
    for (int32_t i = 0; i < pieces; ++i) {
        PlacedPiece& piece = sheet.Sheet.Pieces[i];
        int32_t candidate = kNone;
        Optimizer.GetPlacedPiece(i, copy, piece.TopX, piece.TopY, piece.BottomX, piece.BottomY,
                                 piece.Rotated, candidate, piece.DemandExternalID);
        // Sizes come from the placed corners, so a turned piece carries its dimensions as they lie
        // on the sheet.
        piece.SizeX = piece.BottomX - piece.TopX;
        piece.SizeY = piece.BottomY - piece.TopY;
        const bool known =
            candidate >= 0 && static_cast<size_t>(candidate) < CandidateOwnIndexMap.size();
        // Translates the optimiser's list position back to the demand's OwnIndex; a position
        // outside the map gives kNone.
        piece.DemandIndex = known ? CandidateOwnIndexMap[candidate] : kNone;
    }
    const int32_t wastes = Optimizer.GetWasteCount();
    sheet.Sheet.Wastes = NewArray<WasteRectangle>(wastes);
    sheet.Sheet.WasteCount = wastes;
    for (int32_t i = 0; i < wastes; ++i) {
        WasteRectangle& waste = sheet.Sheet.Wastes[i];
        // Fields that GetWaste does not deliver start from the defaults, and the links are then
        // set to 0.
        waste = WasteRectangle{};
        waste.TopCut = waste.LeftCut = waste.BottomCut = waste.RightCut = waste.SplitFrom = 0;
        Optimizer.GetWaste(i, waste.TopX, waste.TopY, waste.BottomX, waste.BottomY);
        waste.SizeX = waste.BottomX - waste.TopX;
        waste.SizeY = waste.BottomY - waste.TopY;
    }
    sheet.BasicText = Optimizer.GetBasicCNCText();
    Optimizer.GetUsedExtents(sheet.UsedX, sheet.UsedY);
    CopyPriorityClasses(result, sheet);
}

// --- totals ------------------------------------------------------------------

void TPlyraImpl::TotalSolution(TGlobalSolution& solution) const {
    solution.TotalWastes = solution.TotalPieces = solution.TotalCuts = 0;
    solution.TotalWaste = solution.UsedArea = solution.UncoveredArea = 0;
    for (TSheetListNode* node = solution.Sheets.Head; node != nullptr; node = node->Next) {
        Chromosome& sheet = *node->Sheet;
        solution.TotalWastes += sheet.Sheet.WasteCount;
        solution.TotalPieces += sheet.Sheet.PieceCount;
        solution.TotalCuts += sheet.Sheet.CutCount;
        solution.UsedArea += sheet.UsedArea;
        // Uncovered area is the whole sheet minus its used area, whereas TotalWaste sums the
        // listed waste rectangles, so the two need not agree.
        solution.UncoveredArea += SheetArea(sheet.Sheet) - sheet.UsedArea;
        solution.LargestWaste = std::max(solution.LargestWaste, sheet.LargestWaste);
        // Must come before the next line, which reads the WasteSurface computed here.
        TotalSheet(sheet);
        solution.TotalWaste += sheet.WasteSurface;
    }
    // The last sheet supplies the remnant measures of the whole solution. With no sheets these
    // fields keep their values.
    if (const Chromosome* last =
            solution.Sheets.Tail != nullptr ? solution.Sheets.Tail->Sheet : nullptr) {
        solution.LastUsedX = last->UsedX;
        solution.LastUsedY = last->UsedY;
        solution.LastLength = last->Sheet.Length;
        solution.LastWidth = last->Sheet.Width;
    }
}

// Overwrites the sheet's four totals from its waste and cut lists, so calling it again does not
// add up twice.
void TPlyraImpl::TotalSheet(Chromosome& sheet) const {
    sheet.GarbageWaste = sheet.WasteSurface = 0;
    for (int32_t i = 0; i < sheet.Sheet.WasteCount; ++i) {
        const WasteRectangle& waste = sheet.Sheet.Wastes[i];
        const double area = static_cast<double>(waste.SizeX) * static_cast<double>(waste.SizeY);
        sheet.WasteSurface += area;
        // One short side is enough. With a minimum of 100, a waste of 80 by 2000 adds 160,000 to
        // both sums, while one of 300 by 400 adds only to WasteSurface.
        if (waste.SizeX < MinimalUsefulSize || waste.SizeY < MinimalUsefulSize) {
            sheet.GarbageWaste += area;
        }
    }
    sheet.CutSurface = sheet.CutLength = 0;
    for (int32_t i = 0; i < sheet.Sheet.CutCount; ++i) {
        const CutRecord& cut = sheet.Sheet.Cuts[i];
        // For a cut parallel to an edge one of the two terms is 0 and the sum is its length. From
        // (0, 500) to (2000, 500) with thickness 4 the length is 2000 and the cut surface 8000.
        const double length = std::abs(static_cast<double>(cut.BottomX) - cut.TopX) +
                              std::abs(static_cast<double>(cut.BottomY) - cut.TopY);
        sheet.CutSurface += cut.CutThickness * length;
        sheet.CutLength += length;
    }
}

}  // namespace lumbrix

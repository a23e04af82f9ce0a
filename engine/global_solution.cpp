// Sheet list and whole solution: clearing, resetting, copying and the
// built-in comparison of two solutions.
#include <algorithm>

#include "engine/chromosome.h"
#include "engine/sorting.h"
#include "lumbrix/solution.h"

namespace lumbrix {

namespace {

// Tolerances of the whole-solution comparison.
constexpr double kUsedAreaTolerance = 0.0001;
// The two limits are uneven on purpose of the rule order: a wins on uncovered area at the finer
// tolerance but loses only at the coarser one. Differences between them in b's favour pass on to
// the later rules.
constexpr double kUncoveredBetterTolerance = 0.001;
constexpr double kUncoveredWorseTolerance = 0.01;
constexpr double kLargestWasteTolerance = 0.01;

// A new table of count entries copied from source, or null when empty.
int32_t* CopyTable(const int32_t* source, int32_t count) {
    // The caller owns the returned table and frees it with delete[], as Clear does.
    if (source == nullptr || count <= 0) return nullptr;
    int32_t* table = new int32_t[count];
    std::copy_n(source, count, table);
    return table;
}

// An existing table is reused without checking its size, so it must already hold count entries; a
// missing one is allocated. Every entry becomes -1.
void FillTable(int32_t*& table, int32_t count) {
    if (count <= 0) return;
    if (table == nullptr) table = new int32_t[count];
    std::fill_n(table, count, -1);
}

RemnantReach LastSheetReach(const TGlobalSolution& s) {
    return {s.LastLength, s.LastWidth, s.LastUsedX, s.LastUsedY};
}

// Rule 5: the sheets pairwise by their priority class areas; 0 when no pair
// decides.
int CompareSheetsInOrder(const TGlobalSolution& a, const TGlobalSolution& b) {
    // Stops at the end of the shorter list, so surplus sheets on either side have no say.
    for (const TSheetListNode *p = a.Sheets.Head, *q = b.Sheets.Head; p != nullptr && q != nullptr;
         p = p->Next, q = q->Next) {
        if (int r = ComparePriorityAreas(*p->Sheet, *q->Sheet)) return r;
    }
    return 0;
}

}  // namespace

// Deletes the nodes only. The sheets they point to are left alone; DestroySheetsFrom is what
// deletes sheets together with their nodes.
TSheetList::~TSheetList() {
    while (Head != nullptr) {
        TSheetListNode* next = Head->Next;
        delete Head;
        Head = next;
    }
    Tail = nullptr;
    Count = 0;
}

// Stores the pointer without copying the sheet. Tail makes appending independent of the list's
// length.
void TSheetList::Add(Chromosome* sheet) {
    TSheetListNode* node = new TSheetListNode{sheet, nullptr};
    if (Tail == nullptr) {
        Head = node;
    } else {
        Tail->Next = node;
    }
    Tail = node;
    ++Count;
}

// Removes the node but not its sheet, so a caller that wants the sheet gone must fetch the pointer
// with Items first. An index out of range is ignored.
void TSheetList::Delete(int32_t index) {
    if (index < 0 || index >= Count) return;
    TSheetListNode* before = nullptr;
    TSheetListNode* node = Head;
    for (int32_t i = 0; i < index; ++i) {
        before = node;
        node = node->Next;
    }
    (before == nullptr ? Head : before->Next) = node->Next;
    // Removing the only node sets Tail to null, which Add relies on to recognise an empty list.
    if (Tail == node) Tail = before;
    delete node;
    --Count;
}

// Walks from Head on each call, so going through all sheets by index takes quadratic time;
// following Next avoids that. Returns null when out of range.
Chromosome* TSheetList::Items(int32_t index) const {
    if (index < 0 || index >= Count) return nullptr;
    const TSheetListNode* node = Head;
    for (int32_t i = 0; i < index; ++i) node = node->Next;
    return node->Sheet;
}

// Keeps the sheets before first and deletes the rest with their nodes: with 5 sheets and first 2,
// sheets 0 and 1 stay. A negative first removes all.
void TGlobalSolution::DestroySheetsFrom(int32_t first) {
    if (first < 0) first = 0;
    if (first >= Sheets.Count) return;
    TSheetListNode* before = nullptr;
    TSheetListNode* node = Sheets.Head;
    for (int32_t i = 0; i < first; ++i) {
        before = node;
        node = node->Next;
    }
    (before == nullptr ? Sheets.Head : before->Next) = nullptr;
    // The list is cut and its fields are made consistent before anything is deleted. With first 0
    // there is no node before the cut, so Tail becomes null.
    Sheets.Tail = before;
    Sheets.Count = first;
    while (node != nullptr) {
        TSheetListNode* next = node->Next;
        delete node->Sheet;
        delete node;
        node = next;
    }
}

void TGlobalSolution::ZeroTotals() {
    TotalWaste = LargestWaste = UsedArea = UncoveredArea = 0;
    TotalWastes = TotalPieces = TotalCuts = 0;
    LastUsedX = LastUsedY = LastLength = LastWidth = 0;
    // The host's comparison goes too, so after Reset or Clear it must be assigned again or
    // IsBetter uses the built-in rules.
    CompareGlobalSolutions = nullptr;
}

// Empties the solution for reuse on the same job: counts and tables stay, and the tables are
// filled with -1. DemandCount and StockCount must be set beforehand.
void TGlobalSolution::Reset() {
    DestroySheetsFrom(0);
    FillTable(DemandToStock, DemandCount);
    FillTable(StockToSheet, StockCount);
    ZeroTotals();
}

// Goes further than Reset by freeing both tables and zeroing the counts, so a Reset right after it
// allocates nothing.
void TGlobalSolution::Clear() {
    DestroySheetsFrom(0);
    delete[] DemandToStock;
    delete[] StockToSheet;
    DemandToStock = StockToSheet = nullptr;
    StockCount = DemandCount = 0;
    WasteType = FirstDirectionMultiStages = 0;
    ZeroTotals();
}

TGlobalSolution& TGlobalSolution::operator=(const TGlobalSolution& other) {
    // Without this check Clear would destroy the very sheets and tables about to be copied.
    if (this == &other) return *this;
    Clear();
    for (const TSheetListNode* node = other.Sheets.Head; node != nullptr; node = node->Next) {
        // Each solution gets its own sheet objects, because each deletes its sheets itself.
        Sheets.Add(new Chromosome(*node->Sheet));
    }
    TotalWaste = other.TotalWaste;
    LargestWaste = other.LargestWaste;
    TotalWastes = other.TotalWastes;
    TotalPieces = other.TotalPieces;
    TotalCuts = other.TotalCuts;
    DemandToStock = CopyTable(other.DemandToStock, other.DemandCount);
    StockToSheet = CopyTable(other.StockToSheet, other.StockCount);
    StockCount = other.StockCount;
    DemandCount = other.DemandCount;
    UsedArea = other.UsedArea;
    UncoveredArea = other.UncoveredArea;
    LastUsedX = other.LastUsedX;
    LastUsedY = other.LastUsedY;
    LastLength = other.LastLength;
    LastWidth = other.LastWidth;
    WasteType = other.WasteType;
    FirstDirectionMultiStages = other.FirstDirectionMultiStages;
    CompareGlobalSolutions = other.CompareGlobalSolutions;
    return *this;
}

// Applies the rules in order until one decides. The comparison function, WasteType and first
// direction are taken from a alone, so both solutions should come from the same settings.
bool TGlobalSolution::IsBetter(const TGlobalSolution& a, const TGlobalSolution& b, bool guillotine,
                               bool nested) {
    // Only exactly -1 means better; a function returning another negative number never makes a
    // win.
    if (a.CompareGlobalSolutions != nullptr) return a.CompareGlobalSolutions(&a, &b) == -1;
    // A solution without pieces loses to one with pieces, and of two empty ones neither is better.
    if (b.TotalPieces == 0) return a.TotalPieces != 0;
    if (a.TotalPieces == 0) return false;
    if (int r = CompareValue(a.UsedArea, b.UsedArea, kUsedAreaTolerance)) return r > 0;
    if (CompareValue(a.UncoveredArea, b.UncoveredArea, kUncoveredBetterTolerance) < 0) {
        return true;
    }
    if (CompareValue(a.UncoveredArea, b.UncoveredArea, kUncoveredWorseTolerance) > 0) {
        return false;
    }
    if (int r = CompareSheetsInOrder(a, b)) return r < 0;
    // The remnant of the last sheet counts only for this waste type; otherwise the comparison goes
    // straight to the largest waste.
    if (a.WasteType == 1) {
        const bool multiStage = !guillotine && !nested;
        const int r = CompareRemnantReach(LastSheetReach(a), LastSheetReach(b),
                                          a.FirstDirectionMultiStages, multiStage);
        if (r != 0) return r < 0;
        // On a square last sheet equal reaches decide against a.
        if (!multiStage && a.LastLength == a.LastWidth) return false;
    }
    if (int r = CompareValue(a.LargestWaste, b.LargestWaste, kLargestWasteTolerance)) {
        return r > 0;
    }
    // Strictly fewer wastes are needed, so a full tie returns false and does not make a better
    // than b.
    return a.TotalWastes < b.TotalWastes;
}

}  // namespace lumbrix

// Result sheet: copy, growth of its entry arrays and the sheet comparisons.
#include "engine/chromosome.h"

#include <algorithm>

#include "engine/sorting.h"

namespace lumbrix {

namespace {

// Makes dst hold a copy of the count entries at src. dst (of dstCount
// entries) is replaced when its size differs, so it is never written past.
// A source without an array leaves the destination without one.
template <typename T>
void CopyEntries(T*& dst, int32_t dstCount, const T* src, int32_t count) {
    // A count of 0 also ends with a null array, even when src is not null, so an empty list takes
    // one form in the copy.
    if (src == nullptr || count <= 0) {
        delete[] dst;
        dst = nullptr;
        return;
    }
    // An array of the right size is reused. The null test matters because a count can be set on a
    // sheet that has no array, as in the summaries that hold measures only.
    if (dst == nullptr || dstCount != count) {
        delete[] dst;
        // Cleared before the allocation: if new throws, the owner's destructor meets a null
        // pointer instead of deleting the old array a second time.
        dst = nullptr;
        dst = new T[count];
    }
    std::copy_n(src, count, dst);
}

// Replaces array (of count entries) by one of count + 1, the last entry blank.
template <typename T>
void GrowByOne(T*& array, int32_t count, const T& blank) {
    T* grown = new T[count + 1];
    if (array != nullptr) std::copy_n(array, count, grown);
    grown[count] = blank;
    // The old array goes only after the larger one is allocated and filled, so a failed allocation
    // leaves the caller's array as it was.
    delete[] array;
    array = grown;
}

// A waste rectangle with every field 0 (its links included).
WasteRectangle ZeroWaste() {
    WasteRectangle waste;
    waste.TopCut = waste.LeftCut = waste.BottomCut = waste.RightCut = waste.SplitFrom = 0;
    return waste;
}

RemnantReach ReachOf(const Chromosome& sheet) {
    return {sheet.Sheet.Length, sheet.Sheet.Width, sheet.UsedX, sheet.UsedY};
}

// Callers widen one operand to int64_t before subtracting, so the difference of two int32_t values
// cannot overflow on its way in.
int Sign(int64_t value) {
    return (value > 0) - (value < 0);
}

// Steps 1 to 3 shared by both sheet orders: placed pieces, the main measure
// (larger is better) and the remnant rule.
int CompareSheetHead(const Chromosome& a, const Chromosome& b, double measureA, double measureB,
                     bool guillotine, bool nested) {
    // Tested before a, so two empty sheets give -1. A first candidate therefore replaces an empty
    // best whatever it holds.
    if (b.Sheet.PieceCount == 0) return -1;
    if (a.Sheet.PieceCount == 0) return 1;
    // The sign is turned because the larger measure is the better one: 80 against 75 must give -1.
    if (int r = -CompareValue(measureA, measureB, kSheetTolerance)) return r;
    // Only a's WasteType and first direction are read, never b's, so the sheet passed as a must
    // have both set. Without the remnant rule the result stays 0 and the callers go on to the
    // wastes.
    if (a.WasteType != 1) return 0;
    return CompareRemnantReach(ReachOf(a), ReachOf(b), a.FirstDirectionMultiStages,
                               !guillotine && !nested);
}

// Steps 4 to 6: larger wastes first, then fewer wastes.
int CompareSheetWastes(const Chromosome& a, const Chromosome& b) {
    if (int r = -CompareValue(a.LargestWaste, b.LargestWaste, kSheetTolerance)) return r;
    if (int r = -CompareValue(a.SecondLargestWaste, b.SecondLargestWaste, kSheetTolerance)) {
        return r;
    }
    // Fewer wastes win: 3 against 5 gives -1.
    return Sign(int64_t{a.Sheet.WasteCount} - b.Sheet.WasteCount);
}

bool SameSize(const Chromosome& a, const Chromosome& b) {
    return a.Sheet.Length == b.Sheet.Length && a.Sheet.Width == b.Sheet.Width;
}

}  // namespace

// Each sheet owns its six arrays. Null pointers are fine for delete[], so a sheet that carries
// only counts and measures needs no special case.
Chromosome::~Chromosome() {
    delete[] Sheet.Cuts;
    delete[] BasicCuts;
    delete[] Sheet.Wastes;
    delete[] Sheet.Pieces;
    delete[] PriorityClassArea;
    delete[] PriorityClassValue;
}

// Deep copy: the two sheets share no array afterwards, and arrays of equal size are refilled in
// place.
Chromosome& Chromosome::operator=(const Chromosome& other) {
    if (this == &other) return *this;
    Sheet.Length = other.Sheet.Length;
    Sheet.Width = other.Sheet.Width;
    CopyEntries(Sheet.Pieces, Sheet.PieceCount, other.Sheet.Pieces, other.Sheet.PieceCount);
    CopyEntries(Sheet.Cuts, Sheet.CutCount, other.Sheet.Cuts, other.Sheet.CutCount);
    CopyEntries(Sheet.Wastes, Sheet.WasteCount, other.Sheet.Wastes, other.Sheet.WasteCount);
    CopyEntries(BasicCuts, BasicCutCount, other.BasicCuts, other.BasicCutCount);
    CopyEntries(PriorityClassArea, PriorityClassCount, other.PriorityClassArea,
                other.PriorityClassCount);
    CopyEntries(PriorityClassValue, PriorityClassCount, other.PriorityClassValue,
                other.PriorityClassCount);
    // The counts follow the arrays because CopyEntries needs the old counts of this sheet to
    // decide whether an array can be reused. PriorityClassCount serves two arrays and must stay
    // old until both are copied.
    Sheet.PieceCount = other.Sheet.PieceCount;
    Sheet.CutCount = other.Sheet.CutCount;
    Sheet.WasteCount = other.Sheet.WasteCount;
    BasicCutCount = other.BasicCutCount;
    PriorityClassCount = other.PriorityClassCount;
    UsedArea = other.UsedArea;
    SurfaceCovered = other.SurfaceCovered;
    LargestWaste = other.LargestWaste;
    SecondLargestWaste = other.SecondLargestWaste;
    ThirdLargestWaste = other.ThirdLargestWaste;
    CutSurface = other.CutSurface;
    GarbageWaste = other.GarbageWaste;
    WasteSurface = other.WasteSurface;
    CutLength = other.CutLength;
    StockIndex = other.StockIndex;
    BasicText = other.BasicText;
    WasteType = other.WasteType;
    UsedX = other.UsedX;
    UsedY = other.UsedY;
    FirstDirectionMultiStages = other.FirstDirectionMultiStages;
    return *this;
}

// WasteCount stays unchanged, so the caller must raise it after filling the new entry. A second
// call before that copies only the old entries and drops the first addition. GrowCuts works the
// same way with CutCount.
void Chromosome::GrowWastes() {
    GrowByOne(Sheet.Wastes, Sheet.WasteCount, ZeroWaste());
}

void Chromosome::GrowCuts() {
    GrowByOne(Sheet.Cuts, Sheet.CutCount, CutRecord{});
}

int CompareRemnantReach(const RemnantReach& a, const RemnantReach& b, int32_t firstDirection,
                        bool multiStage) {
    bool alongX;
    if (multiStage) {
        alongX = firstDirection != 0;
    } else if (a.Width != a.Length) {
        // The sides of a pick the axis for both sheets. With a 2000 long and 1000 wide the reach
        // counts along x, so 1500 against 1800 gives -1.
        alongX = a.Width < a.Length;
    } else {
        // Square example: reaches 500 and 900 against 600 and 700 compare as 500 against 600,
        // which gives -1.
        return Sign(int64_t{std::min(a.UsedX, a.UsedY)} - std::min(b.UsedX, b.UsedY));
    }
    return alongX ? Sign(int64_t{a.UsedX} - b.UsedX) : Sign(int64_t{a.UsedY} - b.UsedY);
}

int CompareSheetsByCoverage(const Chromosome& a, const Chromosome& b, bool guillotine,
                            bool nested) {
    // Coverage is a percentage, so kSheetTolerance here means a hundredth of a percentage point;
    // in the used-area comparison it is 0.01 of an area unit.
    if (int r = CompareSheetHead(a, b, a.SurfaceCovered, b.SurfaceCovered, guillotine, nested)) {
        return r;
    }
    return CompareSheetWastes(a, b);
}

int CompareSheetsByUsedArea(const Chromosome& a, const Chromosome& b, bool guillotine,
                            bool nested) {
    if (int r = CompareSheetHead(a, b, a.UsedArea, b.UsedArea, guillotine, nested)) return r;
    // Different sizes give 1 whichever sheet is passed as a, so at a tie the sheet passed as b
    // keeps its place.
    return SameSize(a, b) ? CompareSheetWastes(a, b) : 1;
}

int ComparePriorityAreas(const Chromosome& a, const Chromosome& b) {
    if (!SameSize(a, b)) return 1;
    // Only the classes both sheets have are compared; further classes of the longer list do not
    // count.
    const int32_t classes = std::min(a.PriorityClassCount, b.PriorityClassCount);
    if (classes <= 0) return 1;
    for (int32_t i = 0; i < classes; ++i) {
        // The smaller class value at the first difference wins before any area of that position is
        // looked at. Values 1, 2 against 1, 3 give -1 if the areas of the first class tie.
        if (a.PriorityClassValue[i] != b.PriorityClassValue[i]) {
            return a.PriorityClassValue[i] < b.PriorityClassValue[i] ? -1 : 1;
        }
        if (int r =
                -CompareValue(a.PriorityClassArea[i], b.PriorityClassArea[i], kSheetTolerance)) {
            return r;
        }
    }
    return 0;
}

}  // namespace lumbrix

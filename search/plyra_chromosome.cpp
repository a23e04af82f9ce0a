// Allocation, copy, reset and clean-up of the sheet layout record.
#include "search/plyra_chromosome.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

namespace lumbrix {
namespace {

// Array capacities per gene and fixed extra room.
constexpr int32_t kCutsPerGene = 6;
constexpr int32_t kExtraCuts = 2;
constexpr int32_t kWastesPerGene = 8;
constexpr int32_t kExtraWastes = 4;
constexpr int32_t kBasicCutsPerGene = 24;
constexpr int32_t kExtraBasicCuts = 2;

int32_t CapacityFor(int32_t genes, int32_t perGene, int32_t extra) {
    const int64_t capacity = int64_t{std::max(genes, 0)} * perGene + extra;
    if (capacity > std::numeric_limits<int32_t>::max()) throw std::bad_alloc();
    return static_cast<int32_t>(capacity);
}

template <class T>
T* NewArray(int32_t count) {
    return count > 0 ? new T[count] : nullptr;
}

template <class T>
void Release(T*& array, int32_t& capacity) {
    delete[] array;
    array = nullptr;
    capacity = 0;
}

// Copies `count` entries into `target`, first replacing it by an array of
// `room` entries (at least `count`) when it cannot hold them.
template <class T>
void CopyInto(T*& target, int32_t& capacity, const T* source, int32_t count, int32_t room) {
    if (count <= 0) return;
    if (capacity < count) {
        Release(target, capacity);
        const int32_t size = std::max(room, count);
        target = new T[size];
        capacity = size;
    }
    std::copy_n(source, count, target);
}

WasteRectangle ZeroWaste() {
    WasteRectangle w;
    w.TopCut = w.LeftCut = w.BottomCut = w.RightCut = w.SplitFrom = 0;
    return w;
}

}  // namespace

void PlyraChromosome::Allocate() {
    const int32_t n = std::max(Sheet.GeneCount, 0);
    Free();
    Sheet.Pieces = NewArray<PlacedPiece>(n);
    PieceCapacity = n;
    CutCapacity = CapacityFor(n, kCutsPerGene, kExtraCuts);
    Sheet.Cuts = NewArray<CutRecord>(CutCapacity);
    Placement = NewArray<int32_t>(n);
    PlacementCapacity = n;
    WasteCapacity = CapacityFor(n, kWastesPerGene, kExtraWastes);
    Sheet.Wastes = NewArray<WasteRectangle>(WasteCapacity);
    BasicCutCapacity = CapacityFor(n, kBasicCutsPerGene, kExtraBasicCuts);
    BasicCuts = NewArray<CutRecord>(BasicCutCapacity);
}

void PlyraChromosome::FreeClassArrays() {
    delete[] PriorityClassArea;
    PriorityClassArea = nullptr;
    delete[] PriorityClassValue;
    PriorityClassValue = nullptr;
}

void PlyraChromosome::Free() {
    Release(Sheet.Pieces, PieceCapacity);
    Release(Sheet.Cuts, CutCapacity);
    Release(Sheet.Wastes, WasteCapacity);
    Release(Placement, PlacementCapacity);
    Release(BasicCuts, BasicCutCapacity);
    FreeClassArrays();
}

PlyraChromosome& PlyraChromosome::operator=(const PlyraChromosome& source) {
    if (this == &source) return *this;
    const TSheet& s = source.Sheet;
    CopyInto(Sheet.Cuts, CutCapacity, s.Cuts, s.CutCount, source.CutCapacity);
    CopyInto(BasicCuts, BasicCutCapacity, source.BasicCuts, source.BasicCutCount,
             source.BasicCutCapacity);
    CopyInto(Placement, PlacementCapacity, source.Placement,
             std::min(s.GeneCount, source.PlacementCapacity), source.PlacementCapacity);
    CopyInto(Sheet.Wastes, WasteCapacity, s.Wastes, s.WasteCount, source.WasteCapacity);
    CopyInto(Sheet.Pieces, PieceCapacity, s.Pieces, s.PieceCount, source.PieceCapacity);
    UsedArea = source.UsedArea;
    TotalWasteArea = source.TotalWasteArea;
    LargestWaste = source.LargestWaste;
    SecondLargestWaste = source.SecondLargestWaste;
    ThirdLargestWaste = source.ThirdLargestWaste;
    Sheet.PieceCount = s.PieceCount;
    Sheet.CutCount = s.CutCount;
    Sheet.WasteCount = s.WasteCount;
    BasicCutCount = source.BasicCutCount;
    Sheet.Length = s.Length;
    Sheet.Width = s.Width;
    UsedX = source.UsedX;
    UsedY = source.UsedY;
    FirstDirection = source.FirstDirection;
    ReallocateClassArrays(source.PriorityClassCount);
    if (PriorityClassCount > 0) {
        std::copy_n(source.PriorityClassArea, PriorityClassCount, PriorityClassArea);
        std::copy_n(source.PriorityClassValue, PriorityClassCount, PriorityClassValue);
    }
    return *this;
}

void PlyraChromosome::Reset() {
    std::fill_n(Placement, std::max(std::min(Sheet.GeneCount, PlacementCapacity), 0), kNotPlaced);
    UsedArea = 0.0;
    LargestWaste = SecondLargestWaste = ThirdLargestWaste = 0.0;
    TotalWasteArea = 0.0;
    Sheet.PieceCount = Sheet.CutCount = Sheet.WasteCount = 0;
    BasicCutCount = 0;
    UsedX = UsedY = 0;
    FirstDirection = 0;
}

void PlyraChromosome::DetachArrays() {
    Sheet.Pieces = nullptr;
    Sheet.Cuts = nullptr;
    Sheet.Wastes = nullptr;
    Placement = nullptr;
    BasicCuts = nullptr;
    PieceCapacity = CutCapacity = WasteCapacity = PlacementCapacity = BasicCutCapacity = 0;
}

void PlyraChromosome::RemoveEmptyWastes() {
    if (Sheet.Wastes == nullptr || Sheet.WasteCount <= 0) return;
    WasteRectangle* end =
        std::remove_if(Sheet.Wastes, Sheet.Wastes + Sheet.WasteCount,
                       [](const WasteRectangle& w) { return w.SizeX < 1 || w.SizeY < 1; });
    Sheet.WasteCount = static_cast<int32_t>(end - Sheet.Wastes);
}

void PlyraChromosome::GrowWastes(int32_t k) {
    const int32_t count = std::max(Sheet.WasteCount, 0);
    const int64_t size = int64_t{count} + std::max(k, 0);
    if (size > std::numeric_limits<int32_t>::max()) throw std::bad_alloc();
    WasteRectangle* grown = new WasteRectangle[size];
    std::fill_n(grown, size, ZeroWaste());
    std::copy_n(Sheet.Wastes, count, grown);
    delete[] Sheet.Wastes;
    Sheet.Wastes = grown;
    WasteCapacity = static_cast<int32_t>(size);
}

void PlyraChromosome::ReallocateWastes(int32_t capacity) {
    Release(Sheet.Wastes, WasteCapacity);
    Sheet.Wastes = NewArray<WasteRectangle>(capacity);
    WasteCapacity = std::max(capacity, 0);
}

void PlyraChromosome::ReallocateClassArrays(int32_t count) {
    FreeClassArrays();
    PriorityClassCount = std::max(count, 0);
    PriorityClassArea = NewArray<double>(PriorityClassCount);
    PriorityClassValue = NewArray<int32_t>(PriorityClassCount);
}

namespace {

// A cut seen along its own line: which line it lies on and the two ends of
// its span, in the cut's own order (a horizontal cut runs from x1 to x2 at
// y1, any other from y1 to y2 at x1).
struct CutSpan {
    bool Vertical;
    int32_t Line;
    int32_t Start;
    int32_t End;
    int32_t Index;
};

CutSpan SpanOf(const CutRecord& c, int32_t index) {
    if (c.IsHorizontal()) return {false, c.TopY, c.TopX, c.BottomX, index};
    return {true, c.TopX, c.TopY, c.BottomY, index};
}

bool SameLine(const CutSpan& a, const CutSpan& b) {
    return a.Vertical == b.Vertical && a.Line == b.Line;
}

// Order within a line: by start, then the longest first, then list order.
bool SpanBefore(const CutSpan& a, const CutSpan& b) {
    if (a.Vertical != b.Vertical) return a.Vertical < b.Vertical;
    if (a.Line != b.Line) return a.Line < b.Line;
    if (a.Start != b.Start) return a.Start < b.Start;
    if (a.End != b.End) return a.End > b.End;
    return a.Index < b.Index;
}

// Marks the cuts that another cut of the same line covers: one whose span
// holds both ends of the cut without being exactly the cut's span, or an
// identical cut earlier in the list. Only spans that run forwards cover
// anything; they are sorted per line, so that the longest span starting
// before or at a point is a prefix maximum.
std::vector<uint8_t> FlagCoveredCuts(const CutRecord* cuts, int32_t count) {
    std::vector<CutSpan> covers;
    for (int32_t i = 0; i < count; ++i) {
        const CutSpan s = SpanOf(cuts[i], i);
        if (s.Start <= s.End) covers.push_back(s);
    }
    std::sort(covers.begin(), covers.end(), SpanBefore);
    // reach[k]: the largest end among covers[first of its line .. k].
    std::vector<int32_t> reach(covers.size());
    for (size_t k = 0; k < covers.size(); ++k) {
        const bool lineStart = k == 0 || !SameLine(covers[k - 1], covers[k]);
        reach[k] = lineStart ? covers[k].End : std::max(reach[k - 1], covers[k].End);
    }
    std::vector<uint8_t> flagged(static_cast<size_t>(std::max(count, 0)), 0);
    for (size_t k = 1; k < covers.size(); ++k) {
        const CutSpan& a = covers[k - 1];
        const CutSpan& b = covers[k];
        if (SameLine(a, b) && a.Start == b.Start && a.End == b.End) flagged[b.Index] = 1;
    }
    for (int32_t i = 0; i < count; ++i) {
        const CutSpan s = SpanOf(cuts[i], i);
        const int32_t lo = std::min(s.Start, s.End);
        const int32_t hi = std::max(s.Start, s.End);
        // First cover of the line that starts at lo or later.
        const CutSpan probe{s.Vertical, s.Line, lo, std::numeric_limits<int32_t>::max(), -1};
        const size_t pos = static_cast<size_t>(
            std::lower_bound(covers.begin(), covers.end(), probe, SpanBefore) - covers.begin());
        const bool earlierOnLine = pos > 0 && SameLine(covers[pos - 1], s);
        if (earlierOnLine && reach[pos - 1] >= hi) flagged[i] = 1;
        if (pos < covers.size() && SameLine(covers[pos], s) && covers[pos].Start == lo) {
            // covers[pos] is the longest span starting at lo; for a cut that
            // runs forwards its own span does not count.
            const bool forwards = s.Start <= s.End;
            if (forwards ? covers[pos].End > hi : covers[pos].End >= hi) flagged[i] = 1;
        }
    }
    return flagged;
}

}  // namespace

void PlyraChromosome::RemoveRedundantCuts() {
    if (Sheet.Cuts == nullptr || Sheet.CutCount <= 0) return;
    const std::vector<uint8_t> flagged = FlagCoveredCuts(Sheet.Cuts, Sheet.CutCount);
    int32_t kept = 0;
    for (int32_t i = 0; i < Sheet.CutCount; ++i) {
        if (!flagged[i]) Sheet.Cuts[kept++] = Sheet.Cuts[i];
    }
    Sheet.CutCount = kept;
}

}  // namespace lumbrix

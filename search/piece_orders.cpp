// Initial piece orders, priority groups, the factor-pair table and small helpers
// shared by the single-sheet searches.
#include "search/piece_orders.h"

#include <algorithm>
#include <utility>

#include "engine/random.h"
#include "engine/sorting.h"

namespace lumbrix {

// Produces orders as arrays of candidate indices, so the candidate records themselves stay where
// they are. The index sorts share one quicksort and differ only in a third key passed as a
// function. The seed orders start from the identity and move whole runs of equal-sized pieces
// inside the group bounds passed in, which have the form PriorityGroupTable::Build writes to
// GroupEnd. FactorPairs is state shared by the whole program: its Count and Pairs may be read only
// between BuildFactorPairTable and FreeFactorPairTable, and only for k from 0 to Size().
FactorPairTable FactorPairs;

namespace {

constexpr double kAreaTolerance = 0.001;

// Converts before multiplying, because a product of two int32_t sides can overflow: 50000 by 50000
// is 2500000000, above 2147483647.
double AreaOf(const DemandPiece& p) {
    return double(p.Length) * double(p.Width);
}

// Third keys of the three index sorts: -1 when a goes first, 1 when b does.
int CompareByArea(const DemandPiece& a, const DemandPiece& b) {
    // The minus sign reverses the ascending comparison so that the larger area goes first.
    return -CompareValue(AreaOf(a), AreaOf(b), kAreaTolerance);
}

int CompareByLongerSide(const DemandPiece& a, const DemandPiece& b) {
    const int32_t la = std::max(a.Length, a.Width), lb = std::max(b.Length, b.Width);
    return la > lb ? -1 : (la < lb ? 1 : 0);
}

// A 250 by 250 piece goes before a 300 by 200 one, since 250 beats 200, although
// CompareByLongerSide puts them the other way round.
int CompareByShorterSide(const DemandPiece& a, const DemandPiece& b) {
    const int32_t sa = std::min(a.Length, a.Width), sb = std::min(b.Length, b.Width);
    return sa > sb ? -1 : (sa < sb ? 1 : 0);
}

using ThirdKey = int (*)(const DemandPiece&, const DemandPiece&);

// Whether a sorts strictly before b: Priority, then FitCount, then the third key.
bool SortsBefore(const DemandPiece& a, const DemandPiece& b, ThirdKey third) {
    if (a.Priority != b.Priority) return a.Priority < b.Priority;
    if (a.FitCount != b.FitCount) return a.FitCount < b.FitCount;
    // Equal pieces give false in both directions, which makes the scans in SortDemandIndex stop at
    // entries equal to the pivot.
    return third(a, b) < 0;
}

// Hoare quicksort of order[lo..hi] around a copy of the middle candidate.
void SortDemandIndex(const DemandPiece* candidates, int32_t* order, int32_t lo, int32_t hi,
                     ThirdKey third) {
    int32_t i = lo, j = hi;
    // The range must hold at least one entry, as the middle one is read before any test. Keeping
    // the candidate rather than its position matters, because the swaps below move indices about.
    const DemandPiece pivot = candidates[order[(lo + hi) / 2]];
    while (i <= j) {
        while (SortsBefore(candidates[order[i]], pivot, third)) ++i;
        while (SortsBefore(pivot, candidates[order[j]], third)) --j;
        if (i < j) std::swap(order[i], order[j]);
        // Also steps when i equals j, where there is nothing to swap; otherwise the outer loop
        // would never end on an entry equal to the pivot.
        if (i <= j) {
            ++i;
            --j;
        }
    }
    // By now nothing in lo..j sorts after the pivot and nothing in i..hi sorts before it, so the
    // two parts can be sorted separately. Entries with equal keys may change their relative order.
    if (j > lo) SortDemandIndex(candidates, order, lo, j, third);
    if (i < hi) SortDemandIndex(candidates, order, i, hi, third);
}

// Splits candidates[first..last] into runs of equal Length and Width.
void SplitIntoRuns(const DemandPiece* candidates, int32_t first, int32_t last,
                   std::vector<IdenticalPieceRun>& runs) {
    runs.clear();
    for (int32_t i = first; i <= last; ++i) {
        // The test i > first keeps a run from reaching back into the previous group, and makes the
        // first candidate open a run, so runs.back() exists below.
        const bool sameAsPrevious = i > first && candidates[i].Length == candidates[i - 1].Length &&
                                    candidates[i].Width == candidates[i - 1].Width;
        // The run opens with a count of 0 because the next lines add this candidate too. Sizes A A
        // B A give three runs with counts 2, 1, 1: equal pieces that are not neighbours stay
        // apart.
        if (!sameAsPrevious) runs.push_back({0, 0.0, i});
        runs.back().Count += 1;
        runs.back().TotalArea += AreaOf(candidates[i]);
    }
}

// Exchanges runs r and r + 1, moving their blocks of the order as wholes.
void ExchangeRuns(std::vector<IdenticalPieceRun>& runs, int32_t* order, size_t r) {
    IdenticalPieceRun& first = runs[r];
    IdenticalPieceRun& second = runs[r + 1];
    // Must come before the swaps, since it needs the old bounds. With runs of 2 at 0 and 3 at 2,
    // the order 0 1 2 3 4 becomes 2 3 4 0 1; the counts then become 3 and 2, and the second run
    // starts at 3.
    std::rotate(order + first.Start, order + second.Start, order + second.Start + second.Count);
    std::swap(first.Count, second.Count);
    std::swap(first.TotalArea, second.TotalArea);
    second.Start = first.Start + first.Count;
}

using RunsOutOfOrder = bool (*)(const IdenticalPieceRun&, const IdenticalPieceRun&);

// Bubble passes over adjacent runs until a pass exchanges nothing.
void BubbleRuns(std::vector<IdenticalPieceRun>& runs, int32_t* order, RunsOutOfOrder outOfOrder) {
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (size_t r = 0; r + 1 < runs.size(); ++r) {
            // The tests passed in are strict, so tied runs keep their order and the passes come to
            // an end.
            if (outOfOrder(runs[r], runs[r + 1])) {
                ExchangeRuns(runs, order, r);
                exchanged = true;
            }
        }
    }
}

void ShuffleRuns(std::vector<IdenticalPieceRun>& runs, int32_t* order) {
    const int32_t k = static_cast<int32_t>(runs.size());
    // With fewer than two runs there is no neighbour to exchange, and k - 1 would be a zero
    // divisor for one run.
    if (k < 2) return;
    // One draw per pair of runs, the most neighbour exchanges a full reversal needs: 4 runs take 6
    // draws, each picking r from 0 to 2.
    const int64_t draws = int64_t{k} * (k - 1) / 2;
    for (int64_t t = 0; t < draws; ++t) ExchangeRuns(runs, order, DrawRandom() % (k - 1));
}

enum class GroupOrder { kByTotalArea, kByCount, kRandom };

void SeedOrder(const DemandPiece* candidates, int32_t* order, int32_t count,
               const int32_t* groupEnd, int32_t groupCount, GroupOrder how) {
    // SplitIntoRuns takes each Start from the candidate array, and it is also a position in the
    // order only because the order begins as the identity.
    for (int32_t i = 0; i < count; ++i) order[i] = i;
    std::vector<IdenticalPieceRun> runs;
    for (int32_t g = 0; g < groupCount; ++g) {
        // Group ends are inclusive, so a group begins one past the previous end.
        const int32_t first = g == 0 ? 0 : groupEnd[g - 1] + 1;
        SplitIntoRuns(candidates, first, groupEnd[g], runs);
        switch (how) {
            case GroupOrder::kByTotalArea:
                BubbleRuns(runs, order, [](const IdenticalPieceRun& a, const IdenticalPieceRun& b) {
                    return a.TotalArea < b.TotalArea;
                });
                break;
            case GroupOrder::kByCount:
                BubbleRuns(runs, order, [](const IdenticalPieceRun& a, const IdenticalPieceRun& b) {
                    // Equal counts fall back to the larger total area.
                    return a.Count < b.Count || (a.Count == b.Count && a.TotalArea < b.TotalArea);
                });
                break;
            case GroupOrder::kRandom:
                ShuffleRuns(runs, order);
                break;
        }
    }
}

}  // namespace

void PriorityGroupTable::Build(const DemandPiece* candidates, int32_t count) {
    Free();
    int32_t groups = 1;
    for (int32_t i = 0; i + 1 < count; ++i) {
        if (candidates[i].Priority != candidates[i + 1].Priority) ++groups;
    }
    GroupCount = groups;
    GroupEnd = new int32_t[groups];
    GroupOf = new int32_t[count];
    GroupSameSize = new uint8_t[groups];
    int32_t g = 0;
    // Candidate 0 alone ends group 0 at first, and each equal neighbour moves that end by one.
    // Priorities 1 1 2 give GroupEnd 1, 2 and GroupOf 0, 0, 1.
    GroupEnd[0] = 0;
    for (int32_t i = 0; i + 1 < count; ++i) {
        GroupOf[i] = g;
        if (candidates[i].Priority != candidates[i + 1].Priority) {
            ++g;
            GroupEnd[g] = i + 1;
        } else {
            GroupEnd[g] += 1;
        }
    }
    // The loop looks at pairs and stops one short, so the last candidate gets its group here.
    GroupOf[count - 1] = g;
    for (int32_t k = 0; k < groups; ++k) {
        const int32_t first = k == 0 ? 0 : GroupEnd[k - 1] + 1;
        // A group with a single member counts as same-sized, as the loop below has nothing to
        // compare.
        bool same = true;
        for (int32_t i = first + 1; i <= GroupEnd[k] && same; ++i) {
            same = candidates[i].Length == candidates[first].Length &&
                   candidates[i].Width == candidates[first].Width;
        }
        GroupSameSize[k] = same ? 1 : 0;
    }
}

void PriorityGroupTable::Free() {
    delete[] GroupEnd;
    delete[] GroupOf;
    delete[] GroupSameSize;
    // Nulled pointers let Build and the destructor call this repeatedly, since delete[] on null
    // does nothing.
    GroupEnd = GroupOf = nullptr;
    GroupSameSize = nullptr;
    GroupCount = 0;
}

void SortDemandIndexByArea(const DemandPiece* candidates, int32_t* order, int32_t lo, int32_t hi) {
    SortDemandIndex(candidates, order, lo, hi, CompareByArea);
}

void SortDemandIndexByLongerSide(const DemandPiece* candidates, int32_t* order, int32_t lo,
                                 int32_t hi) {
    SortDemandIndex(candidates, order, lo, hi, CompareByLongerSide);
}

void SortDemandIndexByShorterSide(const DemandPiece* candidates, int32_t* order, int32_t lo,
                                  int32_t hi) {
    SortDemandIndex(candidates, order, lo, hi, CompareByShorterSide);
}

void SeedOrderByTotalArea(const DemandPiece* candidates, int32_t* order, int32_t count,
                          const int32_t* groupEnd, int32_t groupCount) {
    SeedOrder(candidates, order, count, groupEnd, groupCount, GroupOrder::kByTotalArea);
}

void SeedOrderByCount(const DemandPiece* candidates, int32_t* order, int32_t count,
                      const int32_t* groupEnd, int32_t groupCount) {
    SeedOrder(candidates, order, count, groupEnd, groupCount, GroupOrder::kByCount);
}

void SeedOrderRandom(const DemandPiece* candidates, int32_t* order, int32_t count,
                     const int32_t* groupEnd, int32_t groupCount) {
    SeedOrder(candidates, order, count, groupEnd, groupCount, GroupOrder::kRandom);
}

// Two passes over the divisor pairs a <= b, a * b <= n: one counts the pairs
// of each entry, the second writes them. Walking a upwards in both passes gives
// every entry its pairs by ascending a, (a, b) before (b, a).
void FactorPairTable::Build(int32_t n) {
    Free();
    if (n < 0) return;
    size_ = n;
    start_.assign(size_t(n) + 2, 0);
    for (int64_t a = 1; a * a <= n; ++a) {
        // Counts go one slot above their product so that the running sum turns them into start
        // offsets. For n = 4 the offsets become 0, 0, 1, 3, 5, 8: entry 4 owns pairs 5 to 7, and
        // entry 0 is empty.
        for (int64_t b = a; a * b <= n; ++b) start_[a * b + 1] += a == b ? 1 : 2;
    }
    for (int32_t k = 0; k <= n; ++k) start_[k + 1] += start_[k];
    pairs_.resize(size_t(start_[n + 1]));
    // A separate write position per entry, so that start_ keeps the offsets that Count and Pairs
    // read.
    std::vector<int32_t> next(start_.begin(), start_.end() - 1);
    for (int64_t a = 1; a * a <= n; ++a) {
        for (int64_t b = a; a * b <= n; ++b) {
            int32_t& at = next[a * b];
            pairs_[at++] = {int32_t(a), int32_t(b)};
            if (a != b) pairs_[at++] = {int32_t(b), int32_t(a)};
        }
    }
}

void FactorPairTable::Free() {
    size_ = -1;
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<int32_t>().swap(start_);
    std::vector<FactorPair>().swap(pairs_);
}

void BuildFactorPairTable(int32_t n) {
    FactorPairs.Build(n);
}

// The argument is ignored; the whole table goes.
void FreeFactorPairTable(int32_t) {
    FactorPairs.Free();
}

bool IsStageLevelReached(int32_t level, bool flag, int32_t stages) {
    if (stages == 1) return true;
    if (stages == 2) return flag;
    // With 4 stages, level 2 passes (4 <= 4) and level 1 does not (4 <= 3). The flag matters only
    // for two stages.
    return stages <= level + 2;
}

void QuickSortIntPairs(int32_t* keys, FactorPair* pairs, int32_t lo, int32_t hi) {
    int32_t i = lo, j = hi;
    const int32_t pivot = keys[(lo + hi) / 2];
    while (i <= j) {
        while (keys[i] < pivot) ++i;
        while (keys[j] > pivot) --j;
        if (i <= j) {
            std::swap(keys[i], keys[j]);
            // Both arrays take the same swap, which keeps each pair beside its key. Pairs with
            // equal keys may end up in a different order.
            std::swap(pairs[i], pairs[j]);
            ++i;
            --j;
        }
    }
    if (j > lo) QuickSortIntPairs(keys, pairs, lo, j);
    if (i < hi) QuickSortIntPairs(keys, pairs, i, hi);
}

int CompareIntAscending2(const void* a, const void* b) {
    const int32_t x = *static_cast<const int32_t*>(a);
    const int32_t y = *static_cast<const int32_t*>(b);
    return (x > y) - (x < y);
}

int CompareIntAscending3(const void* a, const void* b) {
    return CompareIntAscending2(a, b);
}

}  // namespace lumbrix

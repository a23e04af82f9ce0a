// Initial piece orders of the single-sheet searches, the priority groups that
// keep mutations inside one priority, the shared factor-pair table with which
// the decoders lay runs of identical pieces out as grids, and the stage-level
// rule of the multi-stage decoders.
#pragma once

#include <cstdint>
#include <vector>

#include "lumbrix/records.h"

namespace lumbrix {

// Maximal runs of consecutive candidates with equal Priority.
struct PriorityGroupTable {
    int32_t GroupCount = 0;
    int32_t* GroupEnd = nullptr;       // per group: index of its last candidate
    int32_t* GroupOf = nullptr;        // per candidate: its group
    uint8_t* GroupSameSize = nullptr;  // per group: 1 when all members have one size

    PriorityGroupTable() = default;
    PriorityGroupTable(const PriorityGroupTable&) = delete;
    PriorityGroupTable& operator=(const PriorityGroupTable&) = delete;
    ~PriorityGroupTable() { Free(); }

    // Fills the table for candidates[0..count-1]; count must be at least 1.
    void Build(const DemandPiece* candidates, int32_t count);
    void Free();
};

// One maximal run of consecutive identical candidates inside a priority group,
// as the group-wise orders move it.
struct IdenticalPieceRun {
    int32_t Count = 0;
    double TotalArea = 0.0;
    int32_t Start = 0;
};

// Sort order[lo..hi] by Priority, FitCount, then the larger area, longer side
// or shorter side first.
void SortDemandIndexByArea(const DemandPiece* candidates, int32_t* order, int32_t lo, int32_t hi);
void SortDemandIndexByLongerSide(const DemandPiece* candidates, int32_t* order, int32_t lo,
                                 int32_t hi);
void SortDemandIndexByShorterSide(const DemandPiece* candidates, int32_t* order, int32_t lo,
                                  int32_t hi);

// Write a whole order of count candidates: the identity, with each priority
// group's runs of identical pieces reordered by descending total area, by
// descending member count, or by random neighbour exchanges.
void SeedOrderByTotalArea(const DemandPiece* candidates, int32_t* order, int32_t count,
                          const int32_t* groupEnd, int32_t groupCount);
void SeedOrderByCount(const DemandPiece* candidates, int32_t* order, int32_t count,
                      const int32_t* groupEnd, int32_t groupCount);
void SeedOrderRandom(const DemandPiece* candidates, int32_t* order, int32_t count,
                     const int32_t* groupEnd, int32_t groupCount);

// An ordered pair (a, b) with a * b = k: a columns by b rows.
struct FactorPair {
    int32_t A = 0;
    int32_t B = 0;
};

// For k = 0 .. N every pair (a, b) of ints 1..N with a * b = k, listed by
// ascending a, each (a, b) followed by (b, a) when a differs from b.
class FactorPairTable {
  public:
    void Build(int32_t n);
    void Free();
    int32_t Size() const { return size_; }
    int32_t Count(int32_t k) const { return start_[k + 1] - start_[k]; }
    const FactorPair* Pairs(int32_t k) const { return pairs_.data() + start_[k]; }

  private:
    int32_t size_ = -1;           // N; -1 when there is no table
    std::vector<int32_t> start_;  // N + 2 offsets into pairs_
    std::vector<FactorPair> pairs_;
};

// The one table that every search builds at its start and frees at its end.
extern FactorPairTable FactorPairs;

void BuildFactorPairTable(int32_t n);
void FreeFactorPairTable(int32_t n);

// Whether a free rectangle of the given stage level (and opened flag) may
// still take pieces in a layout of the given number of stages.
bool IsStageLevelReached(int32_t level, bool flag, int32_t stages);

// Sorts keys[lo..hi] ascending; pairs[i] moves with keys[i].
void QuickSortIntPairs(int32_t* keys, FactorPair* pairs, int32_t lo, int32_t hi);

// The ascending order of two ints for the library quicksort: negative, 0 or
// positive as *a is below, equal to or above *b (-1, 0 or 1; never their
// difference, which can overflow).
int CompareIntAscending2(const void* a, const void* b);
int CompareIntAscending3(const void* a, const void* b);

}  // namespace lumbrix

// The generation loop that the mutation-driven searches share: the parents
// are evaluated and the best of them kept; then each generation ticks the
// engine, makes one mutated child per parent, lets the first children
// replace their parents when better, sorts the rest of the population, and
// keeps the best of the protected parents (and the first sorted one) when it
// beats the best so far.
#pragma once

#include <cstdint>

#include "engine/sorting.h"
#include "search/cut_single_sheet.h"
#include "search/piece_orders.h"

namespace lumbrix {

// At most this many parents are protected from the population sort.
inline constexpr int32_t kMaxProtectedParents = 5;

// Releases a search's population, its local best and its tables however the
// search ends, and marks the optimiser idle again.
template <class Individual, void (TCutSingleSheet2D::*DeletePopulation)()>
class SearchCleanup {
  public:
    SearchCleanup(TCutSingleSheet2D& owner, Individual& best) : owner_(owner), best_(best) {}
    SearchCleanup(const SearchCleanup&) = delete;
    SearchCleanup& operator=(const SearchCleanup&) = delete;
    ~SearchCleanup() {
        owner_.Idle = 1;
        (owner_.*DeletePopulation)();
        best_.Free();
        owner_.PriorityGroups.Free();
        FreeFactorPairTable(0);
    }

  private:
    TCutSingleSheet2D& owner_;
    Individual& best_;
};

// The best of the parents 0 .. parents-1, the first one on ties.
template <class Individual, class IsBetter>
int32_t BestParent(const Individual* pop, int32_t parents, IsBetter isBetter) {
    int32_t best = 0;
    for (int32_t i = 1; i < parents; ++i) {
        if (isBetter(pop[i], pop[best])) best = i;
    }
    return best;
}

// Sorts the members between the protected parents and the protected
// parents' children, better first.
template <class Individual>
void SortUnprotected(Individual* pop, int32_t count, int32_t protectedCount,
                     QuickSortCompare compare) {
    const int32_t slice = count - 2 * protectedCount;
    if (slice > 1) QuickSort(pop + protectedCount, slice, sizeof(Individual), compare);
}

// One generation: a mutated child of each parent, the protected parents
// replaced by their children when these are better, the sort of the rest;
// answers the best of the protected parents, and of the first sorted one when
// protectedCount is below extraLimit.
template <class Individual, class Evaluate, class MutateChild, class IsBetter, class Sort>
int32_t NextGeneration(Individual* pop, int32_t parents, int32_t protectedCount, int32_t extraLimit,
                       Evaluate evaluate, MutateChild mutate, IsBetter isBetter, Sort sort) {
    const int32_t count = 2 * parents;
    for (int32_t i = 0; i < parents; ++i) {
        Individual& child = pop[count - 1 - i];
        child.Assign(pop[i]);
        mutate(child, i);
        evaluate(child);
        if (i < protectedCount && isBetter(child, pop[i])) pop[i].Assign(child);
    }
    sort(count, protectedCount);
    int32_t bestIndex = BestParent(pop, protectedCount, isBetter);
    if (protectedCount < extraLimit && isBetter(pop[protectedCount], pop[bestIndex])) {
        bestIndex = protectedCount;
    }
    return bestIndex;
}

// What one search brings to the loop: its decoding and measuring of an
// individual, its mutation of a child of parent i, its comparison, its
// population sort and its stop before a generation (true: no more).
template <class Individual, class Evaluate, class MutateChild, class IsBetter, class Sort,
          class EndsBeforeTick>
void RunGenerations(TCutSingleSheet2D& opt, Individual* pop, int32_t parents,
                    int32_t protectedCount, Individual& best, Evaluate evaluate, MutateChild mutate,
                    IsBetter isBetter, Sort sort, EndsBeforeTick ends) {
    for (int32_t i = 0; i < parents; ++i) evaluate(pop[i]);
    opt.Improved = 1;
    opt.BestIndex = BestParent(pop, parents, isBetter);
    best.Assign(pop[opt.BestIndex]);

    for (;;) {
        if (ends(best)) break;
        opt.OnIteration();
        if (opt.Idle) break;
        const int32_t bestIndex =
            NextGeneration(pop, parents, protectedCount, parents, evaluate, mutate, isBetter, sort);
        opt.BestIndex = bestIndex;
        opt.Improved = isBetter(pop[bestIndex], best) ? 1 : 0;
        if (opt.Improved) best.Assign(pop[bestIndex]);
    }
}

}  // namespace lumbrix

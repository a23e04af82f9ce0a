// Time of the redundant-cut clean-up on layouts of the largest cut count a
// sheet can have for n genes (6n + 2), a fifth of the cuts repeated.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "search/plyra_chromosome.h"

namespace lumbrix {
namespace {

std::vector<CutRecord> GuillotineLikeCuts(int32_t count, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int32_t> coord(0, 3000), pick(0, 4);
    std::vector<CutRecord> cuts(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        CutRecord& c = cuts[i];
        if (i > 0 && pick(rng) == 0) {  // a repeat, or a piece of an earlier cut
            c = cuts[std::uniform_int_distribution<int32_t>(0, i - 1)(rng)];
            continue;
        }
        const int32_t line = coord(rng), a = coord(rng), b = coord(rng);
        if (pick(rng) % 2) {
            c.TopX = std::min(a, b), c.BottomX = std::max(a, b), c.TopY = c.BottomY = line;
        } else {
            c.TopY = std::min(a, b), c.BottomY = std::max(a, b), c.TopX = c.BottomX = line;
        }
    }
    return cuts;
}

void BM_RemoveRedundantCuts(benchmark::State& state) {
    const int32_t genes = static_cast<int32_t>(state.range(0));
    PlyraChromosome layout;
    layout.Sheet.GeneCount = genes;
    layout.Allocate();
    const std::vector<CutRecord> cuts = GuillotineLikeCuts(layout.CutCapacity, 7);
    for (auto _ : state) {
        std::copy(cuts.begin(), cuts.end(), layout.Sheet.Cuts);
        layout.Sheet.CutCount = static_cast<int32_t>(cuts.size());
        layout.RemoveRedundantCuts();
        benchmark::DoNotOptimize(layout.Sheet.CutCount);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(cuts.size()));
}
BENCHMARK(BM_RemoveRedundantCuts)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace lumbrix

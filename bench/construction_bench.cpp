// Whole guillotine runs whose construction steps meet many boards that take no
// piece: 30 pieces, n boards 2000 x 1000 of priority 0 covered by a hole in one
// of two layouts that differ by one unit, then ten free boards of priority 1.
// The two layouts come alternating or grouped; a step should cost the same
// either way.
//   arguments: n, alternating (0/1)
#include <benchmark/benchmark.h>

#include "engine/plyra_impl.h"

namespace lumbrix {
namespace {

constexpr int32_t kPieces = 30;
constexpr int32_t kFreeBoards = 10;
constexpr int32_t kBoardLength = 2000;
constexpr int32_t kBoardWidth = 1000;

struct PieceSize {
    int32_t Length, Width;
};
constexpr PieceSize kPieceSizes[] = {{600, 400}, {500, 350}, {450, 300}};

void GiveJob(TPlyraImpl& engine, int32_t blocked, bool alternating) {
    engine.set_NumberOfDemandPieces(kPieces);
    for (int32_t i = 0; i < kPieces; ++i) {
        const PieceSize& size = kPieceSizes[i % 3];
        engine.SetDemandPiece(i, size.Length, size.Width, 1, i, 0);
    }
    engine.set_NumberOfRepositoryPieces(blocked + kFreeBoards);
    for (int32_t k = 0; k < blocked; ++k) {
        engine.SetRepositoryPiece(k, kBoardLength, kBoardWidth, 0, 0, 0, 0, k, 0, 1);
        const bool second = alternating ? k % 2 == 1 : 2 * k >= blocked;
        engine.SetRepositoryHole(k, 0, 0, 0, kBoardLength - (second ? 1 : 0), kBoardWidth, k);
    }
    for (int32_t k = blocked; k < blocked + kFreeBoards; ++k) {
        engine.SetRepositoryPiece(k, kBoardLength, kBoardWidth, 0, 0, 0, 0, k, 1, 0);
    }
}

void BM_ConstructionPastBlockedBoards(benchmark::State& state) {
    const auto blocked = static_cast<int32_t>(state.range(0));
    const bool alternating = state.range(1) != 0;
    TPlyraImpl engine;
    int32_t sheets = 0;
    struct Finish {
        TPlyraImpl* Engine;
        int32_t* Sheets;
    } finish{&engine, &sheets};
    engine.OnFinish = {[](void* context) {
                           auto* f = static_cast<Finish*>(context);
                           f->Engine->get_TotalNumberOfUtilizedRepositoryPieces(f->Sheets);
                       },
                       &finish};
    for (auto _ : state) {
        state.PauseTiming();
        GiveJob(engine, blocked, alternating);
        state.ResumeTiming();
        engine.StartGuillotine();
    }
    state.counters["sheets"] = sheets;
}

BENCHMARK(BM_ConstructionPastBlockedBoards)
    ->ArgsProduct({{1000, 3000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumbrix

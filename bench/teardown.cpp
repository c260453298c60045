// Tearing down a game scene of N bottles: every bottle's objects leave the runtime's registries.
// Linear in N; a board of 20,000 bottles once took seconds here.
#include <benchmark/benchmark.h>

#include "app/sim/sim_driver.h"
#include "platform/runtime.h"
#include "presentation/game_scenes.h"

namespace {

Vialora::Level Board(int bottles) {
    Vialora::Level level;
    level.no = 50;
    level.maxWaterInTube = 4;
    level.map.emplace();
    for (int i = 0; i < bottles; ++i) level.map->push_back({{i % 11, (i + 1) % 11}});
    return level;
}

void BM_TeardownOfABoard(benchmark::State& state) {
    const int bottles = static_cast<int>(state.range(0));
    Vialora::Sim::SimDriver sim(Vialora::Sim::Options{});
    const Vialora::Level board = Board(bottles);
    for (auto _ : state) {
        state.PauseTiming();
        sim.PlayLevel(Vialora::GameMode::Undefined, board);
        state.ResumeTiming();
        // Tears the board down at once, without drawing it again first.
        Engine::Runtime::Get().LoadSceneNow(Vialora::kStartupScene);
    }
    state.SetComplexityN(bottles);
}
BENCHMARK(BM_TeardownOfABoard)
    ->RangeMultiplier(4)
    ->Range(250, 16000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN)
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();

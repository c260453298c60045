// vialora-sim's `prefs` line for a store of N keys: one pass over the sorted store, linear in N.
#include <benchmark/benchmark.h>

#include "app/sim/sim_driver.h"
#include "platform/preferences_store.h"

namespace {

void BM_PrefsLine(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    Vialora::Sim::SimDriver sim(Vialora::Sim::Options{});
    auto& store = Engine::PreferencesStore::Instance();
    for (int i = 0; i < keys; ++i) store.SetInt("Request_Level_" + std::to_string(i), 1);
    for (auto _ : state) benchmark::DoNotOptimize(sim.PrefsJson());
    state.SetComplexityN(keys);
}
BENCHMARK(BM_PrefsLine)->RangeMultiplier(4)->Range(1000, 64000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();

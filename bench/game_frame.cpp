// One game frame on a 14-bottle board with 4 pours in flight, through the real game on the
// headless backend.
#include <benchmark/benchmark.h>

#include "app/sim/sim_driver.h"
#include "bench/alloc_counter.h"
#include "bench/four_pours_board.h"
#include "core/holder.h"
#include "core/level_manager.h"
#include "core/liquid.h"

namespace {

// Every receiver is in the pour phase: its new layer shows liquid but nothing has landed yet.
bool AllPouring(Vialora::Sim::SimDriver& sim) {
    for (int i = 4; i < 8; ++i) {
        const Vialora::Holder* h = sim.Bottle(i);
        if (h->Liquids().size() != 1 || h->CurrentTotal() != 0 || h->Liquids()[0]->ValueRenderer() <= 0.0f)
            return false;
    }
    return true;
}

int PoursInFlight(Vialora::Sim::SimDriver& sim) { return static_cast<int>(sim.Level()->HoldersTransferList().size()); }

void BM_GameFrameFourPours(benchmark::State& state) {
    Vialora::Sim::Options options;
    options.seed = 1;
    Vialora::Sim::SimDriver sim(options);
    bench_board::StartFourPours(sim);
    long allocs = 0, frames = 0, steadyAllocs = 0, steadyFrames = 0;
    for (auto _ : state) {
        if (PoursInFlight(sim) < 4) {
            state.PauseTiming();
            bench_board::StartFourPours(sim);
            state.ResumeTiming();
        }
        const bool pouringBefore = AllPouring(sim);
        const long before = bench_alloc::count.load();
        sim.Frame();
        const long n = bench_alloc::count.load() - before;
        const bool steady = pouringBefore && AllPouring(sim);
        allocs += n;
        ++frames;
        if (steady) {
            steadyAllocs += n;
            ++steadyFrames;
        }
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocs) / std::max(1L, frames));
    state.counters["allocs_per_pour_frame"] =
        benchmark::Counter(static_cast<double>(steadyAllocs) / std::max(1L, steadyFrames));
    state.counters["pours_in_flight"] = 4;
}
BENCHMARK(BM_GameFrameFourPours)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

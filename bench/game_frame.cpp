// One game frame on a 14-bottle board with 4 pours in flight, through the real game on the
// headless backend.
#include <benchmark/benchmark.h>

#include "app/sim/sim_driver.h"
#include "bench/alloc_counter.h"
#include "core/holder.h"
#include "core/level_manager.h"
#include "core/liquid.h"

namespace {

// 14 bottles of capacity 8: four sources with a 6-unit top layer, four empty receivers, and six
// others, so every pour phase lasts 6 s and frames inside it are the steady state.
Vialora::Level Board() {
    Vialora::Level l;
    l.no = 50;
    l.maxWaterInTube = 8;
    l.map.emplace();
    for (int i = 0; i < 4; ++i) l.map->push_back({{9, 9, i, i, i, i, i, i}});
    for (int i = 0; i < 4; ++i) l.map->push_back({{}});
    for (int i = 0; i < 6; ++i) l.map->push_back({{4 + i, 4 + i, 10, 10}});
    return l;
}

void StartPours(Vialora::Sim::SimDriver& sim) {
    sim.PlayLevel(Vialora::GameMode::Undefined, Board());
    for (int i = 0; i < 4; ++i) {
        sim.Tap(i);
        sim.Tap(4 + i);
    }
}

// Every receiver is in the pour phase: its new layer shows liquid but nothing has landed yet.
bool AllPouring(Vialora::Sim::SimDriver& sim) {
    for (int i = 4; i < 8; ++i) {
        const Vialora::Holder* h = sim.Bottle(i);
        if (h->Liquids().size() != 1 || h->CurrentTotal() != 0 || h->Liquids()[0]->ValueRenderer() <= 0.0f) return false;
    }
    return true;
}

int PoursInFlight(Vialora::Sim::SimDriver& sim) { return static_cast<int>(sim.Level()->HoldersTransferList().size()); }

void BM_GameFrameFourPours(benchmark::State& state) {
    Vialora::Sim::Options options;
    options.seed = 1;
    Vialora::Sim::SimDriver sim(options);
    StartPours(sim);
    sim.Frames(60);  // into the pour phase of all four
    long allocs = 0, frames = 0, steadyAllocs = 0, steadyFrames = 0;
    for (auto _ : state) {
        if (PoursInFlight(sim) < 4) {
            state.PauseTiming();
            StartPours(sim);
            sim.Frames(60);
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

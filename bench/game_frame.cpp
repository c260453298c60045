// One game frame on a 14-bottle board with 4 pours in flight, through the real game on the
// headless backend: the steady state of four pours, and every frame of whole rounds of them (the
// taps that lift and start them, the landings, the completions, the returns), with the worst frame
// beside the average.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <deque>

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

// Rounds of the four pours: the eight taps, then frames until every bottle is home again; only
// laying the board out again between rounds is left out.
void BM_GameFrameEveryFrameOfFourPours(benchmark::State& state) {
    Vialora::Sim::Options options;
    options.seed = 1;
    Vialora::Sim::SimDriver sim(options);
    std::deque<int> taps;
    auto newRound = [&] {
        sim.PlayLevel(Vialora::GameMode::Undefined, bench_board::FourPoursBoard());
        sim.Frames(2);
        for (int i = 0; i < 4; ++i) taps.insert(taps.end(), {i, 4 + i});
    };
    // One round before counting: what is loaded once per game (a first texture, a first sound) is
    // not what a frame costs.
    newRound();
    while (!taps.empty()) {
        sim.Tap(taps.front());
        taps.pop_front();
    }
    while (PoursInFlight(sim) > 0) sim.Frame();
    sim.Frames(30);
    newRound();
    long allocs = 0, frames = 0, framesAllocating = 0, maxAllocs = 0, rounds = 0;
    double maxSeconds = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        if (taps.empty() && PoursInFlight(sim) == 0) {
            state.PauseTiming();
            newRound();
            ++rounds;
            state.ResumeTiming();
        }
        const long before = bench_alloc::count.load();
        bench_alloc::tracing = true;
        const auto t0 = Clock::now();
        if (!taps.empty()) {
            sim.Tap(taps.front());
            taps.pop_front();
        } else {
            sim.Frame();
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        bench_alloc::tracing = false;
        const long n = bench_alloc::count.load() - before;
        allocs += n;
        ++frames;
        framesAllocating += n > 0;
        maxAllocs = std::max(maxAllocs, n);
        maxSeconds = std::max(maxSeconds, seconds);
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / std::max(1L, frames);
    state.counters["allocs_max_frame"] = static_cast<double>(maxAllocs);
    state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["rounds"] = static_cast<double>(rounds);
    state.counters["max_frame_us"] = maxSeconds * 1e6;
}
BENCHMARK(BM_GameFrameEveryFrameOfFourPours)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

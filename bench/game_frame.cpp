// Game frames through the real game on the headless backend: a 14-bottle board with 4 pours in
// flight (the steady state of four pours), boards of 4 to 60 bottles at rest, and every frame of
// whole rounds of pours on them (the taps that lift and start them, the landings, the completions,
// the returns), with each round's slowest frame beside its median.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <deque>

#include "app/sim/sim_driver.h"
#include "bench/alloc_counter.h"
#include "bench/four_pours_board.h"
#include "bench/frame_stats.h"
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

// Four pours on boards of 14 bottles and more; the smallest board has room for two.
int PoursAt(int bottles) { return std::min(4, bottles / 2); }

void BM_GameFrameFourPours(benchmark::State& state) {
    Vialora::Sim::SimDriver sim(bench_frames::FrameOptions());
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

// The board standing still, as big as levels get: what a frame costs with nothing moving.
void BM_GameFrameAtRest(benchmark::State& state) {
    const int bottles = static_cast<int>(state.range(0));
    Vialora::Sim::SimDriver sim(bench_frames::FrameOptions());
    sim.PlayLevel(Vialora::GameMode::Undefined, bench_board::PoursBoard(bottles, PoursAt(bottles)));
    sim.Frames(120);
    bench_frames::CountAllocations(state, [&] { sim.Frame(); });
    state.counters["bottles"] = bottles;
}
BENCHMARK(BM_GameFrameAtRest)->Arg(4)->Arg(14)->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond);

// Rounds of pours: the taps that lift and start them, then frames until every bottle is home
// again; only laying the board out again between rounds is left out. Each round's frames are timed
// on the thread's CPU clock: the median frame, the slowest, and the worst ratio of the two in any
// round (a planning spike shows there), with the most allocations any one frame made. Every round
// plays the same frames, so the slowest frame's own cost (each frame's least time over the rounds)
// is given too: on a shared machine the worst of a thousand rounds is some other program's doing.
void BM_GameFrameEveryFrameOfPours(benchmark::State& state) {
    const int bottles = static_cast<int>(state.range(0));
    const int pours = PoursAt(bottles);
    Vialora::Sim::SimDriver sim(bench_frames::FrameOptions());
    std::deque<int> taps;
    auto newRound = [&] {
        sim.PlayLevel(Vialora::GameMode::Undefined, bench_board::PoursBoard(bottles, pours));
        sim.Frames(2);
        for (int i = 0; i < pours; ++i) taps.insert(taps.end(), {i, pours + i});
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
    bench_frames::Rounds rounds;
    long allocs = 0, frames = 0, framesAllocating = 0, maxAllocs = 0;
    for (auto _ : state) {
        if (taps.empty() && PoursInFlight(sim) == 0) {
            state.PauseTiming();
            rounds.EndRound();
            newRound();
            state.ResumeTiming();
        }
        const long before = bench_alloc::count.load();
        bench_alloc::tracing = true;
        const double t0 = bench_frames::ThreadSeconds();
        if (!taps.empty()) {
            sim.Tap(taps.front());
            taps.pop_front();
        } else {
            sim.Frame();
        }
        const double seconds = bench_frames::ThreadSeconds() - t0;
        bench_alloc::tracing = false;
        const long n = bench_alloc::count.load() - before;
        rounds.Add(seconds);
        allocs += n;
        ++frames;
        framesAllocating += n > 0;
        maxAllocs = std::max(maxAllocs, n);
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / std::max(1L, frames);
    state.counters["allocs_max_frame"] = static_cast<double>(maxAllocs);
    state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
    state.counters["rounds"] = static_cast<double>(rounds.medians.size());
    state.counters["median_frame_us"] = rounds.MedianOfMedians() * 1e6;
    state.counters["slowest_frame_us"] = rounds.MedianOfSlowest() * 1e6;
    state.counters["slowest_any_us"] = rounds.Slowest() * 1e6;
    state.counters["worst_slowest_per_median"] = rounds.worstRatio;
    state.counters["slowest_own_us"] = rounds.SlowestOwnCost() * 1e6;
    state.counters["slowest_own_per_median"] = rounds.SlowestOwnCost() / std::max(1e-12, rounds.MedianOfMedians());
    state.counters["bottles"] = bottles;
    state.counters["pours"] = pours;
}
BENCHMARK(BM_GameFrameEveryFrameOfPours)
    ->Arg(4)
    ->Arg(14)
    ->Arg(30)
    ->Arg(60)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

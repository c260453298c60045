#pragma once
// Per-frame figures the frame benchmarks share: each frame's time on this thread's CPU clock (a
// frame preempted by another program on a shared machine is not counted as slow), collected per
// round so the slowest frame is compared with its own round's median, and the frames' heap
// allocations.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <vector>

#include "app/sim/sim_driver.h"
#include "bench/alloc_counter.h"

namespace bench_frames {

// The driver as the frame benchmarks run it: seeded, and keeping none of the records its state
// reports (the sounds played, the vibrations, the move notices), whose growing lists are the
// driver's, not the game's.
inline Vialora::Sim::Options FrameOptions() {
    Vialora::Sim::Options options;
    options.seed = 1;
    options.records = false;
    return options;
}

inline double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

// The frames of one round, then the figures over every round. Where every round plays the same
// frames (the same board, the same taps), the least time each frame took in any round is that
// frame's own cost, without what an interrupt or a neighbour on a shared machine added to it once:
// the slowest of those is the spike the game itself makes.
struct Rounds {
    std::vector<double> frame;  // this round's frame times, seconds
    std::vector<double> medians, slowest;
    std::vector<double> least;  // by frame of the round, the least time over every round
    double worstRatio = 0.0;    // the largest slowest / median of any round

    void Add(double seconds) { frame.push_back(seconds); }
    void EndRound() {
        if (frame.empty()) return;
        if (least.size() < frame.size()) least.resize(frame.size(), 1e9);
        for (size_t i = 0; i < frame.size(); ++i) least[i] = std::min(least[i], frame[i]);
        const double median = Median(frame);
        const double worst = *std::max_element(frame.begin(), frame.end());
        medians.push_back(median);
        slowest.push_back(worst);
        if (median > 0) worstRatio = std::max(worstRatio, worst / median);
        frame.clear();
    }
    double MedianOfMedians() const { return Median(medians); }
    double MedianOfSlowest() const { return Median(slowest); }
    double Slowest() const { return slowest.empty() ? 0.0 : *std::max_element(slowest.begin(), slowest.end()); }
    double SlowestOwnCost() const { return least.empty() ? 0.0 : *std::max_element(least.begin(), least.end()); }
};

// Runs `frame` once per iteration and reports the heap allocations of the frames: the mean and the
// most any one frame made (VIALORA_ALLOC_TRACE shows where).
template <typename Frame>
void CountAllocations(benchmark::State& state, Frame&& frame) {
    long allocs = 0, frames = 0, maxAllocs = 0;
    for (auto _ : state) {
        const long before = bench_alloc::count.load();
        bench_alloc::tracing = true;
        frame();
        bench_alloc::tracing = false;
        const long n = bench_alloc::count.load() - before;
        allocs += n;
        maxAllocs = std::max(maxAllocs, n);
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / std::max(1L, frames);
    state.counters["allocs_max_frame"] = static_cast<double>(maxAllocs);
}

}  // namespace bench_frames

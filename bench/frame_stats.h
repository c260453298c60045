#pragma once
// Per-frame figures the frame benchmarks share: each frame's time on this thread's CPU clock (a
// frame preempted by another program on a shared machine is not counted as slow) and the frame's
// heap allocations, collected per round so the slowest frame is compared with its own round's median.
#include <time.h>

#include <algorithm>
#include <vector>

namespace bench_frames {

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

// The frames of one round, then the figures over every round.
struct Rounds {
    std::vector<double> frame;  // this round's frame times, seconds
    std::vector<double> medians, slowest;
    double worstRatio = 0.0;  // the largest slowest / median of any round

    void Add(double seconds) { frame.push_back(seconds); }
    void EndRound() {
        if (frame.empty()) return;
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
};

}  // namespace bench_frames

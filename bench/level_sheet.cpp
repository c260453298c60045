// What reading one line of a designers' level sheet costs: a line within the game's limits grows
// linearly with its length (ids past the capacity are read and dropped), and a line past them is
// refused at the value that breaks them, whatever follows. Before the limits were applied on
// reading, one line of 1,000 alternating ids at capacity 10,000 took vialora-tools convert 19 s and
// 1.5 GB; it is now refused as soon as its capacity is read.
#include <benchmark/benchmark.h>

#include <string>
#include <variant>

#include "puzzle/level_text_line.h"

namespace {

// One bottle of n alternating ids, then `bottles` - 1 empty ones.
std::string Line(int ids, int bottles, int capacity) {
    std::string line = "1;;1";
    for (int i = 1; i < ids; ++i) line += i % 2 ? "/2" : "/1";
    for (int b = 1; b < bottles; ++b) line += ",#";
    return line + ";" + std::to_string(capacity);
}

void ReadLine(benchmark::State& state, const std::string& line, bool accepted) {
    for (auto _ : state) {
        auto parsed = Vialora::ParseLevelTextLine(line);
        if (std::holds_alternative<Vialora::LevelTextLine>(parsed) != accepted) state.SkipWithError("wrong verdict");
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(line.size()));
}

// Ids in one bottle at capacity 16: linear in the line's length.
void BM_LineWithinLimits(benchmark::State& state) {
    ReadLine(state, Line(static_cast<int>(state.range(0)), 64, 16), true);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LineWithinLimits)->RangeMultiplier(10)->Range(16, 1'000'000)->Complexity(benchmark::oN);

// The issue's line: 1,000 alternating ids at capacity 10,000.
void BM_LinePastTheCapacityLimit(benchmark::State& state) { ReadLine(state, Line(1000, 1, 10'000), false); }
BENCHMARK(BM_LinePastTheCapacityLimit);

// 3,000 bottles: refused by their count, before one is read.
void BM_LinePastTheBottleLimit(benchmark::State& state) { ReadLine(state, Line(1, 3000, 4), false); }
BENCHMARK(BM_LinePastTheBottleLimit);

}  // namespace

BENCHMARK_MAIN();

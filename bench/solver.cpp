// How long the exact solver takes per board: over every shipped level, and over fixed-seed
// shuffled 14-bottle boards (12 colours, capacity 4, 2 empty), harder than anything shipped.
// Each run reports the median and worst time per board and the states explored as counters.
#include "puzzle/solver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "content/level_files.h"
#include "content/level_generator.h"

namespace {

using namespace Vialora;
using namespace Vialora::Content;

// Gathers the main levels first, then each daily folder, in index order. A file that cannot be
// read or parsed is skipped, so the result can hold fewer boards than the index promises; with no
// readable index it is empty, which SolveAll reports as an error.
std::vector<Board> ShippedBoards() {
    std::vector<Board> boards;
    const std::filesystem::path assets = VIALORA_ASSETS_DIR;
    std::string error;
    auto index = ReadLevelIndex(assets, &error);
    if (!index) return boards;
    auto add = [&](const std::string& folder, int number) {
        auto text = ReadTextFile(LevelPath(assets, folder, number));
        if (!text) return;
        if (auto level = LevelFormat::ParseChecked(*text, nullptr)) boards.push_back(Board::FromLevel(*level));
    };
    for (int n = 1; n <= index->totalLevel; ++n) add(kMainFolder, n);
    // Folders and levels count from 1 while k counts from 0: a first entry of 5 reads levels 1 to
    // 5 of DailyFolder(1).
    for (std::size_t k = 0; k < index->totalChallenge.size(); ++k) {
        for (int r = 1; r <= index->totalChallenge[k]; ++r) add(DailyFolder(static_cast<int>(k) + 1), r);
    }
    return boards;
}

std::vector<Board> FourteenBottleBoards() {
    std::vector<Board> boards;
    std::vector<int> colours;
    for (int i = 0; i < 12; ++i) colours.push_back(i);
    for (int seed = 0; seed < 40; ++seed) {
        // A fresh generator per board, seeded from its index, keeps each board independent of how
        // many random numbers the earlier ones drew.
        Random random(MixSeed(0x5EED, static_cast<std::uint64_t>(seed)));
        boards.push_back(ShuffledBoard(random, colours, 2, 4));
    }
    return boards;
}

void SolveAll(benchmark::State& state, const std::vector<Board>& boards) {
    // Must come before the statistics: with no boards, times would stay empty and times.back()
    // would be undefined.
    if (boards.empty()) {
        state.SkipWithError("no boards (generate the levels first)");
        return;
    }
    // Collects one entry per board per iteration, so the median and worst cover all passes
    // together.
    std::vector<double> times;
    double states = 0, pours = 0;
    std::size_t unsolvable = 0, limited = 0;
    for (auto _ : state) {
        for (const Board& board : boards) {
            SolveResult result = Solve(board);
            benchmark::DoNotOptimize(result.pours);
            // The solver's own measurement, so the bookkeeping in this loop stays out of the
            // per-board figures.
            times.push_back(result.milliseconds);
            states += static_cast<double>(result.states);
            if (result.status == SolveStatus::Solved) pours += result.pours;
            unsolvable += result.status == SolveStatus::Unsolvable ? 1 : 0;
            limited += result.hitLimit ? 1 : 0;
        }
    }
    std::sort(times.begin(), times.end());
    const double solves = static_cast<double>(times.size());
    state.counters["boards"] = static_cast<double>(boards.size());
    // For an even count this takes the upper of the two middle values: 40 boards over 3 iterations
    // give 120 times, and index 60 is the 61st smallest.
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["worst_ms"] = times.back();
    state.counters["states_per_board"] = states / solves;
    state.counters["pours_per_solved"] = pours / (solves - static_cast<double>(unsolvable));
    // The tally grows on every pass, so dividing by the iterations gives boards per pass: one
    // unsolvable board met in 3 passes counts 3 and reports 1.
    state.counters["unsolvable"] = static_cast<double>(unsolvable) / static_cast<double>(state.iterations());
    // Solves whose exact search hit the state limit (their pours are not proven minimal).
    state.counters["hit_limit"] = static_cast<double>(limited) / static_cast<double>(state.iterations());
    state.counters["boards_per_s"] = benchmark::Counter(solves, benchmark::Counter::kIsRate);
}

void BM_SolveShippedLevels(benchmark::State& state) {
    // Static, so the files are read once, before the timed loop, and reused if the benchmark is
    // repeated.
    static const std::vector<Board> boards = ShippedBoards();
    SolveAll(state, boards);
}

void BM_SolveFourteenBottles(benchmark::State& state) {
    static const std::vector<Board> boards = FourteenBottleBoards();
    SolveAll(state, boards);
}

BENCHMARK(BM_SolveShippedLevels)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SolveFourteenBottles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

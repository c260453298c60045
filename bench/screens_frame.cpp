// One frame of the menu at rest, and of the level list (30, 300 and 3,000 tiles) standing still and
// while a finger drags it up and down through the real input path (press, moves, release, then the
// list coasting), through the real game on the headless backend, with the heap allocations each
// frame makes: the list's cost should follow the tiles on screen, not the tiles in the list.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <sstream>

#include "app/sim/sim_driver.h"
#include "bench/frame_stats.h"
#include "core/resource_manager.h"
#include "platform/input.h"

namespace {

void Press(Vialora::Sim::SimDriver& sim, const std::string& control) {
    std::ostringstream out;
    std::string error;
    sim.Execute("button " + control, out, &error);
}

// Up at the menu with the first run's question answered and the panels' animations over.
void AtMenu(Vialora::Sim::SimDriver& sim) {
    Press(sim, "btnYes");
    sim.Wait(2.0f);
}

void BM_MenuFrame(benchmark::State& state) {
    Vialora::Sim::SimDriver sim(bench_frames::FrameOptions());
    AtMenu(sim);
    bench_frames::CountAllocations(state, [&] { sim.Frame(); });
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

// The level list open on a game of `tiles` levels.
void OpenLevelList(Vialora::Sim::SimDriver& sim, int tiles) {
    AtMenu(sim);
    if (auto* rm = Vialora::ResourceManager::Instance()) rm->TotalLevel = tiles;
    Press(sim, "btnLevels");
    sim.Wait(1.0f);
}

void BM_LevelListStillFrame(benchmark::State& state) {
    const int tiles = static_cast<int>(state.range(0));
    Vialora::Sim::SimDriver sim(bench_frames::FrameOptions());
    OpenLevelList(sim, tiles);
    sim.Frames(30);
    bench_frames::CountAllocations(state, [&] { sim.Frame(); });
    state.counters["tiles"] = tiles;
}
BENCHMARK(BM_LevelListStillFrame)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

// A drag of 60 frames up, 60 frames down over the middle of the list, released each time so the
// list also coasts; every frame is counted, the first tiles' creation is not (one sweep before).
void BM_LevelListScrollFrame(benchmark::State& state) {
    const int tiles = static_cast<int>(state.range(0));
    const Vialora::Sim::Options options = bench_frames::FrameOptions();
    Vialora::Sim::SimDriver sim(options);
    OpenLevelList(sim, tiles);
    const float x = options.screenWidth / 2.0f;
    // Screen y grows upwards: a finger moving up goes from low to high y and shows later levels.
    const float low = options.screenHeight * 0.3f, high = options.screenHeight * 0.7f;
    int step = 0;
    auto frame = [&] {
        // 0..59 drag up, 60 release, 61..89 coast, 90..149 drag down, 150 release, 151..179 coast.
        const int phase = step % 180;
        const bool up = phase < 90;
        const int k = up ? phase : phase - 90;
        const float from = up ? low : high, to = up ? high : low;
        const float y = from + (to - from) * std::min(k, 60) / 60.0f;
        if (k == 0)
            Engine::Input::QueuePointerDown(x, from);
        else if (k < 60)
            Engine::Input::QueuePointerMove(x, y);
        else if (k == 60)
            Engine::Input::QueuePointerUp(x, to);
        sim.Frame();
        ++step;
    };
    auto reachable = [&] {
        std::ostringstream out;
        std::string error;
        sim.Execute("buttons", out, &error);
        return out.str();
    };
    const std::string atTop = reachable();
    for (int i = 0; i < 61; ++i) frame();
    // Thirty levels fit on one screen: that list has nowhere to go.
    if (tiles > 30 && reachable() == atTop) {
        state.SkipWithError("the drag did not scroll the list");
        return;
    }
    while (step < 180 * 4) frame();
    bench_frames::CountAllocations(state, frame);
    state.counters["tiles"] = tiles;
}
BENCHMARK(BM_LevelListScrollFrame)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

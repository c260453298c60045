// The GL renderer on the real game: one frame of a board of 4, 14 or 30 bottles, at rest or with
// pours in flight (4, or 2 on the 4-bottle board, which has no room for more), drawn into a hidden
// window (run it under xvfb-run on a machine without a display). Reports the CPU time of the
// renderer's Render per frame (the benchmark's time), and per frame the draw calls, sprite
// batches, stencil mask switches and stamps the GPU saw, beside the draw list's own count of
// texture and mask changes (what batching by file alone would cost).
//
// BM_TimeToFirstFrame starts the desktop program and waits for the line it prints once the first
// frame with the board is presented: the wall time from starting the process, and the program's
// own figures from main() for the first frame and the first board frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/sim/sim_driver.h"
#include "bench/four_pours_board.h"
#include "core/holder.h"
#include "core/level_manager.h"
#include "platform/backend/gles/gles_backend.h"
#include "platform/runtime.h"

namespace {

using Clock = std::chrono::steady_clock;

class TimedRenderer : public Engine::IRenderer {
public:
    TimedRenderer(Engine::GlesRenderer& inner, bool finish) : inner_(inner), finish_(finish) {}
    void Render(const Engine::DrawList& list) override {
        const auto t0 = Clock::now();
        inner_.Render(list);
        if (finish_) glFinish();
        seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        listDrawCalls = list.stats.drawCalls;
    }
    double seconds = 0;
    int listDrawCalls = 0;

private:
    Engine::GlesRenderer& inner_;
    bool finish_;
};

void RenderBoard(benchmark::State& state, bool finish, int bottles = 14, int pours = 4, bool stencil = false) {
    Vialora::Sim::Options options;
    options.seed = 1;
    options.screenWidth = 1080;
    options.screenHeight = 1920;
    Vialora::Sim::SimDriver sim(options);
    Engine::WindowOptions w;
    w.width = 1080;
    w.height = 1920;
    w.visible = false;
    w.vsync = false;
    w.audio = false;
    Engine::GlesBackend backend(w);
    if (!backend.Ok()) {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    TimedRenderer timed(backend.Renderer(), finish);
    backend.Renderer().SetForceStencilMasks(stencil);
    Engine::Runtime::Get().SetRenderer(&timed);
    pours = std::min(pours, bottles / 2);
    state.counters["pours_in_flight"] = pours;
    auto start = [&] {
        bench_board::StartPours(sim, bottles, pours);
        if (pours == 0) sim.Frames(1);
    };
    start();
    double drawCalls = 0, batches = 0, switches = 0, stamps = 0, sprites = 0, listCalls = 0, maxCalls = 0;
    for (auto _ : state) {
        if (static_cast<int>(sim.Level()->HoldersTransferList().size()) < pours) start();
        sim.Frame();
        backend.Present();  // as the game does; outside the timed Render
        state.SetIterationTime(timed.seconds);
        const Engine::RenderStats& s = backend.Renderer().LastStats();
        drawCalls += s.drawCalls;
        maxCalls = std::max(maxCalls, static_cast<double>(s.drawCalls));
        batches += s.spriteBatches;
        switches += s.maskSwitches;
        stamps += s.stencilStamps;
        sprites += s.sprites;
        listCalls += timed.listDrawCalls;
    }
    const double n = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["draw_calls"] = drawCalls / n;
    state.counters["draw_calls_max"] = maxCalls;
    state.counters["sprite_batches"] = batches / n;
    state.counters["mask_switches"] = switches / n;
    state.counters["stencil_stamps"] = stamps / n;
    state.counters["sprites"] = sprites / n;
    state.counters["list_draw_calls"] = listCalls / n;
    Engine::Runtime::Get().SetRenderer(&backend.Renderer());
}

void BM_RenderBoardFourPours(benchmark::State& state) { RenderBoard(state, false); }
BENCHMARK(BM_RenderBoardFourPours)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same with glFinish inside the timing: what the frame costs once the GPU (llvmpipe under Xvfb) is done.
void BM_RenderBoardFourPoursFinished(benchmark::State& state) { RenderBoard(state, true); }
BENCHMARK(BM_RenderBoardFourPoursFinished)->UseManualTime()->Unit(benchmark::kMillisecond);

// Draw calls against the size of the board: range(0) bottles, range(1) pours in flight.
void BM_RenderBoard(benchmark::State& state) {
    RenderBoard(state, false, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
BENCHMARK(BM_RenderBoard)
    ->ArgsProduct({{4, 14, 30}, {0, 4}})
    ->ArgNames({"bottles", "pours"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The same through the stencil, a stamp and a batch per bottle: what the board cost before masks
// were read in the shader.
void BM_RenderBoardThroughStencil(benchmark::State& state) {
    RenderBoard(state, false, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true);
}
BENCHMARK(BM_RenderBoardThroughStencil)
    ->ArgsProduct({{4, 14, 30}, {0, 4}})
    ->ArgNames({"bottles", "pours"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_TimeToFirstFrame(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "vialora-bench-first-frame";
    double firstFrame = 0, board = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        const std::string cmd = std::string("'") + VIALORA_GAME_PROGRAM + "' --frames 3 --level 5 --data '" +
                                data.string() + "' 2>/dev/null";
        const auto t0 = Clock::now();
        FILE* out = popen(cmd.c_str(), "r");
        if (!out) {
            state.SkipWithError("cannot start vialora");
            return;
        }
        char line[512];
        double wall = -1, f = 0, b = 0;
        while (std::fgets(line, sizeof line, out)) {
            if (std::sscanf(line, "vialora: first frame presented after %lf ms, the board after %lf ms", &f, &b) == 2) {
                wall = std::chrono::duration<double>(Clock::now() - t0).count();
                break;
            }
        }
        while (std::fgets(line, sizeof line, out)) {
        }
        const int rc = pclose(out);
        if (wall < 0 || rc != 0) {
            state.SkipWithError("vialora printed no first frame (is there a display?)");
            return;
        }
        state.SetIterationTime(wall);
        firstFrame += f;
        board += b;
    }
    const double n = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["first_frame_ms_from_main"] = firstFrame / n;
    state.counters["board_frame_ms_from_main"] = board / n;
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_TimeToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// How soon the game is on screen against the floor of any GL program here: in one run, round after
// round, a bare GLFW + GLES window presenting its first frames (bench_startup_bare_window), then
// `vialora --level 1` to the first frame with the board, then the default start to the first frame
// of the menu. Each is timed from just before it is spawned to the line it prints once that frame
// is presented and finished, so dynamic loading, the window and everything the game does first all
// count. Medians over the rounds, and the game's against the bare window's. Needs a display: run it
// under xvfb-run. VIALORA_STARTUP_ROUNDS sets the rounds (default 9); VIALORA_STARTUP_GAME runs another
// build of the game in its place (one before a change, say), given it knows --until-shown.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Milliseconds from the spawn to a line of stdout that holds `marker`; negative when the program
// ended without one or failed.
double MillisecondsToLine(const std::vector<std::string>& args, const std::string& marker) {
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const auto start = Clock::now();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return -1;
    }
    double ms = -1;
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(n));
        if (ms < 0 && text.find(marker) != std::string::npos)
            ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void BM_StartUpAgainstBareWindow(benchmark::State& state) {
    const char* env = std::getenv("VIALORA_STARTUP_ROUNDS");
    const int rounds = std::max(1, env ? std::atoi(env) : 9);
    const fs::path data = fs::temp_directory_path() / ("vialora-bench-startup-" + std::to_string(getpid()));
    const char* other = std::getenv("VIALORA_STARTUP_GAME");
    const std::string game = other && *other ? other : VIALORA_GAME_PROGRAM;
    std::vector<double> bare, board, menu;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            // Every start a first start: the same data (none) each time.
            fs::remove_all(data);
            const double b = MillisecondsToLine({VIALORA_BARE_WINDOW_PROGRAM, "3"}, "presented");
            const double l = MillisecondsToLine(
                {game, "--level", "1", "--until-shown", "board", "--data", data.string()}, "the board shown");
            fs::remove_all(data);
            const double m =
                MillisecondsToLine({game, "--until-shown", "menu", "--data", data.string()}, "the menu shown");
            if (b < 0 || l < 0 || m < 0) {
                fs::remove_all(data);
                state.SkipWithError("a program did not show its frame (is there a display? run under xvfb-run)");
                return;
            }
            bare.push_back(b);
            board.push_back(l);
            menu.push_back(m);
        }
        state.SetIterationTime(Median(board) / 1000.0);
    }
    fs::remove_all(data);
    const double floor = Median(bare);
    state.counters["bare_window_ms"] = floor;
    state.counters["board_ms"] = Median(board);
    state.counters["menu_ms"] = Median(menu);
    state.counters["board_ratio"] = Median(board) / floor;
    state.counters["menu_ratio"] = Median(menu) / floor;
    state.counters["rounds"] = rounds;
    std::printf("rounds (bare window, board, menu ms):");
    for (size_t i = 0; i < bare.size(); ++i) std::printf(" %.0f/%.0f/%.0f", bare[i], board[i], menu[i]);
    std::printf("\n");
}
BENCHMARK(BM_StartUpAgainstBareWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

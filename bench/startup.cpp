// How soon the game is on screen against the floor of any GL program here: in one run, round after
// round, a bare GLFW + GLES window presenting its first frames (bench_startup_bare_window), then
// `vialora --level 1` to the first frame with the board, then the default start to the first frame
// of the menu, then the biggest shipped level (the most bottles) to its first board frame. Each is
// timed from just before it is spawned to the line it prints once that frame is presented and
// finished, so dynamic loading, the window and everything the game does first all count; beside
// the time, each program's peak resident memory (with a software GL, as under Xvfb, the textures
// live in the process too, so they count). Medians over the rounds, and the game's against the
// bare window's. Needs a display: run it under xvfb-run. VIALORA_STARTUP_ROUNDS sets the rounds (default 9);
// VIALORA_STARTUP_GAME runs another build of the game in its place (one before a change, say), given it knows
// --until-shown.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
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

struct Run {
    double ms = -1;            // from the spawn to the marker line; negative: no such line, or it failed
    double peakMegabytes = 0;  // the program's peak resident set
};

// Milliseconds from the spawn to a line of stdout that holds `marker`, and the peak resident memory
// of the whole run.
Run RunToLine(const std::vector<std::string>& args, const std::string& marker) {
    int out[2];
    if (pipe(out) != 0) return {};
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
        return {};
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
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return {ms, static_cast<double>(usage.ru_maxrss) / 1024.0};
}

// The shipped level with the most bottles: the most a board holds in memory.
std::string BiggestLevel() {
    int best = 1;
    size_t most = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(VIALORA_ASSETS_DIR) / "Levels")) {
        const std::string name = entry.path().stem().string();
        if (name.rfind("lv", 0) != 0) continue;
        FILE* f = std::fopen(entry.path().c_str(), "rb");
        if (!f) continue;
        std::string text;
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
        std::fclose(f);
        size_t bottles = 0;
        for (size_t at = 0; (at = text.find("\"values\"", at)) != std::string::npos; ++at) ++bottles;
        const int no = std::atoi(name.c_str() + 2);
        if (no > 0 && (bottles > most || (bottles == most && no > best))) {
            most = bottles;
            best = no;
        }
    }
    return std::to_string(best);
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
    const std::string biggest = BiggestLevel();
    std::vector<double> bare, board, menu, big, bareMb, boardMb, menuMb, bigMb;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            // Every start a first start: the same data (none) each time.
            fs::remove_all(data);
            const Run b = RunToLine({VIALORA_BARE_WINDOW_PROGRAM, "3"}, "presented");
            const Run l =
                RunToLine({game, "--level", "1", "--until-shown", "board", "--data", data.string()}, "the board shown");
            fs::remove_all(data);
            const Run m = RunToLine({game, "--until-shown", "menu", "--data", data.string()}, "the menu shown");
            fs::remove_all(data);
            const Run g = RunToLine({game, "--level", biggest, "--until-shown", "board", "--data", data.string()},
                                    "the board shown");
            if (b.ms < 0 || l.ms < 0 || m.ms < 0 || g.ms < 0) {
                fs::remove_all(data);
                state.SkipWithError("a program did not show its frame (is there a display? run under xvfb-run)");
                return;
            }
            bare.push_back(b.ms);
            board.push_back(l.ms);
            menu.push_back(m.ms);
            big.push_back(g.ms);
            bareMb.push_back(b.peakMegabytes);
            boardMb.push_back(l.peakMegabytes);
            menuMb.push_back(m.peakMegabytes);
            bigMb.push_back(g.peakMegabytes);
        }
        state.SetIterationTime(Median(board) / 1000.0);
    }
    fs::remove_all(data);
    const double floor = Median(bare), floorMb = Median(bareMb);
    state.counters["bare_window_ms"] = floor;
    state.counters["board_ms"] = Median(board);
    state.counters["menu_ms"] = Median(menu);
    state.counters["biggest_level_ms"] = Median(big);
    state.counters["board_ratio"] = Median(board) / floor;
    state.counters["menu_ratio"] = Median(menu) / floor;
    state.counters["bare_window_MB"] = floorMb;
    state.counters["board_MB"] = Median(boardMb);
    state.counters["menu_MB"] = Median(menuMb);
    state.counters["biggest_level_MB"] = Median(bigMb);
    state.counters["menu_MB_ratio"] = Median(menuMb) / floorMb;
    state.counters["biggest_level_MB_ratio"] = Median(bigMb) / floorMb;
    state.counters["biggest_level"] = std::atoi(biggest.c_str());
    state.counters["rounds"] = rounds;
    std::printf("rounds (bare window, board, menu, level %s: ms and peak MB):", biggest.c_str());
    for (size_t i = 0; i < bare.size(); ++i)
        std::printf(" %.0f/%.0f/%.0f/%.0f ms %.0f/%.0f/%.0f/%.0f MB", bare[i], board[i], menu[i], big[i], bareMb[i],
                    boardMb[i], menuMb[i], bigMb[i]);
    std::printf("\n");
}
BENCHMARK(BM_StartUpAgainstBareWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

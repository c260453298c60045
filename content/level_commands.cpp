/*
 * Handles the subcommands that solve, generate, validate and plot levels and that store each
 * level's fewest pours. RunLevelCommand picks a handler by name and turns exceptions into status
 * 1. A handler first passes its arguments through ReadArguments and, where it takes numbers,
 * NumberOption, and returns 2 on a usage mistake before it touches a level. Status 1 otherwise
 * means that some level failed, or that best found no files. The long jobs run in an inner block
 * that holds a ProgressBar, which is thus destroyed before the results are printed.
 */
#include "content/level_commands.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <exception>
#include <optional>

#include "content/difficulty_plot.h"
#include "content/level_files.h"
#include "content/level_generator.h"
#include "content/level_validator.h"
#include "content/parallel.h"
#include "content/progress_bar.h"
#include "puzzle/solver.h"

namespace Vialora::Content {

namespace {

// The whole text must be digits that fit a long long: "12x", "+5", " 5", "" and "0" all give
// nothing.
std::optional<long long> PositiveNumber(const std::string& text) {
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || end != text.data() + text.size() || v <= 0) return std::nullopt;
    return v;
}

// Splits "--name value" options from plain arguments; false (after a message) on a bad option.
struct Arguments {
    std::vector<std::string> plain;
    // Unset when the option was not given, so the caller's default stands. Numbers stay text until
    // NumberOption checks them, and a repeated option keeps its last value.
    std::optional<std::string> out, threads, maxStates;
};

// Fills result as it goes, so after a false return it may hold part of the arguments.
bool ReadArguments(const std::string& command, const std::vector<std::string>& args,
                   const std::vector<std::string>& allowed, Arguments& result) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Searching back from position 0 makes this a prefix test. A single dash, as in "-x",
        // therefore counts as a plain argument.
        if (a.rfind("--", 0) != 0) {
            result.plain.push_back(a);
            continue;
        }
        bool known = false;
        for (const auto& name : allowed) known = known || a == name;
        // An allowed option in last place has no value to take; the message tells that case from
        // an unknown name.
        if (!known || i + 1 >= args.size()) {
            std::fprintf(stderr, "vialora-tools %s: %s\n", command.c_str(),
                         known ? ("option " + a + " needs a value").c_str() : ("unknown option " + a).c_str());
            return false;
        }
        // The next argument is the value whatever it looks like; stepping i past it keeps it out
        // of plain.
        const std::string& value = args[++i];
        if (a == "--out") result.out = value;
        if (a == "--threads") result.threads = value;
        if (a == "--max-states") result.maxStates = value;
    }
    return true;
}

// An absent option succeeds and leaves value alone, so callers put their default there before the
// call.
bool NumberOption(const char* command, const char* name, const std::optional<std::string>& text, long long& value) {
    if (!text) return true;
    auto v = PositiveNumber(*text);
    if (!v) {
        std::fprintf(stderr, "vialora-tools %s: %s wants a positive whole number, not \"%s\"\n", command, name,
                     text->c_str());
        return false;
    }
    value = *v;
    return true;
}

int SolveCommand(const std::vector<std::string>& args) {
    Arguments a;
    long long maxStates = static_cast<long long>(SolverOptions{}.maxStates);
    if (!ReadArguments("solve", args, {"--max-states"}, a) ||
        !NumberOption("solve", "--max-states", a.maxStates, maxStates)) {
        return 2;
    }
    if (a.plain.empty()) {
        std::fprintf(stderr, "vialora-tools solve: name at least one level file\n");
        return 2;
    }
    SolverOptions options;
    options.maxStates = static_cast<std::size_t>(maxStates);
    bool allSolvable = true;
    for (const auto& file : a.plain) {
        auto text = ReadTextFile(file);
        std::string error;
        // An unreadable file leaves error empty, which is why the message below looks at text
        // first.
        auto level = text ? LevelFormat::ParseChecked(*text, &error) : std::nullopt;
        if (!level) {
            std::printf("%s: error: %s\n", file.c_str(), text ? error.c_str() : "cannot be read");
            allSolvable = false;
            continue;
        }
        SolveResult result = Solve(Board::FromLevel(*level), options);
        std::printf("%s: %s\n", file.c_str(), Describe(result).c_str());
        // Any solution counts here, minimal or not; BestCommand is the one that also asks for
        // result.minimal.
        allSolvable = allSolvable && result.status == SolveStatus::Solved;
        // A solve can take long, so each line is pushed out at once, even when stdout is a pipe.
        std::fflush(stdout);
    }
    return allSolvable ? 0 : 1;
}

int GenerateCommand(const std::vector<std::string>& args, const ToolPaths& paths) {
    Arguments a;
    // Stays 0 when --threads is absent; a typed 0 is refused by PositiveNumber.
    long long threads = 0;
    if (!ReadArguments("generate", args, {"--out", "--threads"}, a) ||
        !NumberOption("generate", "--threads", a.threads, threads)) {
        return 2;
    }
    if (!a.plain.empty()) {
        std::fprintf(stderr, "vialora-tools generate: unexpected argument \"%s\"\n", a.plain[0].c_str());
        return 2;
    }
    const std::filesystem::path out = a.out ? std::filesystem::path(*a.out) : paths.assetsDir;
    const auto start = std::chrono::steady_clock::now();
    GenerateOptions options;
    // Capping comes before the cast: 5000000000 would not fit an int, but becomes 64 here.
    options.threads = static_cast<int>(std::min(threads, 64LL));
    LevelSet set;
    {
        ProgressBar bar("generating");
        // Holds a reference to bar, so options must not be used for more work once this block
        // ends.
        options.progress = [&](std::size_t done, std::size_t total) { bar.Update(done, total); };
        set = GenerateLevels(options);
    }
    // Nothing is written until the whole set exists, so a throw during generation leaves the
    // folder as it was.
    WriteLevelSet(set, out);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("generated %zu levels into %s in %.1f s (TotalLevel %d, TotalChallenge %d %d %d %d)\n",
                set.levels.size(), out.string().c_str(), seconds, set.totalLevel, set.totalChallenge[0],
                set.totalChallenge[1], set.totalChallenge[2], set.totalChallenge[3]);
    return 0;
}

int ValidateCommand(const std::vector<std::string>& args, const ToolPaths& paths) {
    Arguments a;
    long long threads = 0, maxStates = static_cast<long long>(ValidateOptions{}.maxStates);
    if (!ReadArguments("validate", args, {"--threads", "--max-states"}, a) ||
        !NumberOption("validate", "--threads", a.threads, threads) ||
        !NumberOption("validate", "--max-states", a.maxStates, maxStates)) {
        return 2;
    }
    if (a.plain.size() > 1) {
        std::fprintf(stderr, "vialora-tools validate: one folder at most\n");
        return 2;
    }
    const std::filesystem::path dir = a.plain.empty() ? paths.assetsDir : std::filesystem::path(a.plain[0]);
    ValidateOptions options;
    options.threads = static_cast<int>(std::min(threads, 64LL));
    options.maxStates = static_cast<std::size_t>(maxStates);
    ValidationReport report;
    {
        ProgressBar bar("validating");
        options.progress = [&](std::size_t done, std::size_t total) { bar.Update(done, total); };
        // Bad levels come back as entries in the report and do not stop the run, so one run can
        // list many problems.
        report = ValidateLevels(dir, options);
    }
    for (const auto& problem : report.problems) std::printf("%s\n", problem.c_str());
    std::printf("%s: %s\n", dir.string().c_str(), report.Summary().c_str());
    return report.Passed() ? 0 : 1;
}

// Writes into every shipped level file the fewest pours that solve it, as the solver proves them;
// a file whose figure cannot be proven loses the member rather than keep a wrong one.
int BestCommand(const std::vector<std::string>& args, const ToolPaths& paths) {
    Arguments a;
    long long maxStates = static_cast<long long>(SolverOptions{}.maxStates);
    if (!ReadArguments("best", args, {"--max-states"}, a) ||
        !NumberOption("best", "--max-states", a.maxStates, maxStates))
        return 2;
    if (a.plain.size() > 1) {
        std::fprintf(stderr, "vialora-tools best: one assets folder at most\n");
        return 2;
    }
    const std::filesystem::path dir = a.plain.empty() ? paths.assetsDir : std::filesystem::path(a.plain[0]);
    std::vector<std::filesystem::path> files;
    std::vector<std::string> folders = {kMainFolder};
    for (int k = 1; k <= 4; ++k) folders.push_back(DailyFolder(k));
    for (const auto& folder : folders) {
        // With an error code, a missing folder gives an empty iteration instead of an exception,
        // so a partial assets folder still works.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(dir / folder, ec))
            if (entry.is_regular_file() && LevelFileNumber(entry.path().filename().string()))
                files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the report come out in the same order each
    // run. Paths compare as text, so lv10.json comes before lv2.json.
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "vialora-tools best: no level files under %s\n", dir.string().c_str());
        return 1;
    }
    std::vector<std::string> outcome(files.size());
    // Each worker writes only to index i, so no lock is needed. The flags are char because
    // vector<bool> packs neighbours into shared bytes, where parallel writes would collide.
    std::vector<char> failed(files.size(), 0), changed(files.size(), 0);
    SolverOptions options;
    options.maxStates = static_cast<std::size_t>(maxStates);
    // A solution not marked minimal would be dropped below anyway.
    options.greedyFallback = false;
    {
        ProgressBar bar("solving");
        ParallelFor(
            files.size(), 0,
            [&](std::size_t i) {
                auto text = ReadTextFile(files[i]);
                std::string error;
                auto level = text ? LevelFormat::ParseChecked(*text, &error) : std::nullopt;
                // A file that cannot be read or parsed is reported and left untouched.
                if (!level) {
                    outcome[i] = text ? error : "cannot be read";
                    failed[i] = 1;
                    return;
                }
                const SolveResult result = Solve(Board::FromLevel(*level), options);
                Level updated = *level;
                // Clearing first means an old figure survives only if this run proves it again.
                updated.best.reset();
                if (result.status == SolveStatus::Solved && result.minimal) updated.best = result.pours;
                if (!updated.best) {
                    outcome[i] = "no best: " + Describe(result);
                    failed[i] = 1;
                }
                // The two differ in best alone, so a file whose figure is already right is not
                // rewritten. With 12 stored and 12 proven nothing happens; with 12 stored and no
                // proof the member is removed, and the file counts as both rewritten and unproven.
                if (updated != *level) {
                    WriteFileAtomically(files[i], LevelFormat::Serialize(updated));
                    changed[i] = 1;
                }
            },
            [&](std::size_t done, std::size_t total) { bar.Update(done, total); });
    }
    int written = 0, unproven = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        written += changed[i];
        // Counts unreadable and malformed files too, as they also end without a proven figure.
        unproven += failed[i];
        if (failed[i]) std::printf("%s: %s\n", files[i].string().c_str(), outcome[i].c_str());
    }
    std::printf("%zu level files, %d rewritten, %d without a proven best\n", files.size(), written, unproven);
    return unproven ? 1 : 0;
}

int PlotCommand(const std::vector<std::string>& args, const ToolPaths& paths) {
    Arguments a;
    if (!ReadArguments("plot", args, {"--out"}, a)) return 2;
    if (a.plain.size() > 1) {
        std::fprintf(stderr, "vialora-tools plot: one assets folder at most\n");
        return 2;
    }
    const std::filesystem::path dir = a.plain.empty() ? paths.assetsDir : std::filesystem::path(a.plain[0]);
    // Here --out names a file, while for generate it names a folder.
    const std::filesystem::path out =
        a.out ? std::filesystem::path(*a.out) : paths.sourceDir / "content" / "README-difficulty.svg";
    std::vector<LevelMetrics> metrics;
    {
        ProgressBar bar("measuring");
        metrics = MeasureMainLevels(dir, 0, [&](std::size_t done, std::size_t total) { bar.Update(done, total); });
    }
    // Reached only after all measuring is done, so a throw before this keeps the earlier picture.
    WriteFileAtomically(out, DifficultyPlotSvg(metrics));
    std::printf("wrote %s (%zu levels)\n", out.string().c_str(), metrics.size());
    return 0;
}

}  // namespace

const std::vector<std::string>& LevelCommandUsage() {
    // Built on the first call and kept until exit, so the returned reference stays valid.
    static const std::vector<std::string> usage = {
        "solve [--max-states N] FILE...   shortest solution of each level file",
        "generate [--out DIR] [--threads N]   write the shipped level set (default: the assets folder)",
        "validate [DIR] [--threads N] [--max-states N]   check every shipped level file",
        "plot [DIR] [--out FILE]   SVG of the main sequence's difficulty curve",
        "best [DIR] [--max-states N]   write each shipped level's fewest pours into its file (\"best\")",
    };
    return usage;
}

int RunLevelCommand(const std::string& command, const std::vector<std::string>& args, const ToolPaths& paths) {
    try {
        // The only handler without paths, since its files are all named on the command line.
        if (command == "solve") return SolveCommand(args);
        if (command == "generate") return GenerateCommand(args, paths);
        if (command == "validate") return ValidateCommand(args, paths);
        if (command == "plot") return PlotCommand(args, paths);
        if (command == "best") return BestCommand(args, paths);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vialora-tools %s: %s\n", command.c_str(), e.what());
        return 1;
    }
    // Outside the handlers' 0, 1 and 2, so the caller can tell an unknown name from a failed
    // command.
    return -1;
}

}  // namespace Vialora::Content

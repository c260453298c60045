/*
 * Checks the level files under an assets folder and gathers what is wrong with them as lines of
 * text. One thread first reads the index and lists the folders, noting missing, misnamed and
 * surplus files. The files found are then parsed and solved in parallel, each worker writing to
 * its own record. A last sequential pass looks for alike boards, which needs the parsed levels of
 * all files, and the records' problems are then joined into the report. Problems are collected,
 * not thrown, so one bad file doesn't hide those in the next.
 */
#include "content/level_validator.h"

#include <algorithm>
#include <map>
#include <optional>

#include "content/board_identity.h"
#include "content/level_files.h"
#include "content/parallel.h"
#include "puzzle/board.h"
#include "puzzle/solver.h"

namespace Vialora::Content {

namespace {

// One file's record through all the stages. Keeping problems here, not in the shared report, lets
// workers add to them without a lock.
struct LevelFile {
    std::string folder;
    int number = 0;
    std::string name;  // "Levels/lv7.json", as problems name it
    std::filesystem::path path;
    // Stays empty when the file can't be read or parsed, and the likeness check skips such
    // records.
    std::optional<Level> level;
    std::vector<std::string> problems;
};

}  // namespace

// The count covers the files found, including unreadable ones. One problem among 424 files gives
// "validated 424 level files: 1 problem".
std::string ValidationReport::Summary() const {
    return "validated " + std::to_string(levelsChecked) + " level files: " +
           (problems.empty() ? std::string("no problems")
                             : std::to_string(problems.size()) + (problems.size() == 1 ? " problem" : " problems"));
}

ValidationReport ValidateLevels(const std::filesystem::path& assetsDir, const ValidateOptions& options) {
    ValidationReport report;
    std::string indexError;
    auto index = ReadLevelIndex(assetsDir, &indexError);
    // A failed index is itself a problem, but checking goes on: four daily folders are assumed,
    // and no file counts as missing or surplus.
    if (!index) report.problems.push_back(indexError);

    // The main folder must stay first: below, f == 0 selects totalLevel and f - 1 indexes
    // totalChallenge.
    std::vector<std::string> folders = {kMainFolder};
    const int dailyFolders = index ? static_cast<int>(index->totalChallenge.size()) : 4;
    for (int k = 1; k <= dailyFolders; ++k) folders.push_back(DailyFolder(k));

    std::vector<LevelFile> files;
    for (std::size_t f = 0; f < folders.size(); ++f) {
        const std::string& folder = folders[f];
        const std::filesystem::path dir = assetsDir / folder;
        // The game can ask for main levels 1 … TotalLevel and daily files 1 … TotalChallenge − 1;
        // lv<TotalChallenge> is allowed too, for checks that walk the folder inclusively.
        const int required = !index ? 0 : f == 0 ? index->totalLevel : index->totalChallenge[f - 1] - 1;
        // With a TotalChallenge of 31, lv1 to lv30 are required, lv31 is tolerated and lv32 is
        // reported.
        const int allowed = !index ? 0 : f == 0 ? required : required + 1;
        std::error_code ec;
        if (!std::filesystem::is_directory(dir, ec)) {
            report.problems.push_back(folder + "/: folder missing");
            continue;
        }
        // Keyed by number because directory order is unspecified; the map makes the order of
        // files, and so of the report, repeatable.
        std::map<int, LevelFile> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            const std::string fileName = entry.path().filename().string();
            if (entry.path().extension() != ".json") continue;
            auto number = LevelFileNumber(fileName);
            if (!number) {
                report.problems.push_back(folder + "/" + fileName +
                                          ": not named lv<number>.json, so the game never loads it");
                continue;
            }
            // A surplus file is reported yet still kept, so its contents are checked too.
            if (index && *number > allowed) {
                report.problems.push_back(folder + "/" + fileName + ": beyond the " + std::to_string(allowed) +
                                          " files levels_index.json lets the game reach");
            }
            found[*number] = LevelFile{folder, *number, folder + "/" + fileName, entry.path(), {}, {}};
        }
        for (int n = 1; n <= required; ++n) {
            if (!found.count(n)) report.problems.push_back(folder + "/lv" + std::to_string(n) + ".json: missing");
        }
        for (auto& [n, file] : found) files.push_back(std::move(file));
    }
    report.levelsChecked = files.size();

    // Reading, checking and solving each file is independent; only the likeness check needs all.
    ParallelFor(
        files.size(), options.threads,
        [&](std::size_t i) {
            // The vector isn't resized while workers run, so this reference stays valid.
            LevelFile& file = files[i];
            auto text = ReadTextFile(file.path);
            if (!text) {
                file.problems.push_back("cannot be read");
                return;
            }
            std::string error;
            file.level = LevelFormat::ParseChecked(*text, &error);
            if (!file.level) {
                file.problems.push_back(error);
                return;
            }
            if (file.folder == kMainFolder && file.level->no != file.number) {
                file.problems.push_back("\"no\" is " + std::to_string(file.level->no) + ", not its number " +
                                        std::to_string(file.number));
            }
            // Unfilled colours don't end the check; the board is still solved, so one file can
            // show several problems.
            for (const ColourTotal& unfilled : UnfilledColours(*file.level))
                file.problems.push_back(Describe(unfilled, file.level->Capacity()));
            Board board = Board::FromLevel(*file.level);
            if (board.BottleCount() == 0) {
                file.problems.push_back("has no bottles");
                return;
            }
            if (board.IsWon()) {
                file.problems.push_back("already won before the first pour");
                return;
            }
            SolverOptions solverOptions;
            solverOptions.maxStates = options.maxStates;
            SolveResult result = Solve(board, solverOptions);
            if (result.status == SolveStatus::Unsolvable) {
                file.problems.push_back("unsolvable (" + std::to_string(result.states) + " states searched)");
            } else if (result.status == SolveStatus::Unknown) {
                file.problems.push_back("not decided: the solver hit its limit of " +
                                        std::to_string(options.maxStates) + " states");
            }
            // The game shows "best" as the fewest pours: it must be the solver's proven figure.
            const bool proven = result.status == SolveStatus::Solved && result.minimal;
            // A level without one shows no best, which is allowed; a wrong one misleads the player.
            if (!file.level->best) {
            } else if (proven && *file.level->best != result.pours) {
                // A stored best of 12 where the solver proves 11 ends up here.
                file.problems.push_back("\"best\" is " + std::to_string(*file.level->best) +
                                        ", but the fewest pours are " + std::to_string(result.pours));
            } else if (!proven && result.status == SolveStatus::Solved) {
                // Reached when a solution was found but not proven shortest. Unsolvable and
                // undecided boards already have their own line above.
                file.problems.push_back("\"best\" is " + std::to_string(*file.level->best) +
                                        ", which the solver could not prove within its limit");
            }
        },
        options.progress);

    // Runs after the workers and in file order, so of two alike boards the later one gets the
    // problem: level1/lv3.json would name Levels/lv7.json, not the reverse.
    BoardCatalogue seen;
    for (auto& file : files) {
        if (!file.level) continue;
        if (auto other = seen.AddIfNew(Board::FromLevel(*file.level), file.name)) {
            file.problems.push_back("alike to " + *other + " (same bottles up to order and colour names)");
        }
    }
    for (const auto& file : files) {
        for (const auto& p : file.problems) report.problems.push_back(file.name + ": " + p);
    }
    return report;
}

}  // namespace Vialora::Content

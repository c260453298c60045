/*
 * Tests the validator by building a small valid level set on disk, then damaging it one way at a
 * time. The fixture writes the index and seven levels, and the clean test shows that this base
 * passes, so any problem found later comes from the damage. Each case must be reported on the file
 * that was spoiled, with the expected reason, and the validate command must return a matching exit
 * code.
 */
#include "content/level_validator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "content/board_identity.h"
#include "content/level_commands.h"
#include "content/level_files.h"
#include "content/level_generator.h"
#include "puzzle/solver.h"

namespace Vialora::Content {
namespace {

namespace fs = std::filesystem;

// Builds a level straight from its columns, without shuffling or solving, so the cases below can
// describe boards the generator would not give.
Level MakeLevel(int no, int capacity, std::vector<std::vector<int>> columns) {
    return Board(capacity, std::move(columns)).ToLevel(no);
}

void Write(const fs::path& dir, const std::string& folder, int number, const Level& level) {
    fs::create_directories(dir / folder);
    WriteFileAtomically(LevelPath(dir, folder, number), LevelFormat::Serialize(level));
}

// A tiny shipped set that passes: three main levels and one file per daily folder, all distinct,
// solvable and unsolved.
class ValidatorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("vialora-validate-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Three main levels, and a total of 2 for each daily folder. With these totals the
        // validator expects only lv1 in a daily folder, so the set has 3 + 4 = 7 levels.
        WriteFileAtomically(dir / kIndexFile, SerializeLevelIndex({3, {2, 2, 2, 2}}));
        BoardCatalogue seen;
        std::vector<Board> boards;
        for (int seed = 0; boards.size() < 7; ++seed) {
            // The seed depends only on the loop counter, so every run, and every rebuild between
            // cases, gives the same seven boards.
            Random random(MixSeed(99, seed));
            Board board = ShuffledBoard(random, {0, 4, 8}, 2, 4);
            // Rejects boards that are already won, alike to an earlier one or not solved by the
            // solver. The solver is the costly step and comes last, so it runs only on boards that
            // passed the other two checks.
            if (board.IsWon() || seen.AddIfNew(board, "") || Solve(board).status != SolveStatus::Solved) continue;
            boards.push_back(board);
        }
        for (int n = 1; n <= 3; ++n) Write(dir, kMainFolder, n, boards[n - 1].ToLevel(n));
        // Boards 0 to 2 went to the main levels, so folder k takes board 2 + k: the first daily
        // folder gets board 3 and the fourth gets board 6.
        for (int k = 1; k <= 4; ++k) Write(dir, DailyFolder(k), 1, boards[2 + k].ToLevel(1));
        lv3 = boards[2];
    }
    void TearDown() override { fs::remove_all(dir); }

    ValidationReport Validate() {
        ValidateOptions options;
        options.threads = 2;
        return ValidateLevels(dir, options);
    }

    fs::path dir;
    Board lv3;
};

TEST_F(ValidatorFixture, ACleanSetPasses) {
    ValidationReport report = Validate();
    EXPECT_TRUE(report.Passed()) << (report.problems.empty() ? "" : report.problems[0]);
    EXPECT_EQ(report.levelsChecked, 7u);
    EXPECT_EQ(report.Summary(), "validated 7 level files: no problems");
    EXPECT_EQ(RunLevelCommand("validate", {dir.string()}, {}), 0);
}

TEST_F(ValidatorFixture, EachProblemIsReportedOnTheFileThatHasIt) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&, const Board& lv3)> spoil;
        std::string file;    // every problem line must start with this
        std::string reason;  // and one of them must contain this
    };
    const std::vector<Case> cases = {
        {"unsolvable",
         [](const fs::path& d, const Board&) {
             // Both bottles are full and there is no empty one, so no pour is possible. Each
             // colour has 2 units at capacity 2, which keeps the colour total rule satisfied.
             Write(d, kMainFolder, 2, MakeLevel(2, 2, {{0, 1}, {1, 0}}));
         },
         "Levels/lv2.json", "unsolvable"},
        {"colour total not a multiple of the capacity",
         [](const fs::path& d, const Board&) {
             // Colours 0 and 1 both have 3 units at capacity 4. A second complaint about colour 1
             // is acceptable, since it names the same file.
             Write(d, "level1", 1, MakeLevel(1, 4, {{0, 0, 1}, {1, 1, 0}, {}}));
         },
         "level1/lv1.json", "colour 0 has 3 units, not a multiple of the capacity 4"},
        {"alike to another level",
         [](const fs::path& d, const Board& lv3) {
             // lv3 with its bottles reversed and every colour renamed.
             auto bottles = lv3.Bottles();
             std::reverse(bottles.begin(), bottles.end());
             for (auto& b : bottles) {
                 // Turns the ids 0, 4 and 8 into 10, 6 and 2. The mapping keeps them distinct and
                 // inside 0..10, so the puzzle stays the same and no palette problem is added.
                 for (int& id : b) id = 10 - id;
             }
             Write(d, "level4", 1, Board(4, bottles).ToLevel(1));
         },
         "level4/lv1.json", "alike to Levels/lv3.json"},
        {"main level numbered wrongly",
         [](const fs::path& d, const Board& lv3) { Write(d, kMainFolder, 3, lv3.ToLevel(5)); }, "Levels/lv3.json",
         "\"no\" is 5, not its number 3"},
        {"already won",
         [](const fs::path& d, const Board&) {
             // A single full bottle of one colour and an empty one leave nothing to pour.
             Write(d, "level3", 1, MakeLevel(1, 4, {{6, 6, 6, 6}, {}}));
         },
         "level3/lv1.json", "already won"},
        {"not valid JSON",
         [](const fs::path& d, const Board&) { WriteFileAtomically(LevelPath(d, kMainFolder, 1), "{\"no\": 1,"); },
         "Levels/lv1.json", "invalid JSON"},
        {"colour the palette lacks",
         [](const fs::path& d, const Board&) {
             // The palette's last id is 10, so 11 is the first one outside it.
             Write(d, kMainFolder, 1, MakeLevel(1, 4, {{11, 0}, {0, 11}, {}}));
         },
         "Levels/lv1.json", "colour id 11 in column 0 is outside 0..10"},
        {"a file the game asks for is missing",
         [](const fs::path& d, const Board&) { fs::remove(LevelPath(d, "level2", 1)); }, "level2/lv1.json", "missing"},
        {"a file the game never loads",
         [](const fs::path& d, const Board&) { fs::copy_file(LevelPath(d, "level2", 1), d / "level2" / "lv01.json"); },
         "level2/lv01.json", "not named lv<number>.json"},
        {"a main level past TotalLevel",
         [](const fs::path& d, const Board&) {
             // The copy is a valid level, but the index still says 3, so number 4 is out of range.
             fs::copy_file(LevelPath(d, kMainFolder, 3), LevelPath(d, kMainFolder, 4));
         },
         "Levels/lv4.json", "beyond the 3 files"},
        {"no index", [](const fs::path& d, const Board&) { fs::remove(d / kIndexFile); }, "levels_index.json",
         "missing"},
        {"a best figure the solver does not find",
         [](const fs::path& d, const Board& lv3) {
             Level level = lv3.ToLevel(3);
             // Only the stored figure changes; the board is still the solvable one from SetUp, so
             // the mismatch with the solver's count is what gets reported.
             level.best = 2;
             Write(d, kMainFolder, 3, level);
         },
         "Levels/lv3.json", "\"best\" is 2, but the fewest pours are"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilds the folder by hand, because the test framework calls these two only around the
        // whole test. Otherwise the damage from earlier cases would pile up and problems would
        // appear on other files.
        TearDown();
        SetUp();
        c.spoil(dir, lv3);
        ValidationReport report = Validate();
        // Must stop the test on failure, as the message further down reads problems[0].
        ASSERT_FALSE(report.Passed());
        bool named = false;
        for (const auto& p : report.problems) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. It applies to every problem, which means one spoiled file must not cause
            // complaints about its neighbours.
            EXPECT_EQ(p.rfind(c.file, 0), 0u) << p;
            named = named || p.find(c.reason) != std::string::npos;
        }
        EXPECT_TRUE(named) << report.problems[0];
        // The command returns 1 for a damaged set, where the clean set gave 0, so scripts can rely
        // on the exit code.
        EXPECT_EQ(RunLevelCommand("validate", {dir.string()}, {}), 1);
    }
}

}  // namespace
}  // namespace Vialora::Content

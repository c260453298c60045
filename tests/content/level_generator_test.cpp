/*
 * Checks level generation on small sets made on the spot, then the full set in the assets folder.
 * The small runs go from options through GenerateLevels to files, and are judged by comparing
 * folder contents, by the validator and by the metrics kept with each generated level. The shipped
 * files are only read, and that test is skipped when their index is absent.
 */
#include "content/level_generator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "content/level_files.h"
#include "content/level_validator.h"

namespace Vialora::Content {
namespace {

namespace fs = std::filesystem;

// Maps each file's path relative to dir to its full contents. Relative keys let two trees under
// different roots be compared with a single ==, which catches missing, extra and differing files
// alike.
std::map<std::string, std::string> ReadTree(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file()) files[fs::relative(entry.path(), dir).string()] = *ReadTextFile(entry.path());
    }
    return files;
}

// A prefix of the main sequence and small daily folders: the same code paths as the full run,
// a fraction of its time.
GenerateOptions SmallSet(int threads) {
    GenerateOptions options;
    options.mainLevels = 12;
    options.totalChallenge = {2, 2, 4, 2};
    options.threads = threads;
    return options;
}

// Gives each test a root path that is cleared before and after. The folder itself is not created
// here, so WriteLevelSet has to start from a path that does not exist.
class GeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Test cases may run as parallel processes; each gets a folder of its own.
        root = fs::temp_directory_path() /
               ("vialora-generate-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "-" + std::to_string(getpid()));
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(GeneratorTest, SameBytesOnEveryRunWhateverTheThreadCount) {
    WriteLevelSet(GenerateLevels(SmallSet(2)), root / "a");
    WriteLevelSet(GenerateLevels(SmallSet(3)), root / "b");
    auto a = ReadTree(root / "a"), b = ReadTree(root / "b");
    // 12 main levels, 10 daily ones and the index make 23 files.
    EXPECT_EQ(a.size(), 12u + 2 + 2 + 4 + 2 + 1);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a["levels_index.json"], SerializeLevelIndex({12, {2, 2, 4, 2}}));
}

TEST_F(GeneratorTest, WritesASetThatPassesValidationAndFollowsTheRules) {
    LevelSet set = GenerateLevels(SmallSet(0));
    WriteLevelSet(set, root);
    ValidationReport report = ValidateLevels(root);
    EXPECT_TRUE(report.Passed()) << (report.problems.empty() ? "" : report.problems[0]);

    std::map<std::string, std::vector<double>> scores;
    for (const auto& g : set.levels) {
        SCOPED_TRACE(g.folder + "/lv" + std::to_string(g.number));
        Board board = Board::FromLevel(g.level);
        EXPECT_LE(board.BottleCount(), kMaxBottles);
        EXPECT_EQ(board.Capacity(), 4);
        // Colours a board does not use appear with a total of 0. A used colour has exactly 4
        // units, one full bottle at capacity 4.
        for (int total : board.ColourTotals()) EXPECT_TRUE(total == 0 || total == 4);
        // The first two main levels are the tutorial and may be solved in a single pour. Daily
        // levels with the same numbers are still checked: Levels/lv2 is exempt, level1/lv1 is not.
        if (g.folder != "Levels" || g.number > 2) {
            EXPECT_GE(g.metrics.minPours, 2);
        }
        std::string band = g.folder == "level3" ? (g.number < 2 ? "level3 lower" : "level3 upper") : g.folder;
        scores[band].push_back(g.metrics.score);
    }
    // Daily difficulty rises from folder to folder, level3's upper half above its lower half.
    auto mean = [&](const std::string& band) {
        // Means are compared, so single levels of neighbouring bands may overlap. A band with no
        // scores gives 0.0 / 0, which is NaN, and every comparison below that uses it then fails.
        double sum = 0;
        for (double s : scores[band]) sum += s;
        return sum / static_cast<double>(scores[band].size());
    };
    EXPECT_LT(mean("level1"), mean("level2"));
    EXPECT_LT(mean("level2"), mean("level3 lower"));
    EXPECT_LT(mean("level3 lower"), mean("level3 upper"));
    EXPECT_LT(mean("level3 upper"), mean("level4"));
}

TEST_F(GeneratorTest, RefusesCountsTheCurveWasNotMadeFor) {
    GenerateOptions options = SmallSet(1);
    options.mainLevels = kTotalLevel + 1;
    EXPECT_THROW(GenerateLevels(options), std::invalid_argument);
    // Starts again from valid options, so that the second throw can only come from the daily count
    // and not from the main count set above.
    options = SmallSet(1);
    options.totalChallenge[1] = 1;
    EXPECT_THROW(GenerateLevels(options), std::invalid_argument);
}

// The files the game ships: whole-set checks that a small run cannot make.
TEST(ShippedLevels, PassValidationAndClimbSmoothly) {
    const fs::path assets = VIALORA_ASSETS_DIR;
    if (!fs::exists(assets / kIndexFile)) GTEST_SKIP() << "no generated levels under " << assets;
    ValidationReport report = ValidateLevels(assets);
    EXPECT_TRUE(report.Passed()) << report.Summary()
                                 << "; first: " << (report.problems.empty() ? "" : report.problems[0]);

    for (int no : {1, 2}) {
        // ReadTextFile returns an optional, so a missing file compares unequal and fails here. The
        // match is on the exact text, so a change to TutorialLevel or to the serializer requires
        // the shipped files to be written again.
        EXPECT_EQ(ReadTextFile(LevelPath(assets, kMainFolder, no)), LevelFormat::Serialize(TutorialLevel(no)));
    }
    std::string error;
    auto index = ReadLevelIndex(assets, &error);
    ASSERT_TRUE(index) << error;
    int previousColours = 0;
    for (int no = 1; no <= index->totalLevel; ++no) {
        auto level = LevelFormat::ParseChecked(*ReadTextFile(LevelPath(assets, kMainFolder, no)), &error);
        ASSERT_TRUE(level) << error;
        // The level-complete panel's "best" ships with every level (the validator checks its value).
        EXPECT_TRUE(level->best) << "level " << no << " has no \"best\"";
        int colours = Board::FromLevel(*level).DistinctColours();
        // Equal counts are allowed: 3, 3, 4 passes, while 3, 4, 3 fails at the third level.
        // Starting from 0 lets the first level have any number of colours.
        EXPECT_GE(colours, previousColours) << "level " << no << " has fewer colours than the one before";
        previousColours = colours;
    }
}

}  // namespace
}  // namespace Vialora::Content

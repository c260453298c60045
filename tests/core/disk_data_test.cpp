// What the game does with stored numbers and saved boards it cannot use as they are, and the
// edges of vialora-sim's own numbers.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <sstream>

#include "core/resource_manager.h"
#include "economy/game_config.h"
#include "economy/game_statics.h"
#include "economy/pref_manager.h"
#include "platform/runtime.h"
#include "tests/support/scenario_fixture.h"

namespace Vialora::Testing {
namespace {

using DiskData = Scenario;
namespace fs = std::filesystem;

constexpr int kTotalLevel = 300;  // the shipped levels_index

// Pausing is the moment the level writes its saved game; resuming at once leaves the runtime
// running for the rest of the test.
void Pause() {
    Engine::Runtime::Get().SetApplicationPaused(true);
    Engine::Runtime::Get().SetApplicationPaused(false);
}

// The numbers are written straight to the preferences, bypassing CompleteLevel, so the limits
// under test are those applied on reading: INT_MAX comes back as 300 and -5 as 0.
TEST_F(DiskData, ACompletionRecordPastTheLastLevelReadsAsTheLastLevel) {
    PrefManager::SetInt("Undefined_Level_Complete", INT_MAX);
    EXPECT_EQ(ResourceManager::GetCompletedLevel(GameMode::Undefined), kTotalLevel);
    EXPECT_FALSE(ResourceManager::IsLevelLocked(GameMode::Undefined, kTotalLevel));
    EXPECT_EQ(ResourceManager::GetMaxCompletedLevel(GameMode::Undefined).no, kTotalLevel);
    // Completing a level below the record must not lower it: after finishing level 7 the record
    // still reads 300.
    ResourceManager::CompleteLevel(GameMode::Undefined, 7);  // replaying an early level
    EXPECT_EQ(ResourceManager::GetCompletedLevel(GameMode::Undefined), kTotalLevel);

    PrefManager::SetInt("Undefined_Level_Complete", -5);
    EXPECT_EQ(ResourceManager::GetCompletedLevel(GameMode::Undefined), 0);
    EXPECT_TRUE(ResourceManager::IsLevelLocked(GameMode::Undefined, 2));
    PrefManager::SetInt("Easy_Level_Complete", 12);  // a mode without levels has nothing completed
    EXPECT_EQ(ResourceManager::GetCompletedLevel(GameMode::Easy), 0);
}

TEST_F(DiskData, ASavedGameWithAHugeNumberIsPlayedAsTheLastLevelAndItsWinRecordsThat) {
    Level saved = MakeLevel(INT_MAX, 4, {{1, 1, 1}, {1}});
    GameStatics::SetDATA_NOMAL_LEVEL(LevelFormat::Serialize(saved));
    // Both numbers lie past the end: 301 is requested and INT_MAX is stored. Each counts as 300,
    // so the save still matches the request and its two-bottle board is used.
    const Level resumed = ResourceManager::GetLevel(GameMode::Undefined, kTotalLevel + 1);
    EXPECT_EQ(resumed.no, kTotalLevel);
    EXPECT_EQ(resumed.map->size(), 2u) << "the saved board, as the last level";
    Play(resumed);
    Tap(1);
    Tap(0);
    Settle();
    ASSERT_EQ(lm().CurrentState, LevelManager::State::Over);
    // Read raw, because GetCompletedLevel limits what it returns and would hide a larger number
    // left in the preferences.
    EXPECT_EQ(PrefManager::GetInt("Undefined_Level_Complete"), kTotalLevel);
}

TEST_F(DiskData, ASavedGameWithoutBottlesCountsAsNoSavedGame) {
    // An empty map and an absent one must end the same way, with the same log message and the
    // level file in place of the save.
    for (const char* text : {R"({"no": 5, "maxWaterInTube": 4, "map": []})", R"({"no": 5, "maxWaterInTube": 4})"}) {
        SCOPED_TRACE(text);
        GameStatics::SetDATA_NOMAL_LEVEL(text);
        const Level level = ResourceManager::GetLevel(GameMode::Undefined, 5);
        // Stops the test before the next check dereferences an absent map.
        ASSERT_TRUE(level.map.has_value());
        EXPECT_FALSE(level.map->empty()) << "the level file is played instead";
        EXPECT_TRUE(LogContains("user_data_nomal_level\" cannot be read: the level has no bottles"));
    }
}

TEST_F(DiskData, ASavedGameMayHoldTheExtraBottleOnTopOfTheMostALevelHas) {
    // The two counts sit on either side of the limit: 65 bottles, a full level of 64 plus the
    // extra one, load back unchanged, while 66 are refused.
    for (int bottles : {kMaxSavedBottles, kMaxSavedBottles + 1}) {
        Level saved = MakeLevel(5, 4, {});
        // The added bottles are all empty, so their number is the only thing that can get the save
        // refused.
        saved.map->resize(static_cast<size_t>(bottles));
        GameStatics::SetDATA_NOMAL_LEVEL(LevelFormat::Serialize(saved));
        EXPECT_EQ(ResourceManager::GetLevel(GameMode::Undefined, 5) == saved, bottles == kMaxSavedBottles) << bottles;
    }
    EXPECT_TRUE(LogContains("66 bottles, more than the 65 a screen can show"));
}

TEST_F(DiskData, AnEmptyRecordIsNeverPlayedNorSaved) {
    GameStatics::SetDATA_DAILY_LEVEL("");
    Play(Level{}, GameMode::DailyChallenge);
    EXPECT_NE(lm().CurrentState, LevelManager::State::Playing);
    EXPECT_TRUE(LogContains("has no board to play"));
    lm().Help_Expand();  // even with a bottle added by hand there is nothing to resume
    Pause();
    EXPECT_EQ(GameStatics::DATA_DAILY_LEVEL(), "");
    EXPECT_EQ(ResourceManager::GetLevel(GameMode::DailyChallenge, 9), Level{});
}

TEST_F(DiskData, SkinIdsWithoutASkinDrawSkinZero) {
    // Sprites are compared by file. A missing sprite gives an empty path, so the two asserts below
    // keep later comparisons from passing merely because both sides are empty.
    auto file = [](const Engine::SpritePtr& sprite) { return sprite ? sprite->file : fs::path(); };
    ASSERT_FALSE(file(ResourceManager::LoadBottle(0)).empty());
    ASSERT_FALSE(file(ResourceManager::LoadBackground(0)).empty());
    for (int id : {6, 99, -1, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(file(ResourceManager::LoadBottle(id)), file(ResourceManager::LoadBottle(0)));
        EXPECT_EQ(file(ResourceManager::LoadMask(id)), file(ResourceManager::LoadMask(0)));
        EXPECT_EQ(ResourceManager::LoadSurface(id, 4).size(), ResourceManager::LoadSurface(0, 4).size());
        // Id 6 is past the bottle skins but is a real background, so 10, the first id past the
        // backgrounds, replaces it. The other ids are out of range for both.
        const int background = id == 6 ? 10 : id;  // there are ten backgrounds
        EXPECT_EQ(file(ResourceManager::LoadBackground(background)), file(ResourceManager::LoadBackground(0)));
    }
    // The last real background differs from the first, so the matches above come from the fallback
    // and not from every id drawing the same picture.
    EXPECT_NE(file(ResourceManager::LoadBackground(9)), file(ResourceManager::LoadBackground(0)));

    PrefManager::SetInt("ID_BOTTLE", 99);
    Play(MakeLevel(5, 4, {{1, 1}, {1, 1}}));
    EXPECT_EQ(GameConfig::ID_BOTTLE_SELECT, 0);
}

TEST_F(DiskData, ALevelFileWithMoreBottlesThanAScreenShowsIsRefused) {
    std::string text = R"({"no": 5, "map": [)";
    // Writes 65 empty bottles, one over the limit for a level file though still allowed in a saved
    // game. The comma goes before each entry but the first.
    for (int i = 0; i < kMaxLevelBottles + 1; ++i) text += i ? ",{}" : "{}";
    const fs::path file = sim->DataFolder() / "wide.json";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Play reads it.
    std::ofstream(file) << text << "]}";
    EXPECT_FALSE(sim->Play(GameMode::Undefined, file.string()));
    EXPECT_TRUE(LogContains("more than the 64 a screen can show"));
}

TEST_F(DiskData, ScriptNumbersOutsideWhatACommandTakesAreMalformed) {
    struct Case {
        const char* line;
        bool malformed;
    };
    // Several numbers would look valid if cut to 32 bits: 4294967296 becomes 0 and 4294967299
    // becomes 3. -2147483649 is one below INT_MIN, and 86400.5 is just over the 86400 that the
    // signal test below waits.
    const Case cases[] = {
        {"tap 4294967296", true},   {"tap -2147483649", true},
        {"tap 3", false},           {"play Undefined 4294967299", true},
        {"play Undefined 0", true}, {"play Undefined 99999999999999999999999", true},
        {"wait 1e30", true},        {"wait 86400.5", true},
        {"wait -1", true},          {"wait inf", true},
        {"wait 0.25", false},       {"play Undefined 3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::ostringstream out;
        std::string error;
        const auto status = sim->Execute(c.line, out, &error);
        // Only Malformed is told apart here; a well-formed command may end with any other status.
        EXPECT_EQ(status == Sim::SimDriver::Status::Malformed, c.malformed) << error;
    }
    // The last case is a valid play command, so level 3 must really have been started.
    EXPECT_EQ(lm().Level.no, 3);
}

// The program itself, stopped by a signal while it waits for a line or runs a long wait.
TEST(SimProgram, ASignalStillRemovesItsTemporaryDataFolder) {
    const fs::path program = fs::path(VIALORA_BINARY_DIR) / "app" / "vialora-sim";
    ASSERT_TRUE(fs::exists(program)) << program;
    for (const char* script : {"state\n", "state\nwait 86400\n"}) {
        for (int signal : {SIGTERM, SIGINT}) {
            SCOPED_TRACE(std::string(script) + " then signal " + std::to_string(signal));
            // A private folder, emptied before each run, so that counting its entries shows
            // exactly what the program created and left.
            const fs::path tmp = fs::temp_directory_path() / ("vialora-sim-signal-" + std::to_string(::getpid()));
            fs::remove_all(tmp);
            fs::create_directories(tmp);
            // In each pipe, index 0 is the reading end and 1 the writing end. The parent keeps
            // input[1] open until the child is gone, since closing it earlier would give the
            // program end of input and let it finish before the signal.
            int input[2], output[2];
            ASSERT_EQ(::pipe(input), 0);
            ASSERT_EQ(::pipe(output), 0);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::dup2(input[0], STDIN_FILENO);
                ::dup2(output[1], STDOUT_FILENO);
                ::close(input[1]);
                ::close(output[0]);
                ::setenv("TMPDIR", tmp.c_str(), 1);
                ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
                ::_exit(127);
            }
            ::close(input[0]);
            ::close(output[1]);
            const std::string lines = script;
            ASSERT_EQ(::write(input[1], lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
            char first[64];
            // Blocks until the program answers the state command, which proves it is running
            // before its folder is counted. If it never starts, the child exits, its end of the
            // pipe closes and read returns 0, so the test fails here and does not hang.
            ASSERT_GT(::read(output[0], first, sizeof first), 0) << "the script never ran";
            EXPECT_EQ(std::distance(fs::directory_iterator(tmp), fs::directory_iterator()), 1);
            ::usleep(100'000);  // into the long wait, or blocked reading the next line
            ::kill(child, signal);
            int status = 0;
            // Waiting for the child to end also means the folder is counted only after any
            // cleaning up is over.
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ::close(input[1]);
            ::close(output[0]);
            // The program must die of the signal itself; removing its folder and then exiting
            // normally would fail here.
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
            EXPECT_EQ(std::distance(fs::directory_iterator(tmp), fs::directory_iterator()), 0) << "left behind";
            fs::remove_all(tmp);
        }
    }
}

}  // namespace
}  // namespace Vialora::Testing

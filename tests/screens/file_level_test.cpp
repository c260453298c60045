// A designer's level played from a file (`vialora --level FILE`, the driver's `play MODE FILE`):
// Restart plays that file again, the player's data folder is left exactly as it was, the tutorial
// of levels 1 and 2 does not gate it; and a level of the game's own set that the game refuses says
// so on screen instead of showing an empty board.
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "core/game_manager.h"
#include "economy/game_config.h"
#include "economy/game_statics.h"
#include "platform/atomic_file.h"
#include "platform/backend/headless/headless_backend.h"
#include "tests/support/screens_fixture.h"

namespace Vialora::Testing {
namespace {

namespace fs = std::filesystem;

class FileLevels : public ScreensScenario {
protected:
    // Writes the level beside the data folder and plays it from there.
    void PlayFile(GameMode mode, const Level& level) {
        file_ = sim->DataFolder().parent_path() / ("designer-" + std::to_string(::getpid()) + ".json");
        ASSERT_TRUE(Engine::WriteFileAtomically(file_, LevelFormat::Serialize(level)));
        Run(std::string("play ") + GameModeName(mode) + " " + file_.string() + "\n");
        ASSERT_NE(sim->Level(), nullptr) << errors;
    }
    void TearDown() override {
        std::error_code ec;
        if (!file_.empty()) fs::remove(file_, ec);
    }
    // Every file of the data folder with its bytes.
    std::map<std::string, std::string> DataFiles() {
        sim->Frame();  // the store writes what changed at the end of a frame
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(sim->DataFolder()))
            if (e.is_regular_file())
                files[fs::relative(e.path(), sim->DataFolder()).string()] =
                    Engine::ReadWholeFile(e.path()).value_or("");
        return files;
    }
    std::vector<L> Board() {
        std::vector<L> board;
        for (const Holder* h : lm().Holders()) board.push_back(Layers(h));
        return board;
    }
    fs::path file_;
};

// Four pours from a win: 0→2, 1→3, 0→3, 1→2.
const Level kFourPoursFromAWin = MakeLevel(3, 4, {{1, 1, 2, 2}, {2, 2, 1, 1}, {}, {}});

TEST_F(FileLevels, RestartPlaysTheFileAgainNotTheShippedLevelOfItsNumber) {
    for (GameMode mode : {GameMode::Undefined, GameMode::DailyChallenge}) {
        SCOPED_TRACE(GameModeName(mode));
        PlayFile(mode, kFourPoursFromAWin);
        const auto start = Board();
        Tap(0);
        Tap(2);
        Settle();
        ASSERT_NE(Board(), start) << "the pour moved nothing";
        for (int restart = 0; restart < 2; ++restart) {
            Run("button btnRestart\n");
            Settled("Main");
            EXPECT_EQ(lm().Level, kFourPoursFromAWin);
            EXPECT_EQ(Board(), start);
            EXPECT_TRUE(lm().FromFile());
        }
    }
}

TEST_F(FileLevels, AFileLevelLeavesProgressSavedGamesCoinsAndCountsAlone) {
    // A player well on the way: progress, coins, items, a game saved half-way.
    Completed(5);
    GameConfig::SetCOIN(300);
    GameStatics::SetITEM_HINT(0);  // the hint would otherwise cost a video, and pay 5
    GameStatics::SetITEM_UNDO(2);
    GameStatics::SetDATA_NOMAL_LEVEL(LevelFormat::Serialize(MakeLevel(6, 4, {{1, 1, 1}, {1}, {}})));
    struct Case {
        GameMode mode;
        int no;             // 12 is a skin try-out level, 10 pays the gift, 77 would unlock 1..77
        const char* leave;  // the level-complete panel's button
    };
    for (const Case& c : {Case{GameMode::Undefined, 77, "btnNextLevel"}, Case{GameMode::Undefined, 10, "btnNextLevel"},
                          Case{GameMode::Undefined, 12, "btnHome"}, Case{GameMode::DailyChallenge, 4, "btnNextLevel"},
                          Case{GameMode::DailyChallenge, 2, "btnHome"}}) {
        SCOPED_TRACE(std::string(GameModeName(c.mode)) + " " + std::to_string(c.no));
        const auto before = DataFiles();
        const std::string prefs = sim->PrefsJson();
        const int ads = sim->Backend().AdNetwork().Shown(Engine::AdKind::Interstitial);
        Level level = kFourPoursFromAWin;
        level.no = c.no;
        PlayFile(c.mode, level);
        Run("button UIButtonHint\n");  // no hints left: used free, no video
        Settle();
        for (int restart = 0; restart < 2; ++restart) {
            Run("button btnRestart\n");
            Settled("Main");
        }
        Tap(0);
        Tap(2);
        Settle();
        Run("button UIButtonUndo\npause\nresume\n");
        Settle();
        for (auto [from, to] : {std::pair{0, 2}, {1, 3}, {0, 3}, {1, 2}}) {
            Tap(from);
            Tap(to);
            Settle();
        }
        sim->Wait(1.5f);
        ASSERT_EQ(Screen()["panels"]["LevelCompletePanel"], "Show") << "the file level was not won";
        EXPECT_FALSE(Buttons().count("btnViewAds")) << "no reward to double";
        Run(std::string("button ") + c.leave + "\n");
        Settled("MainMenu");
        EXPECT_EQ(sim->PrefsJson(), prefs);
        EXPECT_EQ(DataFiles(), before);
        EXPECT_EQ(sim->Backend().AdNetwork().Shown(Engine::AdKind::Interstitial), ads)
            << "a designer's wins and restarts are not the player's: no interstitial falls due";
    }
}

TEST_F(FileLevels, LevelsOneAndTwoFromAFilePlayWithoutTheTutorialGates) {
    for (int no : {1, 2}) {
        SCOPED_TRACE(no);
        // The tutorial of either level accepts bottle 1 or 0 first; this file's first pour is 3 → 2.
        PlayFile(GameMode::Undefined, MakeLevel(no, 4, {{1, 1, 1, 1}, {2, 2, 2, 2}, {}, {1, 2}}));
        Tap(3);
        Tap(2);
        Settle();
        EXPECT_EQ(Layers(&bottle(2)), (L{{2, 1}}));
        EXPECT_FALSE(lm().tutorialObject && lm().tutorialObject->activeInHierarchy()) << "no tutorial hand";
    }
}

TEST_F(FileLevels, AShippedLevelTheGameRefusesSaysSoInsteadOfAnEmptyBoard) {
    // The game's own level set with lv7 past the limits: a folder of links to the built assets.
    const fs::path assets = sim->DataFolder().parent_path() / ("refused-assets-" + std::to_string(::getpid()));
    fs::remove_all(assets);
    const fs::path built = VIALORA_ASSETS_DIR;
    for (const auto& e : fs::recursive_directory_iterator(built)) {
        const fs::path to = assets / fs::relative(e.path(), built);
        if (e.is_directory())
            fs::create_directories(to);
        else if (to.filename() != "lv7.json" || to.parent_path().filename() != "Levels")
            fs::create_symlink(e.path(), to);
    }
    ASSERT_TRUE(Engine::WriteFileAtomically(
        assets / "Levels" / "lv7.json", R"({"no":7,"maxWaterInTube":20,"map":[{"values":[1,1,1,1]},{"values":[]}]})"));
    Sim::Options options;
    options.assets = assets;
    Start(options);
    AnswerConsent();
    Completed(6);
    Run("button btnPlay\n");
    Settled("Main");
    const auto s = Screen();
    EXPECT_EQ(s["texts"]["_lvlTxt"], "Level: 7");
    EXPECT_EQ(s["dialog"]["title"], "Level unavailable");
    EXPECT_EQ(s["dialog"]["message"],
              "Level 7 cannot be played: the level file \"Levels/lv7\" is refused: capacity 20 is above 16.");
    Run("button Ok\n");
    Settled("MainMenu");
    sim.reset();
    fs::remove_all(assets);
}

}  // namespace
}  // namespace Vialora::Testing

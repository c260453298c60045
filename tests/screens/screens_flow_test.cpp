// The screens around the board, driven as a player would through vialora-sim's `button`, `buttons`
// and `screen`: the menu, a won level and what follows it, pause, restarts, the level list, and the
// rule that no control covers a bottle.
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "core/game_manager.h"
#include "core/resource_manager.h"
#include "daily/daily_challenge.h"
#include "economy/game_config.h"
#include "economy/game_statics.h"
#include "economy/pref_manager.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/camera.h"
#include "platform/runtime.h"
#include "platform/ui/event_system.h"
#include "tests/support/screens_fixture.h"

namespace Vialora::Testing {
namespace {

class Screens : public ScreensScenario {
protected:
    void Win() {
        lm().OverTheGame();
        sim->Wait(1.5f);  // the victory, the effect, then the panel
    }
    int Interstitials() { return sim->Backend().AdNetwork().Shown(Engine::AdKind::Interstitial); }
};

TEST_F(Screens, MenuPlayWinNextPaysTheTenthGiftAndAsksAnInterstitialEverySecondWinFromLevelFour) {
    EXPECT_EQ(Screen()["scene"], "MainMenu");
    EXPECT_TRUE(Buttons().count("btnPlay"));
    Completed(8);
    Run("button btnPlay\n");
    Settled("Main");
    EXPECT_EQ(lm().Level.no, 9);
    EXPECT_EQ(Screen()["texts"]["_lvlTxt"], "Level: 9");
    const int adsBefore = Interstitials();

    Win();  // first win of the run: no interstitial
    auto s = Screen();
    EXPECT_EQ(s["panels"]["LevelCompletePanel"], "Show");
    EXPECT_EQ(s["texts"]["_levelTxt"], " Level 9");
    Run("button btnNextLevel\n");
    Settled("Main");
    EXPECT_EQ(lm().Level.no, 10);
    EXPECT_EQ(Interstitials(), adsBefore);

    const int expand = GameStatics::ITEM_EXPAND();
    Win();  // level 10: the gift of one extra bottle, and the second win asks for an interstitial
    EXPECT_EQ(Screen()["panels"]["LevelCompletePanel"], "Show");
    // The gift view's way on is "No, thanks" beside the video, in place of the big Next.
    EXPECT_TRUE(Buttons().count("btnViewAds"));
    EXPECT_TRUE(Buttons().count("btnNextLevelSpecial"));
    EXPECT_FALSE(Buttons().count("btnNextLevel"));
    Run("button btnNextLevelSpecial\nbutton btnNextLevelSpecial\n");  // a second tap does nothing more
    sim->Wait(1.0f);
    EXPECT_EQ(GameStatics::ITEM_EXPAND(), expand + 1);
    EXPECT_EQ(Interstitials(), adsBefore + 1);
    Run("button btnAdClose\n");
    sim->Wait(6.0f);
    Run("button btnAdClose\n");
    Settled("Main");
    EXPECT_EQ(lm().Level.no, 11);
}

TEST_F(Screens, TheLastLevelEndsInTheCongratulationsDialogAndOkGoesHome) {
    Completed(299);
    Run("button btnPlay\n");
    Settled("Main");
    ASSERT_EQ(lm().Level.no, 300);
    Win();
    Run("button btnNextLevelSpecial\n");  // the 300th is a tenth level: its gift view's way on
    sim->Wait(0.5f);
    const auto s = Screen();
    EXPECT_EQ(s["dialog"]["title"], "Congratulations!");
    EXPECT_EQ(s["dialog"]["message"], "You have successfully completed this Game Mode");
    EXPECT_EQ(s["dialog"]["buttons"], nlohmann::json::array({"Ok"}));
    Run("button Ok\n");
    Settled("MainMenu");
}

TEST_F(Screens, PauseMenuSavesTheLevelAndPlayResumesItAndTheColourBlindToggleRecolours) {
    Completed(3);
    Run("button btnPlay\n");
    Settled("Main");
    ASSERT_EQ(lm().Level.no, 4);
    const auto before = Layers(&bottle(0));
    ASSERT_NO_FATAL_FAILURE(PourIntoEmpty());
    const auto after = Layers(&bottle(0));
    ASSERT_NE(before, after) << "the pour moved nothing";

    Run("button btnMenu\n");
    sim->Wait(0.5f);
    EXPECT_EQ(Screen()["panels"]["PausePanel"], "Show");
    EXPECT_FALSE(nlohmann::json::parse(sim->StateJson())["blind"].get<bool>());
    Run("button btnBlindMode\n");
    EXPECT_TRUE(nlohmann::json::parse(sim->StateJson())["blind"].get<bool>());
    // Recoloured at once, in the colour-blind palette.
    const Liquid* layer = bottle(0).Liquids()[0];
    EXPECT_EQ(layer->_renderer->color(), ResourceManager::ColorOf(layer->GroupId()));
    Run("button btnMenuButton\n");
    Settled("MainMenu");
    sim->Wait(0.3f);  // the pause panel animates out over the menu, and keeps taps off it meanwhile
    EXPECT_EQ(Screen()["panels"]["PausePanel"], "Hide");
    Run("button btnPlay\n");
    Settled("Main");
    EXPECT_EQ(lm().Level.no, 4);
    EXPECT_EQ(Layers(&bottle(0)), after);
}

// The one saved board resumes only its own level: with level 13 saved, the "Level 3" tile opens
// level 3 as shipped; a board then saved from level 3 takes the slot: "Level 3" resumes it and
// "Level 13" opens level 13 as shipped.
TEST_F(Screens, ALevelTileOpensTheLevelTappedAndTheSavedBoardOnlyResumesItsOwnLevel) {
    Completed(15);
    auto units = [&](int i) {
        std::vector<int> out;
        for (const auto& [colour, n] : Layers(&bottle(i))) out.insert(out.end(), static_cast<size_t>(n), colour);
        return out;
    };
    auto shipped = [](int no) { return ResourceManager::GetLevel("Levels/lv" + std::to_string(no)).map->at(0).values; };
    // Opens a level from the list; returns its first bottle as it stands.
    auto open = [&](int no) {
        Run("button btnLevels\nwait 0.5\nbutton Level " + std::to_string(no) + "\n");
        Settled("Main");
        return units(0);
    };
    // Pours the first bottle into the first empty one, then leaves through pause: the board is saved.
    auto pourAndLeave = [&] {
        PourIntoEmpty();
        const std::vector<int> after = units(0);
        Run("button btnMenu\nwait 0.5\nbutton btnMenuButton\n");
        Settled("MainMenu");
        sim->Wait(0.3f);
        return after;
    };

    ASSERT_EQ(open(13), shipped(13));
    const std::vector<int> saved13 = pourAndLeave();
    ASSERT_NE(saved13, shipped(13));
    EXPECT_EQ(open(3), shipped(3)) << "level 3 as shipped, not the board of level 13";
    EXPECT_EQ(lm().Level.no, 3);
    const std::vector<int> saved3 = pourAndLeave();
    EXPECT_EQ(open(3), saved3) << "its own level resumes the board";
    Run("button btnMenu\nwait 0.5\nbutton btnMenuButton\n");
    Settled("MainMenu");
    sim->Wait(0.3f);
    EXPECT_EQ(open(13), shipped(13)) << "the slot now holds level 3's board";
    EXPECT_EQ(lm().Level.no, 13);
    EXPECT_EQ(errors, "");
}

// In the moment between the winning pour and the level-complete panel, and on that panel, the
// pause button does nothing.
TEST_F(Screens, PauseDoesNothingOnceTheLevelIsWon) {
    Completed(4);
    Run("button btnPlay\n");
    Settled("Main");
    lm().OverTheGame();
    for (int frame = 0; frame < 90; ++frame) {
        Run("button btnMenu\n");
        ASSERT_EQ(Screen()["panels"]["PausePanel"], "Hide") << "frame " << frame;
    }
    sim->Wait(1.0f);
    const auto s = Screen();
    EXPECT_EQ(s["panels"]["LevelCompletePanel"], "Show");
    EXPECT_EQ(s["panels"]["PausePanel"], "Hide");
}

// Home on the level-complete panel of a daily level keeps the win: the day goes on at its next
// level (no reward paid); after the fifth level the day is complete.
TEST_F(Screens, HomeAfterADailyWinKeepsTheWin) {
    struct Case {
        int level;
        int next;
        bool dayDone;
    };
    for (const Case& c : {Case{1, 2, false}, Case{4, 5, false}, Case{5, 5, true}}) {
        SCOPED_TRACE(c.level);
        Start({});
        AnswerConsent();
        DailyChallenge& daily = *DailyChallenge::Instance();
        ASSERT_TRUE(daily.StartChallenge(2024, 5, 1));
        const DailyChallengeItemDay day = daily.CurrentChallengeDay();
        daily.SetLevelInOrder(c.level);
        daily.SaveCurrentProgress();
        ASSERT_TRUE(sim->PlayLevel(GameMode::DailyChallenge, MakeLevel(c.level, 2, {{1}, {1}})));
        auto wallet = [] {
            return std::vector<int>{GameConfig::COIN(), GameStatics::ITEM_HINT(), GameStatics::ITEM_UNDO(),
                                    GameStatics::ITEM_BOTTOM(), GameStatics::ITEM_EXPAND()};
        };
        const std::vector<int> before = wallet();
        Win();
        ASSERT_EQ(Screen()["panels"]["LevelCompletePanel"], "Show");
        Run("button btnHome\n");
        Settled("MainMenu");
        EXPECT_EQ(wallet(), before) << "no reward is paid";
        EXPECT_EQ(daily.IsCompleted(day.Year, day.Month, day.Day), c.dayDone);
        ASSERT_TRUE(daily.StartChallenge(day.Year, day.Month, day.Day));
        EXPECT_EQ(daily.LevelInOrder(), c.dayDone ? 1 : c.next) << "the next visit goes on after the won level";
    }
}

TEST_F(Screens, RestartsAreCountedAndSkipShowsFromTheSecondRestart) {
    Completed(4);
    Run("button btnPlay\n");
    Settled("Main");
    EXPECT_FALSE(Buttons().count("btnSkip"));
    Run("button btnRestart\n");
    Settled("Main");
    EXPECT_EQ(GameManager::CountRestart, 1);
    EXPECT_FALSE(Buttons().count("btnSkip"));
    const int ads = Interstitials();
    Run("button btnRestart\n");  // the second press of level 5 asks for an interstitial
    Settled("Main");
    EXPECT_EQ(GameManager::CountRestart, 2);
    EXPECT_EQ(Interstitials(), ads + 1);
    Run("button btnAdClose\n");
    sim->Wait(6.0f);
    Run("button btnAdClose\n");
    sim->Wait(0.5f);
    EXPECT_TRUE(Buttons().count("btnSkip"));
    // Skip without a test build asks to watch a video first.
    Run("button btnSkip\n");
    sim->Wait(0.5f);
    EXPECT_EQ(Screen()["dialog"]["title"], "Skip Level");
    Run("button No\n");
    sim->Wait(0.5f);
    EXPECT_TRUE(Screen()["dialog"].is_null());
    EXPECT_EQ(lm().Level.no, 5);
}

TEST_F(Screens, TheLevelListLocksWhatIsNotReachedAndOpensTheNextLevel) {
    Completed(7);
    Run("button btnLevels\n");
    sim->Wait(0.5f);
    EXPECT_EQ(Screen()["panels"]["LevelsPanel"], "Show");
    const auto reach = Buttons();
    EXPECT_TRUE(reach.count("Level 8"));
    Run("button Level 9\n");  // locked: nothing happens
    sim->Wait(0.5f);
    EXPECT_EQ(Screen()["scene"], "MainMenu");
    Run("button Level 8\n");
    Settled("Main");
    EXPECT_EQ(lm().Level.no, 8);
    EXPECT_EQ(errors, "");
}

// Where a player taps a bottle, at rest or lifted, no control of the game screen takes the tap: one
// shipped level of every bottle count, on a phone and on a tablet's shape.
TEST_F(Screens, NoControlCoversABottlesTapPointOnAnyShippedBoardShape) {
    for (const auto& [w, h] : {std::pair{1080, 1920}, std::pair{1536, 2048}}) {
        Sim::Options o;
        o.screenWidth = w;
        o.screenHeight = h;
        Start(o);
        AnswerConsent();
        std::set<size_t> counts;
        for (int n = 1; n <= 300; ++n) {
            const Level level = ResourceManager::GetLevel(GameMode::Undefined, n);
            if (!level.map || !counts.insert(level.map->size()).second) continue;
            Play(level);
            sim->Wait(0.3f);
            for (Holder* holder : lm().Holders()) {
                for (glm::vec3 p : {holder->OriginalPoint, glm::vec3(holder->PendingPoint, 0.0f)}) {
                    const glm::vec3 screen = lm()._camera->WorldToScreenPoint(p);
                    const auto hits = Engine::EventSystem::RaycastAll({screen.x, screen.y});
                    EXPECT_TRUE(hits.empty())
                        << "level " << n << " (" << level.map->size() << " bottles) on " << w << "x" << h << ": bottle "
                        << holder->ID << " lies under " << hits.front()->name();
                }
            }
        }
        EXPECT_GE(counts.size(), 5u);
    }
}

}  // namespace
}  // namespace Vialora::Testing

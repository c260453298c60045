// What the screens pay and spend, driven as a player would through `button` and `screen`: Skip's
// video, the four boosters with items and with videos (watched to the end, closed early, none to
// show), the tenth-level gift doubled by a video, the timed gift on the menu and its pop-up, and
// the shop's coins. The demo ad network's rewarded video pays after 15 s; closing it earlier pays
// nothing.
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "core/game_manager.h"
#include "core/resource_manager.h"
#include "economy/game_config.h"
#include "economy/game_statics.h"
#include "economy/pref_manager.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/pop_up_panel.h"
#include "platform/ui/text.h"
#include "screens/shared_ui_manager.h"
#include "tests/support/screens_fixture.h"

namespace Vialora::Testing {
namespace {

// NoneReady is settled when the game starts, because the ad network is set there not to fill.
// Watched and ClosedEarly start the same way and part only in how long Finish waits.
enum class Video { Watched, ClosedEarly, NoneReady };
const char* Name(Video v) {
    return v == Video::Watched ? "watched" : v == Video::ClosedEarly ? "closed early" : "none ready";
}

// A typical case calls Restart, moves to the screen under test, taps what asks for a video, then
// calls Finish. Looping tests restart for each case, so items, coins and boards from one case do
// not leak into the next.
class Rewards : public ScreensScenario {
protected:
    // A fresh game whose ad network fills or not, at the menu with the consent answered.
    void Restart(Video video) {
        Sim::Options o;
        // The fill mode is an option of Start, so a case without videos needs its own fresh game.
        if (video == Video::NoneReady) o.ads = Engine::DemoAdNetwork::Mode::NoFill;
        Start(o);
        AnswerConsent();
        sim->Wait(1.5f);  // the first video loads
    }
    // Expects the menu to be showing. The level opened is the one after the completed count, so
    // PlayFromMenu(9) lands on level 10.
    void PlayFromMenu(int completed) {
        Completed(completed);
        Run("button btnPlay\n");
        Settled("Main");
        sim->Wait(0.5f);
    }
    // Answers whatever the tap asked of the ad network: a video seen to its end or closed early.
    void Finish(Video video) {
        // No ad is on the screen in this case, so there is nothing to wait for or to close.
        if (video == Video::NoneReady) return;
        // 15.2 s lies just past the 15 s after which the video pays, and 3 s lies well short of
        // it. Both paths then press the same close button, so the wait alone decides whether the
        // reward is due.
        sim->Wait(video == Video::Watched ? 15.2f : 3.0f);
        Run("button btnAdClose\n");
        sim->Wait(0.5f);
    }
    // A running total, so callers read it before the tap and compare the difference.
    int Rewarded() { return sim->Backend().AdNetwork().Shown(Engine::AdKind::Rewarded); }
    // Real time passes in quarter-second frames, so ten minutes take 2400 frames.
    void Minutes(float minutes) { sim->Backend().StepFrames(static_cast<int>(minutes * 60.0f * 4.0f), 0.25f); }
};

void ExpectNotice(const nlohmann::json& screen, const std::string& message, const char* what) {
    // Indexing a null JSON value through this const reference would throw, so the check has to
    // come first. A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_FALSE(screen["dialog"].is_null()) << what;
    EXPECT_EQ(screen["dialog"]["title"], "Notice") << what;
    EXPECT_EQ(screen["dialog"]["message"], message) << what;
}

// Runs the three video outcomes on level 3. Only a watched video may move the game on; the other
// two must leave the player on the same level.
TEST_F(Rewards, SkipsVideoSkipsTheLevelOnlyWhenWatchedAndSaysSoWhenThereIsNone) {
    for (Video video : {Video::Watched, Video::ClosedEarly, Video::NoneReady}) {
        Restart(video);
        PlayFromMenu(2);               // level 3: its restarts ask for no interstitial
        for (int i = 0; i < 2; ++i) {  // Skip shows from the second restart of a level
            Run("button btnRestart\n");
            Settled("Main");
        }
        sim->Wait(0.5f);
        ASSERT_TRUE(Buttons().count("btnSkip")) << Name(video);
        Run("button btnSkip\n");
        sim->Wait(0.5f);
        // With no video to offer, the tap brings the notice in place of the question, so there is
        // no Yes to press and the rest of the pass is left out.
        if (video == Video::NoneReady) {
            ExpectNotice(Screen(), "Sorry no video ads available.Check your internet connection!", Name(video));
            Run("button Ok\n");
            sim->Wait(0.5f);
            EXPECT_EQ(lm().Level.no, 3);
            continue;
        }
        EXPECT_EQ(Screen()["dialog"]["message"], "Do you want watch Video ads to skip this level");
        // The dialog's buttons show their captions, not only carry them as names.
        for (Engine::Button* b : SharedUIManager::PopUpPanel()->_buttons) {
            // Buttons the current dialog leaves inactive stay in the list, and their captions are
            // not checked.
            if (!b->gameObject().activeSelf()) continue;
            const Engine::Text* caption = b->gameObject().GetComponentInChildren<Engine::Text>();
            ASSERT_NE(caption, nullptr) << b->gameObject().name();
            EXPECT_EQ(caption->text(), b->gameObject().name());
        }
        Run("button Yes\n");
        sim->Wait(0.5f);
        Finish(video);
        if (video == Video::Watched) {
            Settled("Main");
            EXPECT_EQ(lm().Level.no, 4) << Name(video);
            // The stored value is the level just skipped, so a skip counts as a completion: 3 is
            // saved and level 4 opens.
            EXPECT_EQ(PrefManager::GetInt(ResourceManager::CompletionKey(GameMode::Undefined), 0), 3);
        } else {
            EXPECT_EQ(lm().Level.no, 3) << Name(video);
            EXPECT_TRUE(Buttons().count("btnSkip")) << "the level goes on";
        }
    }
    EXPECT_EQ(errors, "");
}

// Every booster with items in hand and with none (a video then), as the gameplay screen offers it.
TEST_F(Rewards, EachBoosterSpendsAnItemOnlyWhenItActsAndAVideoPaysOnlyWhenWatched) {
    // Ties a button to the static getter and setter of its item, so one loop can drive all four
    // boosters.
    struct Booster {
        const char* button;
        int (*count)();
        void (*set)(int);
        int reward;  // items a watched video pays
    };
    const Booster boosters[] = {
        {"UIButtonUndo", GameStatics::ITEM_UNDO, GameStatics::SetITEM_UNDO, 5},
        {"UIButtonHint", GameStatics::ITEM_HINT, GameStatics::SetITEM_HINT, 5},
        {"UIButtonExpand", GameStatics::ITEM_EXPAND, GameStatics::SetITEM_EXPAND, 1},
        {"UIButtonBottom", GameStatics::ITEM_BOTTOM, GameStatics::SetITEM_BOTTOM, 1},
    };
    // The items held before the tap and what becomes of a video. With items in hand no video is
    // asked for, so one such case is enough.
    struct Case {
        int items;
        Video video;
    };
    for (const Booster& b : boosters) {
        for (const Case& c : {Case{2, Video::Watched}, Case{0, Video::Watched}, Case{0, Video::ClosedEarly},
                              Case{0, Video::NoneReady}}) {
            const std::string what =
                std::string(b.button) + " with " + std::to_string(c.items) + " items, video " + Name(c.video);
            Restart(c.video);
            PlayFromMenu(4);
            // Gives Undo a move to take back. The layers read next are the board after the pour,
            // which an Undo that acts must change.
            PourIntoEmpty();
            const auto poured = Layers(&bottle(0));
            const size_t bottles = lm().Holders().size();
            // Set after the level has opened, so whatever a fresh game starts with does not affect
            // the expected counts.
            b.set(c.items);
            const int videos = Rewarded();
            ASSERT_TRUE(Buttons().count(b.button)) << what;
            Run(std::string("button ") + b.button + "\n");
            sim->Wait(0.3f);
            if (c.items == 0 && c.video == Video::NoneReady) {
                ExpectNotice(Screen(), "Sorry no video ads available.Check your internet connection!", what.c_str());
                Run("button Ok\n");
                sim->Wait(0.5f);
            }
            // A tap paid with an item opens no ad, so NoneReady is passed to make Finish return at
            // once.
            Finish(c.items > 0 ? Video::NoneReady : c.video);
            // A video closed early still counts as shown. The total therefore rises by one
            // whenever there were no items and the network had a video.
            EXPECT_EQ(Rewarded(), videos + (c.items == 0 && c.video != Video::NoneReady ? 1 : 0)) << what;

            const bool acts = c.items > 0 || c.video == Video::Watched;
            // The tap that earns the reward also spends one item of it. Two items leave 1; a
            // watched video leaves 5 - 1 = 4 for Undo and Hint and 1 - 1 = 0 for Expand and
            // Bottom; an unpaid video leaves 0.
            const int expected = c.items > 0 ? c.items - 1 : acts ? b.reward - 1 : 0;
            EXPECT_EQ(b.count(), expected) << what;
            // Held as a string so that the comparisons below match text and not pointers. Hint has
            // no branch of its own: it is checked by its item count and by no dialog being left
            // open.
            const std::string name = b.button;
            if (name == "UIButtonUndo") {
                EXPECT_EQ(Layers(&bottle(0)) != poured, acts) << what << ": the pour taken back";
            } else if (name == "UIButtonExpand") {
                EXPECT_EQ(lm().Holders().size(), bottles + (acts ? 1 : 0)) << what;
                EXPECT_EQ(Buttons().count(b.button), acts ? 0u : 1u) << what << ": the button vanishes once used";
            } else if (name == "UIButtonBottom") {
                EXPECT_EQ(lm().isActiveBottom, acts) << what;
            }
            EXPECT_TRUE(Screen()["dialog"].is_null()) << what;
        }
    }
    EXPECT_EQ(errors, "");
}

TEST_F(Rewards, TheExpandButtonStaysGoneWhenTheBoardSaysAMoveIsPossibleAgain) {
    PlayFromMenu(4);
    GameStatics::SetITEM_EXPAND(1);
    Run("button UIButtonExpand\n");
    sim->Wait(0.3f);
    // Makes sure the booster really was used; otherwise the final check would say nothing about a
    // spent button.
    ASSERT_EQ(GameStatics::ITEM_EXPAND(), 0);
    // Raises the notification directly instead of playing until the board would send it. A
    // listener that shows the button again without regard to its earlier use fails the check
    // below.
    lm().OnNotificationMove.Invoke(true);
    sim->Wait(0.3f);
    EXPECT_FALSE(Buttons().count("UIButtonExpand"));
}

TEST_F(Rewards, HintBelowLevelThreeIsIgnoredAndBottomArmedTwiceSaysItemIsUsing) {
    PlayFromMenu(1);  // level 2
    ASSERT_EQ(lm().Level.no, 2);
    // Items are in hand, so a tap that does nothing cannot be put down to having none.
    GameStatics::SetITEM_HINT(3);
    Run("button UIButtonHint\n");
    sim->Wait(0.3f);
    EXPECT_EQ(GameStatics::ITEM_HINT(), 3);
    EXPECT_TRUE(Screen()["dialog"].is_null());

    Restart(Video::Watched);
    PlayFromMenu(4);
    // Two items, so the second tap is not refused for want of one. The first tap leaves 1, and the
    // refused tap must leave it at 1.
    GameStatics::SetITEM_BOTTOM(2);
    Run("button UIButtonBottom\n");
    sim->Wait(0.3f);
    ASSERT_TRUE(lm().isActiveBottom);
    Run("button UIButtonBottom\n");
    sim->Wait(0.3f);
    ExpectNotice(Screen(), "Item is using!", "bottom armed twice");
    EXPECT_EQ(GameStatics::ITEM_BOTTOM(), 1);
}

TEST_F(Rewards, TheTenthLevelGiftIsDoubledByAWatchedVideoAndPaidOnce) {
    for (Video video : {Video::Watched, Video::ClosedEarly, Video::NoneReady}) {
        Restart(video);
        PlayFromMenu(9);
        ASSERT_EQ(lm().Level.no, 10);
        // Read before the win, so the checks below measure only what the gift adds.
        const int expand = GameStatics::ITEM_EXPAND();
        lm().OverTheGame();
        sim->Wait(1.5f);
        ASSERT_TRUE(Buttons().count("btnViewAds")) << Name(video);
        Run("button btnViewAds\n");
        sim->Wait(0.3f);
        if (video == Video::NoneReady) {
            // Here a missing video is told by a toast, while Skip and the boosters open a notice
            // dialog.
            EXPECT_EQ(Screen()["toasts"], nlohmann::json::array({"Rewarded video is not ready!"}));
        }
        Finish(video);
        if (video == Video::Watched) {
            // A watched video doubles the gift and goes on to the next level by itself.
            Settled("Main");
            EXPECT_EQ(lm().Level.no, 11);
            // Two in all, not the single gift plus a doubled one.
            EXPECT_EQ(GameStatics::ITEM_EXPAND(), expand + 2);
            continue;
        }
        EXPECT_EQ(Screen()["panels"]["LevelCompletePanel"], "Show") << Name(video);
        Run("button btnNextLevelSpecial\n");
        sim->Wait(1.0f);
        // A video that did not pay neither adds to the gift nor forfeits it: going on pays the
        // single bottle.
        EXPECT_EQ(GameStatics::ITEM_EXPAND(), expand + 1) << Name(video);
    }
}

TEST_F(Rewards, TheTimedGiftCountsDownTenMinutesAcrossAScene) {
    // A missing text gives an empty string, so a countdown that is not shown fails a comparison
    // instead of throwing.
    auto countdown = [&] { return Screen()["texts"].value("txtCountTime", std::string()); };
    sim->Frame();
    EXPECT_EQ(countdown(), "09:59");
    EXPECT_FALSE(Screen()["texts"].contains("objFree"));
    Run("button btnGift\n");
    EXPECT_EQ(Screen()["toasts"], nlohmann::json::array({"Rewarded is not ready!"}));

    Minutes(7.0f);
    PlayFromMenu(3);
    Run("button btnMenu\n");
    sim->Wait(0.5f);
    Run("button btnMenuButton\n");
    Settled("MainMenu");
    sim->Frame();
    // About three minutes are left, less the time the two scene changes took.
    const std::string left = countdown();
    // The parsing below relies on the form "MM:SS": "02:55" gives 2 * 60 + 55 = 175.
    ASSERT_EQ(left.size(), 5u) << left;
    const int seconds = std::stoi(left.substr(0, 2)) * 60 + std::stoi(left.substr(3));
    EXPECT_GT(seconds, 160);
    // 600 s less the 420 s stepped above leaves 180, and the scene changes take a little more. A
    // countdown started afresh by the menu would read close to 600.
    EXPECT_LT(seconds, 180);

    // The extra 0.05 minutes are 3 s, which carry the clock past zero despite the whole seconds of
    // the display and the rounding down to whole frames.
    Minutes(seconds / 60.0f + 0.05f);
    const auto s = Screen();
    EXPECT_EQ(s["texts"]["objFree"], "FREE");
    EXPECT_FALSE(s["texts"].contains("txtCountTime"));
}

TEST_F(Rewards, TheGiftPopUpPaysOneHintTwoByVideoAndClosingTakesTheNormalGift) {
    enum class Pick { Normal, Double, DoubleClosedEarly, Close };
    struct Case {
        Pick pick;
        int hints;
        const char* toast;
        // Tells whether the gift was taken. It also stands for the pop-up having closed, since an
        // unfinished video leaves the pop-up open and the gift still free.
        bool countdownRestarts;
    };
    for (const Case& c : {Case{Pick::Normal, 1, "Get 01 Hints!", true}, Case{Pick::Double, 2, "Get 02 Hints!", true},
                          Case{Pick::DoubleClosedEarly, 0, "Rewarded video is not finished yet!", false},
                          Case{Pick::Close, 1, "Get 01 Hints!", true}}) {
        Restart(Video::Watched);
        Minutes(10.05f);
        ASSERT_EQ(Screen()["texts"]["objFree"], "FREE");
        // Starting from zero lets the hints in each case be compared as plain totals.
        GameStatics::SetITEM_HINT(0);
        Run("button btnGift\n");
        sim->Wait(0.5f);
        ASSERT_EQ(Screen()["panels"]["PopupGift"], "Show");
        switch (c.pick) {
            case Pick::Normal: Run("button btnNormalGift\n"); break;
            case Pick::Double:
            case Pick::DoubleClosedEarly:
                Run("button btnDoubleGift\n");
                Finish(c.pick == Pick::Double ? Video::Watched : Video::ClosedEarly);
                break;
            case Pick::Close: Run("button btnClose\n"); break;
        }
        sim->Wait(0.5f);
        const auto s = Screen();
        EXPECT_EQ(GameStatics::ITEM_HINT(), c.hints) << c.toast;
        // The whole list is compared, so a second toast would fail as well.
        EXPECT_EQ(s["toasts"], nlohmann::json::array({c.toast}));
        EXPECT_EQ(s["texts"].contains("txtCountTime"), c.countdownRestarts) << c.toast;
        EXPECT_EQ(s["panels"]["PopupGift"], c.countdownRestarts ? "Hide" : "Show") << c.toast;
        if (c.countdownRestarts) {
            // Only the minutes are compared, because the seconds depend on the waits since the
            // gift was taken.
            EXPECT_EQ(s["texts"]["txtCountTime"].get<std::string>().substr(0, 3), "09:");
            Run("button btnGift\n");  // taken: a second helping waits ten minutes
            EXPECT_EQ(GameStatics::ITEM_HINT(), c.hints);
        }
    }
}

TEST_F(Rewards, TheShopsVideoPaysAHundredCoinsOnlyWhenWatched) {
    for (Video video : {Video::Watched, Video::ClosedEarly, Video::NoneReady}) {
        Restart(video);
        const int coins = GameConfig::COIN();
        Run("button btnMoreCoin\n");
        sim->Wait(0.5f);
        ASSERT_EQ(Screen()["panels"]["ShopPanel"], "Show") << Name(video);
        Run("button btnWatchAds\n");
        sim->Wait(0.3f);
        Finish(video);
        const auto s = Screen();
        EXPECT_EQ(GameConfig::COIN(), coins + (video == Video::Watched ? 100 : 0)) << Name(video);
        // A video closed early in the shop shows no toast at all, unlike the gift pop-up, which
        // says that the video is not finished.
        const nlohmann::json toasts = video == Video::Watched ? nlohmann::json::array({"Get 100 coins!"})
                                      : video == Video::NoneReady
                                          ? nlohmann::json::array({"Rewarded video is not ready!"})
                                          : nlohmann::json::array();
        EXPECT_EQ(s["toasts"], toasts) << Name(video);
        EXPECT_EQ(s["texts"]["txtCoin"], std::to_string(GameConfig::COIN())) << "the counter follows the coins";
    }
}

}  // namespace
}  // namespace Vialora::Testing

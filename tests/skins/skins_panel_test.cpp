// The skins panel: its two tabs of pooled tiles, choosing, the random unlock and the unlock by
// rewarded video, and what the scene shows once the panel has closed.
#include "economy/game_config.h"
#include "platform/application.h"
#include "platform/game_object.h"
#include "platform/ui/image.h"
#include "skins/skin_item.h"
#include "tests/skins/skins_fixture.h"

namespace Vialora::Testing {
namespace {

TEST_F(Skins, FreshInstallOpensOnTheBottleTabAndBothTabsShareTheTiles) {
    // With no panel open the dump is the JSON literal null, so State() has no fields to read until
    // Open() has run.
    EXPECT_EQ(Sim::SkinsJson(), "null");
    Open();
    auto s = State();
    EXPECT_EQ(s["tab"], "bottle");
    EXPECT_EQ(s["selected"], 0);
    EXPECT_EQ(s["unlocked"], nlohmann::json::array({0}));
    ASSERT_EQ(s["tiles"].size(), 6u);
    // Compares the whole object, so a tile that gains or loses a key in the dump fails here too.
    EXPECT_EQ(s["tiles"][0], (nlohmann::json{{"id", 0}, {"locked", false}, {"selected", true}}));
    EXPECT_EQ(LockedTiles(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(OnScreen("btnUnlockItem"));
    EXPECT_TRUE(OnScreen("btnViewAds"));
    // Tiles are named from zero: six bottles give Skin 0 to Skin 5, so Skin 6 must not be found
    // while this tab is shown.
    EXPECT_TRUE(OnScreen("Skin 5"));
    EXPECT_FALSE(OnScreen("Skin 6"));

    ASSERT_TRUE(Press("tabBackground"));
    s = State();
    EXPECT_EQ(s["tab"], "background");
    ASSERT_EQ(s["tiles"].size(), 10u);
    EXPECT_EQ(LockedTiles().size(), 9u);
    EXPECT_TRUE(OnScreen("Skin 9"));
    ASSERT_TRUE(Press("tabBottle"));
    EXPECT_EQ(State()["tiles"].size(), 6u);
    // Back on the smaller tab, the surplus tiles must be out of reach of taps even though the pool
    // still holds them.
    EXPECT_FALSE(OnScreen("Skin 9"));
    // Ten tiles were made for the larger tab and are reused, never more; a reused tile shows the
    // picture of the tab it is on now.
    EXPECT_EQ(Panel().listItems.size(), 10u);
    const SkinItem& first = *Panel().listItems[0];
    EXPECT_TRUE(first.contentBottle->activeSelf());
    EXPECT_FALSE(first.contentBG->activeSelf());
    // Picture files count from 1 and skin ids from 0, so id 0 shows bottle-1.
    EXPECT_EQ(first.imgBottle->sprite()->name, "Images/BottleItem/bottle-1");
    ASSERT_TRUE(Press("tabBackground"));
    EXPECT_EQ(Panel().listItems.size(), 10u);
}

TEST_F(Skins, ChoosingStoresAtOnceAndTheBoardTakesItWhenThePanelCloses) {
    // Unlocked before the panel opens, so that tile 1 can be chosen while tile 3 stays locked.
    GameConfig::Unlock(true, 1);
    // BottlesWear() returns false without a level or without holders, so a level has to be running
    // before any skin check means something.
    Play(MakeLevel(5, 4, {{1, 2}, {2, 1}, {}}));
    ASSERT_TRUE(BottlesWear(0));
    Open();
    // Clicks() counts the clicks in the sound controller's list, not just those of the next tap,
    // so the checks compare against this starting value.
    const size_t clicks = Clicks();
    // Press() returns whether the control was on screen, not whether the tap had an effect. The
    // effect is checked by the lines that follow.
    ASSERT_TRUE(Press("Skin 3"));  // locked: nothing at all
    EXPECT_EQ(Clicks(), clicks);
    EXPECT_EQ(GameConfig::ID_BOTTLE(), 0);
    ASSERT_TRUE(Press("Skin 1"));
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_EQ(GameConfig::ID_BOTTLE(), 1);
    EXPECT_EQ(State()["selected"], 1);
    EXPECT_FALSE(State()["tiles"][0]["selected"].get<bool>());
    EXPECT_TRUE(State()["tiles"][1]["selected"].get<bool>());
    EXPECT_TRUE(BottlesWear(0));  // not before the panel closes

    // Subscribed only after the choice, so the count covers the closing alone. An update sent at
    // the moment of choosing would show up in the BottlesWear(0) check instead.
    int updates = 0;
    auto sub = SkinEvents::OnUpdateSkin.Subscribe([&] { ++updates; });
    ASSERT_TRUE(Press("btnClose"));
    EXPECT_TRUE(Panel().Showing());  // animating out
    sim->Wait(0.5f);
    EXPECT_FALSE(Panel().Showing());
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(Sim::SkinsJson(), "null");
    EXPECT_TRUE(BottlesWear(1));
    // The tap already changed ID_BOTTLE(); this separate value is checked once the panel has gone.
    EXPECT_EQ(GameConfig::ID_BOTTLE_SELECT, 1);
    // The next level starts in the chosen skin too.
    Play(MakeLevel(6, 4, {{1, 2}, {2, 1}, {}}));
    EXPECT_TRUE(BottlesWear(1));
}

TEST_F(Skins, RandomUnlockTakesTheLockedTileNumberedByTheDrawAndChoosesIt) {
    Open();
    Panel().randomSource = [] { return 7; };  // 7 mod 5 locked = 2: the third locked tile
    int coinEvents = 0;
    auto sub = GameConfig::OnChangeCoin.Subscribe([&] { ++coinEvents; });
    ASSERT_TRUE(Press("btnUnlockItem"));
    // The locked ids were 1 to 5, so index 2 is id 3. The draw counts through the locked tiles,
    // not through all tiles, where index 2 would be id 2.
    EXPECT_EQ(LockedTiles(), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_TRUE(GameConfig::IsUnlock(true, 3));
    EXPECT_EQ(GameConfig::ID_BOTTLE(), 3);
    EXPECT_EQ(State()["selected"], 3);
    EXPECT_EQ(GameConfig::COIN(), 0);
    EXPECT_EQ(coinEvents, 1);
    EXPECT_EQ(Panel().countLockedItem, 4);

    // A double tap unlocks one skin; after the pause the button acts again.
    ASSERT_TRUE(Press("btnUnlockItem"));
    sim->Frames(3);
    // Still inside kUnlockPause: the press finds the button, but the number of locked tiles must
    // stay at 4.
    ASSERT_TRUE(Press("btnUnlockItem"));
    EXPECT_EQ(LockedTiles().size(), 4u);
    Rest();
    ASSERT_TRUE(Press("btnUnlockItem"));  // 7 mod 4 = 3: tile 5
    EXPECT_EQ(LockedTiles(), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(GameConfig::ID_BOTTLE(), 5);
}

TEST_F(Skins, TheLastUnlockHidesTheButtonsAndNothingLeftToUnlockDoesNothing) {
    // Leaves id 5 as the only locked bottle. Any draw mod 1 is 0, so the result is certain without
    // setting randomSource.
    for (int id = 1; id < 5; ++id) GameConfig::Unlock(true, id);
    Open();
    ASSERT_TRUE(OnScreen("btnUnlockItem"));
    ASSERT_TRUE(Press("btnUnlockItem"));
    EXPECT_TRUE(LockedTiles().empty());
    EXPECT_EQ(GameConfig::ID_BOTTLE(), 5);
    EXPECT_FALSE(OnScreen("btnUnlockItem"));
    EXPECT_FALSE(OnScreen("btnViewAds"));
    EXPECT_TRUE(Panel().IsUnlockAllItem());
    // Reached without the buttons (a stale tap, a script): no division by zero, nothing changes.
    Rest();
    const std::string before = sim->PrefsJson();
    // Called directly because the hidden buttons can't be pressed. The pause has run out by now,
    // so it can't be the reason that nothing happens; the empty list of locked skins must be.
    Panel().OnClick_BtnRandomBuy();
    Panel().GetReward();
    EXPECT_EQ(sim->PrefsJson(), before);
    // Covers everything since SetUp() took the earlier toasts, so the successful random unlock
    // above must not have shown one either.
    EXPECT_TRUE(Engine::Toast::TakeShown().empty());
    // The other tab still has locked skins, and its buttons.
    ASSERT_TRUE(Press("tabBackground"));
    EXPECT_TRUE(OnScreen("btnUnlockItem"));
    ASSERT_TRUE(Press("tabBottle"));
    EXPECT_FALSE(OnScreen("btnUnlockItem"));
}

TEST_F(Skins, ANegativeBalanceRefusesTheRandomUnlock) {
    GameConfig::SetCOIN(-3);
    Open();
    ASSERT_TRUE(Press("btnUnlockItem"));
    EXPECT_EQ(LockedTiles().size(), 5u);
    EXPECT_EQ(Engine::Toast::TakeShown(), (std::vector<std::string>{"Not enoughs coins!"}));
    EXPECT_EQ(GameConfig::COIN(), -3);
}

// One row of the rewarded video table: how the scripted ads behave, then what the panel must have
// done.
struct VideoCase {
    const char* name;
    bool loaded, starts;
    int answer;  // -1: no answer, 0: not earned, 1: earned
    // Counts requests to show a video, including one that was refused: ScriptedAds adds to it
    // before it looks at starts.
    int shows;
    std::vector<int> locked;
    std::vector<std::string> toasts;
};

TEST_F(Skins, RewardedUnlockPaysOnlyAnEarnedVideoWithTheLowestLockedSkin) {
    const VideoCase cases[] = {
        {"earned", true, true, 1, 1, {2, 3, 4, 5}, {"Unlocked 01 Skin Bottle!"}},
        {"not earned", true, true, 0, 1, {1, 2, 3, 4, 5}, {"Rewarded video is not finished yet!"}},
        {"none ready", false, true, -1, 0, {1, 2, 3, 4, 5}, {"Rewarded video is not ready!"}},
        {"show did not start", true, false, -1, 1, {1, 2, 3, 4, 5}, {"Rewarded video is not ready!"}},
    };
    for (const VideoCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the game anew for each row, so the skin unlocked by the earned row isn't carried
        // into the next. The steps of SetUp() then have to be repeated.
        Start({});
        AnswerConsent();
        // Clears the counter and the stored callbacks of the previous row. It has to come before
        // Install(), because it also replaces the two subscriptions.
        ads = ScriptedAds{};
        ads.loaded = c.loaded;
        ads.starts = c.starts;
        ads.Install();
        Engine::Toast::TakeShown();
        Open();
        const size_t clicks = Clicks();
        ASSERT_TRUE(Press("btnViewAds"));
        EXPECT_EQ(Clicks(), clicks + 1);
        // Rows with -1 store no callback, and Answer() would throw from at() on the empty list.
        if (c.answer >= 0) ads.Answer(c.answer == 1);
        EXPECT_EQ(ads.shows, c.shows);
        EXPECT_EQ(LockedTiles(), c.locked);
        EXPECT_EQ(Engine::Toast::TakeShown(), c.toasts);
        EXPECT_FALSE(Panel().IsVideoPending());
        EXPECT_EQ(GameConfig::ID_BOTTLE(), c.answer == 1 ? 1 : 0);
    }
}

TEST_F(Skins, AVideoOutIgnoresMoreTapsAndADoubleAnswerPaysOnce) {
    Open();
    ASSERT_TRUE(Press("tabBackground"));
    GameConfig::Unlock(false, 1);
    ASSERT_TRUE(Press("tabBackground"));  // shows the tab again with 1 unlocked
    ASSERT_TRUE(Press("btnViewAds"));
    ASSERT_TRUE(Press("btnViewAds"));
    EXPECT_EQ(ads.shows, 1);
    EXPECT_TRUE(Panel().IsVideoPending());
    // Answer() leaves the callback in the list, so both calls run the same one, like a network
    // reporting one video twice.
    ads.Answer(true);
    ads.Answer(true);
    // Id 0 was open and id 1 unlocked above, so the reward takes id 2. A second payment would have
    // taken 3 as well.
    EXPECT_EQ(LockedTiles(), (std::vector<int>{3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(GameConfig::ID_BACKGROUND(), 2);
    EXPECT_EQ(Engine::Toast::TakeShown(), (std::vector<std::string>{"Unlocked 01 Background!"}));
}

TEST_F(Skins, ADevelopmentBuildPaysTheVideoButtonAtOnce) {
    Engine::Application::SetDevelopmentBuild(true);
    Open();
    ASSERT_TRUE(Press("btnViewAds"));
    // The reward came without asking the ads controller for a video, so there is no callback to
    // answer.
    EXPECT_EQ(ads.shows, 0);
    EXPECT_EQ(LockedTiles(), (std::vector<int>{2, 3, 4, 5}));
    ASSERT_TRUE(Press("btnViewAds"));  // a double tap
    EXPECT_EQ(LockedTiles().size(), 4u);
    // The flag is set on Application, not on the fixture, so the test switches it off itself.
    Engine::Application::SetDevelopmentBuild(false);
}

TEST_F(Skins, ARewardAfterThePanelClosedStillUnlocksChoosesAndReskinsOnce) {
    Play(MakeLevel(5, 4, {{1, 2}, {2, 1}, {}}));
    Open();
    ASSERT_TRUE(Press("btnViewAds"));
    int updates = 0;
    auto sub = SkinEvents::OnUpdateSkin.Subscribe([&] { ++updates; });
    ASSERT_TRUE(Press("btnClose"));
    sim->Wait(0.5f);
    ASSERT_FALSE(Panel().Showing());
    EXPECT_EQ(updates, 1);
    // The update on closing changes nothing visible, as no other skin has been chosen yet.
    EXPECT_TRUE(BottlesWear(0));

    ads.Answer(true);
    ads.Answer(true);  // a network that reports twice
    EXPECT_TRUE(GameConfig::IsUnlock(true, 1));
    EXPECT_FALSE(GameConfig::IsUnlock(true, 2));
    EXPECT_EQ(GameConfig::ID_BOTTLE(), 1);
    // One update from closing and one from the late reward; a third would mean that the repeated
    // answer was acted on.
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(BottlesWear(1));
    EXPECT_EQ(Engine::Toast::TakeShown(), (std::vector<std::string>{"Unlocked 01 Skin Bottle!"}));

    // Opened again, the panel shows it; a reward for the tab not shown is stored without a tile.
    Open();
    EXPECT_EQ(State()["selected"], 1);
    ASSERT_TRUE(Press("btnViewAds"));
    ASSERT_TRUE(Press("tabBackground"));
    // This is the second video of the test, so its callback is at index 1; index 0 is the one
    // already answered.
    ads.Answer(true, 1);
    EXPECT_TRUE(GameConfig::IsUnlock(true, 2));
    EXPECT_EQ(GameConfig::ID_BOTTLE(), 2);
    // All backgrounds but the first are still locked: the reward went to the bottles, the tab on
    // which the video was requested.
    EXPECT_EQ(LockedTiles().size(), 9u);
}

TEST_F(Skins, TheScriptedDriverPrintsThePanelAndGoesOnPastAMissingControl) {
    Open();
    std::istringstream script(
        "skins\nbutton tabBackground\nbutton No Such Thing\nskins\nbutton btnClose\nwait 0.5\nskins\n");
    std::ostringstream out, err;
    // The unknown button is reported on err, yet the run returns 0 and carries on with the
    // commands after it.
    EXPECT_EQ(sim->Run(script, out, err), 0);
    std::istringstream lines(out.str());
    std::string first, second, third;
    // The script has three skins commands and expects one line from each; the other commands must
    // add nothing to out, or the lines would shift.
    std::getline(lines, first);
    std::getline(lines, second);
    std::getline(lines, third);
    EXPECT_EQ(nlohmann::json::parse(first)["tab"], "bottle");
    EXPECT_EQ(nlohmann::json::parse(second)["tab"], "background");
    EXPECT_EQ(third, "null");
    // rfind with position 0 matches only at the start, so this checks that err begins with the
    // name of the command.
    EXPECT_EQ(err.str().rfind("button:", 0), 0u) << err.str();
    EXPECT_NE(err.str().find("No Such Thing"), std::string::npos);
}

}  // namespace
}  // namespace Vialora::Testing

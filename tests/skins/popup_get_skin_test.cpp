// The level-start try-out with the get-skin pop-up, and the backgrounds that follow the choice.
#include "core/game_seams.h"
#include "economy/game_config.h"
#include "platform/application.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "skins/skins_layout.h"
#include "skins/ui_background.h"
#include "tests/skins/skins_fixture.h"

namespace Vialora::Testing {
namespace {

// Starts each test with bottle skin 1 unlocked. Since 0 is the skin worn by default, the first one
// left to offer is 2, the number the tests below expect.
class GetSkin : public Skins {
protected:
    void SetUp() override {
        Skins::SetUp();
        Sim::InstallSkinPanels();
        // The first argument picks the kind of skin: true for bottles, false for backgrounds.
        GameConfig::Unlock(true, 1);
    }
    PopupGetSkin& Popup() { return *Sim::FindPopupGetSkin(); }
    // The board is the same each time; only the level number varies, and it decides whether a skin
    // is tried on and whether the pop-up appears.
    void PlayTryOut(int no) { Play(MakeLevel(no, 4, {{1, 2}, {2, 1}, {}})); }
};

TEST_F(GetSkin, LevelTwelveOffersTheFirstSkinNeitherUnlockedNorOfferedAndCloseTakesItOff) {
    PlayTryOut(12);
    ASSERT_TRUE(Popup().Showing());
    EXPECT_EQ(Popup().idBotlle, 2);
    EXPECT_TRUE(BottlesWear(2));
    // The offer is recorded as soon as it is made, not when it is accepted, so closing the pop-up
    // does not bring skin 2 round again.
    EXPECT_TRUE(GameConfig::IsRequestBottle(2));
    EXPECT_TRUE(OnScreen("btnGet"));
    // Gives the opening animation time to finish before the board is tapped.
    sim->Wait(0.4f);
    // The pop-up is modal: a tap on the board lands on it.
    Tap(0);
    EXPECT_FALSE(bottle(0).IsPending);

    ASSERT_TRUE(Press("btnClose"));
    sim->Wait(0.4f);
    EXPECT_FALSE(Popup().Showing());
    // Closing puts the chosen skin 0 back on the bottles and leaves skin 2 locked.
    EXPECT_TRUE(BottlesWear(0));
    EXPECT_EQ(GameConfig::ID_BOTTLE_SELECT, 0);
    EXPECT_FALSE(GameConfig::IsUnlock(true, 2));
    // The next offer goes to the next skin; levels that only try a skin show no pop-up.
    PlayTryOut(21);
    EXPECT_FALSE(Popup().Showing());
    EXPECT_TRUE(BottlesWear(3));
    PlayTryOut(22);
    EXPECT_TRUE(Popup().Showing());
    // Level 22 offers the same skin 3 that level 21 put on, so a try-on without the pop-up does
    // not use up a skin's offer.
    EXPECT_EQ(Popup().idBotlle, 3);
}

TEST_F(GetSkin, GettingTheSkinUnlocksChoosesAndKeepsItOnTheBottles) {
    PlayTryOut(12);
    ASSERT_TRUE(Press("btnGet"));
    EXPECT_EQ(ads.shows, 1);
    ads.Answer(false);  // not earned: the pop-up stays and the trial skin too
    EXPECT_TRUE(Popup().Showing());
    EXPECT_TRUE(BottlesWear(2));
    EXPECT_EQ(Engine::Toast::TakeShown(), (std::vector<std::string>{"Rewarded video is not finished yet!"}));

    ASSERT_TRUE(Press("btnGet"));
    ASSERT_TRUE(Press("btnGet"));  // the video is out: ignored
    // The unrewarded video counted 1 and the first of these two presses makes 2. The second press
    // adds nothing while that video is unanswered.
    EXPECT_EQ(ads.shows, 2);
    ads.Answer(true, 1);
    EXPECT_TRUE(GameConfig::IsUnlock(true, 2));
    EXPECT_EQ(GameConfig::ID_BOTTLE(), 2);
    EXPECT_TRUE(BottlesWear(2));
    sim->Wait(0.4f);
    EXPECT_FALSE(Popup().Showing());
    // A later level must not put the bottles back to skin 0, since skin 2 is now the player's
    // choice and no longer a trial.
    PlayTryOut(13);
    EXPECT_TRUE(BottlesWear(2));
}

TEST_F(GetSkin, ALateRewardAfterClosingStillGivesTheOfferedSkin) {
    // Without a loaded video the press only shows a message. The pop-up stays open, so the same
    // button can be pressed again once one is ready.
    ads.loaded = false;
    PlayTryOut(12);
    ASSERT_TRUE(Press("btnGet"));
    EXPECT_EQ(Engine::Toast::TakeShown(), (std::vector<std::string>{"Rewarded video is not ready!"}));
    ads.loaded = true;
    ASSERT_TRUE(Press("btnGet"));
    // Closes while the video is still unanswered. The trial skin comes off at once, yet the reward
    // below still unlocks and wears skin 2 without reopening the pop-up.
    ASSERT_TRUE(Press("btnClose"));
    sim->Wait(0.4f);
    EXPECT_TRUE(BottlesWear(0));
    ads.Answer(true);
    EXPECT_EQ(GameConfig::ID_BOTTLE(), 2);
    EXPECT_TRUE(BottlesWear(2));
    EXPECT_FALSE(Popup().Showing());
}

TEST_F(GetSkin, ADevelopmentBuildGetsTheSkinWithoutAVideo) {
    Engine::Application::SetDevelopmentBuild(true);
    PlayTryOut(12);
    ASSERT_TRUE(Press("btnGet"));
    EXPECT_EQ(ads.shows, 0);
    EXPECT_EQ(GameConfig::ID_BOTTLE(), 2);
    // The flag is set through a static function, so it is switched back for the tests that follow.
    Engine::Application::SetDevelopmentBuild(false);
}

TEST_F(GetSkin, APopUpLaidOutUnderAParentNotYetActiveStillHearsTheOffer) {
    Engine::GameObject& shared = Engine::GameObject::Create("SharedPanels");
    Engine::GameObject::DontDestroyOnLoad(&shared);
    // The parent is switched off before the pop-up is built, so its components are added while
    // inactive. It is switched on again before the level starts, and the offer must still reach
    // them.
    shared.SetActive(false);
    shared.AddComponent<Engine::RectTransform>();
    shared.AddComponent<Engine::Canvas>();
    auto* popup = BuildPopupGetSkin(&shared.transform()).GetComponent<PopupGetSkin>();
    shared.SetActive(true);
    PlayTryOut(12);
    ASSERT_TRUE(popup->Showing());
    EXPECT_EQ(popup->idBotlle, 2);
    // SetUp has already installed the skin panels, so the lookup may return a different pop-up. If
    // it does, that one must not be showing as well.
    EXPECT_FALSE(Popup().Showing() && &Popup() != popup);
    // Called on this very pop-up, since pressing by control name could reach the other one.
    popup->OnClick_BtnClose();
    EXPECT_TRUE(BottlesWear(0));
}

TEST_F(GetSkin, TheBackgroundAndItsDecorationFollowTheChoiceWhenThePanelCloses) {
    Engine::GameObject& canvas = Engine::GameObject::Create("Menu");
    canvas.AddComponent<Engine::RectTransform>();
    canvas.AddComponent<Engine::Canvas>();
    Engine::GameObject& bg = Engine::GameObject::Create("Background", &canvas.transform());
    bg.AddComponent<Engine::RectTransform>();
    auto& image = bg.AddComponent<Engine::Image>();
    bg.AddComponent<UIBackGround>();
    Engine::GameObject& decoration = Engine::GameObject::Create("Decoration", &canvas.transform());
    decoration.AddComponent<DecorateBackGround>();
    // Reads the sprite afresh on each call and gives an empty string when there is none.
    auto shows = [&] { return image.sprite() ? image.sprite()->name : std::string(); };
    EXPECT_EQ(shows(), "Images/Background/bg 1");
    EXPECT_TRUE(decoration.activeSelf());

    Open();
    ASSERT_TRUE(Press("tabBackground"));
    GameConfig::Unlock(false, 3);
    // Pressed again after the unlock so that the tiles are refreshed before "Skin 3" is chosen.
    ASSERT_TRUE(Press("tabBackground"));
    ASSERT_TRUE(Press("Skin 3"));
    EXPECT_EQ(GameConfig::ID_BACKGROUND(), 3);
    EXPECT_EQ(shows(), "Images/Background/bg 1");  // not before closing
    ASSERT_TRUE(Press("btnClose"));
    sim->Wait(0.4f);
    // Id 3 is the picture "bg 4", as file names count from 1. The decoration belongs to the
    // default background only, so it goes off here and returns with id 0.
    EXPECT_EQ(shows(), "Images/Background/bg 4");
    EXPECT_FALSE(decoration.activeSelf());

    Open();
    ASSERT_TRUE(Press("tabBackground"));
    ASSERT_TRUE(Press("Skin 0"));
    ASSERT_TRUE(Press("btnClose"));
    sim->Wait(0.4f);
    EXPECT_EQ(shows(), "Images/Background/bg 1");
    EXPECT_TRUE(decoration.activeSelf());
    // The tiles show the small thumbnails, not the full-screen pictures.
    Open();
    ASSERT_TRUE(Press("tabBackground"));
    const auto* tile = Panel().listItems[3]->imgBG;
    // Stops the test here if the tile or its sprite is missing, because the next line dereferences
    // both.
    ASSERT_TRUE(tile && tile->sprite());
    EXPECT_EQ(tile->sprite()->name, "Images/BackgroundItem/bg 4");
}

}  // namespace
}  // namespace Vialora::Testing

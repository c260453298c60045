/*
 * Drives the rating prompt, the share action and the consent panel by pressing their controls,
 * then checks stored preferences, opened addresses and the journal. The hooks installed by
 * ServicesTest append a word for each request to the ads side and each click sound, so comparing
 * the journal as a list also checks the order of side effects. The panels are reached through
 * their Instance and built when there is none, which lets a test show the same panel again after
 * an answer. Hiding is animated, so frames are stepped between an answer and the next showing.
 */
#include "core/game_manager.h"
#include "economy/game_config.h"
#include "economy/pref_manager.h"
#include "platform/application.h"
#include "platform/debug.h"
#include "services/services.h"
#include "services_fixture.h"

namespace Vialora::Testing {
namespace {

using Engine::ShowState;
using Strings = std::vector<std::string>;

class RatingTest : public ServicesTest {
protected:
    // Builds the prompt only when no instance exists and shows it only when it is not already
    // showing, so a test may call this repeatedly.
    RatingPopUp& ShownPrompt() {
        if (!RatingPopUp::Instance()) BuildRatingPopUp(canvas);
        RatingPopUp& p = *RatingPopUp::Instance();
        if (!p.Showing()) p.Show(false, nullptr);
        return p;
    }
};

TEST_F(RatingTest, PromptIsOfferedOnlyAboveTheThreshold) {
    struct Case {
        int count;
        int nextMin;  // -1: unset
        int rated;    // the int at "Rated"
        bool available;
    };
    // With no stored minimum 5 is refused and 6 accepted; with 62 stored, 62 is refused and 63
    // accepted, so the count must be strictly greater. A "Rated" value of 1 blocks the prompt even
    // at 1000, while 2 does not.
    for (const Case c : {Case{0, -1, 0, false}, Case{5, -1, 0, false}, Case{6, -1, 0, true}, Case{62, 62, 0, false},
                         Case{63, 62, 0, true}, Case{1000, -1, 1, false}, Case{1000, -1, 2, true}}) {
        GameManager::SetTOTAL_GAME_COUNT(c.count);
        // A value of -1 leaves the key unwritten, so the built-in minimum applies.
        if (c.nextMin >= 0) PrefManager::SetInt(RatingPopUp::kNextMinCountKey, c.nextMin);
        PrefManager::SetInt("Rated", c.rated);
        EXPECT_EQ(RatingPopUp::Available(), c.available) << c.count << " " << c.nextMin << " " << c.rated;
        // Clears the stored minimum and the rated value, which would otherwise carry over into the
        // next case.
        Engine::PreferencesStore::Instance().DeleteAll();
    }
}

TEST_F(RatingTest, LaterAtTwelveWaitsUntilTheCountPassesSixtyTwo) {
    GameManager::SetTOTAL_GAME_COUNT(12);
    RatingPopUp& prompt = ShownPrompt();
    ASSERT_TRUE(PressServicesControl("btnLater"));
    // The count of 12 moves the minimum to 62, which is 50 further on. As the comparison is
    // strict, 63 is the first count that offers the prompt again.
    EXPECT_EQ(PrefManager::GetInt(RatingPopUp::kNextMinCountKey), 62);
    EXPECT_EQ(journal, Strings{"click"});
    EXPECT_EQ(prompt.CurrentShowState(), ShowState::HideAnimation);
    Frames();
    EXPECT_EQ(prompt.CurrentShowState(), ShowState::Hide);
    EXPECT_FALSE(PressServicesControl("btnLater"));  // hidden controls cannot be pressed

    GameManager::SetTOTAL_GAME_COUNT(62);
    EXPECT_FALSE(RatingPopUp::Available());
    GameManager::SetTOTAL_GAME_COUNT(63);
    EXPECT_TRUE(RatingPopUp::Available());
    EXPECT_FALSE(GameConfig::Rated());
}

TEST_F(RatingTest, RateCountsOnlyWhenTheStorePageWasTaken) {
    GameManager::SetTOTAL_GAME_COUNT(20);
    // openedUrls is compared as a whole list further down, so it has to start empty.
    Engine::Application::ClearOpenedUrls();
    backend.Urls().SetAvailable(false);
    ShownPrompt();
    ASSERT_TRUE(PressServicesControl("btnRate"));
    // The hooks run in this order even when the address cannot be opened. Only the rated state
    // depends on the result, so the prompt remains available at count 20.
    EXPECT_EQ(journal, (Strings{"leaving", "click", "left"}));
    EXPECT_FALSE(RatingButton::Rated());
    EXPECT_TRUE(RatingPopUp::Available());
    EXPECT_TRUE(Engine::Application::openedUrls().empty());

    Frames();
    backend.Urls().SetAvailable(true);
    ShownPrompt();
    ASSERT_TRUE(PressServicesControl("btnRate"));
    EXPECT_TRUE(RatingButton::Rated());
    EXPECT_EQ(PrefManager::GetInt("Rated"), 1);
    EXPECT_EQ(Engine::Application::openedUrls(), Strings{"market://details?id=" + Engine::Application::identifier()});
    // A huge count and a minimum of 0 remove the other reasons to refuse, so only the rated state
    // can make this false.
    GameManager::SetTOTAL_GAME_COUNT(100000);
    PrefManager::SetInt(RatingPopUp::kNextMinCountKey, 0);
    EXPECT_FALSE(RatingPopUp::Available());
}

TEST_F(RatingTest, RatingButtonOpensTheStorePage) {
    auto& go = Engine::GameObject::Create("RatingButton", canvas);
    go.AddComponent<Engine::RectTransform>();
    go.AddComponent<Engine::Image>();
    auto& button = go.AddComponent<Engine::Button>();
    go.AddComponent<RatingButton>();
    button.Click();
    EXPECT_TRUE(RatingButton::Rated());
    // The standalone button journals only "left", without the "leaving" and "click" that the
    // prompt's button adds.
    EXPECT_EQ(journal, Strings{"left"});
}

TEST_F(RatingTest, ShareHandsTheExactTextAndTitleToTheSheet) {
    // An identifier made up for this test shows that the shared link is built from the current
    // value.
    Engine::Application::SetIdentifier("com.example.sorter");
    ShareGame();
    ASSERT_EQ(Engine::Share::Shared().size(), 1u);
    EXPECT_EQ(Engine::Share::Shared()[0].text, "Download and play with me!\nmarket://details?id=com.example.sorter");
    EXPECT_EQ(Engine::Share::Shared()[0].title, "Select App To Share With");
    EXPECT_EQ(journal, (Strings{"leaving", "click"}));
    Engine::Application::SetIdentifier("com.vialora.colorsort");
}

class ConsentTest : public ServicesTest {
protected:
    // Steps frames before returning so that the opening animation is over and the controls can be
    // pressed.
    ConsentPanel& Shown() {
        if (!ConsentPanel::Instance()) BuildConsentPanel(canvas);
        ConsentPanel& p = *ConsentPanel::Instance();
        if (!p.Showing()) p.Show(true, nullptr);
        Frames();
        return p;
    }
    // Both policy settings are static and outlive the test object, so they are put back for the
    // tests that follow.
    void TearDown() override {
        GameManager::ENABLE_POLICY = false;
        GameManager::POLICY_LINK.clear();
        ServicesTest::TearDown();
    }
};

TEST_F(ConsentTest, EachAnswerIsWrittenAndReachesTheAdRequests) {
    Engine::LogCapture log;
    ConsentPanel& panel = Shown();
    EXPECT_FALSE(GameConfig::HaveSetupConsent());
    EXPECT_FALSE(panel._privatePolicyBtn->gameObject().activeSelf());  // ENABLE_POLICY is off
    EXPECT_FALSE(PressServicesControl("_privatePolicyBtn"));

    backend.Tap({540.0f, 880.0f});  // a real tap on "btnYes": pressed, then released
    backend.StepFrames(2);
    EXPECT_TRUE(GameConfig::ConsentActive());
    EXPECT_TRUE(log.Contains("Yes"));
    Frames();
    EXPECT_EQ(panel.CurrentShowState(), ShowState::Hide);

    Shown();
    ASSERT_TRUE(PressServicesControl("btnNo"));
    EXPECT_FALSE(GameConfig::ConsentActive());
    // Tells a "No" apart from a question that was never answered: this was false before the first
    // answer.
    EXPECT_TRUE(GameConfig::HaveSetupConsent());
    EXPECT_TRUE(log.Contains("No"));
    // Each answer reaches the ads hook before its click sound, and the second answer initialises
    // the ads again with the new choice.
    EXPECT_EQ(journal, (Strings{"init:yes", "click", "init:no", "click"}));
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(ConsentTest, PrivacyOpensThePolicyAndRefusesAnEmptyLink) {
    GameManager::ENABLE_POLICY = true;
    Engine::Application::ClearOpenedUrls();
    ConsentPanel& panel = Shown();
    EXPECT_TRUE(panel._privatePolicyBtn->gameObject().activeSelf());

    // Capturing starts after the panel is up, so the single error counted below comes from
    // pressing with an empty link.
    Engine::LogCapture log;
    ASSERT_TRUE(PressServicesControl("_privatePolicyBtn"));
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(journal.empty());  // a refused address does not leave the app
    EXPECT_TRUE(Engine::Application::openedUrls().empty());

    GameManager::POLICY_LINK = "https://example.org/privacy";
    ASSERT_TRUE(PressServicesControl("_privatePolicyBtn"));
    EXPECT_EQ(journal, Strings{"left"});
    EXPECT_EQ(Engine::Application::openedUrls(), Strings{"https://example.org/privacy"});
    EXPECT_EQ(panel.CurrentShowState(), ShowState::Show);  // the question is still to be answered
}

}  // namespace
}  // namespace Vialora::Testing

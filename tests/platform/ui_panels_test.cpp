// The panel framework: show states and their order, animated shows and hides, dependent objects,
// the dialog, the loading bar, the toast, and taps blocked behind a modal panel.
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/input.h"
#include "platform/time.h"
#include "platform/ui/loading_panel.h"
#include "platform/ui/pop_up_panel.h"
#include "platform/ui/show_hidable.h"
#include "platform/ui/toast.h"
#include "platform/ui/ui_sounds.h"
#include "tests/platform/ui_fixture.h"

namespace UiTest {
namespace {

using namespace Engine;

// Builds panels of any type and records each change of their shown state, so tests can check both
// the order and the moment of the changes.
class Panels : public UiFixture {
protected:
    // An inactive full-screen panel, as the layouts build them; with "Show"/"Hide" states of 0.3 s.
    template <typename P>
    P& MakePanel(const char* name, bool animated) {
        // Each panel gets a canvas of its own, whose order a test can raise without touching other
        // controls.
        Canvas& canvas = MakeCanvas();
        auto& rt = MakeRect(name, canvas.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        GameObject& go = rt.gameObject();
        // Off before the panel component is added, so that the panel starts out hidden.
        go.SetActive(false);
        P& panel = go.AddComponent<P>();
        if (animated) {
            auto& a = go.AddComponent<Animator>();
            // Keeps the animation running while the time scale is 0, which the tests with a paused
            // game rely on.
            a.SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
            a.AddState("Show", 0.3f);
            a.AddState("Hide", 0.3f);
            panel.anim = &a;
        }
        // There is room for one subscription, so a second MakePanel in the same test would
        // overwrite the first panel's.
        sub = panel.ShowStateChanged.Subscribe([this](ShowHidable*, bool v) { changes.push_back(v); });
        return panel;
    }
    // True for each time the panel became shown, false for each time it became hidden, oldest
    // first.
    std::vector<bool> changes;
    Subscription sub;
};

TEST_F(Panels, ShowAndHideWithoutAnimationPassTheMiddleStatesInsideTheCall) {
    auto& p = MakePanel<ShowHidable>("P", false);
    int done = 0;
    p.Show(true, [&] { ++done; });  // no animator: as if not animated
    EXPECT_EQ(p.CurrentShowState(), ShowState::Show);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    // Showing a panel that is already shown throws, and its callback must not run: the count stays
    // at 1.
    EXPECT_THROW(p.Show(false, [&] { ++done; }), InvalidOperationError);
    EXPECT_EQ(done, 1);
    p.Hide(false, [&] { ++done; });
    EXPECT_EQ(p.CurrentShowState(), ShowState::Hide);
    EXPECT_FALSE(p.Showing());
    LogCapture log;
    // Hiding a hidden panel is milder than showing a shown one: it logs, drops the callback and
    // reports no change.
    p.Hide(false, [&] { ++done; });
    EXPECT_TRUE(log.Contains("Not showing!!!"));
    EXPECT_EQ(done, 2);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(Panels, AnimatedHideStaysVisibleUntilTheHideStateAlmostEndsAlsoWithTheGamePaused) {
    auto& p = MakePanel<ShowHidable>("P", true);
    // Stops game time, so the frames below move the panel on only if it runs on real time.
    Time::SetTimeScale(0);
    int shown = 0, hidden = 0;
    p.Show(true, [&] { ++shown; });
    EXPECT_EQ(p.CurrentShowState(), ShowState::ShowAnimation);
    EXPECT_TRUE(p.Showing());
    // The 0.3 s state ends between the 10th and the 20th frame, so the panel is checked on both
    // sides of that point without depending on the exact frame.
    backend.StepFrames(10);
    EXPECT_EQ(shown, 0);
    backend.StepFrames(10);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(p.CurrentShowState(), ShowState::Show);

    p.Hide(true, [&] { ++hidden; });
    backend.StepFrames(15);
    EXPECT_EQ(p.CurrentShowState(), ShowState::HideAnimation);
    EXPECT_TRUE(p.Showing());
    // The change to hidden is reported only once the hide has played out, so the list still holds
    // just the show.
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    backend.StepFrames(10);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(p.Showing());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

// What a watcher of the whole screen hears: a panel up once its show has played out, gone once
// hidden, and the same when it is deactivated and activated again as shown.
TEST_F(Panels, AnyPanelSaysWhenItIsUpAndWhenItIsGone) {
    auto& p = MakePanel<ShowHidable>("P", true);
    std::vector<std::pair<std::string, bool>> heard;
    // Shared by all panels, which is why the handler is told which panel it was.
    Subscription any = ShowHidable::AnyUpOrGone.Subscribe(
        [&](ShowHidable& panel, bool up) { heard.emplace_back(panel.gameObject().name(), up); });
    p.Show(true, nullptr);
    backend.StepFrames(10);
    EXPECT_TRUE(heard.empty()) << "up while its show still plays";
    backend.StepFrames(10);
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, bool>>{{"P", true}}));
    // Neither call is followed by a step: going inactive reports "gone" and coming back reports
    // "up" at once, since the panel still counts as shown.
    p.gameObject().SetActive(false);
    p.gameObject().SetActive(true);
    p.Hide(false, nullptr);
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, bool>>{{"P", true}, {"P", false}, {"P", true}, {"P", false}}));
}

TEST_F(Panels, DependentObjectsFollowThePanelAndADestroyedOneIsSkipped) {
    auto& p = MakePanel<ShowHidable>("P", false);
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    // Both start inactive, so that the show has something to change.
    a.SetActive(false);
    b.SetActive(false);
    p.dependObjects = {Alive<GameObject>(&a), Alive<GameObject>(&b)};
    p.Show(false, nullptr);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
    // The panel's list still holds an entry for this object. The step completes the destruction,
    // and the hide must then pass over that entry and still reach the first one.
    GameObject::Destroy(&b);
    backend.Step();
    p.Hide(false, nullptr);
    EXPECT_FALSE(a.activeSelf());
}

TEST_F(Panels, DialogButtonsHideThenCallThenClickAndTooManyButtonsChangesNothing) {
    auto& p = MakePanel<PopUpPanel>("PopUpPanel", true);
    // Each button has a Text child, which is where the panel writes the caption, as the check for
    // "No" below shows.
    for (int i = 0; i < 2; ++i) {
        auto& brt = MakeBox(i == 0 ? "B0" : "B1", p.transform(), {0, 0}, {200, 80});
        auto& b = brt.gameObject().AddComponent<Button>();
        auto& label = MakeBox("Label", brt.transform(), {0, 0}, {200, 80});
        label.gameObject().AddComponent<Text>();
        p._buttons.push_back(&b);
    }
    std::vector<std::string> journal;
    Subscription click = UiSounds::Click.Install([&] { journal.push_back("click"); });
    p.ShowAsConfirmation("Skip", "Sure?", [&](bool yes) {
        // Noting the state at the time of the call proves the order: HideAnimation means the hide
        // had already begun when the answer arrived.
        journal.push_back(std::string(yes ? "yes" : "no") + ":" + ShowStateName(p.CurrentShowState()));
    });
    // Longer than the 0.3 s show, so the dialog is fully up before a button is pressed.
    backend.StepFrames(30);
    ASSERT_EQ(p.CurrentShowState(), ShowState::Show);
    EXPECT_EQ(p._buttons[1]->gameObject().GetComponentInChildren<Text>()->text(), "No");
    p._buttons[1]->Click();
    EXPECT_EQ(journal, (std::vector<std::string>{"no:HideAnimation", "click"}));

    // Asked again while it animates out: the new dialog shows, nothing is lost.
    p.ShowAsInfo("Sorry", "No video", nullptr);
    EXPECT_EQ(p.CurrentShowState(), ShowState::ShowAnimation);
    backend.StepFrames(30);
    EXPECT_EQ(p.CurrentShowState(), ShowState::Show);
    // An info dialog needs one button, so the second is switched off rather than left with its old
    // caption.
    EXPECT_FALSE(p._buttons[1]->gameObject().activeSelf());

    PopUpPanel::ViewModel three{"t", "m", {{"a", nullptr}, {"b", nullptr}, {"c", nullptr}}};
    try {
        // The count is checked before the model is stored, which is why the title is still "Sorry"
        // afterwards.
        p.SetMViewModel(three);
        ADD_FAILURE() << "three buttons on a two-button dialog";
    } catch (const InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Too Many Buttons");
    }
    EXPECT_EQ(p.MViewModel().Title, "Sorry");
}

TEST_F(Panels, LoadingBarFillsAtItsSpeedAndClampsAboveOne) {
    auto& p = MakePanel<LoadingPanel>("LoadingPanel", false);
    auto& bar = MakeBox("Bar", p.transform(), {0, 0}, {800, 40}).gameObject().AddComponent<Image>();
    bar.SetType(ImageType::Filled);
    p.process = &bar;
    // Only the upper end is limited: 1.7 becomes 1, while -0.5 is kept as it is.
    p.SetBarPercent(1.7f);
    EXPECT_FLOAT_EQ(p.BarPercent(), 1.0f);
    p.SetBarPercent(-0.5f);
    EXPECT_FLOAT_EQ(p.BarPercent(), -0.5f);
    // Clears the -0.5 from the check above, so that the bar fills from empty.
    p.SetBarPercent(0.0f);
    p.SetSpeed(0.0f);  // counts as 1
    EXPECT_FLOAT_EQ(p.Speed(), 1.0f);
    // Speed 2 fills the bar in half a second, with game time stopped below to show that the fill
    // does not depend on it.
    p.SetSpeed(2.0f);
    Time::SetTimeScale(0);
    p.Show(false, nullptr);
    backend.StepFrames(15);
    // Halfway through, out-quad gives 1 - (1 - 0.5)^2 = 0.75; the wide tolerance allows for a
    // frame more or less.
    EXPECT_NEAR(bar.fillAmount(), 0.75f, 0.1f);  // half the time, on the default ease (out-quad)
    backend.StepFrames(20);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(p.BarPercent(), 0.0f);  // back to 0 for the next load; the bar stays full
}

TEST_F(Panels, ToastsReplaceEachOtherAndGoAfterTwoSecondsOfRealTime) {
    Toast::ShowShortText("Rewarded video is not ready!");
    backend.StepFrames(60);
    Toast::ShowShortText("Sorry");
    EXPECT_EQ(Toast::Current(), "Sorry");
    Time::SetTimeScale(0);
    // By now 160 frames have passed since the first toast, more than one lasts. "Sorry" is still
    // up, so replacing a toast must also end the old one's countdown.
    backend.StepFrames(100);
    EXPECT_EQ(Toast::Current(), "Sorry");
    backend.StepFrames(25);
    EXPECT_EQ(Toast::Current(), "");
    // Every text shown is listed in order, the replaced one included.
    EXPECT_EQ(Toast::TakeShown(), (std::vector<std::string>{"Rewarded video is not ready!", "Sorry"}));
}

TEST_F(Panels, AModalPanelBlocksTapsBehindItWhileVisibleItsHideIncluded) {
    Canvas& under = MakeCanvas("Under", 0);
    auto& brt = MakeBox("Behind", under.transform(), {0, 0}, {300, 300});
    brt.gameObject().AddComponent<Image>();
    auto& behind = brt.gameObject().AddComponent<Button>();
    int taps = 0;
    Subscription s = behind.onClick.Subscribe([&] { ++taps; });

    auto& p = MakePanel<ShowHidable>("Modal", true);
    p.gameObject().GetComponent<RectTransform>();
    // The button's canvas is at 0, so 5 puts the modal in front of it; the blocker only catches
    // taps meant for what lies behind.
    p.transform().parent()->gameObject().GetComponent<Canvas>()->SetSortingOrder(5);
    AddTapBlocker(p.gameObject());
    auto tapCentre = [&] {
        backend.Tap({540.0f, 960.0f});
        backend.StepFrames(2);
    };
    // The panel is still inactive, and so is its blocker: the button gets this tap.
    tapCentre();
    EXPECT_EQ(taps, 1);
    p.Show(true, nullptr);
    // Taps during the show animation, which these two frames do not finish.
    tapCentre();
    EXPECT_EQ(taps, 1);
    backend.StepFrames(20);
    p.Hide(true, nullptr);
    tapCentre();  // still animating out
    EXPECT_EQ(taps, 1);
    // Together with the two frames of the tap this outlasts the 0.3 s hide, after which the button
    // can be reached again.
    backend.StepFrames(20);
    tapCentre();
    EXPECT_EQ(taps, 2);
}

}  // namespace
}  // namespace UiTest

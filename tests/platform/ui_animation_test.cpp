// Animator states (normalized time, speed, hashes, scaled and unscaled time), keyframe animations
// with completion, and the UI tweens.
#include "platform/debug.h"
#include "platform/time.h"
#include "platform/tween_manager.h"
#include "tests/platform/ui_fixture.h"

using namespace Engine;

namespace {

class UiAnimationTest : public UiTest::UiFixture {
protected:
    // No default state is set, so the animator stays idle until a test calls Play.
    Animator& MakeAnimator() {
        auto& a = GameObject::Create("panel").AddComponent<Animator>();
        a.AddState("Show", 1.0f);
        a.AddState("Idle", 0.5f, true);
        return a;
    }
};

TEST(AnimatorHash, IsThirtyTwoBitFnv1a) {
    // A static_assert also requires that the hash can be computed at compile time.
    static_assert(Animator::StringToHash("") == static_cast<int>(0x811c9dc5u));
    // The hash is unsigned but returned as int, so values above 0x7fffffff turn negative: this one
    // is -468965076.
    EXPECT_EQ(Animator::StringToHash("a"), static_cast<int>(0xe40c292cu));
    EXPECT_EQ(Animator::StringToHash("foobar"), static_cast<int>(0xbf9cf968u));
    EXPECT_NE(Animator::StringToHash("Show"), Animator::StringToHash("Hide"));
}

TEST_F(UiAnimationTest, NormalizedTimeAdvancesWithScaledTimeAndSpeed) {
    auto& a = MakeAnimator();
    std::vector<std::string> finished;
    auto sub = a.onStateFinished.Subscribe([&](const std::string& s) { finished.push_back(s); });
    // Before the first Play there is no current state, and the hash reads 0.
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().shortNameHash, 0);

    a.Play("Show");
    EXPECT_TRUE(a.IsInState("Show"));
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Show"));
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().shortNameHash, Animator::StringToHash("Show"));
    backend.StepFrames(30);
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-3f);

    a.SetSpeed(2.0f);
    // 15 frames are 0.25 s, doubled by the speed to 0.5 s, which fills the second half of the
    // state.
    backend.StepFrames(15);
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo().normalizedTime, 1.0f, 1e-3f);
    // Rounding may put the end a frame later, so the event is checked after some extra frames.
    // They also show that it fires only once.
    backend.StepFrames(15);
    EXPECT_EQ(finished, (std::vector<std::string>{"Show"}));

    // Playing again starts over, also in the same state.
    a.Play("Show");
    // The restart takes effect inside Play, before any frame.
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
}

TEST_F(UiAnimationTest, UnscaledModeRunsWhileTheGameIsPaused) {
    auto& scaled = MakeAnimator();
    auto& unscaled = MakeAnimator();
    unscaled.SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    scaled.Play("Show");
    unscaled.Play("Show");
    Time::SetTimeScale(0.0f);
    backend.StepFrames(30);
    EXPECT_FLOAT_EQ(scaled.GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
    EXPECT_NEAR(unscaled.GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-3f);
    Time::SetTimeScale(0.5f);
    // 30 frames at half speed give the scaled animator 0.25 s of its one-second state.
    backend.StepFrames(30);
    EXPECT_NEAR(scaled.GetCurrentAnimatorStateInfo().normalizedTime, 0.25f, 1e-3f);
}

TEST_F(UiAnimationTest, LoopingStatesCountLoopsAndNeverFinish) {
    auto& a = MakeAnimator();
    int finished = 0;
    auto sub = a.onStateFinished.Subscribe([&](const std::string&) { ++finished; });
    a.Play("Idle");
    backend.StepFrames(75);  // 1.25 s of a 0.5 s loop
    // Normalized time is not wrapped at 1: 1.25 / 0.5 = 2.5 means two full rounds and half of a
    // third.
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo().normalizedTime, 2.5f, 1e-3f);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().loop);
    EXPECT_EQ(finished, 0);
}

TEST_F(UiAnimationTest, UnknownStatesAreLoggedAndChangeNothing) {
    auto& a = MakeAnimator();
    a.Play("Show");
    // The capture starts after the valid Play, so the two errors belong to the two bad calls, one
    // by name and one by hash.
    LogCapture log;
    a.Play("Missing");
    a.Play(12345);
    EXPECT_EQ(log.ErrorCount(), 2);
    EXPECT_TRUE(a.IsInState("Show"));
}

TEST_F(UiAnimationTest, StateKeyframesPoseTheObjectAndTheDefaultStatePlaysOnEnable) {
    auto& go = GameObject::Create("popup");
    // Inactive while it is set up, so that the state and the default exist by the time the
    // component is enabled.
    go.SetActive(false);
    auto& a = go.AddComponent<Animator>();
    a.AddState("Show", 1.0f, false, {{.time = 0, .scale = glm::vec3(0)}, {.time = 1, .scale = glm::vec3(1)}});
    a.SetDefaultState("Show");
    go.SetActive(true);
    EXPECT_TRUE(a.IsInState("Show"));
    // The first keyframe is applied during SetActive, so the popup does not show at full size for
    // a frame.
    EXPECT_EQ(go.transform().LocalScale(), glm::vec3(0));
    backend.StepFrames(30);
    EXPECT_NEAR(go.transform().LocalScale().x, 0.5f, 1e-3f);
    // 90 frames in total, half a second past the end: the last keyframe's pose is held.
    backend.StepFrames(60);
    EXPECT_EQ(go.transform().LocalScale(), glm::vec3(1));
}

class KeyframeAnimationTest : public UiTest::UiFixture {
protected:
    void SetUp() override {
        // This override replaces the base version, so the base has to be called first; the canvas
        // is made on what it sets up.
        UiFixture::SetUp();
        auto& canvas = MakeCanvas();
        rect = &MakeBox("gift", canvas.transform(), {0, 0}, {300, 300});
        image = &rect->gameObject().AddComponent<Image>();
        gift = &rect->gameObject().AddComponent<KeyframeAnimation>();
        gift->AddAnimation("open", {{.time = 0, .position = glm::vec3(0), .scale = glm::vec3(0.5f)},
                                    {.time = 0.5f, .position = glm::vec3(0, 100, 0), .scale = glm::vec3(1.0f)}});
        // These keyframes set only rotation and colour, which leaves position and scale as open
        // left them. The first and last are equal, so the loop closes without a jump.
        gift->AddAnimation("idle", {{.time = 0, .rotation = -5.0f, .color = glm::vec4(1)},
                                    {.time = 0.25f, .rotation = 5.0f, .color = glm::vec4(1, 1, 0, 1)},
                                    {.time = 0.5f, .rotation = -5.0f, .color = glm::vec4(1)}});
        // The subscription is kept in a member because the handler is disconnected as soon as it
        // is dropped.
        sub = gift->onComplete.Subscribe([this](const std::string& name) {
            completed.push_back(name);
            // Starts the next animation from inside the completion event of the previous one, so
            // the component must allow SetAnimation while it is reporting an end.
            if (name == "open") gift->SetAnimation("idle", true);
        });
    }
    // These pointers do not own anything. They belong to the gift object and must not be used
    // after it is destroyed.
    RectTransform* rect = nullptr;
    Image* image = nullptr;
    KeyframeAnimation* gift = nullptr;
    std::vector<std::string> completed;
    Subscription sub;
};

TEST_F(KeyframeAnimationTest, OpenPlaysOnceThenIdleLoops) {
    EXPECT_TRUE(gift->SetAnimation("open", false));
    // SetAnimation applies the first keyframe at once, without a frame.
    EXPECT_EQ(rect->transform().LocalScale(), glm::vec3(0.5f));
    backend.StepFrames(15);
    EXPECT_NEAR(rect->transform().LocalScale().x, 0.75f, 1e-3f);
    EXPECT_NEAR(rect->anchoredPosition().y, 50.0f, 1e-2f);
    // The 30th frame ends open, and the handler has switched to idle by the time the step returns.
    backend.StepFrames(15);
    EXPECT_EQ(completed, (std::vector<std::string>{"open"}));
    EXPECT_EQ(gift->currentAnimation(), "idle");
    EXPECT_TRUE(gift->loop());
    EXPECT_EQ(rect->anchoredPosition(), glm::vec2(0, 100));  // open's last pose stays

    backend.StepFrames(15);
    EXPECT_NEAR(image->color().b, 0.0f, 1e-3f);  // idle's yellow at a quarter second
    backend.StepFrames(60);                      // two more rounds of idle
    // Idle has now run 75 frames, or 1.25 s, and ended a round at 0.5 s and at 1.0 s. Unlike a
    // looping animator state, a looping keyframe animation reports each round.
    EXPECT_EQ(completed, (std::vector<std::string>{"open", "idle", "idle"}));
    EXPECT_TRUE(gift->IsPlaying());
}

TEST_F(KeyframeAnimationTest, UnknownAnimationIsLoggedAndTheCurrentOnePlaysOn) {
    gift->SetAnimation("idle", true);
    LogCapture log;
    EXPECT_FALSE(gift->SetAnimation("shake", false));
    // The failed call returns false and logs one error, but does not stop or restart what is
    // playing.
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(gift->currentAnimation(), "idle");
}

TEST_F(KeyframeAnimationTest, DestroyedMidwayStopsQuietly) {
    gift->SetAnimation("open", false);
    backend.StepFrames(5);
    GameObject::Destroy(&rect->gameObject());
    LogCapture log;
    // Open would have ended after 30 frames. With 5 before and 40 here, a completion would have
    // shown up if the animation had survived its object.
    backend.StepFrames(40);
    EXPECT_TRUE(completed.empty());
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(UiAnimationTest, UiTweensReachTheirTargetsAndDieWithTheirComponent) {
    auto& canvas = MakeCanvas();
    auto& rt = MakeBox("bar", canvas.transform(), {0, 0}, {100, 100});
    auto& image = rt.gameObject().AddComponent<Image>();
    image.SetType(ImageType::Filled);
    image.SetFillAmount(0);
    UiTweens::FillAmount(image, 1.0f, 0.5f);
    UiTweens::Fade(image, 0.0f, 0.5f);
    UiTweens::AnchorPosX(rt, -492.0f, 0.5f);
    // A tenth of a second longer than the tweens, so that they have ended and set their exact
    // targets, which the checks compare closely.
    backend.RunFor(0.6f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(image.color().a, 0.0f);
    EXPECT_EQ(rt.anchoredPosition(), glm::vec2(-492.0f, 0));

    // An endless tween and one of 5 s cannot finish by themselves here. The count of 2 also shows
    // that the three earlier ones have been removed.
    UiTweens::AnchorPosY(rt, 150.0f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    UiTweens::Color(image, {1, 0, 0, 1}, 5.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 2);
    // The target is the component a tween was made for, so this ends the position tween and leaves
    // the image's colour tween, though both sit on the same object.
    EXPECT_EQ(Tweens::Kill(&rt), 1);
    GameObject::Destroy(&image);  // the component alone; its object lives on
    backend.Step();
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace

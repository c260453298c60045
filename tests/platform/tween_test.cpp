/*
 * Runs tweens on the headless backend by stepping frames of 1/60 s and checks the values they
 * write. A tween is only registered when it is created; its start value is read at its first step,
 * and later frames move it on until it completes, is killed or loses its target. Callbacks write
 * to locals of the test by reference, so no frame may run once a test body has returned. The
 * fixture's reset separates the tests, since tweens and the time scale are shared by the process.
 */
#include <gtest/gtest.h>

#include "platform/backend/headless/headless_backend.h"
#include "platform/game_object.h"
#include "platform/process_state.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"
#include "platform/tween_manager.h"

using namespace Engine;

namespace {

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProcessState(); }
    void TearDown() override { ResetProcessState(); }
    HeadlessBackend backend;
};

TEST_F(TweenTest, MovesFromWhereTheTargetIsWhenItStartsAndCompletesOnce) {
    auto& go = GameObject::Create("a");
    go.transform().SetPosition({1, 0, 0});
    int completed = 0;
    Tweens::Move(go.transform(), {3, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    go.transform().SetPosition({2, 0, 0});  // before the tween's first step
    backend.StepFrames(15);
    // 15 frames are half of the 0.5 s, so x is 2 + 0.5 × (3 - 2) = 2.5. Had the start been read at
    // creation, it would be 2.0.
    EXPECT_NEAR(go.transform().Position().x, 2.5f, 1e-4);
    // This goes 15 frames past the end, to show that the value holds and the callback does not
    // fire again.
    backend.StepFrames(30);
    EXPECT_FLOAT_EQ(go.transform().Position().x, 3.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, YoyoLoopsComeBackAndEndlessLoopsNeverComplete) {
    float v = 0;
    bool done = false;
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { done = true; });
    // Each loop takes 0.5 s, so 0.75 s is one way up and half of the way back.
    backend.StepFrames(45);
    EXPECT_NEAR(v, 0.5f, 1e-4);  // on the way back
    backend.StepFrames(15);
    EXPECT_TRUE(done);
    EXPECT_NEAR(v, 0.0f, 1e-4);

    float w = 0;
    bool wDone = false;
    Tweens::To([&] { return w; }, [&](float x) { w = x; }, 1.0f, 0.1f).SetLoops(-1).OnComplete([&] { wDone = true; });
    // Two seconds are about twenty rounds of 0.1 s, and not one of them counts as completion.
    backend.StepFrames(120);
    EXPECT_FALSE(wDone);
}

TEST_F(TweenTest, IgnoreTimeScaleAndKillByTarget) {
    auto& go = GameObject::Create("a");
    auto& r = go.AddComponent<SpriteRenderer>();
    Time::SetTimeScale(0.0f);
    bool realFired = false, scaledFired = false;
    Tweens::DelayedCall(
        0.2f, [&] { realFired = true; }, true);
    Tweens::DelayedCall(
        0.2f, [&] { scaledFired = true; }, false);
    Tweens::Fade(r, 0.0f, 1.0f).SetUpdate(true);
    // The delay of 0.2 s is 12 frames; one more allows for rounding. The one-second fade is still
    // under way.
    backend.StepFrames(13);
    EXPECT_TRUE(realFired);
    EXPECT_FALSE(scaledFired);
    EXPECT_LT(r.color().a, 1.0f);
    // Kill returns how many tweens it ended. The delayed calls do not have the renderer as target
    // and are not counted, and the colour stays where the fade had brought it.
    EXPECT_EQ(Tweens::Kill(&r), 1);
    const float a = r.color().a;
    backend.StepFrames(10);
    EXPECT_FLOAT_EQ(r.color().a, a);
    Time::SetTimeScale(1.0f);
}

TEST_F(TweenTest, TweensLinkedToADestroyedObjectDie) {
    auto& go = GameObject::Create("a");
    Tweens::Move(go.transform(), {5, 5, 0}, 1.0f);
    bool fired = false;
    // A delayed call has no target of its own, so the last argument ties it to the object. The
    // move above needs no such link, as its target belongs to the object.
    Tweens::DelayedCall(
        0.1f, [&] { fired = true; }, false, &go);
    GameObject::Destroy(&go);
    // Half a second is well past the 0.1 s call but short of the one-second move, so a count of 0
    // means the move was dropped and did not just run out.
    backend.StepFrames(30);
    EXPECT_FALSE(fired);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace

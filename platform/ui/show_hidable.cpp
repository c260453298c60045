/*
 * Takes a panel through being shown and hidden, with an optional animation on either side. Show
 * and Hide enter an animating state, then either wait in a frame task for the animator or finish
 * at once. Finishing sets the resting state, calls the completion hook and then the caller's
 * callback. SetCurrentShowState switches the game object together with the state and announces
 * arrivals at Show and Hide through AnyUpOrGone; OnEnable and OnDisable announce a shown panel
 * that is switched from elsewhere.
 */
#include "platform/ui/show_hidable.h"

#include "platform/debug.h"
#include "platform/errors.h"
#include "platform/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace Engine {

const char* ShowStateName(ShowState state) {
    switch (state) {
        case ShowState::ShowAnimation: return "ShowAnimation";
        case ShowState::Show: return "Show";
        case ShowState::HideAnimation: return "HideAnimation";
        default: return "Hide";
    }
}

void ShowHidable::Awake() {
    if (gameObject().activeSelf()) currentShowState = ShowState::Show;
}

// Looks at the panel's own flag only, so one under an inactive parent still counts as showing.
bool ShowHidable::Showing() const { return gameObject().activeSelf(); }

void ShowHidable::SetShowing(bool value) {
    if (gameObject().activeSelf() == value) return;
    gameObject().SetActive(value);
    ShowStateChanged.Invoke(this, value);
}

void ShowHidable::SetCurrentShowState(ShowState state) {
    if (state == currentShowState) return;
    // Activated or deactivated here, the panel is told of below, not by OnEnable or OnDisable.
    changingState_ = true;
    if ((state == ShowState::ShowAnimation || state == ShowState::Show) && !Showing())
        SetShowing(true);
    else if (state == ShowState::Hide && Showing())
        SetShowing(false);
    changingState_ = false;
    // Stored after the switch, so ShowStateChanged handlers still read the previous state.
    currentShowState = state;
    if (state == ShowState::Show || state == ShowState::Hide) AnyUpOrGone.Invoke(*this, state == ShowState::Show);
}

void ShowHidable::Show(bool animate, std::function<void()> completed) {
    // A panel animating out is still active and would throw here, which is why PopUpPanel::Present
    // sets the state to Hide first.
    if (Showing()) throw InvalidOperationError("Show: " + gameObject().name() + " is already showing");
    SetCurrentShowState(ShowState::ShowAnimation);
    auto finish = [this, completed = std::move(completed)] {
        SetCurrentShowState(ShowState::Show);
        OnShowCompleted();
        if (completed) completed();
    };
    // Under an inactive parent nothing animates: the panel completes at once instead of waiting forever.
    if (animate && anim && gameObject().activeInHierarchy()) {
        anim->Play(SHOW_HASH);
        waiting_ = StartTask(WaitForState(SHOW_HASH, true, std::move(finish)));
        return;
    }
    finish();
}

void ShowHidable::Hide(bool animate, std::function<void()> completed) {
    if (!Showing()) {
        Debug::LogError("Not showing!!!");
        return;
    }
    // A show still animating is overtaken: its completion must not run after the hide began.
    if (IsTaskRunning(waiting_)) StopTask(waiting_);
    SetCurrentShowState(ShowState::HideAnimation);
    auto finish = [this, completed = std::move(completed)] {
        // Comes before the hook and the callback, so the callback finds the panel inactive and may
        // call Show again without the throw.
        SetCurrentShowState(ShowState::Hide);
        OnHideCompleted();
        if (completed) completed();
    };
    if (animate && anim && gameObject().activeInHierarchy()) {
        anim->Play(HIDE_HASH);
        waiting_ = StartTask(WaitForState(HIDE_HASH, false, std::move(finish)));
        return;
    }
    finish();
}

FrameTask ShowHidable::WaitForState(int hash, bool /*showing*/, std::function<void()> completed) {
    for (;;) {
        const AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(0);
        // The hash test keeps another state's finished time from counting as this one's end.
        if (info.shortNameHash == hash && info.normalizedTime >= 0.99f) break;
        co_await NextFrame{};
    }
    completed();
}

void ShowHidable::OnEnable() {
    for (const auto& d : dependObjects)
        if (GameObject* o = d.Get()) o->SetActive(true);
    // Reached when something other than SetCurrentShowState activates a shown panel, such as a
    // parent; changingState_ prevents a second announcement.
    if (currentShowState == ShowState::Show && !changingState_) AnyUpOrGone.Invoke(*this, true);
}

void ShowHidable::OnDisable() {
    for (const auto& d : dependObjects)
        if (GameObject* o = d.Get(); o && !o->IsDestroyed()) o->SetActive(false);
    if (currentShowState == ShowState::Show && !changingState_) AnyUpOrGone.Invoke(*this, false);
}

GameObject& AddTapBlocker(GameObject& panel) {
    GameObject& blocker = GameObject::Create("TapBlocker", &panel.transform());
    auto& rt = blocker.AddComponent<RectTransform>();
    rt.SetAnchorMin({0.0f, 0.0f});
    rt.SetAnchorMax({1.0f, 1.0f});
    // Added to the parent's size by the stretched anchors: with the default centred pivot it
    // reaches 2000 units past each side.
    rt.SetSizeDelta({4000.0f, 4000.0f});  // past every letterbox edge
    auto& image = blocker.AddComponent<Image>();
    // Fully transparent, so the image is there only to receive taps.
    image.SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    image.SetRaycastTarget(true);
    return blocker;
}

}  // namespace Engine

#pragma once
// The base of every screen and pop-up: a scene object that is shown or hidden, with an optional
// "Show" and "Hide" state on its animator. Panels are laid out once and only ever activated and
// deactivated, through Show and Hide:
//
//   panel.Show(true, [&] { ... fully shown ... });   // Hide → ShowAnimation (visible) → Show
//   panel.Hide(true, nullptr);                       // Show → HideAnimation (still visible) → Hide
//
// Without an animator, or with animate false, the middle state is passed through inside the call.
// Panels animate on unscaled time (a pause menu opens while the game's time stands still); a modal
// panel blocks taps on whatever lies behind it for as long as it is visible, its hide included
// (AddTapBlocker).
#include <functional>
#include <vector>

#include "platform/alive.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/ui/animator.h"

namespace Engine {

class GameObject;

enum class ShowState : int { ShowAnimation = 0, Show = 1, HideAnimation = 2, Hide = 3 };
const char* ShowStateName(ShowState state);

class ShowHidable;

class IShowHideable {
public:
    virtual ~IShowHideable() = default;
    // (sender, visible) whenever the panel's visibility really changes.
    Event<ShowHidable*, bool> ShowStateChanged;
    virtual bool Showing() const = 0;
    virtual ShowState CurrentShowState() const = 0;
    virtual void Show(bool animate, std::function<void()> onFinished) = 0;
    virtual void Hide(bool animate, std::function<void()> onFinished) = 0;
};

class ShowHidable : public Component, public IShowHideable {
public:
    static inline const int SHOW_HASH = Animator::StringToHash("Show");
    static inline const int HIDE_HASH = Animator::StringToHash("Hide");

    Animator* anim = nullptr;  // may be absent
    // Appear and disappear with the panel; one destroyed meanwhile is skipped.
    std::vector<Alive<GameObject>> dependObjects{};

    bool Showing() const override;
    ShowState CurrentShowState() const override { return currentShowState; }

    // Any panel coming up (fully shown, or activated as shown) or going (hidden, or deactivated while
    // shown): for a watcher of the whole screen. The browser build logs these, so its tests tap a
    // pop-up once it is up rather than after a guessed wait.
    static inline Event<ShowHidable&, bool> AnyUpOrGone;

    // Throws InvalidOperationError when the panel is already showing.
    void Show(bool animate, std::function<void()> completed) override;
    // Logs "Not showing!!!" and does nothing when the panel is hidden.
    void Hide(bool animate, std::function<void()> completed) override;
    void Exit() { Hide(true, nullptr); }

protected:
    // A panel laid out visible is shown from the start.
    void Awake() override;
    virtual void OnShowCompleted() {}
    virtual void OnHideCompleted() {}
    void OnEnable() override;
    void OnDisable() override;

    void SetShowing(bool value);
    void SetCurrentShowState(ShowState state);

private:
    FrameTask WaitForState(int hash, bool showing, std::function<void()> completed);
    ShowState currentShowState = ShowState::Hide;
    bool changingState_ = false;
    TaskHandle waiting_{};
};

// A full-screen, invisible control behind the panel's content: taps on the board or the panels
// below land on it instead. Call once from the panel's builder, before the content is added.
GameObject& AddTapBlocker(GameObject& panel);

}  // namespace Engine

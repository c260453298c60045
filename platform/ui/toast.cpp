/*
 * Shows one notice at a time on a strip that is built on first use and afterwards only activated
 * and deactivated. ShowShortText replaces the text and schedules a delayed call that clears the
 * current text and hides the strip. Everything lives in one static state, whose address also tags
 * that delayed call so the next toast can cancel it.
 */
#include "platform/ui/toast.h"

#include "platform/alive.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/process_state.h"
#include "platform/tween_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/text.h"

namespace Engine {

namespace {
// The label is a plain pointer into the strip's object tree, so use it only after Strip() has
// confirmed or rebuilt that tree.
struct ToastState {
    Alive<GameObject> strip;
    Text* label = nullptr;
    std::string current;
    std::vector<std::string> shown;
};
ToastState& S() {
    static ToastState s;
    return s;
}
// Assigning in place keeps the state's address, and with it the tween target, unchanged; the
// emptied handle makes the next toast build a new strip.
const ResetHook kForgetToasts{"toasts", [] { S() = ToastState{}; }};

// The strip lives in the scene that survives scene changes, so a toast asked just before a
// scene change is still read.
GameObject& Strip() {
    ToastState& s = S();
    if (GameObject* g = s.strip.Get()) return *g;
    GameObject& root = GameObject::Create("Toast");
    GameObject::DontDestroyOnLoad(&root);
    root.AddComponent<RectTransform>();
    auto& canvas = root.AddComponent<Canvas>();
    canvas.SetReferenceResolution({1080.0f, 1920.0f});
    canvas.SetScreenMatchMode(ScreenMatchMode::Expand);
    canvas.SetSortingOrder(1000);
    GameObject& safe = GameObject::Create("SafeArea", &root.transform());
    safe.AddComponent<RectTransform>();
    safe.AddComponent<SafeArea>();
    GameObject& back = GameObject::Create("ToastStrip", &safe.transform());
    auto& rt = back.AddComponent<RectTransform>();
    rt.SetAnchorMin({0.5f, 0.0f});
    rt.SetAnchorMax({0.5f, 0.0f});
    rt.SetAnchoredPosition({0.0f, 260.0f});
    rt.SetSizeDelta({900.0f, 110.0f});
    auto& image = back.AddComponent<Image>();
    image.SetColor({0.08f, 0.08f, 0.12f, 0.86f});
    image.SetRaycastTarget(false);
    GameObject& text = GameObject::Create("ToastText", &back.transform());
    auto& trt = text.AddComponent<RectTransform>();
    trt.SetAnchorMin({0.0f, 0.0f});
    trt.SetAnchorMax({1.0f, 1.0f});
    // The anchors stretch the text over the strip, so -40 leaves it 900 - 40 = 860 wide.
    trt.SetSizeDelta({-40.0f, 0.0f});
    s.label = &text.AddComponent<Text>();
    s.label->SetFontSize(40);
    s.label->SetAlignment(TextAnchor::MiddleCenter);
    s.label->SetRaycastTarget(false);
    s.strip = Alive<GameObject>(&root);
    return root;
}
}  // namespace

void Toast::ShowShortText(const std::string& text) {
    ToastState& s = S();
    GameObject& strip = Strip();
    // Must come before the new call is scheduled, as both carry the same target. Without it, a
    // toast shown 1.5 s after another would be hidden by the older call after only 0.5 s.
    Tweens::Kill(&s);
    s.label->SetText(text);
    s.current = text;
    s.shown.push_back(text);
    strip.SetActive(true);
    Debug::Log("Toast: " + text);
    Tweens::DelayedCall(
        kSeconds,
        [] {
            // Looks the state up afresh and checks the strip, which may have been destroyed during
            // the wait.
            ToastState& st = S();
            st.current.clear();
            if (GameObject* g = st.strip.Get()) g->SetActive(false);
        },
        true)
        .SetTarget(&s);
}

std::string Toast::Current() { return S().current; }

std::vector<std::string> Toast::TakeShown() {
    std::vector<std::string> out;
    // The swap leaves the stored list empty, so a text is handed out once.
    out.swap(S().shown);
    return out;
}

}  // namespace Engine

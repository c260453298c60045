/*
 * Builds the full-screen ad overlay and the banner strip from the engine's UI objects, each under
 * its own canvas that survives scene loads. The overlay adds up unscaled time in Update, which
 * reports the reward when it falls due and then has Refresh bring the countdown and the close
 * control in line with the clock. An overlay ends through Close, which reports to onClose, or
 * through Remove, which reports nothing.
 */
#include "platform/backend/demo_ad_views.h"

#include <algorithm>
#include <cmath>

#include "platform/backend/demo_ad_network.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/text.h"

namespace Engine {
namespace {

constexpr glm::vec4 kBackdrop{0.07f, 0.08f, 0.12f, 1.0f};
constexpr glm::vec4 kControl{0.32f, 0.36f, 0.50f, 1.0f};
constexpr glm::vec4 kPanel{0.16f, 0.18f, 0.26f, 1.0f};
constexpr glm::vec4 kAccent{0.98f, 0.80f, 0.20f, 1.0f};
constexpr glm::vec4 kInk{0.95f, 0.96f, 1.0f, 1.0f};
constexpr glm::vec4 kMuted{0.65f, 0.68f, 0.78f, 1.0f};

GameObject& PersistentCanvas(const char* name, int sortingOrder) {
    GameObject& go = GameObject::Create(name);
    GameObject::DontDestroyOnLoad(&go);
    auto& canvas = go.AddComponent<Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    // Sized like the game's own canvases, so the strip the game keeps clear of is the one drawn.
    canvas.SetScreenMatchMode(ScreenMatchMode::Expand);
    return go;
}

// The size delta is added to the span between the anchors: where the anchors coincide it is the
// size itself, and where they stretch, zero means exactly the anchored span.
RectTransform& Element(const char* name, Transform& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                       glm::vec2 position, glm::vec2 sizeDelta) {
    GameObject& go = GameObject::Create(name, &parent);
    auto& rt = go.AddComponent<RectTransform>();
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetPivot(pivot);
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(sizeDelta);
    return rt;
}

RectTransform& Stretch(const char* name, Transform& parent) {
    return Element(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

// Where an ad's controls and the banner go: clear of a notch and of the home indicator.
Transform& SafePart(Transform& parent) {
    RectTransform& safe = Stretch("SafeArea", parent);
    safe.gameObject().AddComponent<SafeArea>();
    return safe.transform();
}

Text& Label(RectTransform& rt, std::string text, int size, glm::vec4 color) {
    auto& t = rt.gameObject().AddComponent<Text>(std::move(text));
    t.SetFontSize(size);
    t.SetColor(color);
    t.SetAlignment(TextAnchor::MiddleCenter);
    // Only the backdrop and the controls decide where taps land.
    t.SetRaycastTarget(false);
    return t;
}

const char* Title(AdKind kind) {
    switch (kind) {
        case AdKind::Rewarded: return "Demo rewarded ad";
        case AdKind::AppOpen: return "Demo app open ad";
        case AdKind::Banner: return "Demo banner";
        default: return "Demo interstitial ad";
    }
}

}  // namespace

DemoAdOverlay& DemoAdOverlay::Build(AdKind kind, const std::string& unitId, float closeAfter, float rewardAfter) {
    GameObject& root = PersistentCanvas("DemoAdOverlay", kSortingOrder);
    // Kept inactive until the end of Build, because Refresh dereferences countdown_ and close_,
    // which are set only further down.
    root.SetActive(false);
    auto& overlay = root.AddComponent<DemoAdOverlay>();
    overlay.kind_ = kind;
    overlay.unitId_ = unitId;
    // Only the close delay is clamped: a negative rewardAfter is kept, since Update reads it as
    // "no reward".
    overlay.closeAfter_ = std::max(0.0f, closeAfter);
    overlay.rewardAfter_ = rewardAfter;

    // The backdrop is a raycast target over the whole screen: nothing behind the ad takes a tap.
    RectTransform& backdrop = Stretch("Backdrop", root.transform());
    backdrop.gameObject().AddComponent<Image>().SetColor(kBackdrop);

    Transform& safe = SafePart(backdrop.transform());
    // The anchors alone size the panel: 84% of the safe area's width and 40% of its height.
    RectTransform& panel = Element("Panel", safe, {0.08f, 0.3f}, {0.92f, 0.7f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    panel.gameObject().AddComponent<Image>().SetColor(kPanel);
    Label(Element("Title", panel.transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -60}, {0, 110}), Title(kind), 64, kInk);
    Label(Element("Unit", panel.transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -180}, {0, 60}), unitId, 32, kMuted);
    overlay.countdown_ =
        &Label(Element("Countdown", panel.transform(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 90}, {0, 160}), "", 88, kAccent);

    // A child of the safe area, not of the panel. Anchor and pivot are both the top right corner,
    // so the offset moves the control 40 units left and 60 down from there.
    RectTransform& close = Element(DemoAdNetwork::kCloseControl, safe, {1, 1}, {1, 1}, {1, 1}, {-40, -60}, {240, 120});
    close.gameObject().AddComponent<Image>().SetColor(kControl);
    auto& button = close.gameObject().AddComponent<Button>();
    Label(Stretch("Label", close.transform()), "Close", 48, kInk);
    overlay.close_ = &close.gameObject();
    // The handler holds a plain reference to the overlay, so the subscription is stored in the
    // overlay itself.
    overlay.closeClick_ = button.onClick.Subscribe([&overlay] { overlay.Close(); });

    // Sets the first countdown text and the close control's state before the overlay is switched
    // on.
    overlay.Refresh();
    root.SetActive(true);
    return overlay;
}

float DemoAdOverlay::SecondsLeft() const {
    // A rewarded ad counts towards its reward, not towards the moment it may be closed. With a
    // reward at 15 s and 4.2 s elapsed, 10.8 s are left.
    const float until = kind_ == AdKind::Rewarded ? rewardAfter_ : closeAfter_;
    return std::max(0.0f, until - elapsed_);
}

void DemoAdOverlay::Update() {
    elapsed_ += Time::unscaledDeltaTime();
    if (!rewarded_ && rewardAfter_ >= 0 && elapsed_ >= rewardAfter_) {
        // Set before the callback runs, so the reward is reported at most once.
        rewarded_ = true;
        if (onReward) onReward();
    }
    Refresh();
}

void DemoAdOverlay::Refresh() {
    // Rounded up, so 10.8 s reads as 11 and 0 appears only when the time has run out.
    const int left = static_cast<int>(std::ceil(SecondsLeft()));
    if (kind_ == AdKind::Rewarded)
        countdown_->SetText(rewarded_ ? "Reward earned" : "Reward in " + std::to_string(left));
    else
        countdown_->SetText(CanClose() ? "" : "Close in " + std::to_string(left));
    // Touches the control only when its state has to change, as Refresh runs on every Update.
    if (close_->activeSelf() != CanClose()) close_->SetActive(CanClose());
}

void DemoAdOverlay::Close() {
    // A second tap does nothing, nor does a tap after Remove, which also sets closed_.
    if (closed_ || !CanClose()) return;
    closed_ = true;
    // Moved into a local so that the callback can run last, after the overlay has been handed to
    // Destroy, without reading a member.
    auto done = std::move(onClose);
    // Dropped so that no reward can be reported once the ad is closed.
    onReward = nullptr;
    GameObject::Destroy(&gameObject());
    if (done) done();
}

// Takes the ad down silently: both callbacks are cleared first, so the owner hears of neither a
// close nor a reward.
void DemoAdOverlay::Remove() {
    closed_ = true;
    onClose = nullptr;
    onReward = nullptr;
    GameObject::Destroy(&gameObject());
}

DemoBannerStrip& DemoBannerStrip::Build(const std::string& unitId, std::function<void()> onTap) {
    GameObject& root = PersistentCanvas("DemoBanner", kSortingOrder);
    root.SetActive(false);
    auto& strip = root.AddComponent<DemoBannerStrip>();
    strip.onTap_ = std::move(onTap);

    // Anchored along the bottom edge of the safe area with its pivot there too, so the bar spans
    // the full width and rises kHeight from that edge. There is no backdrop, so the bar is the
    // only part of the strip that takes taps.
    RectTransform& bar = Element("Banner", SafePart(root.transform()), {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kHeight});
    bar.gameObject().AddComponent<Image>().SetColor(kPanel);
    auto& button = bar.gameObject().AddComponent<Button>();
    strip.click_ = button.onClick.Subscribe([&strip] {
        if (strip.onTap_) strip.onTap_();
    });
    // The title fills the upper half of the bar and the unit id the lower half.
    Label(Element("Title", bar.transform(), {0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), Title(AdKind::Banner), 40,
          kAccent);
    Label(Element("Unit", bar.transform(), {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}), unitId, 32, kInk);
    root.SetActive(true);
    return strip;
}

}  // namespace Engine

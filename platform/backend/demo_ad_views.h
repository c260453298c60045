#pragma once
// What the demo ad network puts on screen, built with the engine's UI on canvases of their own
// that survive scene changes and sort above every game canvas.
#include <functional>
#include <string>

#include "platform/backend/ad_sdk.h"
#include "platform/component.h"
#include "platform/event.h"

namespace Engine {

class GameObject;
class Text;

// A full-screen ad: a backdrop that catches every tap, the ad's title and unit, a countdown and the
// close control. It counts on real time and calls its owner back; closing takes it off screen.
class DemoAdOverlay : public Component {
public:
    static constexpr int kSortingOrder = 32000;

    // closeAfter: seconds before the close control appears; rewardAfter: seconds until the reward
    // is earned (negative: the ad pays nothing).
    static DemoAdOverlay& Build(AdKind kind, const std::string& unitId, float closeAfter, float rewardAfter);

    AdKind kind() const { return kind_; }
    const std::string& unitId() const { return unitId_; }
    float SecondsLeft() const;
    bool CanClose() const { return elapsed_ >= closeAfter_; }
    // What the close control does; refused while it is not shown yet.
    void Close();
    // Off screen without a word to the owner (the ad object went away).
    void Remove();

    std::function<void()> onReward;
    std::function<void()> onClose;

protected:
    void Update() override;

private:
    void Refresh();

    AdKind kind_ = AdKind::Interstitial;
    std::string unitId_;
    float closeAfter_ = 0;
    float rewardAfter_ = -1;
    float elapsed_ = 0;
    bool rewarded_ = false;
    bool closed_ = false;
    Text* countdown_ = nullptr;
    GameObject* close_ = nullptr;
    Subscription closeClick_;
};

// The banner strip along the bottom of the screen, naming its unit; a tap on it calls onTap.
class DemoBannerStrip : public Component {
public:
    static constexpr int kSortingOrder = 31000;
    static constexpr float kHeight = 160.0f;  // canvas units of the reference (Style::Placement::kBannerHeight)

    static DemoBannerStrip& Build(const std::string& unitId, std::function<void()> onTap);

private:
    std::function<void()> onTap_;
    Subscription click_;
};

}  // namespace Engine

#pragma once
// The panel shown over a scene change: a bar that fills from where it stands to full in 1 / Speed
// seconds while the panel's own "Show" animation plays at the same speed.
#include <vector>

#include "platform/ui/show_hidable.h"

namespace Engine {

class Image;

class LoadingPanel : public ShowHidable {
public:
    Image* process = nullptr;  // its fill amount draws the bar

    // The animator's speed; 0 or below counts as 1 (a stalled bar would never let the scene change).
    float Speed() const;
    void SetSpeed(float speed);
    float BarPercent() const { return barPercent; }
    // Values above 1 are stored as 1; the bar image follows.
    void SetBarPercent(float value);

    void Show(bool animate, std::function<void()> completed) override;

    LoadingPanel();
    ~LoadingPanel() override;
    // True while any loading panel is on screen or on its way in or out: what lies under it is
    // not yet the player's (a question shown then would stand over a half-built scene).
    static bool AnyShowing();

private:
    float barPercent = 0.0f;
    float speed_ = 1.0f;
};

}  // namespace Engine

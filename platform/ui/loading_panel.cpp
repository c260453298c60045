/*
 * Fills a progress bar beside the panel's show animation, with one stored speed driving both, and
 * keeps a static list of the live panels, maintained by constructor and destructor, for AnyShowing
 * to ask.
 */
#include "platform/ui/loading_panel.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/tween_manager.h"
#include "platform/ui/image.h"

namespace Engine {
namespace {
std::vector<LoadingPanel*>& Panels() {
    static std::vector<LoadingPanel*> panels;
    return panels;
}
}  // namespace

LoadingPanel::LoadingPanel() { Panels().push_back(this); }
LoadingPanel::~LoadingPanel() { std::erase(Panels(), this); }

bool LoadingPanel::AnyShowing() {
    for (const LoadingPanel* p : Panels())
        if (p->gameObject().activeInHierarchy() && p->CurrentShowState() != ShowState::Hide) return true;
    return false;
}

float LoadingPanel::Speed() const { return speed_; }

void LoadingPanel::SetSpeed(float speed) {
    // NaN and infinity fall back to 1 too, because Show divides by this value: a speed of 2 fills
    // the bar in 0.5 seconds.
    speed_ = std::isfinite(speed) && speed > 0.0f ? speed : 1.0f;
    if (anim) anim->SetSpeed(speed_);
}

void LoadingPanel::SetBarPercent(float value) {
    barPercent = value > 1.0f ? 1.0f : value;
    if (process) process->SetFillAmount(barPercent);
}

void LoadingPanel::Show(bool animate, std::function<void()> completed) {
    if (anim) anim->SetSpeed(speed_);
    // The fill starts from the current barPercent, not from zero.
    Tweens::To([this] { return barPercent; }, [this](float v) { SetBarPercent(v); }, 1.0f, 1.0f / speed_)
        .SetUpdate(true)
        .SetLink(&gameObject())
        .OnComplete([this] { barPercent = 0.0f; });
    ShowHidable::Show(animate, std::move(completed));
}

}  // namespace Engine

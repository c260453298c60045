/*
 * Asks the player for a store rating and decides when that may happen. Available compares the
 * count of won games with a stored threshold; "Later" moves the threshold on, while "Rate now"
 * opens the store page through RatingButton. BuildRatingPopUp makes the panel, sets its buttons
 * and records it as the current instance.
 */
#include "services/rating_pop_up.h"

#include <limits>

#include "core/game_manager.h"
#include "economy/ads_seam.h"
#include "economy/pref_manager.h"
#include "platform/alive.h"
#include "platform/game_object.h"
#include "platform/process_state.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_sounds.h"
#include "presentation/ui_kit.h"
#include "services/rating_button.h"

namespace Vialora {

namespace {
Engine::Alive<RatingPopUp> instance;
const Engine::ResetHook kForgetInstance{"rating prompt", [] { instance = {}; }};
}  // namespace

// The threshold has to be passed, not just reached: with 10 stored, 10 games give false and 11
// give true. Until "Later" has stored a value, MIN_GAME_COUNT_AT_START stands in.
bool RatingPopUp::Available() {
    if (RatingButton::Rated()) return false;
    return PrefManager::GetInt(kNextMinCountKey, MIN_GAME_COUNT_AT_START) < GameManager::TOTAL_GAME_COUNT();
}

RatingPopUp* RatingPopUp::Instance() { return instance.Get(); }

// Needs the button pointers set beforehand; a null one gets no handler.
void RatingPopUp::Awake() {
    if (btnRate) rate_ = btnRate->onClick.Subscribe([this] { OnClickRate(); });
    if (btnLater) later_ = btnLater->onClick.Subscribe([this] { OnClickLater(); });
}

// Does nothing when the panel is hidden or already closing, so a repeated tap cannot restart the
// hide animation.
void RatingPopUp::HideIfShown() {
    const Engine::ShowState s = CurrentShowState();
    if (s == Engine::ShowState::Show || s == Engine::ShowState::ShowAnimation) Hide(true, nullptr);
}

// The ads side is told before the store page opens. The threshold is left alone, so if the page
// could not be opened the prompt stays available.
void RatingPopUp::OnClickRate() {
    AdsSeam::LeftApplicationWithoutShowAdsWhenComeBack();
    Engine::UiSounds::Click();
    RatingButton::OpenUrl();
    HideIfShown();
}

void RatingPopUp::OnClickLater() {
    Engine::UiSounds::Click();
    // Saturated, so a count near the top of the range cannot wrap round into "offer it again".
    const int count = GameManager::TOTAL_GAME_COUNT();
    // Subtracting from the maximum avoids the overflow that adding first could cause. With a step
    // of 5, a count of 2147483644 exceeds 2147483642 and the maximum is stored; no count is
    // greater than that, so Available stays false.
    const int next = count > std::numeric_limits<int>::max() - MIN_GAME_COUNT_AFTER_LATER
                         ? std::numeric_limits<int>::max()
                         : count + MIN_GAME_COUNT_AFTER_LATER;
    PrefManager::SetInt(kNextMinCountKey, next);
    HideIfShown();
}

Engine::GameObject& BuildRatingPopUp(Engine::Transform* parent) {
    using namespace Style::Services;
    auto [panel, popUp, frame] =
        Ui::ModalPanel<RatingPopUp>("RatingPopUp", *parent, {0.0f, 0.0f}, {880.0f, 760.0f}, "", kPanel);
    Engine::Transform& card = frame.transform();
    Ui::Label("Title", card, "Enjoying the game?", 72, {0.0f, 250.0f}, {800.0f, 110.0f});
    Ui::Label("Message", card, "If you like sorting with us,\na few stars on the store help a lot!", 44, {0.0f, 90.0f},
              {800.0f, 180.0f});
    popUp.btnRate = &Ui::MakeButton("btnRate", card, "Rate now", {0.0f, -110.0f}, {620.0f, 140.0f}, kPrimaryColor);
    popUp.btnLater = &Ui::MakeButton("btnLater", card, "Later", {0.0f, -270.0f}, {620.0f, 120.0f}, kSecondaryColor);
    instance = Engine::Alive<RatingPopUp>(&popUp);
    return panel;
}

}  // namespace Vialora

/*
 * Asks the advertising-consent question and acts on the reply. BuildConsentPanel creates the
 * panel, fills in its button pointers and records it as the current instance, which PlayerPrompts
 * looks up to show it. Both answer buttons lead to Answer, which stores the choice, starts the ads
 * with it and closes the panel; the privacy button leaves for the policy page and answers nothing.
 */
#include "services/consent_panel.h"

#include "core/game_manager.h"
#include "economy/ads_seam.h"
#include "economy/game_config.h"
#include "platform/alive.h"
#include "platform/application.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/process_state.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sounds.h"
#include "presentation/ui_kit.h"

namespace Vialora {

namespace {
// The handle yields null once the panel is gone, so Instance() has to be checked on each use; the
// reset hook empties it.
Engine::Alive<ConsentPanel> instance;
const Engine::ResetHook kForgetInstance{"consent panel", [] { instance = {}; }};
}  // namespace

ConsentPanel* ConsentPanel::Instance() { return instance.Get(); }

// The button pointers must be set before this runs: a null one is skipped and its button would
// stay without a handler.
void ConsentPanel::Awake() {
    if (_privatePolicyBtn) _privatePolicyBtn->gameObject().SetActive(GameManager::ENABLE_POLICY);
    if (btnYes) yes_ = btnYes->onClick.Subscribe([this] { OnClickYes(); });
    if (btnNo) no_ = btnNo->onClick.Subscribe([this] { OnClickNo(); });
    if (_privatePolicyBtn) privacy_ = _privatePolicyBtn->onClick.Subscribe([this] { OnClickPrivacy(); });
}

void ConsentPanel::OnClickYes() { Answer(true); }
void ConsentPanel::OnClickNo() { Answer(false); }

void ConsentPanel::Answer(bool consent) {
    Engine::Debug::Log(consent ? "Yes" : "No");
    GameConfig::SetConsentActive(consent);
    AdsSeam::InitAds(consent);
    const Engine::ShowState s = CurrentShowState();
    // Hide starts only from a shown or opening panel. A press while it is already closing still
    // stores the answer and passes it to the ads, without restarting the animation.
    if (s == Engine::ShowState::Show || s == Engine::ShowState::ShowAnimation) Hide(true, nullptr);
    Engine::UiSounds::Click();
}

void ConsentPanel::OnClickPrivacy() {
    const std::string& link = GameManager::POLICY_LINK;
    // Checked before the ads controller hears of it: a refused address does not leave the app.
    if (!Engine::IsOpenableUrl(link)) {
        Engine::Debug::LogError("Privacy policy: \"" + link + "\" is not an address to open");
        return;
    }
    // Told before the page opens, since opening it may send the app to the background at once.
    AdsSeam::LeftApplicationByAds(true);
    Engine::Application::OpenURL(link);
}

Engine::GameObject& BuildConsentPanel(Engine::Transform* parent) {
    using namespace Style::Services;
    // `parent` is dereferenced here, so it must not be null.
    auto [panel, consent, frame] =
        Ui::ModalPanel<ConsentPanel>("ConsentPanel", *parent, {0.0f, 0.0f}, {920.0f, 1040.0f}, "", kPanel);
    Engine::Transform& card = frame.transform();
    Ui::Label("Title", card, "Your privacy", 72, {0.0f, 400.0f}, {840.0f, 110.0f});
    Ui::Label("Message", card,
              "We show ads to keep the game free.\nMay our ad partners use your data\nto show ads that suit you?\n"
              "You can still play either way.",
              42, {0.0f, 170.0f}, {840.0f, 320.0f});
    consent.btnYes =
        &Ui::MakeButton("btnYes", card, "Yes, personalise", {0.0f, -80.0f}, {700.0f, 140.0f}, kPrimaryColor);
    consent.btnNo = &Ui::MakeButton("btnNo", card, "No, thanks", {0.0f, -240.0f}, {700.0f, 120.0f}, kSecondaryColor);
    // The fill colour has zero alpha, so the button reads as a bare text link; its caption is
    // recoloured and made smaller below.
    Engine::Button& privacy =
        Ui::MakeButton("_privatePolicyBtn", card, "Privacy policy", {0.0f, -400.0f}, {500.0f, 90.0f}, glm::vec4(0.0f));
    if (auto* caption = privacy.gameObject().GetComponentInChildren<Engine::Text>(true)) {
        caption->SetColor(kLinkColor);
        caption->SetFontSize(40);
    }
    consent._privatePolicyBtn = &privacy;
    instance = Engine::Alive<ConsentPanel>(&consent);
    return panel;
}

}  // namespace Vialora

/*
 * Keeps the shared panels reachable from every scene and runs scene changes behind the loading
 * panel. OnInit installs the hooks through which other code asks for a scene or the shop. A scene
 * request is stored as pending, the panel is shown, and OnPanelShown loads the scene and hides the
 * panel again. Update handles what callbacks cannot: a request overtaken by another change, and
 * one that arrived while the panel was closing.
 */
#include "screens/shared_ui_manager.h"

#include "core/game_manager.h"
#include "core/game_seams.h"
#include "core/level_manager.h"
#include "economy/ui_seams.h"
#include "platform/debug.h"
#include "platform/runtime.h"
#include "screens/after_level_offers.h"
#include "screens/gift.h"
#include "screens/pause_panel.h"
#include "screens/shop_panel.h"

namespace Vialora {

namespace {
SharedUIManager* Live() { return SharedUIManager::Instance(); }
}  // namespace

Engine::PopUpPanel* SharedUIManager::PopUpPanel() { return Live() ? Live()->_popUpPanel : nullptr; }
Engine::LoadingPanel* SharedUIManager::LoadingPanel() { return Live() ? Live()->_loadingPanel : nullptr; }
PausePanel* SharedUIManager::PausePanel() { return Live() ? Live()->_pausePanel : nullptr; }
ShopPanel* SharedUIManager::ShopPanel() { return Live() ? Live()->_shopPanel : nullptr; }
PopupGift* SharedUIManager::PopupGift() { return Live() ? Live()->_giftPanel : nullptr; }
// Stores a bare pointer under the object's name; a second panel with the same name replaces the
// first.
void SharedUIManager::Register(Engine::ShowHidable& panel) { panels_[panel.gameObject().name()] = &panel; }
Engine::ShowHidable* SharedUIManager::Panel(std::string_view name) {
    if (!Live()) return nullptr;
    auto it = Live()->panels_.find(name);
    return it == Live()->panels_.end() ? nullptr : it->second;
}

void SharedUIManager::OnInit() {
    started_ = LevelManager::LevelStarted.Subscribe(
        [] { AfterLevelOffers::Run(OfferMoment::LevelStart, AfterLevelOffers::Now()); });
    won_ = LevelManager::LevelCompleted.Subscribe(
        [] { AfterLevelOffers::Run(OfferMoment::Win, AfterLevelOffers::Now()); });
    loadSeam_ = GameSeams::LoadSceneWithLoadingPanel.Install(
        [this](const std::string& scene, float speed) { return LoadWithPanel(scene, speed); });
    shopActive_ = UiSeams::IsShopActive.Install([this] { return _shopPanel && _shopPanel->Showing(); });
    // Answers true if this call opened the shop, false if there is none or it is already showing.
    showShop_ = UiSeams::ShowShop.Install([this] {
        if (!_shopPanel || _shopPanel->Showing()) return false;
        _shopPanel->Show(true, nullptr);
        return true;
    });
}

// Returns false when there is no panel, so the caller knows the change was not taken on. Otherwise
// the newest request overwrites the pending one, together with the counters Overtaken compares.
bool SharedUIManager::LoadWithPanel(const std::string& scene, float speed) {
    Engine::LoadingPanel* panel = _loadingPanel;
    if (!panel) return false;
    pendingScene_ = scene;
    pendingRequest_ = GameManager::SceneRequest;
    scenesAtRequest_ = Engine::Runtime::Get().SceneLoads();
    pendingSpeed_ = speed;
    switch (panel->CurrentShowState()) {
        case Engine::ShowState::Hide:
            panel->SetSpeed(speed);
            panel->Show(true, [this] { OnPanelShown(); });
            break;
        case Engine::ShowState::ShowAnimation: break;  // the show under way takes the newest request when it completes
        case Engine::ShowState::Show: OnPanelShown(); break;
        case Engine::ShowState::HideAnimation:
            reopenAfterHide_ = true;  // once it is down, up again for this one
            break;
    }
    return true;
}

// If request 7 was stored at 3 scene loads, either a request number of 8 or a load count of 4
// makes it stale.
bool SharedUIManager::Overtaken() const {
    return pendingRequest_ != GameManager::SceneRequest || scenesAtRequest_ != Engine::Runtime::Get().SceneLoads();
}

void SharedUIManager::OnPanelShown() {
    Engine::LoadingPanel* panel = _loadingPanel;
    if (!Overtaken() && !pendingScene_.empty()) Engine::Runtime::Get().LoadScene(pendingScene_);
    pendingScene_.clear();
    // Cleared so that Update does not mistake the load just made for a change that overtook this
    // request.
    pendingRequest_ = -1;
    if (panel && panel->Showing()) panel->Hide(true, nullptr);
}

void SharedUIManager::Update() {
    Engine::LoadingPanel* panel = _loadingPanel;
    if (!panel) return;
    // A direct scene change overtook the one waiting behind the panel: nothing is left to cover.
    if (pendingRequest_ >= 0 && Overtaken()) {
        pendingScene_.clear();
        pendingRequest_ = -1;
        reopenAfterHide_ = false;
        // Hidden without animation, since the new scene is already there.
        if (panel->Showing()) panel->Hide(false, nullptr);
        return;
    }
    if (reopenAfterHide_ && panel->CurrentShowState() == Engine::ShowState::Hide) {
        reopenAfterHide_ = false;
        // The speed is applied only now, so the closing animation kept its own.
        panel->SetSpeed(pendingSpeed_);
        panel->Show(true, [this] { OnPanelShown(); });
    }
}

}  // namespace Vialora

/*
 * Runs the pop-up that offers one bottle skin: Show sets the skin and picture, and a button click
 * either closes it or sends a payment through the gate. The payment is a static step that holds a
 * guarded handle and the skin's number, so it can finish after the pop-up has gone. Both ways out
 * ask the running level, if there is one, to update its skins.
 */
#include "skins/popup_get_skin.h"

#include "core/level_manager.h"
#include "core/resource_manager.h"
#include "economy/game_config.h"
#include "platform/alive.h"
#include "platform/game_object.h"
#include "platform/late_assets.h"
#include "platform/process_state.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_sounds.h"
#include "skins/skin_item.h"

namespace Vialora {

namespace {
Engine::Alive<PopupGetSkin> current;
const Engine::ResetHook kForgetCurrent{"get-skin pop-up", [] { current = {}; }};

void ReskinRunningLevel() {
    if (LevelManager* lm = LevelManager::Instance()) lm->SkinsPanel_OnUpdateSkin();
}
}  // namespace

PopupGetSkin* PopupGetSkin::Instance() { return current.Get(); }
void PopupGetSkin::MakeCurrent() { current = Engine::Alive<PopupGetSkin>(this); }

void PopupGetSkin::Awake() {
    ShowHidable::Awake();
    if (btnClose) closeClick_ = btnClose->onClick.Subscribe([this] { OnClick_BtnClose(); });
    if (btnGet) getClick_ = btnGet->onClick.Subscribe([this] { OnClick_BtnGet(); });
    arrived_ = Engine::LateAssets::Arrived.Subscribe([this](const std::string& path) {
        // Any arriving thumbnail reloads the picture of the current idBotlle, so the path need not
        // match the skin on offer.
        if (SkinItem::IsThumbnail(path))
            SkinItem::ShowThumbnail(imgBottle, ResourceManager::LoadBottleItem(idBotlle), true);
    });
}

void PopupGetSkin::OnDestroy() {
    closeClick_.Reset();
    getClick_.Reset();
    arrived_.Reset();
}

void PopupGetSkin::Show(int idBottle, bool animate, std::function<void()> completed) {
    idBotlle = idBottle;
    SkinItem::ShowThumbnail(imgBottle, ResourceManager::LoadBottleItem(idBottle), true);
    const Engine::ShowState state = CurrentShowState();
    if (state == Engine::ShowState::Show || state == Engine::ShowState::ShowAnimation) {
        // Already up, so only the number and picture change and completed runs at once.
        if (completed) completed();
        return;
    }
    // Still animating out from an earlier offer: that hide is overtaken.
    if (state == Engine::ShowState::HideAnimation) SetCurrentShowState(Engine::ShowState::Hide);
    ShowHidable::Show(animate, std::move(completed));
}

void PopupGetSkin::OnClick_BtnClose() {
    if (CurrentShowState() == Engine::ShowState::HideAnimation || !Showing()) return;
    Hide(true, nullptr);
    ReskinRunningLevel();
    Engine::UiSounds::Click();
}

void PopupGetSkin::OnClick_BtnGet() {
    Engine::UiSounds::Click();
    if (CurrentShowState() == Engine::ShowState::HideAnimation || !Showing()) return;
    // The number is copied at the tap. If skin 4 is being paid for and Show then offers 6, skin 4
    // is still the one unlocked.
    gate_.Request([popup = Engine::Alive<PopupGetSkin>(this), id = idBotlle] { PayReward(popup, id); });
}

void PopupGetSkin::GetReward() { PayReward(Engine::Alive<PopupGetSkin>(this), idBotlle); }

void PopupGetSkin::PayReward(Engine::Alive<PopupGetSkin> guard, int idBottle) {
    GameConfig::Unlock(true, idBottle);
    GameConfig::SetID_BOTTLE(idBottle);
    ReskinRunningLevel();
    PopupGetSkin* popup = guard.Get();
    // Closes only while the paid skin is still on offer; after a change from 4 to 6 the pop-up
    // stays up for 6.
    if (popup && popup->Showing() && popup->CurrentShowState() != Engine::ShowState::HideAnimation &&
        popup->idBotlle == idBottle)
        popup->Hide(true, nullptr);
}

}  // namespace Vialora

/*
 * Runs the skins panel: two tabs share one pool of tiles and one set of fields that describe the
 * tab on show. ShowTab refreshes those fields, then the tiles, then the buttons. Taps and unlocks
 * on tiles both come back through SkinItem::OnSelectItem, where the choice is stored. A random
 * unlock costs coins, while a video's reward takes the first locked skin; closing raises
 * OnUpdateSkin so that listeners can pick up the choice.
 */
#include "skins/skins_panel.h"

#include <string>

#include "core/resource_manager.h"
#include "economy/game_config.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/ui/button.h"
#include "platform/ui/toast.h"
#include "platform/ui/ui_sounds.h"
#include "presentation/ui_kit.h"
#include "skins/skin_item.h"

namespace Vialora {

namespace {
int TotalOf(bool bottle) { return bottle ? GameConfig::TOTAL_BOTTLE : GameConfig::TOTAL_BACKGROUND; }
int ChosenOf(bool bottle) { return bottle ? GameConfig::ID_BOTTLE() : GameConfig::ID_BACKGROUND(); }
void Choose(bool bottle, int id) {
    if (bottle)
        GameConfig::SetID_BOTTLE(id);
    else
        GameConfig::SetID_BACKGROUND(id);
}
const char* UnlockedToast(bool bottle) {
    return bottle ? SkinsPanel::kUnlockedBottle : SkinsPanel::kUnlockedBackground;
}
}  // namespace

void SkinsPanel::Awake() {
    Ui::BindClicks(*this, clicks_,
                   {{btnTabBottle, &SkinsPanel::ShowBottlePanel},
                    {btnTabBackground, &SkinsPanel::ShowBackgroundPanel},
                    {btnRandomBuy, &SkinsPanel::OnClick_BtnRandomBuy},
                    {btnViewAds, &SkinsPanel::OnClick_BtnViewAds},
                    {btnClose, &SkinsPanel::OnClick_BtnClose}});
}

void SkinsPanel::OnEnable() {
    ShowHidable::OnEnable();
    selectItem_ = SkinItem::OnSelectItem.Subscribe([this](int id) { SkinItem_OnSelectItem(id); });
    // An answer that never came must not keep the video button dead in a panel opened afresh; a
    // late one still pays on its own.
    gate_.Forget();
    ShowBottlePanel();
}

void SkinsPanel::OnDisable() {
    selectItem_.Reset();
    // Torn down with its scene or the app, the panel is not closing: nothing is there to re-skin.
    if (!gameObject().IsDestroyed()) OnUpdateSkin.Invoke();
    ShowHidable::OnDisable();
}

void SkinsPanel::ShowBottlePanel() { ShowTab(true); }
void SkinsPanel::ShowBackgroundPanel() { ShowTab(false); }

// The order matters: UpdateContent reads the total and the chosen skin set here, and
// UpdateButtonsState reads the locked count that UpdateContent makes.
void SkinsPanel::ShowTab(bool bottle) {
    isShowTabBottle = bottle;
    totalItem = TotalOf(bottle);
    idSelected = ChosenOf(bottle);
    UpdateContent();
    UpdateButtonsState();
    Engine::UiSounds::Click();
}

// Keeps listItems[i] standing for skin i of the current tab. The pool grows when a tab needs more
// tiles and is not shrunk: going from 10 skins to 6 hides tiles 6 to 9 for later use.
void SkinsPanel::UpdateContent() {
    countLockedItem = 0;
    for (int id = 0; id < totalItem; ++id) {
        if (id >= static_cast<int>(listItems.size())) {
            if (!itemTemplate) {
                Engine::Debug::LogError("SkinsPanel: no tile template, the tab shows " + std::to_string(id) + " tiles");
                break;
            }
            listItems.push_back(&itemTemplate(itemContentTransform));
        }
        SkinItem& item = *listItems[static_cast<size_t>(id)];
        item.gameObject().SetName("Skin " + std::to_string(id));
        item.gameObject().SetActive(true);
        const bool unlocked = GameConfig::IsUnlock(isShowTabBottle, id);
        if (!unlocked) ++countLockedItem;
        item.SetData(isShowTabBottle, id, unlocked, id == idSelected);
        if (itemPlacement) itemPlacement(item, id, totalItem, isShowTabBottle);
    }
    for (size_t i = static_cast<size_t>(totalItem); i < listItems.size(); ++i)
        listItems[i]->gameObject().SetActive(false);
}

void SkinsPanel::UpdateButtonsState() {
    if (tabBottleOn) tabBottleOn->SetActive(isShowTabBottle);
    if (tabBGOff) tabBGOff->SetActive(isShowTabBottle);
    if (tabBottleOff) tabBottleOff->SetActive(!isShowTabBottle);
    if (tabBGOn) tabBGOn->SetActive(!isShowTabBottle);
    if (btnUnlockItem) btnUnlockItem->SetActive(countLockedItem != 0);
}

void SkinsPanel::SkinItem_OnSelectItem(int id) {
    // The event carries only a number; the tab on show decides whether it means a bottle or a
    // background.
    idSelected = id;
    Choose(isShowTabBottle, id);
    Engine::UiSounds::Click();
}

// For a short while after an unlock, both unlock buttons ignore taps, so a quick second tap does
// not unlock another skin.
bool SkinsPanel::Resting() const { return Engine::Time::realtimeSinceStartup() - lastUnlock_ < kUnlockPause; }

void SkinsPanel::UnlockTile(SkinItem& item) {
    GameConfig::Unlock(isShowTabBottle, item.id);
    // Raises OnSelectItem, so this one call also stores the skin as the choice and moves the mark
    // to its tile.
    item.SetUnlock();
    countLockedItem -= 1;
    if (btnUnlockItem && countLockedItem <= 0) btnUnlockItem->SetActive(false);
    lastUnlock_ = Engine::Time::realtimeSinceStartup();
}

void SkinsPanel::OnClick_BtnRandomBuy() {
    if (Resting()) return;
    if (GameConfig::COIN() < kRandomUnlockPrice) {
        Engine::Toast::ShowShortText(kNotEnoughCoins);
        Engine::UiSounds::Click();
        return;
    }
    if (countLockedItem <= 0) return;
    const int r = randomSource ? randomSource() : ResourceManager::RandomRange(0, 9999);
    // Brings r into 0 to countLockedItem - 1 even when randomSource returns a negative: with -7
    // and 3 locked, -1 + 3 = 2.
    int n = ((r % countLockedItem) + countLockedItem) % countLockedItem;
    SkinItem* taken = nullptr;
    // Walks to the locked tile number n. With 2, 5 and 7 locked and n = 1, tile 2 lowers n to 0
    // and tile 5 is taken.
    for (int id = 0; id < totalItem && id < static_cast<int>(listItems.size()); ++id) {
        SkinItem* item = listItems[static_cast<size_t>(id)];
        if (item->isUnlock) continue;
        if (n == 0) {
            taken = item;
            break;
        }
        --n;
    }
    if (!taken) return;
    UnlockTile(*taken);
    // Charged only once a tile has been unlocked; the returns above cost nothing.
    GameConfig::SetCOIN(GameConfig::COIN() - kRandomUnlockPrice);
    Engine::UiSounds::Click();
}

void SkinsPanel::OnClick_BtnViewAds() {
    if (Resting()) return;
    Engine::UiSounds::Click();
    // The tab is copied at the tap, so the reward goes to the kind of skin asked for even if the
    // player switches tabs.
    gate_.Request([panel = Engine::Alive<SkinsPanel>(this), bottle = isShowTabBottle] { PayReward(panel, bottle); });
}

void SkinsPanel::GetReward() {
    for (int id = 0; id < totalItem && id < static_cast<int>(listItems.size()); ++id) {
        SkinItem& item = *listItems[static_cast<size_t>(id)];
        if (item.isUnlock) continue;
        UnlockTile(item);
        Engine::Toast::ShowShortText(UnlockedToast(isShowTabBottle));
        return;
    }
}

void SkinsPanel::PayReward(Engine::Alive<SkinsPanel> guard, bool bottleTab) {
    SkinsPanel* panel = guard.Get();
    const bool open = panel && panel->gameObject().activeInHierarchy();
    if (open && panel->isShowTabBottle == bottleTab) {
        panel->GetReward();
        return;
    }
    // With the panel closed, gone or on the other tab, its tiles are left alone and the unlock
    // goes straight to GameConfig; the tiles catch up when the tab is next shown.
    for (int id = 0; id < TotalOf(bottleTab); ++id) {
        if (GameConfig::IsUnlock(bottleTab, id)) continue;
        GameConfig::Unlock(bottleTab, id);
        Choose(bottleTab, id);
        Engine::Toast::ShowShortText(UnlockedToast(bottleTab));
        // The panel already told the scenes when it closed; they learn the new choice now.
        if (!open) OnUpdateSkin.Invoke();
        return;
    }
}

void SkinsPanel::OnClick_BtnClose() {
    if (CurrentShowState() == Engine::ShowState::HideAnimation) return;
    Engine::UiSounds::Click();
    Hide(true, nullptr);
}

// Answers for the current tab; a skin without a tile counts as locked.
bool SkinsPanel::IsUnlockAllItem() const {
    for (int id = 0; id < totalItem; ++id)
        if (id >= static_cast<int>(listItems.size()) || !listItems[static_cast<size_t>(id)]->isUnlock) return false;
    return true;
}

}  // namespace Vialora

#pragma once
// The skins panel: two tabs (bottles, backgrounds) of SkinItem tiles, a random unlock priced at 0
// coins and an unlock by rewarded video. A choice is stored the moment it is made; the scenes take
// it when the panel closes, through OnUpdateSkin.
//
//   SkinsPanel& panel = *BuildSkinsPanel(canvas).GetComponent<SkinsPanel>();
//   panel.Show(true, nullptr);     // always opens on the bottle tab
//
// The unlock buttons act once per tap and then rest for kUnlockPause seconds of real time, so a
// double tap unlocks one skin. With nothing left to unlock the random unlock does nothing.
#include <functional>
#include <vector>

#include "core/game_seams.h"
#include "platform/event.h"
#include "platform/ui/show_hidable.h"
#include "presentation/rewarded_gate.h"

namespace Engine {
class Button;
class GameObject;
class Transform;
}  // namespace Engine

namespace Vialora {

class SkinItem;

class SkinsPanel : public Engine::ShowHidable {
public:
    using ItemTemplate = std::function<SkinItem&(Engine::Transform* parent)>;
    // Where tile `index` of `count` goes on the tab shown (the layout's grid).
    using ItemPlacement = std::function<void(SkinItem& item, int index, int count, bool isBottle)>;

    static constexpr float kUnlockPause = 0.5f;
    static constexpr int kRandomUnlockPrice = 0;
    static constexpr const char* kNotEnoughCoins = "Not enoughs coins!";
    static constexpr const char* kUnlockedBottle = "Unlocked 01 Skin Bottle!";
    static constexpr const char* kUnlockedBackground = "Unlocked 01 Background!";

    // Raised whenever the panel closes, however it closes; the scenes re-apply the chosen skins.
    static inline Engine::Event<>& OnUpdateSkin = SkinEvents::OnUpdateSkin;

    // Scene-set.
    Engine::GameObject* tabBottleOn = nullptr;
    Engine::GameObject* tabBottleOff = nullptr;
    Engine::GameObject* tabBGOn = nullptr;
    Engine::GameObject* tabBGOff = nullptr;
    Engine::GameObject* btnUnlockItem = nullptr;
    Engine::Transform* itemContentTransform = nullptr;
    ItemTemplate itemTemplate;
    ItemPlacement itemPlacement;
    Engine::Button* btnTabBottle = nullptr;
    Engine::Button* btnTabBackground = nullptr;
    Engine::Button* btnRandomBuy = nullptr;
    Engine::Button* btnViewAds = nullptr;
    Engine::Button* btnClose = nullptr;
    // r for the random unlock, uniform over 0..9998.
    std::function<int()> randomSource;

    // State.
    std::vector<SkinItem*> listItems;
    bool isShowTabBottle = true;
    int totalItem = 0;
    int idSelected = 0;
    int countLockedItem = 0;

    void ShowBottlePanel();
    void ShowBackgroundPanel();
    void UpdateContent();
    void UpdateButtonsState();
    void SkinItem_OnSelectItem(int id);
    void OnClick_BtnRandomBuy();
    void OnClick_BtnViewAds();
    void GetReward();
    void OnClick_BtnClose();
    bool IsUnlockAllItem() const;
    bool IsVideoPending() const { return gate_.Pending(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowTab(bool bottle);
    // Unlocks the first locked skin of a tab, for a reward that may arrive after the panel closed
    // or switched tabs; the open panel shows it at once.
    static void PayReward(Engine::Alive<SkinsPanel> panel, bool bottleTab);
    void UnlockTile(SkinItem& item);
    bool Resting() const;

    RewardedGate gate_{{RewardedGate::ToastNotReady, RewardedGate::ToastNotFinished, false}};
    double lastUnlock_ = -1.0e9;
    Engine::Subscription selectItem_;
    std::vector<Engine::Subscription> clicks_;
};

}  // namespace Vialora

#pragma once
// One tile of the skins panel: a bottle or a background picture, a lock while the skin is locked
// and a mark while it is the chosen one. The panel makes tiles on demand and reuses them on both
// tabs. Tapping an unlocked tile raises OnSelectItem; tapping a locked one does nothing at all.
#include "platform/component.h"
#include "platform/event.h"

namespace Engine {
class Button;
class GameObject;
class Image;
}  // namespace Engine

namespace Vialora {

class SkinItem : public Engine::Component {
public:
    // Shared by every tile: an unlocked tile was tapped, or a tile was just unlocked.
    static inline Engine::Event<int> OnSelectItem;

    // Scene-set.
    Engine::GameObject* bgLock = nullptr;
    Engine::GameObject* iconLock = nullptr;
    Engine::GameObject* objSelect = nullptr;
    Engine::GameObject* contentBottle = nullptr;
    Engine::Image* imgBottle = nullptr;
    Engine::GameObject* contentBG = nullptr;
    Engine::Image* imgBG = nullptr;
    Engine::Button* button = nullptr;

    int id = 0;
    bool isBottle = true;
    bool isUnlock = false;
    bool isSelected = false;

    void SetData(bool isBottleItem, int itemId, bool unlocked, bool selected);
    // Unlocks the tile in place and makes it the chosen skin.
    void SetUnlock();
    void OnClick();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowSelected(bool selected);
    void ShowLock(bool locked);

    Engine::Subscription click_;
    Engine::Subscription selection_;
};

}  // namespace Vialora

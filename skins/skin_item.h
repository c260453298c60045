#pragma once
// One tile of the skins panel: a bottle or a background picture, a lock while the skin is locked
// and a mark while it is the chosen one. The panel makes tiles on demand and reuses them on both
// tabs. Tapping an unlocked tile raises OnSelectItem; tapping a locked one does nothing at all.
#include <string_view>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/sprite.h"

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
    // A skin's picture; in the browser one still on its way hides the image (never a blank
    // rectangle) until it arrives and the tile or pop-up shows it again.
    static void ShowThumbnail(Engine::Image* image, Engine::SpritePtr sprite, bool nativeSize);
    static bool IsThumbnail(std::string_view path) {
        return path.starts_with("Images/BottleItem/") || path.starts_with("Images/BackgroundItem/");
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowSelected(bool selected);
    void ShowLock(bool locked);
    void ShowPicture();

    Engine::Subscription click_;
    Engine::Subscription selection_;
    Engine::Subscription arrived_;
};

}  // namespace Vialora

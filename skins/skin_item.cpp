/*
 * Shows one skin as a tile and reports taps through an event shared by the tiles. SetData fills
 * the tile for a skin and can be called again to reuse it; the event then moves the mark, and late
 * pictures are loaded when they arrive. Storing the choice is left to the event's subscribers.
 */
#include "skins/skin_item.h"

#include "core/resource_manager.h"
#include "platform/game_object.h"
#include "platform/late_assets.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace Vialora {

void SkinItem::Awake() {
    if (!button) button = gameObject().GetComponent<Engine::Button>();
    if (button) click_ = button->onClick.Subscribe([this] { OnClick(); });
    arrived_ = Engine::LateAssets::Arrived.Subscribe([this](const std::string& path) {
        if (IsThumbnail(path)) ShowPicture();
    });
}

void SkinItem::ShowThumbnail(Engine::Image* image, Engine::SpritePtr sprite, bool nativeSize) {
    if (!image) return;
    // A reused tile's image may still hold its former sprite, so a null sprite hides the image
    // instead of leaving the wrong picture up.
    image->SetEnabled(sprite != nullptr);
    if (!sprite) return;
    image->SetSprite(std::move(sprite));
    if (nativeSize) image->SetNativeSize();
}

void SkinItem::ShowPicture() {
    if (isBottle)
        ShowThumbnail(imgBottle, ResourceManager::LoadBottleItem(id), true);
    else
        ShowThumbnail(imgBG, ResourceManager::LoadBackgroundItem(id), false);
}

void SkinItem::OnEnable() {
    selection_ = OnSelectItem.Subscribe([this](int chosen) {
        // Each enabled tile compares the number with its own, so choosing 3 marks tile 3 and
        // clears the mark on the previous one.
        isSelected = chosen == id;
        ShowSelected(isSelected);
    });
}

void SkinItem::OnDisable() { selection_.Reset(); }

void SkinItem::SetData(bool isBottleItem, int itemId, bool unlocked, bool selected) {
    isBottle = isBottleItem;
    id = itemId;
    isUnlock = unlocked;
    isSelected = selected;
    ShowSelected(selected);
    ShowLock(!unlocked);
    if (contentBottle) contentBottle->SetActive(isBottle);
    if (contentBG) contentBG->SetActive(!isBottle);
    ShowPicture();
}

void SkinItem::SetUnlock() {
    isUnlock = true;
    ShowLock(false);
    OnSelectItem.Invoke(id);
}

void SkinItem::OnClick() {
    if (isUnlock) OnSelectItem.Invoke(id);
}

void SkinItem::ShowSelected(bool selected) {
    if (objSelect) objSelect->SetActive(selected);
}

void SkinItem::ShowLock(bool locked) {
    if (bgLock) bgLock->SetActive(locked);
    if (iconLock) iconLock->SetActive(locked);
}

}  // namespace Vialora

/*
 * Shows one skin and keeps its mark in step with the other tiles through the static OnSelectItem
 * event. Announcing an id marks the enabled tile that carries it and unmarks the others.
 */
#include "skins/skin_item.h"

#include "core/resource_manager.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace Vialora {

void SkinItem::Awake() {
    if (!button) button = gameObject().GetComponent<Engine::Button>();
    if (button) click_ = button->onClick.Subscribe([this] { OnClick(); });
}

void SkinItem::OnEnable() {
    // The comparison goes by id alone and ignores isBottle, so tiles enabled together have to be
    // of one kind. A disabled tile hears nothing and gets its mark from SetData.
    selection_ = OnSelectItem.Subscribe([this](int chosen) {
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
    if (isBottle && imgBottle) {
        imgBottle->SetSprite(ResourceManager::LoadBottleItem(id));
        imgBottle->SetNativeSize();
    }
    if (!isBottle && imgBG) imgBG->SetSprite(ResourceManager::LoadBackgroundItem(id));
}

void SkinItem::SetUnlock() {
    // Unlocked before the event is raised, so listeners already find the tile open.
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

/*
 * Stands between the widgets and the handlers for the shop panel and the click sound. A filled
 * handler is called; an empty one is logged, with false as the answer where one is due.
 */
#include "economy/ui_seams.h"

#include "platform/debug.h"

namespace Vialora {

bool UiSeams::ShopIsActive() {
    if (IsShopActive) return IsShopActive();
    Engine::Debug::Log("UiSeams: no shop panel installed");
    return false;
}

bool UiSeams::OpenShop() {
    if (!ShowShop) {
        Engine::Debug::Log("UiSeams: no shop panel to show");
        return false;
    }
    ShowShop();
    return true;
}

void UiSeams::ClickSound() {
    if (PlayClickSound)
        PlayClickSound();
    else
        Engine::Debug::Log("UiSeams: no click sound installed");
}

void UiSeams::ResetForTests() {
    IsShopActive = nullptr;
    ShowShop = nullptr;
    PlayClickSound = nullptr;
}

}  // namespace Vialora

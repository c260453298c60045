#pragma once
// Hooks through which the economy's widgets reach things that live in higher layers: the shop
// panel belongs to the screens and the click sound to the audio folder. Those layers fill the
// hooks at start-up (the sound controller installs PlayClickSound when it comes to life). A hook
// that nobody filled is logged at info level and otherwise ignored, so a widget shown in a bare
// test scene or a tool never crashes.
#include <functional>

namespace Vialora {

struct UiSeams {
    static inline std::function<bool()> IsShopActive;
    static inline std::function<void()> ShowShop;  // with animation, no completion callback
    static inline std::function<void()> PlayClickSound;

    // The calls widgets make. ShopIsActive answers false when there is no shop to ask; OpenShop
    // answers whether there was a shop to open.
    static bool ShopIsActive();
    static bool OpenShop();
    static void ClickSound();

    static void ResetForTests();
};

}  // namespace Vialora

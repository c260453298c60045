#pragma once
// Seams through which the economy's widgets reach things that live in higher floors: the shop
// panel belongs to the screens and the click sound to the audio folder. Those floors install
// their handlers when they come to life (the sound controller installs PlayClickSound); a seam
// nobody filled is logged at information level and answers false, so a widget shown in a bare test
// scene or a tool never crashes.
#include "platform/seam.h"

namespace Vialora {

struct UiSeams {
    static inline Engine::Seam<bool()> IsShopActive{"UiSeams: no shop panel installed", false};
    // Shows the shop with its animation; answers whether there was a shop to show.
    static inline Engine::Seam<bool()> ShowShop{"UiSeams: no shop panel to show", false};
    static inline Engine::Seam<void()> PlayClickSound{"UiSeams: no click sound installed"};
};

}  // namespace Vialora

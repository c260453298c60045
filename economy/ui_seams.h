#pragma once
// Seams through which the economy's widgets reach the shop panel, which belongs to the screens
// (the click sound is Engine::UiSounds::Click). The screens install the handlers when they come to
// life; a seam nobody filled is logged at information level and answers false, so a widget shown in
// a bare test scene or a tool never crashes.
#include "platform/seam.h"

namespace Vialora {

struct UiSeams {
    static inline Engine::Seam<bool()> IsShopActive{"UiSeams: no shop panel installed", false};
    // Shows the shop with its animation; answers whether there was a shop to show.
    static inline Engine::Seam<bool()> ShowShop{"UiSeams: no shop panel to show", false};
};

}  // namespace Vialora

#pragma once
// The economy sits below the ads controller, yet rating the game has to tell the ads controller
// that the player is leaving the app on purpose (so coming back is not taken for an ad's doing).
// The ads controller installs the handler when it starts; until then the call is only logged.
#include "platform/seam.h"

namespace Vialora {

struct AdsSeam {
    // Sets the ads controller's `isLeftApplicationByAds`.
    static inline Engine::Seam<void(bool left)> LeftApplicationByAds{
        "AdsSeam: no ads controller to tell that the app is being left"};
};

}  // namespace Vialora

#pragma once
// The economy sits below the ads controller, yet rating the game has to tell the ads controller
// that the player is leaving the app on purpose (so coming back is not taken for an ad's doing).
// The ads controller fills this in when it starts; until then the call is only logged.
#include <functional>

namespace Vialora {

struct AdsSeam {
    // Sets the ads controller's `isLeftApplicationByAds`.
    static inline std::function<void(bool)> SetLeftApplicationByAds;

    // Calls the seam, or logs that no ads controller is there to hear it.
    static void LeftApplicationByAds(bool left);
};

}  // namespace Vialora

/*
 * Passes the news that the app is being left to the installed handler, or logs when there is none.
 */
#include "economy/ads_seam.h"

#include "platform/debug.h"

namespace Vialora {

void AdsSeam::LeftApplicationByAds(bool left) {
    if (SetLeftApplicationByAds)
        SetLeftApplicationByAds(left);
    else
        Engine::Debug::Log("AdsSeam: no ads controller to tell that the app is being left");
}

}  // namespace Vialora

/*
 * Answers an interstitial load with a log line and nothing else.
 */
#include "ads/ads_ironsource.h"

#include "platform/debug.h"

namespace Orvik::Ads {

void AdsIronsource::RealLoadInterstitial() { Engine::Debug::Log("Ads Real show"); }

}  // namespace Orvik::Ads

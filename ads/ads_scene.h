#pragma once
// Where the ads controller enters the game: an object of its own in the start-up scene, holding
// the AdMob adapter over the backend's ad SDK.
//
//   BuildStartupManagers();
//   Orvik::Ads::BuildAdsController();   // after the managers: it mutes the music and reads EnableAds
#include "ads/ads_admob.h"

namespace Orvik::Ads {

// The production units of this build: the demo network's own (a phone build's scene holds the
// network's real units instead).
AdsAdmob::AdmobId DemoNetworkIds();

// Creates the controller object (the first one becomes AdsController::Instance() and initialises ads).
AdsAdmob& BuildAdsController();

}  // namespace Orvik::Ads

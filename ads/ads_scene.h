#pragma once
// Where the ads controller enters the game: an object of its own in the start-up scene, holding
// the AdMob adapter over the backend's ad SDK.
//
//   RegisterGameScenes();
//   Orvik::Ads::RegisterAdsInStartupScene();   // the start-up scene now also builds the controller
#include "ads/ads_admob.h"

namespace Orvik::Ads {

// The production units of this build: the demo network's own (a phone build's scene holds the
// network's real units instead).
AdsAdmob::AdmobId DemoNetworkIds();

// Creates the controller object (the first one becomes AdsController::Instance() and initialises ads).
AdsAdmob& BuildAdsController();

// Registers the start-up scene again with the controller added after the managers, which it needs
// (the sound controller for muting the music, the preferences for EnableAds and consent).
void RegisterAdsInStartupScene();

}  // namespace Orvik::Ads

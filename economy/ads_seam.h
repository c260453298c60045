#pragma once
// What the floors beside the ads controller (skins, services) and below it (the economy) ask of
// it. They may not include it, so it installs these handlers when it starts (Orvik::Ads); until
// then a call is logged and answers no.
//
//   if (AdsSeam::IsLoadedVideoReward()) AdsSeam::ShowVideoReward(WhileAlive(this, [this](bool earned) { ... }));
#include <functional>

#include "platform/seam.h"

namespace Vialora {

struct AdsSeam {
    // Sets the ads controller's `isLeftApplicationByAds`.
    static inline Engine::Seam<void(bool left)> LeftApplicationByAds{
        "AdsSeam: no ads controller to tell that the app is being left"};
    // `LeftApplicationWithoutShowAdsWhenComeBack`: the player leaves through a button of the game.
    static inline Engine::Seam<void()> LeftApplicationWithoutShowAdsWhenComeBack{
        "AdsSeam: no ads controller to tell that the player leaves on purpose"};
    // `InitAds` after the consent question was answered, on every answer. The ads controller
    // initialises once per run however often it hears this, and from now on builds every ad
    // request from the answer: personalised only when consentGiven.
    static inline Engine::Seam<void(bool consentGiven)> InitAds{"AdsSeam: no ads controller to initialise"};
    static inline Engine::Seam<bool()> IsLoadedVideoReward{"AdsSeam: no ads controller to ask for a video", false};
    // Answers whether a show started; the callback then hears once whether the reward was earned.
    static inline Engine::Seam<bool(std::function<void(bool)> callback)> ShowVideoReward{
        "AdsSeam: no ads controller to show a video", false};
};

}  // namespace Vialora

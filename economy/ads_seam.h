#pragma once
// What the rest of the game asks of the ads controller (Orvik::Ads). The floors beside it (skins,
// services) and below it (the economy) may not include it, and the screens use the same door so
// that every ad request of the game is one list; the controller installs these handlers when it
// starts. Until then a call is logged and answers no.
//
// Rewarded buttons go through RewardedGate (presentation/rewarded_gate.h), which asks, shows and pays once.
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
    static inline Engine::Seam<void()> ShowInterstitial{"AdsSeam: no ads controller to show an interstitial"};
    static inline Engine::Seam<void()> ShowBanner{"AdsSeam: no ads controller to show the banner"};
    static inline Engine::Seam<void()> ReloadAllAds{"AdsSeam: no ads controller to reload the ads"};
    // `InitAds` after the consent question was answered, on every answer. The ads controller
    // initialises once per run however often it hears this, and from now on builds every ad
    // request from the answer: personalised only when consentGiven.
    static inline Engine::Seam<void(bool consentGiven)> InitAds{"AdsSeam: no ads controller to initialise"};
    static inline Engine::Seam<bool()> IsLoadedVideoReward{"AdsSeam: no ads controller to ask for a video", false};
    // A player asks for a video: true when one can show now; when none can, the controller starts
    // loading one (and keeps trying), so a later tap finds it. RewardedGate is the one caller.
    static inline Engine::Seam<bool()> AskVideoReward{"AdsSeam: no ads controller to ask for a video", false};
    // Answers whether a show started; only then does the callback hear, once, whether the reward
    // was earned. Nothing ready counts as asked for, as with AskVideoReward.
    static inline Engine::Seam<bool(std::function<void(bool)> callback)> ShowVideoReward{
        "AdsSeam: no ads controller to show a video", false};
};

}  // namespace Vialora

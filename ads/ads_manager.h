#pragma once
// What advertising offers, as the ads controller implements it. The rest of the game does not call
// it directly: its requests go through AdsSeam (economy/ads_seam.h), and every rewarded button
// through one RewardedGate (presentation/rewarded_gate.h), which asks, shows and pays once:
//
//   gate_.Request(Engine::WhileAlive(this, [this] { PayHint(); }));
#include <functional>

namespace Orvik::Ads {

class AdsManager {
public:
    virtual ~AdsManager() = default;

    // Safe to call any number of times; only the first call does anything.
    virtual void InitAds() = 0;

    // The banner along the bottom of the screen. ShowBanner returns at once; a banner that still
    // has to load is shown when it has.
    virtual void LoadBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;

    // Full-screen ads between levels, at most one per 60 s of real time. ShowInterstitial gives no
    // answer: the caller carries on and the ad, if there is one, covers the screen.
    virtual void LoadInterstitial() = 0;
    virtual bool IsLoadedInterstitial() = 0;
    virtual void ShowInterstitial() = 0;

    // Rewarded videos. The callback is called exactly once per call of ShowVideoReward: with true
    // only when the viewer earned the reward; with false at once when no video is ready or one is
    // already playing, or later when the video was closed early or failed.
    virtual void LoadVideoReward() = 0;
    virtual bool IsLoadedVideoReward() = 0;
    virtual void ShowVideoReward(std::function<void(bool)> callback) = 0;
};

}  // namespace Orvik::Ads

#pragma once
// The one long-lived object every screen asks for advertising. It owns the loading, pacing and
// retry state of banners, interstitials and rewarded videos (app-open ads are not asked for) and the bookkeeping of
// leaving and re-entering the app; it never talks to an ad network itself. An adapter subclass
// (ads_admob.h, ads_ironsource.h) overrides the Real... operations with calls into one network and
// reports the network's events back through the protected event entry points, on the main thread.
// The base class alone loads and shows nothing, and answers that a rewarded video is ready.
//
// The first controller created becomes Instance() and survives every scene change; a later one
// destroys its own object without touching anything. While it lives it answers the economy's
// AdsSeam, through which rating and sharing say that the player leaves the app on purpose.
//
// Pacing and retries run on real time: a game paused by time scale still spaces its interstitials
// and retries its loads. Every show of a full-screen ad mutes the in-game music until that ad
// closes or fails.
#include <array>
#include <functional>
#include <vector>

#include "ads/ads_manager.h"
#include "platform/component.h"
#include "platform/event.h"

namespace Orvik::Ads {

class AdsController : public Engine::Component, public AdsManager {
public:
    static AdsController* Instance() { return instance_; }

    bool isInited = false;
    bool isShowingAdOpenApp = false;  // maintained by the adapter
    float intervalTimeReload = 3;     // seconds; the n-th failure in a row retries after n times this
    bool isLoadingBanner = false;
    bool isLoadedBanner = false;
    bool isNeedShowBanner = false;  // asked for before it loaded: shown as soon as it loads
    bool isShowingBanner = false;
    int countLoadBanner = 0;
    static constexpr int TIME_INTERVAL_INTERSTITIAL = 60;
    float nextTimeInterval = 0;  // real time since start-up before which no interstitial shows
    bool isLoadingInter = false;
    bool isLoadedInter = false;
    int countLoadInter = 0;
    bool isGetReward = false;
    std::function<void(bool)> callbackReward;  // of the rewarded show in progress
    bool isLoadingRewarded = false;
    bool isLoadedRewarded = false;
    int countLoadRewarded = 0;
    bool isAutoReloadAdsWhenLoadFailed = true;
    // The app is being left for an ad, the store page, the share sheet or a web page: the next
    // return to the foreground is not a fresh one.
    bool isLeftApplicationByAds = false;

    // AdsManager.
    void InitAds() override;
    void LoadBanner() override;
    void ShowBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;
    void LoadInterstitial() override;
    bool IsLoadedInterstitial() override { return isLoadedInter; }
    void ShowInterstitial() override;
    void LoadVideoReward() override;
    bool IsLoadedVideoReward() override { return true; }
    void ShowVideoReward(std::function<void(bool)> callback) override;
    // A player wants a video: true when one can show now; otherwise one is loaded (see the .cpp).
    bool AskVideoReward();

    void LeftApplicationWithoutShowAdsWhenComeBack() { isLeftApplicationByAds = true; }
    // Tops up every kind that is not loaded.
    void ReloadAllAds();
    // App-open ads are not wired: both do nothing (the adapters keep the kind for a later design).
    void LoadOpenApp();
    void ShowOpenApp();

    // A rewarded video is on screen (between its show and its close or failure).
    bool IsShowingVideoReward() const { return isShowingRewarded_; }
    // Rewarded shows whose callback was told the reward was earned.
    int RewardsPaid() const { return rewardsPaid_; }
    // Whether some ad on screen holds the in-game music muted.
    bool IsMusicMutedByAds() const;

protected:
    // Virtual operations in slot order; adapters override them.
    virtual void RealInitAds() {}
    virtual void RealLoadOpenApp() {}
    virtual bool IsLoadedOpenAppAd() { return false; }
    virtual void RealShowOpenApp();
    virtual void RealLoadBanner() {}
    virtual void RealShowBanner();
    virtual void RealHideBanner();
    virtual void RealDestroyBanner() {}
    virtual void RealLoadInterstitial() {}
    virtual void RealShowInterstitial();
    virtual void RealLoadVideoReward() {}
    virtual void RealShowVideoReward();

    // What the network reports.
    void BannerLoadedEvent();
    void BannerLoadFailedEvent();
    void InterstitialLoadedEvent();
    void InterstitialLoadFailedEvent();
    void InterstitialShowFailedEvent();
    void InterstitialClosedEvent();
    void InterstitialShowSucceededEvent();
    void RewardedLoadedEvent();
    void RewardedLoadFailedEvent();
    void RewardedVideoClosedEvent();
    void RewardedVideoRewarededEvent();
    void RewardedVideoShowFailedEvent();
    void OnCloseOpenAppAds();

    // Which full-screen show holds the music muted; each one releases only its own hold.
    enum class AdShow : int { Interstitial = 0, Rewarded = 1, AppOpen = 2 };
    void TurnOnOffIngameMusic(bool value, AdShow show);

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void StartRewardedLoad();
    void FinishRewardedShow();
    void Retry(int count, void (AdsController::*load)());
    void ScheduleRetry(int count, std::function<void()> load);
    // Shows the video when one is ready and takes the callback; false (callback untouched) otherwise.
    bool StartVideoReward(std::function<void(bool)>& callback);
    bool IsInstance() const { return instance_ == this; }

    static inline AdsController* instance_ = nullptr;
    bool isShowingRewarded_ = false;
    bool rewardedWanted_ = false;  // a player asked for a video since the last one loaded
    int rewardsPaid_ = 0;
    std::array<bool, 3> musicHeldBy_{};
    Engine::Subscription leftApplicationSeam_;
    std::vector<Engine::Subscription> seams_;
};

}  // namespace Orvik::Ads

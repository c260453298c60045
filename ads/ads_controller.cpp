#include "ads/ads_controller.h"

#include <algorithm>
#include <utility>

#include "audio/sound_controller.h"
#include "core/resource_manager.h"
#include "economy/ads_seam.h"
#include "platform/alive.h"
#include "platform/debug.h"
#include "platform/errors.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/tween_manager.h"

namespace Orvik::Ads {
namespace {
// Read on every use: the player may buy the removal of ads at any moment.
bool AdsEnabled() { return Vialora::ResourceManager::EnableAds(); }
}  // namespace

// --- life -------------------------------------------------------------------------------------------

void AdsController::Awake() {
    if (instance_ && instance_ != this) {
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    instance_ = this;
    Engine::GameObject::DontDestroyOnLoad(&gameObject());
    using Vialora::AdsSeam;
    leftApplicationSeam_ = AdsSeam::LeftApplicationByAds.Install([this](bool left) { isLeftApplicationByAds = left; });
    // The rest of the game asks for ads through the seams: one list of every request.
    seams_.clear();
    seams_.push_back(AdsSeam::LeftApplicationWithoutShowAdsWhenComeBack.Install(
        [this] { LeftApplicationWithoutShowAdsWhenComeBack(); }));
    seams_.push_back(AdsSeam::ShowInterstitial.Install([this] { ShowInterstitial(); }));
    // The consent answer: the requests read it from the preferences, and initialising twice does nothing.
    seams_.push_back(AdsSeam::InitAds.Install([this](bool) { InitAds(); }));
    seams_.push_back(AdsSeam::ShowBanner.Install([this] { ShowBanner(); }));
    seams_.push_back(AdsSeam::ReloadAllAds.Install([this] { ReloadAllAds(); }));
    seams_.push_back(AdsSeam::IsLoadedVideoReward.Install([this] { return IsLoadedVideoReward(); }));
    seams_.push_back(AdsSeam::AskVideoReward.Install([this] { return AskVideoReward(); }));
    // Through the seam a video that cannot show answers false and its callback hears nothing.
    seams_.push_back(AdsSeam::ShowVideoReward.Install(
        [this](std::function<void(bool)> callback) { return StartVideoReward(callback); }));
    InitAds();
}

void AdsController::OnDestroy() {
    if (!IsInstance()) return;
    instance_ = nullptr;
    leftApplicationSeam_.Reset();
    seams_.clear();
}

void AdsController::InitAds() {
    if (isInited || !IsInstance()) return;
    isInited = true;
    RealInitAds();
    StartRewardedLoad();
    if (AdsEnabled()) {
        LoadBanner();
        LoadInterstitial();
    }
}

void AdsController::ReloadAllAds() {
    if (!IsLoadedVideoReward()) StartRewardedLoad();
    if (AdsEnabled()) {
        LoadBanner();
        LoadInterstitial();
    }
}

void AdsController::OnApplicationPause(bool paused) {
    if (!IsInstance()) return;
    if (paused) {
        Engine::Debug::Log(std::string("home: ") + (isShowingBanner ? "True" : "False"));
        if (isShowingBanner) RealHideBanner();
        return;
    }
    if (isLeftApplicationByAds) {
        isLeftApplicationByAds = false;
    } else if (IsLoadedOpenAppAd()) {
        ShowOpenApp();
        return;  // the banner comes back when the app-open ad closes
    }
    if (isShowingBanner) RealShowBanner();
}

void AdsController::Retry(int count, void (AdsController::*load)()) {
    if (!isAutoReloadAdsWhenLoadFailed) return;
    ScheduleRetry(count, [this, load] { (this->*load)(); });
}

void AdsController::ScheduleRetry(int count, std::function<void()> load) {
    const float delay = intervalTimeReload * static_cast<float>(count);
    Engine::Tweens::DelayedCall(delay, Engine::WhileAlive(this, std::move(load)), /*ignoreTimeScale*/ true,
                                &gameObject());
}

// --- music --------------------------------------------------------------------------------------------

void AdsController::TurnOnOffIngameMusic(bool value, AdShow show) {
    musicHeldBy_[static_cast<size_t>(show)] = !value;
    // Two ads can overlap (an interstitial asked for while a rewarded video plays fails to show):
    // the music comes back only when no ad holds it any more.
    if (SoundController* sc = SoundController::Instance()) sc->MuteMusic(IsMusicMutedByAds());
}

bool AdsController::IsMusicMutedByAds() const {
    return std::any_of(musicHeldBy_.begin(), musicHeldBy_.end(), [](bool held) { return held; });
}

// --- base behaviour of the virtual operations -----------------------------------------------------------

void AdsController::RealShowOpenApp() { TurnOnOffIngameMusic(false, AdShow::AppOpen); }
void AdsController::RealShowBanner() { Engine::Debug::Log("[Ads] Show banner"); }
void AdsController::RealHideBanner() { Engine::Debug::Log("[Ads] Hide banner"); }

void AdsController::RealShowInterstitial() {
    isLeftApplicationByAds = true;
    TurnOnOffIngameMusic(false, AdShow::Interstitial);
}

void AdsController::RealShowVideoReward() {
    isLeftApplicationByAds = true;
    TurnOnOffIngameMusic(false, AdShow::Rewarded);
}

// --- banner -------------------------------------------------------------------------------------------

void AdsController::LoadBanner() {
    if (!AdsEnabled() || isLoadingBanner || isLoadedBanner) return;
    isLoadingBanner = true;
    isLoadedBanner = false;
    RealLoadBanner();
}

void AdsController::ShowBanner() {
    if (!AdsEnabled()) return;
    if (isLoadedBanner) {
        isShowingBanner = true;
        RealShowBanner();
        return;
    }
    isNeedShowBanner = true;
    if (!isLoadingBanner) LoadBanner();
}

void AdsController::HideBanner() {
    isNeedShowBanner = false;
    isShowingBanner = false;
    RealHideBanner();
}

void AdsController::DestroyBanner() {
    isNeedShowBanner = false;
    isShowingBanner = false;
    // A destroyed banner view is gone together with any load it had running: the next ShowBanner
    // has to load a new one rather than ask the old one to show.
    isLoadedBanner = false;
    isLoadingBanner = false;
    RealDestroyBanner();
}

void AdsController::BannerLoadedEvent() {
    isLoadingBanner = false;
    isLoadedBanner = true;
    countLoadBanner = 0;
    // A banner reloaded while it was meant to be on screen goes back on screen.
    if (isNeedShowBanner || isShowingBanner) {
        isShowingBanner = true;
        RealShowBanner();
    } else {
        RealHideBanner();
    }
}

void AdsController::BannerLoadFailedEvent() {
    isLoadingBanner = false;
    isLoadedBanner = false;
    ++countLoadBanner;
    Retry(countLoadBanner, &AdsController::LoadBanner);
}

// --- interstitial ---------------------------------------------------------------------------------------

void AdsController::LoadInterstitial() {
    if (!AdsEnabled() || isLoadingInter || isLoadedInter) return;
    isLoadingInter = true;
    isLoadedInter = false;
    RealLoadInterstitial();
}

void AdsController::ShowInterstitial() {
    Engine::Debug::Log("Show interstitial ads");
    if (!AdsEnabled()) return;
    if (isLoadedInter) {
        const float now = static_cast<float>(Engine::Time::realtimeSinceStartup());
        if (now < nextTimeInterval) return;  // too soon: the loaded ad waits for a later call
        isLoadedInter = false;
        nextTimeInterval = now + TIME_INTERVAL_INTERSTITIAL;
        RealShowInterstitial();
        return;
    }
    if (!isLoadingInter) LoadInterstitial();
}

void AdsController::InterstitialLoadedEvent() {
    isLoadingInter = false;
    isLoadedInter = true;
    countLoadInter = 0;
}

void AdsController::InterstitialLoadFailedEvent() {
    isLoadingInter = false;
    isLoadedInter = false;
    ++countLoadInter;
    Retry(countLoadInter, &AdsController::LoadInterstitial);
}

void AdsController::InterstitialClosedEvent() {
    TurnOnOffIngameMusic(true, AdShow::Interstitial);
    if (isShowingBanner) RealShowBanner();
    LoadInterstitial();
}

void AdsController::InterstitialShowFailedEvent() {
    LoadInterstitial();
    TurnOnOffIngameMusic(true, AdShow::Interstitial);
}

void AdsController::InterstitialShowSucceededEvent() { LoadInterstitial(); }

// --- rewarded ---------------------------------------------------------------------------------------------

void AdsController::StartRewardedLoad() {
    isLoadingRewarded = true;
    isLoadedRewarded = false;
    RealLoadVideoReward();
}

void AdsController::LoadVideoReward() { StartRewardedLoad(); }

// Nothing ready may mean an ad that went stale on the network, one a failed show gave away, or a
// network that was down: each time the player asks, the flag stops claiming an ad and a load starts,
// and that load is retried on the ladder until one comes, even with the adapter's own retries off.
bool AdsController::AskVideoReward() {
    if (IsLoadedVideoReward()) return true;
    rewardedWanted_ = true;
    isLoadedRewarded = false;
    if (!isLoadingRewarded) StartRewardedLoad();
    return false;
}

bool AdsController::StartVideoReward(std::function<void(bool)>& callback) {
    // One video at a time: the one playing keeps its callback.
    if (isShowingRewarded_ || !AskVideoReward()) return false;
    isGetReward = false;
    callbackReward = std::move(callback);
    isShowingRewarded_ = true;
    isLoadedRewarded = false;  // the show takes the ad: the next one is loaded after it
    RealShowVideoReward();
    return true;
}

void AdsController::ShowVideoReward(std::function<void(bool)> callback) {
    if (!StartVideoReward(callback) && callback) callback(false);
}

// The callback of a show is called once: a failure followed by a close (or a close followed by a
// late failure) reaches the caller only the first time.
void AdsController::FinishRewardedShow() {
    isShowingRewarded_ = false;
    auto callback = std::exchange(callbackReward, nullptr);
    if (!callback) return;
    const bool earned = isGetReward;
    if (earned) ++rewardsPaid_;
    Engine::CallGuarded("rewarded video callback", [&] { callback(earned); });
}

void AdsController::RewardedVideoRewarededEvent() { isGetReward = true; }

void AdsController::RewardedVideoClosedEvent() {
    TurnOnOffIngameMusic(true, AdShow::Rewarded);
    if (isShowingBanner) RealShowBanner();
    StartRewardedLoad();
    FinishRewardedShow();
}

void AdsController::RewardedVideoShowFailedEvent() {
    FinishRewardedShow();
    TurnOnOffIngameMusic(true, AdShow::Rewarded);
    // The failed show used the ad up: the player's next tap should find a new one.
    rewardedWanted_ = true;
    if (!isLoadingRewarded) StartRewardedLoad();
}

void AdsController::RewardedLoadedEvent() {
    isLoadingRewarded = false;
    isLoadedRewarded = true;
    countLoadRewarded = 0;
    rewardedWanted_ = false;
}

void AdsController::RewardedLoadFailedEvent() {
    isLoadingRewarded = false;
    isLoadedRewarded = false;
    ++countLoadRewarded;
    if (isAutoReloadAdsWhenLoadFailed) {
        Retry(countLoadRewarded, &AdsController::StartRewardedLoad);
    } else if (rewardedWanted_) {
        // A retry for a player who asked finds a load the player's next tap started already, or an
        // ad it loaded, and leaves them be.
        ScheduleRetry(countLoadRewarded, [this] {
            if (!isLoadingRewarded && !IsLoadedVideoReward()) StartRewardedLoad();
        });
    }
}

// --- app open -------------------------------------------------------------------------------------------

// The adapters can load and show app-open ads, but the game asks for none: an ad on every return
// to the game, over a level in progress, costs more players than it earns. So these do nothing, and
// with nothing ever loaded a return to the foreground never shows one.
void AdsController::LoadOpenApp() {}

void AdsController::ShowOpenApp() {}

void AdsController::OnCloseOpenAppAds() {
    if (isShowingBanner) RealShowBanner();
}

}  // namespace Orvik::Ads

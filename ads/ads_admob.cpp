/*
 * Turns the controller's load and show requests into ad SDK calls and feeds the SDK's events back
 * into the controller. RealInitAds has to run before the loads, because it picks the unit ids they
 * read. Banners, interstitials and rewarded videos are created, subscribed to and then loaded; an
 * app-open ad arrives loaded through a callback and is subscribed to when shown. A full-screen ad
 * and its subscriptions move together out of the load slot, so a new load cannot cut off the
 * handler that started it.
 */
#include "ads/ads_admob.h"

#include "economy/game_config.h"
#include "platform/alive.h"
#include "platform/application.h"
#include "platform/backend/backend.h"
#include "platform/debug.h"
#include "platform/main_thread.h"
#include "platform/time.h"

namespace Orvik::Ads {

using Engine::AdError;

AdsAdmob::AdmobId AdsAdmob::TestIds() {
    AdmobId ids;
    ids._openAppId = "ca-app-pub-3940256099942544/3419835294";
    ids._bannerId = "ca-app-pub-3940256099942544/6300978111";
    ids._interstitialId = "ca-app-pub-3940256099942544/1033173712";
    ids._rewardedId = "ca-app-pub-3940256099942544/5224354917";
    return ids;
}

// An SDK set through SetSdk wins over the backend's. The backend is looked up on each call, and
// callers must handle null.
Engine::IAdSdk* AdsAdmob::Sdk() {
    if (sdk_) return sdk_;
    Engine::IBackend* backend = Engine::InstalledBackend();
    return backend ? &backend->AdSdk() : nullptr;
}

Engine::AdRequest AdsAdmob::Request() const {
    return Engine::AdRequest{.nonPersonalized = !Vialora::GameConfig::ConsentActive()};
}

namespace {
// Without an SDK a load is answered like one the network could not serve, so the controller's
// loading flags never stay up for an answer that cannot come.
template <typename Owner>
void NoSdk(Owner* owner, const char* kind, void (Owner::*failed)()) {
    Engine::Debug::LogError(std::string("[Ads] No ad SDK to load a ") + kind);
    // WhileAlive drops the answer if the owner is destroyed before the posted call runs.
    Engine::MainThread::Post(Engine::WhileAlive(owner, [owner, failed] { (owner->*failed)(); }));
}
}  // namespace

// --- start ------------------------------------------------------------------------------------------

void AdsAdmob::RealInitAds() {
    currentId = Engine::Application::isDevelopmentBuild() ? TestIds() : androidId;
    if (Engine::IAdSdk* sdk = Sdk()) sdk->Initialize([] { Engine::Debug::Log("Admob is ready!"); });
    // This makes the controller's Retry return at once after a failed load.
    isAutoReloadAdsWhenLoadFailed = false;
}

// --- app open -----------------------------------------------------------------------------------------

void AdsAdmob::RealLoadOpenApp() {
    // A load starts only without a fresh ad, and a show needs a fresh one, so no show can begin
    // while a load is running.
    if (IsLoadedOpenAppAd() || isLoadingOpenApp_ || isShowingAdOpenApp) return;
    Engine::IAdSdk* sdk = Sdk();
    if (!sdk) return;
    // Raised before the call, so that a callback arriving inside LoadAppOpen still leaves the flag
    // down.
    isLoadingOpenApp_ = true;
    sdk->LoadAppOpen(
        currentId._openAppId, Engine::AdOrientation::Portrait, Request(),
        Engine::WhileAlive(this, [this](std::unique_ptr<Engine::IAppOpenAd> ad, std::optional<AdError> error) {
            isLoadingOpenApp_ = false;
            if (error || !ad) {
                Engine::Debug::Log(
                    "Failed to load the ad. (reason: " + (error ? error->message : std::string("no ad")) + ")");
                return;
            }
            if (appOpenAd) appOpenAd->Destroy();
            appOpenEvents_.clear();
            appOpenAd = std::move(ad);
            loadOpenAdTime = Engine::Time::realtimeSinceStartup();
        }));
}

bool AdsAdmob::IsLoadedOpenAppAd() {
    // An ad loaded at 100 s counts as loaded until just before 14500 s, which is 100 plus 14400.
    return appOpenAd && Engine::Time::realtimeSinceStartup() - loadOpenAdTime < kAppOpenShelfSeconds;
}

void AdsAdmob::RealShowOpenApp() {
    if (!IsLoadedOpenAppAd() || isShowingAdOpenApp) return;
    // The base call mutes the music, so it comes after the guard: a refused show has no closing
    // event to give it back.
    AdsController::RealShowOpenApp();
    // The previously closed ad is released here, outside its own handlers, subscriptions first.
    closedAppOpenEvents_.clear();
    closedAppOpen_.reset();
    Engine::IAppOpenAd& ad = *appOpenAd;
    appOpenEvents_.clear();
    appOpenEvents_.push_back(ad.OnAdDidPresentFullScreenContent.Subscribe([this] {
        Engine::Debug::Log("Displayed app open ad");
        isShowingAdOpenApp = true;
    }));
    appOpenEvents_.push_back(ad.OnAdDidDismissFullScreenContent.Subscribe([this] {
        Engine::Debug::Log("Closed ad open app");
        // The ad is dropped and the flag lowered before OnCloseOpenAppAds, whose reload would
        // otherwise return early at the guard in RealLoadOpenApp.
        DropAppOpen();
        isShowingAdOpenApp = false;
        TurnOnOffIngameMusic(true, AdShow::AppOpen);
        OnCloseOpenAppAds();
    }));
    appOpenEvents_.push_back(ad.OnAdFailedToPresentFullScreenContent.Subscribe([this](AdError error) {
        Engine::Debug::Log("Failed to present the ad (reason: " + error.message + ")");
        DropAppOpen();
        isShowingAdOpenApp = false;
        TurnOnOffIngameMusic(true, AdShow::AppOpen);
        OnCloseOpenAppAds();
    }));
    appOpenEvents_.push_back(
        ad.OnAdDidRecordImpression.Subscribe([] { Engine::Debug::Log("Recorded ad impression"); }));
    appOpenEvents_.push_back(ad.OnPaidEvent.Subscribe([](Engine::AdValue value) {
        Engine::Debug::Log("Received paid event. (currency: " + value.currencyCode +
                           ", value: " + std::to_string(value.value));
    }));
    // Marked at once, not only when the network says it is on screen: a second return to the
    // foreground in between must not show the same ad again.
    isShowingAdOpenApp = true;
    // Nothing may set the showing flag after this call: a failure reported inside Show lowers it,
    // and raising it again would block later loads and shows.
    ad.Show();
}

// Runs inside a handler held in appOpenEvents_, so the ad and its subscriptions are parked rather
// than freed. The move leaves appOpenAd null, which makes a second call do nothing.
void AdsAdmob::DropAppOpen() {
    if (!appOpenAd) return;
    appOpenAd->Destroy();
    closedAppOpen_ = std::move(appOpenAd);
    closedAppOpenEvents_ = std::move(appOpenEvents_);
    appOpenEvents_.clear();
}

// --- banner -------------------------------------------------------------------------------------------

void AdsAdmob::RealLoadBanner() {
    Engine::IAdSdk* sdk = Sdk();
    // The template argument is spelled out because the inherited method's pointer has type
    // AdsController, while this is an AdsAdmob pointer; deduction would find two different owners.
    if (!sdk) return NoSdk<AdsController>(this, "banner", &AdsAdmob::BannerLoadFailedEvent);
    // The old view goes first: two banner views would be two banners on screen.
    if (bannerView) bannerView->Destroy();
    bannerEvents_.clear();
    bannerView.reset();
    // Without this reset, RealShowBanner would return early and the new view would never be told
    // to show.
    isBannerShowed = false;

    bannerView = sdk->CreateBanner(currentId._bannerId,
                                   Engine::AdSize::AnchoredAdaptiveFullWidth(Engine::AdOrientation::Portrait),
                                   Engine::AdPosition::Bottom);
    bannerEvents_.push_back(bannerView->OnBannerAdLoaded.Subscribe([this] { BannerLoadedEvent(); }));
    bannerEvents_.push_back(bannerView->OnBannerAdLoadFailed.Subscribe([this](AdError) { BannerLoadFailedEvent(); }));
    // Keeps the return from a tapped banner from being met with an app-open ad.
    bannerEvents_.push_back(bannerView->OnAdOpening.Subscribe([this] { isLeftApplicationByAds = true; }));
    bannerView->LoadAd(Request());
}

void AdsAdmob::RealShowBanner() {
    Engine::Debug::Log("4");
    // The controller calls this after each return to the app or closed ad, often with the banner
    // already up.
    if (isBannerShowed) return;
    Engine::Debug::Log("5");
    AdsController::RealShowBanner();
    isBannerShowed = true;
    if (bannerView) bannerView->Show();
}

void AdsAdmob::RealHideBanner() {
    AdsController::RealHideBanner();
    isBannerShowed = false;
    if (bannerView) bannerView->Hide();
}

void AdsAdmob::RealDestroyBanner() {
    isBannerShowed = false;
    if (bannerView) bannerView->Destroy();
}

// --- interstitial ---------------------------------------------------------------------------------------

void AdsAdmob::RealLoadInterstitial() {
    Engine::IAdSdk* sdk = Sdk();
    if (!sdk) return NoSdk<AdsController>(this, "interstitial", &AdsAdmob::InterstitialLoadFailedEvent);
    // Only a waiting ad is destroyed here; one on screen has already moved to
    // showingInterstitial_.
    if (interstitialAd) interstitialAd->Destroy();
    interstitialEvents_.clear();
    interstitialAd = sdk->CreateInterstitial(currentId._interstitialId);
    Engine::IInterstitialAd& ad = *interstitialAd;
    interstitialEvents_.push_back(ad.OnAdLoaded.Subscribe([this] { InterstitialLoadedEvent(); }));
    interstitialEvents_.push_back(ad.OnAdFailedToLoad.Subscribe([this](AdError) { InterstitialLoadFailedEvent(); }));
    interstitialEvents_.push_back(ad.OnAdClosed.Subscribe([this] { InterstitialClosedEvent(); }));
    // A show that fails must still give the music back and fetch the next ad.
    interstitialEvents_.push_back(ad.OnAdFailedToShow.Subscribe([this](AdError) { InterstitialShowFailedEvent(); }));
    ad.LoadAd(Request());
}

void AdsAdmob::RealShowInterstitial() {
    AdsController::RealShowInterstitial();
    if (!interstitialAd) {
        // The failure event releases the mute taken by the base call above and asks for another
        // load.
        InterstitialShowFailedEvent();
        return;
    }
    if (showingInterstitial_) showingInterstitial_->Destroy();
    // Replacing the list drops the last show's subscriptions while their ad still exists. Both
    // moves precede Show, so a load started by one of its events finds the slot empty.
    showingInterstitialEvents_ = std::move(interstitialEvents_);
    interstitialEvents_.clear();
    showingInterstitial_ = std::move(interstitialAd);
    showingInterstitial_->Show();
}

// --- rewarded ---------------------------------------------------------------------------------------------

void AdsAdmob::RealLoadVideoReward() {
    Engine::IAdSdk* sdk = Sdk();
    if (!sdk) return NoSdk<AdsController>(this, "rewarded video", &AdsAdmob::RewardedLoadFailedEvent);
    // StartRewardedLoad does not check for a loaded video, so this may discard one that was never
    // shown.
    if (rewardedAd) rewardedAd->Destroy();
    rewardedEvents_.clear();
    rewardedAd = sdk->CreateRewarded(currentId._rewardedId);
    Engine::IRewardedAd& ad = *rewardedAd;
    rewardedEvents_.push_back(ad.OnAdLoaded.Subscribe([this] { RewardedLoadedEvent(); }));
    rewardedEvents_.push_back(ad.OnAdFailedToLoad.Subscribe([this](AdError) { RewardedLoadFailedEvent(); }));
    // Answers the waiting callback and releases the music but starts no load; a later request does
    // that.
    rewardedEvents_.push_back(ad.OnAdFailedToShow.Subscribe([this](AdError) { RewardedVideoShowFailedEvent(); }));
    rewardedEvents_.push_back(
        ad.OnUserEarnedReward.Subscribe([this](Engine::AdReward) { RewardedVideoRewarededEvent(); }));
    rewardedEvents_.push_back(ad.OnAdClosed.Subscribe([this] { RewardedVideoClosedEvent(); }));
    ad.LoadAd(Request());
}

// False from the moment a show takes the ad until its replacement has loaded.
bool AdsAdmob::IsLoadedVideoReward() { return rewardedAd && rewardedAd->IsLoaded(); }

void AdsAdmob::RealShowVideoReward() {
    AdsController::RealShowVideoReward();
    if (!rewardedAd) {
        RewardedVideoShowFailedEvent();
        return;
    }
    if (showingRewarded_) showingRewarded_->Destroy();
    showingRewardedEvents_ = std::move(rewardedEvents_);
    rewardedEvents_.clear();
    // The close event reloads at once through rewardedAd, so the ad on screen must have left that
    // slot.
    showingRewarded_ = std::move(rewardedAd);
    showingRewarded_->Show();
}

}  // namespace Orvik::Ads

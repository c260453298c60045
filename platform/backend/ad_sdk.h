#pragma once
// The ad SDK as the game sees it, shaped like the mobile ads SDK a phone build links: banner views,
// interstitials, rewarded ads and app-open ads, each an object made for one ad unit that loads
// asynchronously and reports what happened through its events.
//
//   auto ad = sdk.CreateInterstitial(unitId);
//   loaded = ad->OnAdLoaded.Subscribe([this] { ... });
//   closed = ad->OnAdClosed.Subscribe([this] { ... });
//   ad->LoadAd(AdRequest{.nonPersonalized = !consent});
//   ...
//   if (ad->IsLoaded()) ad->Show();
//
// Events always arrive on the main thread, in a later frame than the call that caused them
// (implementations post them through Engine::MainThread). Destroying an ad object (or letting its
// owner drop it) ends its events: nothing arrives for an object that is gone, and a full-screen ad
// that was on screen is taken off it. A full-screen ad shows once; load a new object for the next.
//
// The demo ad network (demo_ad_network.h) implements this on the headless, desktop and browser
// backends; a phone build puts the real SDK behind the same classes.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/event.h"

namespace Engine {

enum class AdKind : int { Banner = 0, Interstitial = 1, Rewarded = 2, AppOpen = 3 };
inline constexpr int kAdKindCount = 4;
const char* AdKindName(AdKind kind);  // "banner", "interstitial", "rewarded", "appOpen"

struct AdRequest {
    // Without the player's consent ads are requested without personalisation.
    bool nonPersonalized = true;
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string type;
    double amount = 0;
};

// What an impression earned, in micro-units of the currency.
struct AdValue {
    std::string currencyCode;
    int64_t value = 0;
};

enum class AdPosition { Top, Bottom };
enum class AdOrientation { Portrait, Landscape };

// A banner size in density-independent units; the anchored adaptive size is the full screen width
// and the height the network picks for it.
struct AdSize {
    int width = 320;
    int height = 50;
    bool adaptive = false;
    static AdSize AnchoredAdaptiveFullWidth(AdOrientation orientation);
};

class IBannerView {
public:
    virtual ~IBannerView() = default;
    // Loads (or reloads) the banner; a banner that loads is on screen unless it was hidden.
    virtual void LoadAd(const AdRequest& request) = 0;
    // Immediate and repeatable.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Off screen for good; no more events.
    virtual void Destroy() = 0;
    virtual const std::string& UnitId() const = 0;

    Event<> OnBannerAdLoaded;
    Event<AdError> OnBannerAdLoadFailed;
    Event<> OnAdOpening;  // the player tapped the banner and leaves for the advertiser
};

class IInterstitialAd {
public:
    virtual ~IInterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    Event<> OnAdLoaded;
    Event<AdError> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<AdError> OnAdFailedToShow;  // not shown at all: nothing to close follows
    Event<> OnAdClosed;
};

class IRewardedAd {
public:
    virtual ~IRewardedAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    Event<> OnAdLoaded;
    Event<AdError> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<AdError> OnAdFailedToShow;
    Event<AdReward> OnUserEarnedReward;  // before OnAdClosed, at most once per show
    Event<> OnAdClosed;
};

class IAppOpenAd {
public:
    virtual ~IAppOpenAd() = default;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    Event<> OnAdDidDismissFullScreenContent;
    Event<AdError> OnAdFailedToPresentFullScreenContent;
    Event<> OnAdDidPresentFullScreenContent;
    Event<> OnAdDidRecordImpression;
    Event<AdValue> OnPaidEvent;
};

class IAdSdk {
public:
    virtual ~IAdSdk() = default;

    // Starts the SDK; `ready` comes later. Ads may be requested before it comes.
    virtual void Initialize(std::function<void()> ready) = 0;

    virtual std::unique_ptr<IBannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
    virtual std::unique_ptr<IInterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    virtual std::unique_ptr<IRewardedAd> CreateRewarded(const std::string& unitId) = 0;

    // Loads an app-open ad; `done` receives the ready ad, or nothing and the error.
    using AppOpenLoaded = std::function<void(std::unique_ptr<IAppOpenAd> ad, std::optional<AdError> error)>;
    virtual void LoadAppOpen(const std::string& unitId, AdOrientation orientation, const AdRequest& request,
                             AppOpenLoaded done) = 0;
};

}  // namespace Engine

#pragma once
// The adapter for the mobile ads SDK (AdMob): banners, interstitials, rewarded videos and app-open
// ads through the backend's ad SDK (platform/backend/ad_sdk.h). On the headless, desktop and
// browser backends that SDK is the demo ad network; a phone build links the real one.
//
// A development build uses the network's published sample units, whatever the scene holds.
// Failed loads are not retried on their own: the next screen that asks for an ad starts a new load.
// Every request carries the player's consent answer: without a yes, ads are not personalised.
#include <memory>
#include <string>
#include <vector>

#include "ads/ads_controller.h"
#include "platform/backend/ad_sdk.h"

namespace Orvik::Ads {

class AdsAdmob : public AdsController {
public:
    struct AdmobId {
        std::string _appId;
        std::string _openAppId;
        std::string _bannerId;
        std::string _interstitialId;
        std::string _rewardedId;
    };
    // The sample units of a development build.
    static AdmobId TestIds();
    // App-open ads older than this count as not loaded.
    static constexpr double kAppOpenShelfSeconds = 4 * 3600.0;

    std::unique_ptr<Engine::IAppOpenAd> appOpenAd;
    std::unique_ptr<Engine::IBannerView> bannerView;
    std::unique_ptr<Engine::IInterstitialAd> interstitialAd;
    std::unique_ptr<Engine::IRewardedAd> rewardedAd;
    bool isBannerShowed = false;  // the SDK was asked to show the banner and not to hide it since
    AdmobId androidId;            // scene setting: the production units
    AdmobId currentId;
    // When appOpenAd finished loading, in real seconds since start-up: a monotonic clock, so
    // setting the device's date does not make a stale ad fresh.
    double loadOpenAdTime = 0;

    // The SDK to talk to; by default the installed backend's.
    void SetSdk(Engine::IAdSdk* sdk) { sdk_ = sdk; }

    // The SDK's answer for the rewarded ad held now; the controller's own flag is not consulted.
    bool IsLoadedVideoReward() override;

protected:
    void RealInitAds() override;
    void RealLoadOpenApp() override;
    bool IsLoadedOpenAppAd() override;
    void RealShowOpenApp() override;
    void RealLoadBanner() override;
    void RealShowBanner() override;
    void RealHideBanner() override;
    void RealDestroyBanner() override;
    void RealLoadInterstitial() override;
    void RealShowInterstitial() override;
    void RealLoadVideoReward() override;
    void RealShowVideoReward() override;

private:
    Engine::IAdSdk* Sdk();
    Engine::AdRequest Request() const;
    void DropAppOpen();

    Engine::IAdSdk* sdk_ = nullptr;
    bool isLoadingOpenApp_ = false;
    std::vector<Engine::Subscription> bannerEvents_;
    std::vector<Engine::Subscription> interstitialEvents_;
    std::vector<Engine::Subscription> rewardedEvents_;
    std::vector<Engine::Subscription> appOpenEvents_;
    // A full-screen ad on screen is kept with its events until its show is over, even when a new
    // load has replaced the object above meanwhile: its close must still be heard.
    std::unique_ptr<Engine::IInterstitialAd> showingInterstitial_;
    std::vector<Engine::Subscription> showingInterstitialEvents_;
    std::unique_ptr<Engine::IRewardedAd> showingRewarded_;
    std::vector<Engine::Subscription> showingRewardedEvents_;
    // The app-open ad that just closed, freed at the next load rather than inside its own event.
    std::unique_ptr<Engine::IAppOpenAd> closedAppOpen_;
    std::vector<Engine::Subscription> closedAppOpenEvents_;
};

}  // namespace Orvik::Ads

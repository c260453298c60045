#pragma once
// The ironSource adapter, a placeholder: it talks to no network, so no ad ever loads. Rewarded
// buttons always find no video, and ShowVideoReward answers false at once.
#include <string>

#include "ads/ads_controller.h"

namespace Orvik::Ads {

class AdsIronsource : public AdsController {
public:
    std::string idAds;  // scene setting

    bool IsLoadedVideoReward() override { return false; }

protected:
    void RealInitAds() override {}
    void RealLoadBanner() override {}
    void RealShowBanner() override { AdsController::RealShowBanner(); }
    void RealHideBanner() override { AdsController::RealHideBanner(); }
    void RealDestroyBanner() override {}
    void RealLoadInterstitial() override;
    void RealShowInterstitial() override { AdsController::RealShowInterstitial(); }
    void RealLoadVideoReward() override {}
    void RealShowVideoReward() override { AdsController::RealShowVideoReward(); }
};

}  // namespace Orvik::Ads

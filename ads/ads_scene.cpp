#include "ads/ads_scene.h"

#include "platform/game_object.h"

namespace Orvik::Ads {

AdsAdmob::AdmobId DemoNetworkIds() {
    AdsAdmob::AdmobId ids;
    ids._appId = "vialora-demo~app";
    ids._openAppId = "vialora-demo/app-open";
    ids._bannerId = "vialora-demo/banner";
    ids._interstitialId = "vialora-demo/interstitial";
    ids._rewardedId = "vialora-demo/rewarded";
    return ids;
}

AdsAdmob& BuildAdsController() {
    // Built inactive so the scene settings are in place before the controller wakes and initialises.
    Engine::GameObject& go = Engine::GameObject::Create("AdsController");
    go.SetActive(false);
    auto& ads = go.AddComponent<AdsAdmob>();
    ads.androidId = DemoNetworkIds();
    go.SetActive(true);
    return ads;
}

}  // namespace Orvik::Ads

#pragma once
// The shop: a video that pays coins.
#include "platform/ui/show_hidable.h"
#include "presentation/rewarded_gate.h"

namespace Engine {
class Button;
class Transform;
}  // namespace Engine

namespace Vialora {

class ShopPanel : public Engine::ShowHidable {
public:
    int valueAdsReward = 100;
    Engine::Button* btnWatchAds = nullptr;
    void OnClickWatchAds();

private:
    RewardedGate gate_{{RewardedGate::ToastNotReady, nullptr, /*videoInDevelopment*/ true}};
};

ShopPanel& BuildShopPanel(Engine::Transform& parent);

}  // namespace Vialora

/*
 * Builds the shop pop-up and pays for its video offer. BuildShopPanel lays out the picture, offer
 * text and two buttons, then ties the buttons to the panel through subscriptions held on the root.
 * A tap on the video button passes a payout callback to the gate, and the coins are added only
 * when the gate runs that callback.
 */
#include "screens/shop_panel.h"

#include <string>

#include "economy/game_config.h"
#include "platform/subscriptions.h"
#include "platform/ui/button.h"
#include "platform/ui/toast.h"
#include "presentation/ui_kit.h"
#include "screens/screen_actions.h"

namespace Vialora {

void ShopPanel::OnClickWatchAds() {
    // The coins are paid even when the shop was closed meanwhile.
    gate_.Request([coins = valueAdsReward] {
        // The balance is read at payout, not at the tap, so coins gained in between are kept: 250
        // then, plus 100, gives 350.
        GameConfig::SetCOIN(GameConfig::COIN() + coins);
        Engine::Toast::ShowShortText("Get " + std::to_string(coins) + " coins!");
    });
    Screens::Click();
}

ShopPanel& BuildShopPanel(Engine::Transform& parent) {
    using namespace Ui;
    auto [root, shop, frame] = ModalPanel<ShopPanel>("ShopPanel", parent, {0.0f, 60.0f}, {820.0f, 820.0f}, "Shop");
    Transform& f = frame.transform();
    MakeImage("imgCoin", f, {0.0f, 100.0f}, {220.0f, 220.0f}, Colors::kText, Sprites::kCoin);
    // The amount is written into the text once, here; a later change to valueAdsReward would alter
    // the payout but not this label.
    Label("txtOffer", f, "Watch a video for " + std::to_string(shop.valueAdsReward) + " coins", 46, {0.0f, -60.0f},
          {740.0f, 100.0f});
    shop.btnWatchAds =
        &MakeButton("btnWatchAds", f, "Watch video", {0.0f, -230.0f}, {480.0f, 130.0f}, Colors::kButtonGreen);
    AddButtonIcon(*shop.btnWatchAds, Sprites::kIconVideo);
    Engine::Button& close = MakeButton("btnClose", f, "X", {350.0f, 350.0f}, {100.0f, 100.0f}, Colors::kBadge);
    auto& subs = root.AddComponent<Engine::Subscriptions>();
    ShopPanel* s = &shop;
    subs.Add(shop.btnWatchAds->onClick.Subscribe([s] { s->OnClickWatchAds(); }));
    subs.Add(close.onClick.Subscribe([s] {
        // A second tap during the hide animation must not start another Hide.
        if (s->Showing() && s->CurrentShowState() != Engine::ShowState::HideAnimation) s->Hide(true, nullptr);
        Screens::Click();
    }));
    return shop;
}

}  // namespace Vialora

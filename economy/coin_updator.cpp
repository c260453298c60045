/*
 * Shows the coin balance in a text and opens the shop from a button. Enabling subscribes to
 * GameConfig::OnChangeCoin and redraws at once, and disabling drops that subscription; the
 * button's own subscription stays.
 */
#include "economy/coin_updator.h"

#include <string>

#include "economy/game_config.h"
#include "economy/ui_seams.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sounds.h"

namespace Vialora {

void CoinUpdator::Awake() { HookButton(); }

void CoinUpdator::OnEnable() {
    coinSubscription_ = GameConfig::OnChangeCoin.Subscribe([this] { Refresh(); });
    Refresh();
}

void CoinUpdator::Start() {
    HookButton();
    Refresh();
}

void CoinUpdator::OnDisable() { coinSubscription_.Reset(); }

// Runs from both Awake and Start, so a button set after Awake is still found; hookedButton_ keeps
// the same button from being subscribed twice.
void CoinUpdator::HookButton() {
    if (!btnMoreCoin || btnMoreCoin == hookedButton_) return;
    hookedButton_ = btnMoreCoin;
    clickSubscription_ = btnMoreCoin->onClick.Subscribe([this] { OnClickMoreCoin(); });
}

void CoinUpdator::Refresh() {
    if (txtCoin) txtCoin->SetText(std::to_string(GameConfig::COIN()));
}

void CoinUpdator::OnClickMoreCoin() {
    // A second tap while the shop is up must not replay its opening, nor click.
    if (UiSeams::IsShopActive()) return;
    if (UiSeams::ShowShop()) Engine::UiSounds::Click();
}

}  // namespace Vialora

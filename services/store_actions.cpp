/*
 * Builds the share text from the running app's package identifier and sends the player to the
 * share sheet or the store page. The ads notice comes first because the app may be left as soon as
 * either opens.
 */
#include "services/store_actions.h"

#include "economy/ads_seam.h"
#include "economy/game_config.h"
#include "platform/application.h"
#include "platform/backend/backend.h"
#include "platform/ui/ui_sounds.h"

namespace Vialora {

std::string ShareMessage() {
    return "Download and play with me!\nmarket://details?id=" + Engine::Application::identifier();
}

void ShareGame() {
    AdsSeam::LeftApplicationWithoutShowAdsWhenComeBack();
    Engine::Share::Open(ShareMessage(), kShareChooserTitle);
    Engine::UiSounds::Click();
}

void RateGame() {
    AdsSeam::LeftApplicationWithoutShowAdsWhenComeBack();
    GameConfig::Rate();
    Engine::UiSounds::Click();
}

}  // namespace Vialora

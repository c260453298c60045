/*
 * Gives the screens common actions for clicking, rating, sharing and showing notices, so that each
 * button behaves alike wherever it appears.
 */
#include "screens/screen_actions.h"

#include "economy/ads_seam.h"
#include "economy/game_config.h"
#include "platform/application.h"
#include "platform/backend/backend.h"
#include "platform/debug.h"
#include "platform/ui/ui_sounds.h"
#include "screens/shared_ui_manager.h"

namespace Vialora::Screens {

void Click() { Engine::UiSounds::Click(); }

void Rate() {
    AdsSeam::LeftApplicationWithoutShowAdsWhenComeBack();
    GameConfig::Rate();
    Click();
}

std::string ShareText() {
    // The identifier is read at run time, so the link follows the running app's own package; the
    // market scheme needs a store app to open it.
    return "Download and play with me!\nmarket://details?id=" + Engine::Application::identifier();
}

void Share() {
    AdsSeam::LeftApplicationWithoutShowAdsWhenComeBack();
    Engine::Share::Open(ShareText(), kShareTitle);
    Click();
}

void Notice(const std::string& message) {
    if (Engine::PopUpPanel* popUp = SharedUIManager::PopUpPanel())
        popUp->ShowAsInfo("Notice", message, nullptr);
    else
        Engine::Debug::Log("No dialog to show: " + message);
}

RewardedGate::Options NoticeWhenNoVideo() {
    return {[] { Notice(kNoVideo); }, nullptr, false};
}

}  // namespace Vialora::Screens

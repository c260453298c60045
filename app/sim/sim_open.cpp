/*
 * Opens a screen by its name by calling the panel directly, and tells the caller whether to ask
 * again. OpenScreenWhenUp first handles the two names that need a level in play, then checks that
 * the menu scene is active and its loading panel hidden before it shows one of the menu's or the
 * shared panels. IsOpenableScreen is the check for the name itself, which OpenScreenWhenUp does
 * not repeat.
 */
#include "app/sim/sim_open.h"

#include <set>

#include "core/level_manager.h"
#include "platform/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/loading_panel.h"
#include "presentation/game_scenes.h"
#include "screens/gift.h"
#include "screens/level_list.h"
#include "screens/main_menu.h"
#include "screens/pause_panel.h"
#include "screens/shared_ui_manager.h"
#include "screens/shop_panel.h"

namespace Vialora::Sim {

// Repeats the names of the set in IsOpenableScreen for messages, so a new screen has to be added
// to both, and to the branches of OpenScreenWhenUp.
const char* const kOpenableScreens = "calendar, trophies, levels, pause, complete, gift, dialog or shop";

bool IsOpenableScreen(const std::string& screen) {
    static const std::set<std::string> screens = {"calendar", "trophies", "levels", "pause",
                                                  "complete", "gift",     "dialog", "shop"};
    return screens.count(screen) > 0;
}

namespace {

// "trophies" is the calendar's pop-up with its other tab clicked, so the pop-up is shown first. If
// the tab or its button is not found, the pop-up stays on the tab it opened with.
void OpenDailyPopup(MainMenu::UIManager& menu, bool trophies) {
    if (!menu._challengePanel) return;
    menu.ShowChallengePopup();
    if (trophies)
        if (Engine::Transform* tab = menu._challengePanel->transform().Find("Frame/tabTrophies"))
            if (auto* button = tab->gameObject().GetComponent<Engine::Button>()) button->Click();
}

}  // namespace

bool OpenScreenWhenUp(const std::string& what) {
    if (what == "pause" || what == "complete") {
        LevelManager* lm = LevelManager::Instance();
        if (!lm || lm->CurrentState != LevelManager::State::Playing) return false;
        if (what == "complete") {
            lm->OverTheGame();
        } else if (PausePanel* pause = SharedUIManager::PausePanel()) {
            pause->Show(true, nullptr);
        }
        return true;
    }
    MainMenu::UIManager* menu = MainMenu::UIManager::Instance();
    if (!menu || Engine::Runtime::Get().ActiveSceneName() != kMenuScene) return false;
    // A loading panel that does not exist counts as gone; one in any state but Hide, so also one
    // still on its way out, makes the caller wait.
    if (Engine::LoadingPanel* loading = SharedUIManager::LoadingPanel();
        loading && loading->CurrentShowState() != Engine::ShowState::Hide)
        return false;
    if (what == "levels" && menu->LevelsPanel()) {
        menu->LevelsPanel()->SetGameMode(GameMode::Undefined);
        menu->LevelsPanel()->Show(true, nullptr);
    } else if (what == "gift" && SharedUIManager::PopupGift()) {
        SharedUIManager::PopupGift()->Show(true, nullptr);
    } else if (what == "shop" && SharedUIManager::ShopPanel()) {
        SharedUIManager::ShopPanel()->Show(true, nullptr);
    } else if (what == "dialog" && SharedUIManager::PopUpPanel()) {
        // The callback ignores the answer, so pressing either button skips no level.
        SharedUIManager::PopUpPanel()->ShowAsConfirmation(
            "Skip Level", "Do you want watch Video ads to skip this level", [](bool) {});
    } else if (what == "calendar" || what == "trophies") {
        OpenDailyPopup(*menu, what == "trophies");
    }
    // Also reached when no branch matched, so a name outside the list gives true once the menu is
    // up.
    return true;
}

}  // namespace Vialora::Sim

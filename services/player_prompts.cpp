#include "services/player_prompts.h"

#include <limits>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "economy/game_config.h"
#include "platform/runtime.h"
#include "platform/ui/loading_panel.h"
#include "services/consent_panel.h"
#include "services/rating_pop_up.h"

namespace Vialora {

void PlayerPrompts::OnInit() {
    completed_ = LevelManager::LevelCompleted.Subscribe([this] { OnLevelCompleted(); });
}

void PlayerPrompts::Update() {
    if (consentSettled_) return;
    if (GameConfig::HaveSetupConsent()) {
        consentSettled_ = true;
        return;
    }
    ConsentPanel* panel = ConsentPanel::Instance();
    if (!panel) return;
    // The question belongs to the menu. A level opened straight away (a link, `--level`, a script)
    // puts it off until the menu is up again, unanswered: it never covers a board.
    const bool inMenu = Engine::Runtime::Get().ActiveSceneName() == kConsentScene;
    if (!inMenu) {
        if (panel->Showing()) panel->Hide(false, nullptr);
        return;
    }
    // Over the menu once it is drawn, not over the loading panel that comes before it.
    if (!panel->Showing() && !Engine::LoadingPanel::AnyShowing()) panel->Show(true, nullptr);
}

void PlayerPrompts::OnLevelCompleted() {
    // A designer's level is no game the player won: it counts nowhere and asks for no rating.
    if (LevelManager* lm = LevelManager::Instance(); lm && lm->FromFile()) return;
    const int count = GameManager::TOTAL_GAME_COUNT();
    if (count < std::numeric_limits<int>::max()) GameManager::SetTOTAL_GAME_COUNT(count + 1);
    // Whether the rating prompt follows is the after-level offers' decision (screens/), made after
    // this count: the services subscribe at start-up, before the shared panels.
}

}  // namespace Vialora

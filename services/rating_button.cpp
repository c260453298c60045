/*
 * Subscribes the Button on the same object to GameConfig::Rate and reads the stored rating flag,
 * where a missing entry counts as not rated.
 */
#include "services/rating_button.h"

#include "economy/game_config.h"
#include "economy/pref_manager.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"

namespace Vialora {

bool RatingButton::Rated() { return PrefManager::GetInt("Rated", 0) == 1; }

void RatingButton::OpenUrl() { GameConfig::Rate(); }

void RatingButton::Awake() {
    if (auto* button = gameObject().GetComponent<Engine::Button>())
        click_ = button->onClick.Subscribe([] { OpenUrl(); });
}

}  // namespace Vialora

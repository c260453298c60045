#pragma once
// When the game asks the player something of its own accord: the consent question on the first
// run, once the menu is up (never over a level in play), and the rating prompt after a won level
// once it is available. It also keeps the game count
// the rating prompt goes by: TOTAL_GAME_COUNT rises by one for every won level, in every mode.
#include "core/scene_names.h"
#include "platform/event.h"
#include "platform/singleton.h"

namespace Vialora {

inline constexpr const char* kConsentScene = kMenuScene;

class PlayerPrompts : public Engine::Singleton<PlayerPrompts> {
protected:
    void OnInit() override;
    // The shared panels may be built after this object; the first-run question waits for them.
    void Update() override;

private:
    void OnLevelCompleted();
    Engine::Subscription completed_;
    bool consentSettled_ = false;
};

}  // namespace Vialora

#pragma once
// Calls from the puzzle into the floors above it (the game screen, the daily challenge, the loading
// panel). Those floors install their handlers when they come to life and
// keep the subscriptions; until one is installed a call is logged and answers its fallback.
#include <glm/vec3.hpp>
#include <string>

#include "platform/event.h"
#include "platform/seam.h"

namespace Vialora {

struct GameSeams {
    // The game screen creates the full-bottle effect at a world position.
    static inline Engine::Seam<void(glm::vec3)> CreateFullBottleEffect{"No game screen to show a full-bottle effect"};
    // The daily challenge's position (1..5; 0 when there is none) and its completion.
    static inline Engine::Seam<int()> DailyLevelInOrder{"Daily challenge progress is not available yet", 0};
    static inline Engine::Seam<void()> DailyCompleteChallenge{"No daily challenge to complete"};
    // Moves the daily challenge on to its next level (below the fifth) and stores the progress.
    static inline Engine::Seam<void()> DailyCompletePartOfChallenge{"No daily challenge to move on"};
    // The shared loading panel: shows it, runs the scene change, hides it. Answers false when there
    // is no loading panel (the scene then changes at once).
    static inline Engine::Seam<bool(const std::string& scene, float speed)> LoadSceneWithLoadingPanel{
        "No loading panel: the scene changes at once", false};
};

// Raised when the skins panel closes; the running game scene re-skins its bottles.
struct SkinEvents {
    static inline Engine::Event<> OnUpdateSkin;
};

}  // namespace Vialora

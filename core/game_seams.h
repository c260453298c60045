#pragma once
// Calls from the puzzle into parts of the game that sit above it (the game screen, the skins
// pop-up, the daily challenge). Those parts install their handlers at start-up; until one is
// installed the call is logged and nothing else happens.
#include <functional>
#include <glm/vec3.hpp>

#include "platform/event.h"

namespace Vialora {

struct GameSeams {
    // The game screen creates the full-bottle effect at a world position.
    static inline std::function<void(glm::vec3)> CreateFullBottleEffect;
    // The get-skin pop-up offers a bottle skin on trial.
    static inline std::function<void(int idBottle)> ShowGetSkinPopup;
    // The daily challenge's position (1..5) and its completion.
    static inline std::function<int()> DailyLevelInOrder;
    static inline std::function<void()> DailyCompleteChallenge;
    // The shared loading panel, when the screens exist: shows it, runs the scene change, hides it.
    // Returns false when there is no loading panel (the scene then changes at once).
    static inline std::function<bool(const std::string& scene, float speed)> LoadSceneWithLoadingPanel;

    static void Reset();
};

// Raised when the skins panel closes; the running game scene re-skins its bottles.
struct SkinEvents {
    static inline Engine::Event<> OnUpdateSkin;
};

}  // namespace Vialora

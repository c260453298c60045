#pragma once
// The celebrations the game screen creates: the burst over a completed bottle and the one over the
// whole board at a win. Both hide themselves when done and end with their scene.
#include <glm/vec3.hpp>

#include "platform/game_object.h"

namespace Vialora {

class FullBottleEffect;

FullBottleEffect& BuildFullBottleEffect(glm::vec3 position);
Engine::GameObject& BuildWinEffect(glm::vec3 position);

}  // namespace Vialora

#pragma once
// The celebration over the whole board at a win (a completed bottle's own is presentation's
// FullBottleEffects). It hides itself when done and ends with its scene.
#include <glm/vec3.hpp>

#include "platform/game_object.h"

namespace Vialora {

// A slow glint pinned to the top-right corner of the view (ParticlePosition), `delay` seconds on.
Engine::GameObject& BuildCornerGlint(float delay);
Engine::GameObject& BuildWinEffect(glm::vec3 position);

}  // namespace Vialora

#pragma once
// Pieces several scenes share, and the registry of the game's scenes.
#include "platform/camera.h"
#include "platform/transform.h"
#include "platform/wall_clock.h"

namespace Vialora {

// Registers the start-up scene, "MainMenu" and "Main" with the runtime.
void RegisterGameScenes();
void BuildStartupScene();

namespace Screens {
// The coin label with its "more coins" button (top right), on a canvas.
void BuildCoinCounter(Engine::Transform& canvas);
// Today as the daily challenge sees it.
Engine::LocalDateTime Today();
}  // namespace Screens

}  // namespace Vialora

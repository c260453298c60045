#pragma once
// What the scenes of the game hold below the screens: the long-lived managers of the start-up
// scene, and the board of the game scene "Main" (the level controller, the board camera, the
// background and the tutorial hand and arrow). The scene builders themselves are the screens'.
#include "core/scene_names.h"

namespace Engine {
class Camera;
}

namespace Vialora {

// A world camera and the chosen background covering its view: the backdrop of the menu and the board.
Engine::Camera& BuildCameraAndBackground();
void BuildStartupManagers();
void BuildBoard();
// Loads the sprites the first frame of the menu and of a level draw (the chosen background, the
// chosen bottle's glass, the liquid block) as soon as the preferences and the assets are open, so
// a backend that decodes images ahead can have them ready by then. Loading them is all it does.
void PreloadFirstFrameSprites();
// After the screen changed size: the board camera shows the board's width again and the
// background still covers the view.
void FitSceneToScreen();

}  // namespace Vialora

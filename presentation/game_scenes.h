#pragma once
// The scenes of the game as builders: the start-up scene with the long-lived managers, and the
// game scene "Main" with the level controller, the board camera and the tutorial hand and arrow.
namespace Vialora {

inline constexpr const char* kStartupScene = "Startup";
inline constexpr const char* kGameScene = "Main";

void BuildStartupScene();
void BuildMainScene();
// Registers every scene that exists so far with the runtime.
void RegisterGameScenes();
// After the screen changed size: the board camera shows the board's width again and the
// background still covers the view.
void FitSceneToScreen();

}  // namespace Vialora

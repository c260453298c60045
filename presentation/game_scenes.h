#pragma once
// The scenes of the game as builders: the start-up scene with the long-lived managers, and the
// game scene "Main" with the level controller, the board camera and the tutorial hand and arrow.
namespace Engine {
class GameObject;
}

namespace Vialora {

inline constexpr const char* kStartupScene = "Startup";
inline constexpr const char* kGameScene = "Main";

void BuildStartupScene();
// The floors above the puzzle (the daily challenge, ...) add their long-lived managers to the
// start-up scene's managers object through this; a second call under the same name replaces the
// first. Forgotten by Engine::ResetProcessState, so a relaunch adds them again.
void AddStartupManagers(const char* name, void (*add)(Engine::GameObject& managers));
void BuildMainScene();
// Registers every scene that exists so far with the runtime.
void RegisterGameScenes();
// After the screen changed size: the board camera shows the board's width again and the
// background still covers the view.
void FitSceneToScreen();

}  // namespace Vialora

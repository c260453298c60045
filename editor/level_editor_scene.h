#pragma once
// The level editor scene: its camera, the board's background, the manager with its three panels
// and the palette (the eleven colours of the game's table, then the clear button).
#include <string>

namespace LevelEditor {

class LevelEditorManager;

inline constexpr const char* kLevelEditorScene = "LevelEditor";

void BuildLevelEditorScene();
// Registers "LevelEditor" with the runtime.
void RegisterLevelEditorScene();
// The manager of the running editor scene, if it is the active one.
LevelEditorManager* ActiveLevelEditor();

// The editor as one line of JSON: tool, capacity, selection, transfer, the open panel and the
// bottles (units bottom first, lifted or not, position).
std::string EditorStateJson(const LevelEditorManager& manager);

}  // namespace LevelEditor

#pragma once
// The "editor ..." commands of vialora-sim: the level editor's own controls, pressed through their
// handlers, and taps on its bottles through the real pointer path.
#include <iosfwd>
#include <string>

#include "app/sim/sim_driver.h"

namespace LevelEditor {
class LevelEditorManager;
class HolderEditor;
}  // namespace LevelEditor

namespace Vialora::Sim {

SimDriver::Status ExecuteEditorCommand(SimDriver& driver, const std::string& line, std::ostream& out,
                                       std::string* error);

// The editor of the running scene, or none when another scene is active.
LevelEditor::LevelEditorManager* Editor();
// Taps bottle `index` of the editor (at the middle of its glass) and runs the frame.
void TapEditorBottle(SimDriver& driver, int index);

}  // namespace Vialora::Sim

#pragma once
// The skins panel and the get-skin pop-up in the scripted driver.
//
//   skins          the open skins panel as JSON, or null
//   button NAME    presses a control by name (see sim_controls.h)
//
// The driver's start-up scene builds the two panels among the shared ones; without it they are
// built on a canvas of their own when a test asks for them (InstallSkinPanels, OpenSkinsPanel).
#include <iosfwd>
#include <optional>
#include <string>

#include "app/sim/sim_driver.h"

namespace Vialora {
class SkinsPanel;
class PopupGetSkin;
}  // namespace Vialora

namespace Vialora::Sim {

// Builds the skins panel and the get-skin pop-up, hidden, on a canvas that survives scene
// changes, unless they exist already. From then on the level-start try-out shows the pop-up.
void InstallSkinPanels();
// Installs the panels if needed and opens the skins panel (animated), then runs one frame.
// False when it could not be opened.
bool OpenSkinsPanel(SimDriver& driver);
SkinsPanel* FindSkinsPanel();
PopupGetSkin* FindPopupGetSkin();
// {"tab", "selected", "unlocked", "tiles"} of the open panel, or "null".
std::string SkinsJson();

// Runs the skins commands; nothing when the line is not one of them.
std::optional<SimDriver::Status> ExecuteSkinsCommand(const std::string& line, std::ostream& out, std::string* error);

}  // namespace Vialora::Sim

#pragma once
// The screens as the scripted driver sees them: `button NAME`, `buttons` and `screen`.
#include <iosfwd>
#include <string>

#include "app/sim/sim_driver.h"

namespace Engine {
class GameObject;
}

namespace Vialora::Sim {

SimDriver::Status ExecuteScreenCommand(SimDriver& driver, const std::string& cmd, const std::string& rest,
                                       std::ostream& out, std::ostream& err);

// A visible control (an active object with a Button) of that name, topmost first; null when none.
Engine::GameObject* FindControl(const std::string& name);
// Presses and releases the pointer at the control's centre through the real input path, then runs
// a frame. False (with nothing pressed) when no control of that name is on screen.
bool PressControl(SimDriver& driver, const std::string& name);
// The names of the controls a tap would reach now.
std::string ButtonsJson();
std::string ScreenJson();

}  // namespace Vialora::Sim

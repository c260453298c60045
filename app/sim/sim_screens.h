#pragma once
// The screens as the scripted driver sees them: `button NAME` (through sim_controls.h), `buttons`
// and `screen`.
#include <iosfwd>
#include <string>

#include "app/sim/sim_driver.h"

namespace Engine {
class GameObject;
}

namespace Vialora::Sim {

SimDriver::Status ExecuteScreenCommand(SimDriver& driver, const std::string& cmd, const std::string& rest,
                                       std::ostream& out, std::ostream& err);

// The names of the controls a tap would reach now.
std::string ButtonsJson();
std::string ScreenJson();

}  // namespace Vialora::Sim

#pragma once
// Presses the named control as `button NAME` does (sim_controls.h), and logs an error when there is
// none: for tests that want to see that the game did not offer it.
#include <optional>
#include <string>
#include <vector>

#include "app/sim/sim_driver.h"

namespace Vialora::Sim {

// Presses the control; false (and an error line in the log) when there is no active one by that name.
bool PressButton(SimDriver& driver, const std::string& name);

}  // namespace Vialora::Sim

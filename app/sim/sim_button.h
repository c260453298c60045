#pragma once
// The driver's `button NAME` (NAME is the rest of the line): presses the centre of the active control named NAME
// through the real input path (press, then release a frame later, as a finger would) and runs the frames that deliver
// the click. A control that is not there or not active is logged as an error and the script goes on: the game decided
// not to offer it, which is what a test wants to see.
#include <optional>
#include <string>
#include <vector>

#include "app/sim/sim_driver.h"

namespace Vialora::Sim {

std::optional<SimDriver::Status> ExecuteButtonCommand(SimDriver& driver, const std::vector<std::string>& words,
                                                      std::string* error);
// Presses the control; false (and an error line in the log) when there is no active one by that name.
bool PressButton(SimDriver& driver, const std::string& name);

}  // namespace Vialora::Sim

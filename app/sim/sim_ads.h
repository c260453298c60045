#pragma once
// The driver's advertising commands:
//
//   ads                          one line of JSON: the controller's flags, the shows by kind, the
//                                rewards paid and the full-screen ad on screen (null when none)
//   adnet fill|nofill|showfail   how the demo ad network behaves from now on (--ads at start)
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/sim/sim_driver.h"

namespace Vialora::Sim {

// Runs the line when it is one of the commands above; nothing otherwise.
std::optional<SimDriver::Status> ExecuteAdsCommand(SimDriver& driver, const std::vector<std::string>& words,
                                                   std::ostream& out, std::string* error);
std::string AdsJson(SimDriver& driver);

}  // namespace Vialora::Sim

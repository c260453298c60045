#pragma once
// The screens as the scripted driver sees them: `button NAME` (through sim_controls.h), `buttons`
// and `screen`.
#include <glm/vec4.hpp>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/sim/sim_driver.h"

namespace Engine {
class GameObject;
}

namespace Vialora::Sim {

SimDriver::Status ExecuteScreenCommand(SimDriver& driver, const std::string& cmd, const std::string& rest,
                                       std::ostream& out, std::ostream& err);

// A control a tap would reach now and its rectangle on screen: x0, y0, x1, y1 in pixels, y down from
// the top-left corner. The demo banner is one of them while it shows ("Banner").
struct ControlRect {
    std::string name;
    glm::vec4 rect;
};
std::vector<ControlRect> ControlRects();

// The names of the controls a tap would reach now.
std::string ButtonsJson();
std::string ScreenJson();

}  // namespace Vialora::Sim

#include "app/sim/sim_button.h"

#include "app/sim/sim_controls.h"
#include "platform/debug.h"

namespace Vialora::Sim {

bool PressButton(SimDriver& driver, const std::string& name) {
    if (PressControl(driver, name)) return true;
    Engine::Debug::LogError("button: no active control named \"" + name + "\"");
    return false;
}

}  // namespace Vialora::Sim

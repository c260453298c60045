#pragma once
// Controls of the screens by name, for the scripted driver's `button NAME` command.
#include <string>

namespace Engine {
class GameObject;
}

namespace Vialora::Sim {

class SimDriver;

// The visible, active object of that name that carries a Button; the topmost one when several
// are on screen. Null when there is none.
Engine::GameObject* FindControl(const std::string& name);
// A pointer press and release at the centre of the named control through the real input path,
// then one frame. False (and nothing pressed) when no such control is on screen.
bool PressControl(SimDriver& driver, const std::string& name);

}  // namespace Vialora::Sim

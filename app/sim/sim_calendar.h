#pragma once
// vialora-sim's `calendar`, and pressing the screens' controls by name from tests.
#include <string>

namespace Engine {
class GameObject;
}

namespace Vialora::Sim {

// The calendar pop-up as one line of JSON, or "null" when it is not open:
// {"year", "month", "blanks", "days": [{"day", "completed", "selected", "canSelect"}], "fill",
//  "prev", "next"}; prev and next tell whether the month buttons are there to press.
std::string CalendarJson();

// The active object of that name with a Button, in the scene or among the long-lived objects;
// the one drawn last (on top) when several share the name. Null when there is none.
Engine::GameObject* FindButton(const std::string& name);
// Calls that Button's Click(), as a tap on it would; false when there is no such control.
bool ClickButton(const std::string& name);

}  // namespace Vialora::Sim

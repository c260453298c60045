/*
 * Finds a button by name among the graphics the UI draws and presses it with pointer events sent
 * through the headless backend.
 */
#include "app/sim/sim_controls.h"

#include "app/sim/sim_driver.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace Vialora::Sim {

Engine::GameObject* FindControl(const std::string& name) {
    // The UI walk visits what is drawn, in drawing order: the last match is the one on top.
    Engine::GameObject* found = nullptr;
    // Only objects with a graphic are visited, so a Button without one on the same object is not
    // found.
    Engine::UiSystem::ForEachGraphic([&](const Engine::UiSystem::Visit& v) {
        Engine::GameObject& go = v.graphic->gameObject();
        if (go.name() == name && go.activeInHierarchy() && go.GetComponent<Engine::Button>()) found = &go;
    });
    return found;
}

bool PressControl(SimDriver& driver, const std::string& name) {
    Engine::GameObject* control = FindControl(name);
    auto* rt = control ? control->GetComponent<Engine::RectTransform>() : nullptr;
    if (!rt) return false;
    const glm::vec2 centre = rt->ScreenRect().center();
    // Press and release are both handed over before the single frame runs.
    driver.Backend().PointerDown(centre);
    driver.Backend().PointerUp(centre);
    driver.Frame();
    return true;
}

}  // namespace Vialora::Sim

#include "app/sim/sim_button.h"

#include "platform/backend/headless/headless_backend.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

namespace Vialora::Sim {
namespace {

Engine::Button* FindActive(Engine::GameObject& go, const std::string& name) {
    if (!go.activeInHierarchy()) return nullptr;
    if (go.name() == name)
        if (auto* b = go.GetComponent<Engine::Button>(); b && b->isActiveAndEnabled() && b->interactable()) return b;
    for (Engine::Transform* child : go.transform().children())
        if (auto* b = FindActive(child->gameObject(), name)) return b;
    return nullptr;
}

// The persistent scene first: ads and shared panels live there, over the scene's own screens.
Engine::Button* FindActive(const std::string& name) {
    auto& rt = Engine::Runtime::Get();
    for (Engine::Scene* scene : {&rt.PersistentScene(), &rt.ActiveScene()})
        for (const auto& root : scene->roots())
            if (auto* b = FindActive(*root, name)) return b;
    return nullptr;
}

}  // namespace

bool PressButton(SimDriver& driver, const std::string& name) {
    Engine::Button* button = FindActive(name);
    auto* rect = button ? button->gameObject().GetComponent<Engine::RectTransform>() : nullptr;
    if (!rect) {
        Engine::Debug::LogError("button: no active control named \"" + name + "\"");
        return false;
    }
    driver.Backend().Tap(rect->ScreenRect().center());
    driver.Frame();  // the press
    driver.Frame();  // the release, and the click
    return true;
}

std::optional<SimDriver::Status> ExecuteButtonCommand(SimDriver& driver, const std::vector<std::string>& words,
                                                      std::string* error) {
    if (words.empty() || words[0] != "button") return std::nullopt;
    if (words.size() < 2) {
        if (error) *error = "button takes the name of a control: button NAME";
        return SimDriver::Status::Malformed;
    }
    // Names may hold spaces ("Day 7", a calendar cell): the name is the rest of the line.
    std::string name = words[1];
    for (size_t i = 2; i < words.size(); ++i) name += " " + words[i];
    PressButton(driver, name);
    return SimDriver::Status::Ok;
}

}  // namespace Vialora::Sim

/*
 * Lets a script see and press the interface as it is drawn. Most functions start from a fresh list
 * of the visible graphics in drawing order and walk it backwards to meet the topmost first.
 * Pressing sends pointer events through the backend and runs frames, while the listing of buttons
 * also raycasts to leave out covered ones. The screen report reads show states and dialogs from
 * the object trees of the persistent and the active scene, and its texts from the visible
 * graphics.
 */
#include "app/sim/sim_screens.h"

#include <glm/mat4x4.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/game_object.h"
#include "platform/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/pop_up_panel.h"
#include "platform/ui/show_hidable.h"
#include "platform/ui/text.h"
#include "platform/ui/toast.h"
#include "platform/ui/ui_system.h"

namespace Vialora::Sim {
namespace {

using json = nlohmann::ordered_json;

// The object is borrowed from its scene, so a list serves the moment it was made and is not kept
// for later frames.
struct Placed {
    Engine::GameObject* object;
    glm::vec2 centre;  // screen pixels
};

// Every visible graphic's object with its centre on screen, in drawing order.
std::vector<Placed> VisibleGraphics() {
    std::vector<Placed> out;
    Engine::UiSystem::ForEachGraphic([&](const Engine::UiSystem::Visit& v) {
        const glm::vec2 c = v.rect.center();
        // The w of 1 lets the translation in the matrix apply to the centre.
        const glm::vec4 p = v.toScreen * glm::vec4(c, 0.0f, 1.0f);
        out.push_back({&v.graphic->gameObject(), {p.x, p.y}});
    });
    return out;
}

// A raycast may hit a label or icon inside a button, so this climbs the parents until one carries
// a Button. A null object gives null.
Engine::Button* ButtonOf(Engine::GameObject* o) {
    for (; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        if (auto* b = o->GetComponent<Engine::Button>()) return b;
    return nullptr;
}

// The controls whose centre a tap would reach, topmost first.
std::vector<Placed> ReachableControls() {
    std::vector<Placed> out;
    const std::vector<Placed> graphics = VisibleGraphics();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        auto* b = it->object->GetComponent<Engine::Button>();
        if (!b || !b->interactable() || !b->isActiveAndEnabled()) continue;
        const auto hits = Engine::EventSystem::RaycastAll(it->centre);
        // The first hit is traced up to its button before comparing. A label over its own button
        // therefore still counts, while a panel in front belongs to another button or none and
        // drops the control.
        if (hits.empty() || ButtonOf(hits.front()) != b) continue;
        bool seen = false;
        // An object that was visited more than once is listed once, at its topmost place.
        for (const Placed& p : out) seen = seen || p.object == it->object;
        if (!seen) out.push_back(*it);
    }
    return out;
}

void CollectPanels(Engine::GameObject& root, json& panels) {
    std::vector<Engine::ShowHidable*> found;
    root.GetComponentsInChildren(found, true);
    // Panels are keyed by object name, so of two with the same name the one collected last gives
    // the state.
    for (Engine::ShowHidable* p : found) panels[p->gameObject().name()] = Engine::ShowStateName(p->CurrentShowState());
}

}  // namespace

Engine::GameObject* FindControl(const std::string& name) {
    const std::vector<Placed> graphics = VisibleGraphics();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
        if (it->object->name() == name && it->object->GetComponent<Engine::Button>()) return it->object;
    return nullptr;
}

bool PressControl(SimDriver& driver, const std::string& name) {
    // The match is by name and Button alone, without the raycast used for the listing. True
    // therefore means that the pointer was pressed and released there, not that the button
    // reacted.
    const std::vector<Placed> graphics = VisibleGraphics();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        if (it->object->name() != name || !it->object->GetComponent<Engine::Button>()) continue;
        driver.Backend().PointerDown(it->centre);
        // Press and release get a frame each, so the input code can see the pointer down before it
        // goes up.
        driver.Frame();
        // The centre was copied before the first frame, so the release lands on the same point
        // even if the press moved or removed the control.
        driver.Backend().PointerUp(it->centre);
        driver.Frame();
        return true;
    }
    return false;
}

std::string ButtonsJson() {
    json names = json::array();
    for (const Placed& p : ReachableControls()) names.push_back(p.object->name());
    return names.dump();
}

std::string ScreenJson() {
    auto& rt = Engine::Runtime::Get();
    json j;
    j["scene"] = rt.ActiveSceneName();
    json panels = json::object();
    // The persistent scene comes first, so a panel of the active scene wins when both use one
    // name.
    for (Engine::Scene* scene : {&rt.PersistentScene(), &rt.ActiveScene()})
        for (const auto& root : scene->roots()) CollectPanels(*root, panels);
    j["panels"] = panels;
    // Stays null unless a pop-up is showing. If several are, the last one found is reported.
    json dialog = nullptr;
    for (Engine::Scene* scene : {&rt.PersistentScene(), &rt.ActiveScene()})
        for (const auto& root : scene->roots()) {
            std::vector<Engine::PopUpPanel*> popUps;
            root->GetComponentsInChildren(popUps, true);
            for (Engine::PopUpPanel* p : popUps) {
                if (!p->Showing()) continue;
                json buttons = json::array();
                for (const auto& b : p->MViewModel().Buttons) buttons.push_back(b.Title);
                dialog = {{"title", p->MViewModel().Title}, {"message", p->MViewModel().Message}, {"buttons", buttons}};
            }
        }
    j["dialog"] = dialog;
    j["toasts"] = Engine::Toast::TakeShown();
    json texts = json::object();
    for (const Placed& p : VisibleGraphics())
        if (auto* t = p.object->GetComponent<Engine::Text>()) texts[p.object->name()] = t->text();
    j["texts"] = texts;
    return j.dump();
}

SimDriver::Status ExecuteScreenCommand(SimDriver& driver, const std::string& cmd, const std::string& rest,
                                       std::ostream& out, std::ostream& err) {
    if (cmd == "button") {
        // An unknown control is reported but still answers Ok, so the script goes on. Malformed
        // would make the run end with status 2.
        if (!PressControl(driver, rest)) err << "button: no control named \"" << rest << "\" on screen\n";
        return SimDriver::Status::Ok;
    }
    if (cmd == "buttons") {
        out << ButtonsJson() << "\n";
        return SimDriver::Status::Ok;
    }
    // Whatever is neither button nor buttons is answered as screen, so the caller must pass no
    // other command here.
    out << ScreenJson() << "\n";
    return SimDriver::Status::Ok;
}

}  // namespace Vialora::Sim

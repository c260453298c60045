/*
 * Finds what is on screen and which controls can be pressed, and prints it as JSON for the script.
 * VisibleGraphics lists the drawn graphics with their screen rectangles; ReachableControls walks
 * that list backwards and keeps the buttons that a raycast at their centre really lands on.
 * ControlRects and ButtonsJson are built on it, and ScreenJson adds panels, dialog, toasts and
 * texts. Rectangles have y up until ControlRects turns them over for its callers.
 */
#include "app/sim/sim_screens.h"

#include <cmath>
#include <glm/common.hpp>
#include <glm/mat4x4.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "app/sim/sim_controls.h"
#include "platform/application.h"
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

// One graphic and its place on screen. The object is not owned, so a record is good only as long
// as that object lives.
struct Placed {
    Engine::GameObject* object;
    glm::vec2 centre;  // screen pixels
    glm::vec2 lo, hi;  // the graphic's rectangle on screen, y up
};

// Every visible graphic's object with its centre and rectangle on screen, in drawing order.
std::vector<Placed> VisibleGraphics() {
    std::vector<Placed> out;
    Engine::UiSystem::ForEachGraphic([&](const Engine::UiSystem::Visit& v) {
        const glm::vec2 c = v.rect.center();
        const glm::vec4 p = v.toScreen * glm::vec4(c, 0.0f, 1.0f);
        // Begins inside out so that the first corner sets both bounds. All four corners are needed
        // because a rotated rectangle is not bounded by two: a 2 by 2 square turned by 45 degrees
        // has its min and max corners at x = 0, which alone would give a width of 0.
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (glm::vec2 corner : {v.rect.min(), v.rect.max(), glm::vec2(v.rect.min().x, v.rect.max().y),
                                 glm::vec2(v.rect.max().x, v.rect.min().y)}) {
            const glm::vec4 q = v.toScreen * glm::vec4(corner, 0.0f, 1.0f);
            lo = glm::min(lo, glm::vec2(q));
            hi = glm::max(hi, glm::vec2(q));
        }
        // What a scroll view's mask cuts off is not on screen.
        if (v.clipped) {
            lo = glm::max(lo, v.clip.min());
            // Keeps hi from falling below lo when the graphic lies wholly outside the mask. With x
            // from 10 to 20 and a clip from 30 to 50, lo becomes 30, min gives 20, and max brings
            // hi back to 30: an empty rectangle, not a negative one.
            hi = glm::max(lo, glm::min(hi, v.clip.max()));
        }
        // The centre is that of the whole graphic, not of the part left after clipping, so it may
        // lie outside lo and hi.
        out.push_back({&v.graphic->gameObject(), {p.x, p.y}, lo, hi});
    });
    return out;
}

// Climbs from the object itself through its parents to the nearest Button, because a tap on a
// button's label or icon hits that child first. Gives null for a null object or when no ancestor
// has one.
Engine::Button* ButtonOf(Engine::GameObject* o) {
    for (; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        if (auto* b = o->GetComponent<Engine::Button>()) return b;
    return nullptr;
}

// The controls whose centre a tap would reach, topmost first.
std::vector<Placed> ReachableControls() {
    std::vector<Placed> out;
    const std::vector<Placed> graphics = VisibleGraphics();
    // Last drawn is on top, so going backwards gives the topmost first.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        auto* b = it->object->GetComponent<Engine::Button>();
        if (!b || !b->interactable() || !b->isActiveAndEnabled()) continue;
        const auto hits = Engine::EventSystem::RaycastAll(it->centre);
        // The front hit has to belong to this very button; one covered at its centre by something
        // else is left out, even if its edges show.
        if (hits.empty() || ButtonOf(hits.front()) != b) continue;
        // An object can appear in the list through more than one graphic; only its topmost entry
        // is kept.
        bool seen = false;
        for (const Placed& p : out) seen = seen || p.object == it->object;
        if (!seen) out.push_back(*it);
    }
    return out;
}

void CollectPanels(Engine::GameObject& root, json& panels) {
    std::vector<Engine::ShowHidable*> found;
    root.GetComponentsInChildren(found, true);
    // Keyed by name, so of two panels with the same name the one visited later is reported.
    for (Engine::ShowHidable* p : found) panels[p->gameObject().name()] = Engine::ShowStateName(p->CurrentShowState());
}

}  // namespace

std::vector<ControlRect> ControlRects() {
    std::vector<ControlRect> out;
    // Turns y over, which also swaps the bounds: on a screen 1920 high, y from 100 to 300 counted
    // upwards becomes 1620 to 1820 counted downwards.
    const float h = static_cast<float>(Engine::Screen::height());
    for (const Placed& p : ReachableControls())
        out.push_back({p.object->name(), {p.lo.x, h - p.hi.y, p.hi.x, h - p.lo.y}});
    return out;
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
    // The persistent scene goes first, so a panel of the active scene replaces one of the same
    // name.
    for (Engine::Scene* scene : {&rt.PersistentScene(), &rt.ActiveScene()})
        for (const auto& root : scene->roots()) CollectPanels(*root, panels);
    j["panels"] = panels;
    // Stays null when no pop-up is showing; if several are, the last one found is printed.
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
    // Goes in drawing order and overwrites, so the topmost text of a name wins. The rectangles
    // below reach the same result the other way round: their list is topmost first, and later ones
    // of a name are skipped.
    for (const Placed& p : VisibleGraphics())
        if (auto* t = p.object->GetComponent<Engine::Text>()) texts[p.object->name()] = t->text();
    j["texts"] = texts;
    // Where each control (the banner among them) lies, in pixels from the top-left corner: the
    // first of a name is the topmost.
    json rects = json::object();
    for (const ControlRect& c : ControlRects())
        if (!rects.contains(c.name))
            rects[c.name] = {std::lround(c.rect.x), std::lround(c.rect.y), std::lround(c.rect.z),
                             std::lround(c.rect.w)};
    j["rects"] = rects;
    return j.dump();
}

// Whatever is neither "button" nor "buttons" prints the screen, so the caller must pass on only
// the commands meant for here. A control that is not found is reported on err, yet the status is
// still Ok.
SimDriver::Status ExecuteScreenCommand(SimDriver& driver, const std::string& cmd, const std::string& rest,
                                       std::ostream& out, std::ostream& err) {
    if (cmd == "button") {
        if (!PressControl(driver, rest)) err << "button: no control named '" << rest << "' on screen\n";
        return SimDriver::Status::Ok;
    }
    if (cmd == "buttons") {
        out << ButtonsJson() << "\n";
        return SimDriver::Status::Ok;
    }
    out << ScreenJson() << "\n";
    return SimDriver::Status::Ok;
}

}  // namespace Vialora::Sim

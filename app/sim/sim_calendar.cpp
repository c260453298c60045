/*
 * Reads the calendar pop-up's live objects into JSON, and finds or clicks buttons by walking the
 * scene trees. Both work on the state as it stands: no frame is run here, so a caller has to step
 * the game itself to see what a click sets off.
 */
#include "app/sim/sim_calendar.h"

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "daily/callender_day.h"
#include "daily/callender_month.h"
#include "daily/popup_daily_challenge.h"
#include "platform/game_object.h"
#include "platform/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace Vialora::Sim {
namespace {

// Depth-first, parent before children. A later match overwrites found, so the last one in tree
// order wins. An inactive object cuts off its whole subtree.
void FindIn(Engine::GameObject& go, const std::string& name, Engine::GameObject*& found) {
    if (!go.activeInHierarchy()) return;
    if (go.name() == name && go.GetComponent<Engine::Button>()) found = &go;
    for (Engine::Transform* child : go.transform().children()) FindIn(child->gameObject(), name, found);
}

bool Shown(const Engine::Button* b) { return b && b->gameObject().activeInHierarchy(); }

// As the float it is (0.1935484), not as the nearest double.
double AsPrinted(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return std::strtod(buf, nullptr);
}

}  // namespace

std::string CalendarJson() {
    const PopupDailyChallenge* popup = PopupDailyChallenge::Current();
    // Open means on screen: the pop-up shown, on its calendar's tab.
    if (!popup || !popup->callenderMonth || !popup->callenderMonth->gameObject().activeInHierarchy()) return "null";
    const CallenderMonth& grid = *popup->callenderMonth;
    nlohmann::ordered_json j;
    j["year"] = popup->Year;
    j["month"] = popup->Month;
    int blanks = 0;
    // activeSelf() is a bool, so the sum counts the filler cells switched on before the first day.
    for (const Engine::GameObject* blank : grid.emptyItems) blanks += blank->activeSelf();
    j["blanks"] = blanks;
    j["days"] = nlohmann::ordered_json::array();
    for (const CallenderDay* day : grid.ShownDays())
        j["days"].push_back({{"day", day->idDay},
                             {"completed", day->isCompleted},
                             {"selected", day->isSelected},
                             {"canSelect", day->canSelect}});
    j["fill"] = popup->trophyFill ? AsPrinted(popup->trophyFill->fillAmount()) : 0.0;
    j["prev"] = Shown(popup->btnPrevMonth);
    j["next"] = Shown(popup->btnNextMonth);
    return j.dump();
}

Engine::GameObject* FindButton(const std::string& name) {
    Engine::GameObject* found = nullptr;
    Engine::Runtime& rt = Engine::Runtime::Get();
    // The persistent scene is searched second, so a match there replaces one from the active
    // scene.
    for (Engine::Scene* scene : {&rt.ActiveScene(), &rt.PersistentScene()})
        for (const auto& root : scene->roots()) FindIn(*root, name, found);
    return found;
}

bool ClickButton(const std::string& name) {
    Engine::GameObject* control = FindButton(name);
    if (!control) return false;
    // FindIn accepts only objects that carry a Button, so the component is there. Click() is
    // called directly, with no pointer input.
    control->GetComponent<Engine::Button>()->Click();
    return true;
}

}  // namespace Vialora::Sim

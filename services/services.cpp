/*
 * Creates the long-lived service object and fallback rating and consent panels, and presses a
 * panel's button by object name. A press tries the rating prompt, then the consent panel, on
 * whatever instances exist then. It builds nothing, so with neither panel made the answer is
 * false.
 */
#include "services/services.h"

#include <functional>

#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "presentation/ui_kit.h"

namespace Vialora {

Engine::GameObject& BuildServices() {
    Engine::GameObject& services = Engine::GameObject::Create("Services");
    // Inactive until all three components are attached, so the object first becomes active
    // complete.
    services.SetActive(false);
    services.AddComponent<FirebaseServices>();
    services.AddComponent<FirebaseCloudMessaging>();
    services.AddComponent<PlayerPrompts>();
    services.SetActive(true);
    return services;
}

void EnsureServicePanels() {
    if (RatingPopUp::Instance() && ConsentPanel::Instance()) return;
    Engine::Canvas& canvas = Ui::MakeCanvas("ServicePanels", 500);  // over every screen, under the toast
    Engine::GameObject::DontDestroyOnLoad(&canvas.gameObject());
    Engine::Transform& safe = Ui::SafeRoot(canvas);
    if (!RatingPopUp::Instance()) BuildRatingPopUp(&safe);
    if (!ConsentPanel::Instance()) BuildConsentPanel(&safe);
}

namespace {
Engine::Button* FindButton(Engine::GameObject& object, const std::string& name) {
    if (object.name() == name)
        if (auto* b = object.GetComponent<Engine::Button>()) return b;
    // Depth first; a same-named object without a Button does not end the search.
    for (Engine::Transform* child : object.transform().children())
        if (Engine::Button* b = FindButton(child->gameObject(), name)) return b;
    return nullptr;
}
}  // namespace

bool PressServicesControl(const std::string& name) {
    for (Engine::ShowHidable* panel : {static_cast<Engine::ShowHidable*>(RatingPopUp::Instance()),
                                       static_cast<Engine::ShowHidable*>(ConsentPanel::Instance())}) {
        if (!panel) continue;
        Engine::Button* button = FindButton(panel->gameObject(), name);
        // A hidden or disabled match on one panel does not stop the search on the other.
        if (!button || !button->gameObject().activeInHierarchy() || !button->interactable()) continue;
        button->Click();
        return true;
    }
    return false;
}

}  // namespace Vialora

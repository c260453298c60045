#include "services/services.h"

#include <functional>

#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/safe_area.h"

namespace Vialora {

Engine::GameObject& BuildServices() {
    Engine::GameObject& services = Engine::GameObject::Create("Services");
    services.SetActive(false);
    services.AddComponent<FirebaseServices>();
    services.AddComponent<FirebaseCloudMessaging>();
    services.AddComponent<PlayerPrompts>();
    services.SetActive(true);
    return services;
}

void EnsureServicePanels() {
    if (RatingPopUp::Instance() && ConsentPanel::Instance()) return;
    Engine::GameObject& root = Engine::GameObject::Create("ServicePanels");
    Engine::GameObject::DontDestroyOnLoad(&root);
    root.AddComponent<Engine::RectTransform>();
    auto& canvas = root.AddComponent<Engine::Canvas>();
    canvas.SetReferenceResolution({1080.0f, 1920.0f});
    canvas.SetScreenMatchMode(Engine::ScreenMatchMode::Expand);
    canvas.SetSortingOrder(500);  // over every screen, under the toast
    Engine::GameObject& safe = Engine::GameObject::Create("SafeArea", &root.transform());
    safe.AddComponent<Engine::RectTransform>();
    safe.AddComponent<Engine::SafeArea>();
    if (!RatingPopUp::Instance()) BuildRatingPopUp(&safe.transform());
    if (!ConsentPanel::Instance()) BuildConsentPanel(&safe.transform());
}

namespace {
Engine::Button* FindButton(Engine::GameObject& object, const std::string& name) {
    if (object.name() == name)
        if (auto* b = object.GetComponent<Engine::Button>()) return b;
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
        if (!button || !button->gameObject().activeInHierarchy() || !button->interactable()) continue;
        button->Click();
        return true;
    }
    return false;
}

}  // namespace Vialora

#pragma once
// The platform services of the game: push messaging at start-up, the rating prompt, sharing and
// the consent question. The start-up scene builds the long-lived objects once; the shared-panel
// manager builds the two panels (BuildRatingPopUp, BuildConsentPanel) on its canvas.
#include <string>

#include "services/consent_panel.h"
#include "services/firebase_cloud_messaging.h"
#include "services/firebase_services.h"
#include "services/player_prompts.h"
#include "services/rating_button.h"
#include "services/rating_pop_up.h"
#include "services/store_actions.h"

namespace Engine {
class GameObject;
}

namespace Vialora {

// One long-lived object with FirebaseServices, FirebaseCloudMessaging and PlayerPrompts.
Engine::GameObject& BuildServices();

// Where no shared-panel manager built the rating prompt and the consent panel, builds both on a
// canvas of their own that survives scene changes; otherwise does nothing.
void EnsureServicePanels();

// Presses the control of that object name on the rating prompt or the consent panel ("btnRate",
// "btnLater", "btnYes", "btnNo", "_privatePolicyBtn") as a tap would: only a control that is
// visible and interactable. Answers whether one was pressed.
bool PressServicesControl(const std::string& name);

}  // namespace Vialora

/*
 * Connects the driver to the platform services: it sets whether push is available, delivers test
 * messages, and reports push state, opened addresses and shares as JSON.
 */
#include "app/sim/sim_services.h"

#include <ostream>

#include "app/sim/sim_driver.h"
#include "platform/application.h"
#include "platform/backend/backend.h"
#include "platform/backend/headless/headless_backend.h"
#include "services/services.h"

namespace Vialora::Sim {

void StartServices(Engine::LocalPushMessaging& push, bool pushAvailable) {
    // Before the start-up scene builds the services, so their first check hears it.
    push.SetAvailable(pushAvailable);
}

std::string PushJson() {
    nlohmann::ordered_json j;
    // Either object may not exist yet; the flags are then false and the list is empty, so the keys
    // are the same at any time.
    const FirebaseServices* services = FirebaseServices::Instance();
    const FirebaseCloudMessaging* fcm = FirebaseCloudMessaging::Instance();
    j["isReady"] = services && services->isReady;
    j["tokenReceived"] = fcm && fcm->TokenReceived();
    j["messages"] = fcm ? fcm->MessagesFrom() : std::vector<std::string>{};
    // A sender comes from the script as it stands; invalid UTF-8 in it is replaced instead of
    // making dump throw.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool RunPushCommand(SimDriver& sim, const std::vector<std::string>& w, std::ostream& out, std::string* error) {
    // The first word is the command itself, so w must hold at least one word, and exactly one
    // means a plain "push".
    if (w.size() == 1) {
        out << PushJson() << "\n";
        return true;
    }
    if (w[1] != "message" || w.size() < 3) {
        if (error) *error = "push takes nothing, or a message and its sender: push message SENDER";
        return false;
    }
    // Joins the remaining words with single spaces, so a sender may contain spaces: "push message
    // Daily News" delivers "Daily News".
    std::string sender = w[2];
    for (size_t i = 3; i < w.size(); ++i) sender += " " + w[i];
    sim.PushMessaging().Deliver(sender);
    sim.Frame();
    return true;
}

void AddServicesState(nlohmann::ordered_json& state) {
    state["urls"] = Engine::Application::openedUrls();
    nlohmann::ordered_json shares = nlohmann::ordered_json::array();
    for (const auto& s : Engine::Share::Shared()) shares.push_back({s.text, s.title});
    state["shares"] = shares;
}

}  // namespace Vialora::Sim

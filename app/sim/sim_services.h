#pragma once
// vialora-sim's view of the platform services: the push stand-in's availability (--push), the
// push commands, and the addresses and shares handed to the platform in `state`.
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Engine {
class LocalPushMessaging;
}

namespace Vialora::Sim {

class SimDriver;

// Sets what the push SDK will answer and builds the long-lived services object.
void StartServices(Engine::LocalPushMessaging& push, bool pushAvailable);

// `push` prints {"isReady", "tokenReceived", "messages"}; `push message SENDER` hands a message
// from SENDER to the push stand-in and runs the frame that brings it to the game. A malformed
// line answers false with *error set.
bool RunPushCommand(SimDriver& sim, const std::vector<std::string>& words, std::ostream& out, std::string* error);
std::string PushJson();

// "urls": the addresses a platform took; "shares": [text, title] of every share sheet opened.
void AddServicesState(nlohmann::ordered_json& state);

}  // namespace Vialora::Sim

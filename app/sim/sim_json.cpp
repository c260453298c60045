// What the driver prints: the game's state, the preferences and the log, one line of JSON each.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/sim/sim_driver.h"
#include "app/sim/sim_services.h"
#include "audio/audio_key.h"
#include "audio/sound_controller.h"
#include "core/game_manager.h"
#include "core/holder.h"
#include "core/level_manager.h"
#include "core/liquid.h"
#include "economy/best_moves.h"
#include "economy/boosters.h"
#include "economy/game_config.h"
#include "platform/backend/backend.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/preferences_store.h"
#include "platform/runtime.h"
#include "presentation/pour_pose.h"
#include "presentation/pour_stream.h"

namespace Vialora::Sim {
namespace {

using json = nlohmann::ordered_json;

// Floats are printed as the float they are, not as the nearest double (0.4, not 0.4000000059604645).
double F(float v) {
    // Seven significant digits are enough to show a typical float in its short form, and strtod
    // gives the double nearest that text, which the JSON writer then prints just as short. Longer
    // values are rounded: 16777216 becomes the text 1.677722e+07 and comes back as 16777220. The
    // longest text, such as -1.234567e-38, fits well within the 32 bytes.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return std::strtod(buf, nullptr);
}

// States other than Playing and Over share "None", so a state added to the enum prints as "None"
// until it gets a case here.
const char* StateName(LevelManager::State s) {
    switch (s) {
        case LevelManager::State::Playing: return "Playing";
        case LevelManager::State::Over: return "Over";
        default: return "None";
    }
}

// The glass as it stands this frame, in world points.
json Outline(const Holder& h) {
    GlassOutlinePoints points{};
    GlassOutline(h, points);
    // Starts as an array because a default json is null, and null is what would be printed if no
    // point were added.
    json out = json::array();
    for (const glm::vec2& q : points) out.push_back({F(q.x), F(q.y)});
    return out;
}

}  // namespace

// Builds one object whose keys print in the order they are set, since ordered_json keeps insertion
// order. The keys up to "background" need no level; the rest are added only when there is one.
std::string SimDriver::StateJson() const {
    json j;
    LevelManager* lm = Level();
    j["scene"] = Engine::Runtime::Get().ActiveSceneName();
    AddServicesState(j);
    j["coins"] = GameConfig::COIN();
    json items = json::object();
    for (const BoosterInfo& b : Boosters()) items[b.name] = BoosterCount(b.kind);
    j["items"] = items;
    j["countRestart"] = GameManager::CountRestart;
    j["blind"] = GameConfig::BLIND_MODE();
    j["skin"] = GameConfig::ID_BOTTLE_SELECT;
    j["background"] = GameConfig::ID_BACKGROUND();
    // Without a level the object ends here, so a reader finds no "bottles", "events", "sounds" or
    // "vibrations" key at all, rather than empty ones.
    if (!lm) return j.dump();
    j["mode"] = GameModeName(lm->GameMode);
    j["no"] = lm->Level.no;
    j["maxWater"] = lm->maxWater;
    j["state"] = StateName(lm->CurrentState);
    j["canExpand"] = lm->canExpand;
    j["isActiveBottom"] = lm->isActiveBottom;
    j["countTutorial"] = lm->countTutorial;
    j["undo"] = lm->UndoStack().size();
    j["moves"] = lm->Moves();
    const auto best = lm->FewestPours();
    // An absent value prints as null, which a reader can tell from 0. Both arms are wrapped in
    // json because the conditional needs one common type.
    j["best"] = best ? json(*best) : json(nullptr);
    // The player's own best of this main level (a daily level keeps none).
    const auto own = lm->GameMode == GameMode::Undefined ? BestMoves::Get(lm->Level.no) : std::nullopt;
    j["ownBest"] = own ? json(*own) : json(nullptr);
    j["inFlight"] = lm->HoldersTransferList().size();
    // A level may have no camera; its position and size then print as 0 instead of the pointer
    // being followed.
    const glm::vec3 cam = lm->_camera ? lm->_camera->transform().Position() : glm::vec3(0.0f);
    // The library turns a braced list into an object when all its items are pairs that begin with
    // a string, and into an array otherwise: {{"x", 1}, {"y", 2}} gives {"x":1,"y":2}, while {1,
    // 2} gives [1,2].
    j["camera"] = {{"orthographicSize", F(lm->_camera ? lm->_camera->orthographicSize() : 0.0f)},
                   {"x", F(cam.x)},
                   {"y", F(cam.y)}};
    const glm::vec3 o = lm->transform().Position();
    j["origin"] = {{"x", F(o.x)}, {"y", F(o.y)}};
    json bottles = json::array();
    for (const Holder* h : lm->Holders()) {
        // Both lists are filled from the same pass over the liquids, so entry i of "layers" and
        // entry i of "targets" describe the same liquid. An empty bottle prints [] for both.
        json layers = json::array(), targets = json::array();
        for (const Liquid* l : h->Liquids()) {
            layers.push_back({l->GroupId(), l->ValueReal()});
            targets.push_back({l->GroupId(), l->ValueTarget});
        }
        const glm::vec3 p = h->transform().Position();
        bottles.push_back({{"id", h->ID},
                           {"layers", layers},
                           {"targets", targets},
                           {"pending", h->IsPending},
                           {"transfer", h->IsTransfer},
                           {"receiving", h->IsReceiving()},
                           {"finish", h->IsFinish()},
                           {"front", h->IsFront()},
                           {"x", F(p.x)},
                           {"y", F(p.y)},
                           {"outline", Outline(*h)}});
    }
    j["bottles"] = bottles;
    json streams = json::array();
    for (const Holder* h : lm->Holders()) {
        const PourStream* s = h->_pourStream;
        // A stream is listed only while it has a receiver, whose ID is read below. A bottle
        // without one is left out, so "streams" can be shorter than "bottles".
        if (!s || !s->Receiver()) continue;
        // A line of kSegments pieces has one point more than it has pieces.
        std::array<glm::vec2, PourStream::kSegments + 1> line{};
        s->CentreLine(line);
        json points = json::array();
        for (const glm::vec2& q : line) points.push_back({F(q.x), F(q.y)});
        streams.push_back(
            {{"from", h->ID}, {"to", s->Receiver()->ID}, {"points", points}, {"width", F(s->WidestWidth())}});
    }
    j["streams"] = streams;
    // Keeps the four numbers in the order the vector holds them and prints null for a rectangle
    // that is not there.
    const auto rect = [](const std::optional<glm::vec4>& r) {
        return r ? json::array({F(r->x), F(r->y), F(r->z), F(r->w)}) : json(nullptr);
    };
    j["view"] = {
        {"rect", rect(lm->ViewRect())}, {"topBar", rect(lm->TopBarRect())}, {"bottomBar", rect(lm->BottomBarRect())}};
    const auto seconds = lm->LastPourSeconds();
    j["pourSeconds"] = seconds ? json(F(*seconds)) : json(nullptr);
    j["events"] = {{"LevelCompleted", counters_.levelCompleted},
                   {"OnChangeHolderState", counters_.changeHolderState},
                   {"OnUserTapHolder", counters_.userTapHolder},
                   {"OnNotificationMove", counters_.notificationMove}};
    json sounds = json::array();
    if (SoundController* sc = SoundController::Instance()) {
        const auto& played = sc->PlayedSounds();
        // Begins at the index in soundsStart, so sounds played before that mark are left out. The
        // mark is not moved here: asking for the state twice prints the same sounds again, plus
        // those played in between.
        for (size_t i = counters_.soundsStart; i < played.size(); ++i)
            sounds.push_back({AudioKeyName(played[i].key), F(played[i].volume)});
    }
    j["sounds"] = sounds;
    // The vibration pulses asked for since the start, in milliseconds (only while the setting is on).
    j["vibrations"] = Engine::Vibration::Pulses();
    return j.dump();
}

std::string SimDriver::PrefsJson() const {
    return Engine::PreferencesStore::ToText(Engine::PreferencesStore::Instance().All(), -1);
}

std::string SimDriver::TakeLogJson() {
    json arr = json::array();
    // The cursor is a member and stays where the loop ends, so a log line is handed out once. A
    // second call with nothing logged in between returns [].
    for (; logCursor_ < allLogs_.size(); ++logCursor_) {
        const auto& l = allLogs_[logCursor_];
        // Only Error is told apart; a line of another level prints as "info".
        arr.push_back({{"level", l.level == Engine::LogLevel::Error ? "error" : "info"}, {"text", l.text}});
    }
    // An indent of -1 keeps the result on one line. Log text may hold bytes that are not valid
    // UTF-8, on which the default handler throws; replace writes the replacement character
    // instead.
    return arr.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace Vialora::Sim

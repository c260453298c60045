#include "app/sim/sim_driver.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/sim/editor_commands.h"
#include "app/sim/sim_ads.h"
#include "app/sim/sim_button.h"
#include "app/sim/sim_calendar.h"
#include "app/sim/sim_daily.h"
#include "app/sim/sim_screens.h"
#include "app/sim/sim_services.h"
#include "app/sim/sim_skins.h"
#include "audio/audio_key.h"
#include "audio/sound_controller.h"
#include "core/game_manager.h"
#include "core/holder.h"
#include "core/level_manager.h"
#include "core/liquid.h"
#include "core/resource_manager.h"
#include "daily/daily_challenge.h"
#include "economy/game_config.h"
#include "economy/game_statics.h"
#include "editor/level_editor_scene.h"
#include "platform/application.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/camera.h"
#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/preferences_store.h"
#include "platform/process_state.h"
#include "platform/resource_store.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "platform/ui/ui_system.h"
#include "presentation/game_scenes.h"
#include "screens/scene_pieces.h"
#include "screens/shared_ui_manager.h"

#ifndef VIALORA_ASSETS_DIR
#define VIALORA_ASSETS_DIR "assets"
#endif

namespace Vialora::Sim {
namespace {

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Whole numbers only, and only in [lo, hi]: anything else is malformed, never wrapped or cut.
bool ParseInt(const std::string& s, long long& out, long long lo = LLONG_MIN, long long hi = LLONG_MAX) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0' && out >= lo && out <= hi;
}

bool ParseFloat(const std::string& s, float& out, float lo, float hi) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out) && out >= lo && out <= hi;
}

// The LEVEL of play: a level number (1..INT_MAX) or else a file name. A number outside that range
// is neither, rather than a number wrapped into range.
enum class LevelArgument { Number, File, BadNumber };
LevelArgument ReadLevelArgument(const std::string& s, int& number) {
    const size_t digits = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (digits >= s.size() || s.find_first_not_of("0123456789", digits) != std::string::npos)
        return LevelArgument::File;
    long long n = 0;
    if (!ParseInt(s, n, 1, INT_MAX)) return LevelArgument::BadNumber;
    number = static_cast<int>(n);
    return LevelArgument::Number;
}

// Simulated seconds one wait may cover: a day is already 5 million frames.
constexpr float kLongestWait = 86400.0f;

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

fs::path MakeTempFolder() {
    std::string tmpl = (fs::temp_directory_path() / "vialora-sim-XXXXXX").string();
    if (char* p = mkdtemp(tmpl.data())) return p;
    return fs::temp_directory_path() / "vialora-sim";
}

// Floats are printed as the float they are, not as the nearest double (0.4, not 0.4000000059604645).
double F(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return std::strtod(buf, nullptr);
}

const char* StateName(LevelManager::State s) {
    switch (s) {
        case LevelManager::State::Playing: return "Playing";
        case LevelManager::State::Over: return "Over";
        default: return "None";
    }
}

std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "RequestStop runs in a signal handler");

}  // namespace

void RequestStop() { stopRequested.store(true); }
bool StopRequested() { return stopRequested.load(); }

struct SimDriver::Impl {
    explicit Impl(int w, int h) : backend(w, h) {}
    Engine::HeadlessBackend backend;
    Engine::Subscription completed, changed, tapped, notified;
    Engine::Debug::Sink previousSink;
};

SimDriver::SimDriver(Options options) : options_(std::move(options)) {
    Engine::ResetProcessState();
    // The driver's state reports the sounds of the level in play.
    SoundController::SetRecordingPlayedSounds(true);
    impl_ = std::make_unique<Impl>(options_.screenWidth, options_.screenHeight);
    impl_->backend.AdNetwork().SetMode(options_.ads);
    impl_->previousSink = Engine::Debug::SetSink([this](Engine::LogLevel level, const std::string& text) {
        allLogs_.push_back({level, text});
    });

    data_ = options_.data;
    if (data_.empty()) {
        data_ = MakeTempFolder();
        ownsData_ = true;
    }
    std::error_code ec;
    fs::create_directories(data_, ec);
    // The clock starts where asked, else at the machine's time, and from then on runs with the
    // simulated seconds, so a script that waits an hour sees an hour pass.
    Launch(options_.now ? *options_.now : Engine::WallClock::Now(), options_.now ? 0 : MachineUtcOffset());
}

int SimDriver::MachineUtcOffset() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return 0;
    return static_cast<int>(local.tm_gmtoff);
}

// What starting the app does, in the order a new process would do it.
void SimDriver::Launch(const Engine::LocalDateTime& clock, int utcOffset) {
    Engine::WallClock::SetLocal(clock, utcOffset);
    const fs::path assets = options_.assets.empty() ? fs::path(VIALORA_ASSETS_DIR) : options_.assets;
    if (!Engine::ResourceStore::Instance().SetRoot(assets))
        Engine::Debug::LogError("The assets folder " + assets.string() + " cannot be read");
    Engine::Application::SetDevelopmentBuild(options_.dev);
    Engine::Application::SetPersistentDataPath(data_);
    Engine::Application::SetDataPath(assets);
    Engine::SystemInfo::SetDeviceModel(options_.device);
    Engine::PreferencesStore::Instance().Open(impl_->backend.PreferencesFor(data_));
    if (options_.seed) ResourceManager::SeedRandom(*options_.seed);
    Engine::UiSystem::Install();

    impl_->completed = LevelManager::LevelCompleted.Subscribe([this] { ++counters_.levelCompleted; });
    RegisterGameScenes();
    LevelEditor::RegisterLevelEditorScene();
    StartServices(impl_->backend, options_.pushAvailable);
    Engine::Runtime::Get().LoadSceneNow(kStartupScene);
    Frame();
    if (!options_.scene.empty()) {
        GameManager::LoadScene(options_.scene, false, 1.0f);
        Frame();  // the scene changes at the end of this frame
        Frame();  // its first frame
        return;
    }
    // As the game starts: the splash opens the menu behind the loading panel; the script begins
    // once the menu is up and the panel gone.
    for (int i = 0; i < 600 && !MenuIsUp(); ++i) Frame();
}

bool SimDriver::MenuIsUp() const {
    if (Engine::Runtime::Get().ActiveSceneName() != kMenuScene) return false;
    Engine::LoadingPanel* loading = SharedUIManager::LoadingPanel();
    return !loading || loading->CurrentShowState() == Engine::ShowState::Hide;
}

// What closing the app does: the quit path with its save, then every trace of the process goes.
void SimDriver::Shutdown() {
    Engine::Runtime::Get().Quit();
    impl_->completed.Reset();
    impl_->changed.Reset();
    impl_->tapped.Reset();
    impl_->notified.Reset();
    tracked_ = nullptr;
    Engine::ResetProcessState();
    Engine::PreferencesStore::Instance().Close();
}

void SimDriver::Relaunch() {
    const Engine::LocalDateTime clock = Engine::WallClock::Now();
    const int offset = Engine::WallClock::UtcOffset();
    Shutdown();
    Launch(clock, offset);
}

SimDriver::~SimDriver() {
    Shutdown();
    Engine::Debug::SetSink(std::move(impl_->previousSink));
    impl_.reset();
    if (ownsData_) {
        std::error_code ec;
        fs::remove_all(data_, ec);
    }
}

Engine::HeadlessBackend& SimDriver::Backend() { return impl_->backend; }

LevelManager* SimDriver::Level() const {
    return Engine::Runtime::Get().ActiveSceneName() == kGameScene ? LevelManager::Instance() : nullptr;
}

Holder* SimDriver::Bottle(int index) const {
    LevelManager* lm = Level();
    if (!lm || index < 0 || index >= static_cast<int>(lm->Holders().size())) return nullptr;
    return lm->Holders()[static_cast<size_t>(index)];
}

void SimDriver::TrackScene() {
    LevelManager* lm = Level();
    // A new game scene can build its level controller where the last one stood; the subscription
    // to the old controller's event tells them apart, since it ends with that controller.
    if (lm == tracked_ && (!lm || impl_->changed.Active())) return;
    tracked_ = lm;
    counters_ = Counters{};
    if (SoundController* sc = SoundController::Instance()) counters_.soundsStart = sc->PlayedSounds().size();
    impl_->changed.Reset();
    impl_->tapped.Reset();
    impl_->notified.Reset();
    if (!lm) return;
    impl_->changed = lm->OnChangeHolderState.Subscribe([this] { ++counters_.changeHolderState; });
    impl_->tapped = lm->OnUserTapHolder.Subscribe([this] { ++counters_.userTapHolder; });
    impl_->notified = lm->OnNotificationMove.Subscribe([this](bool b) { counters_.notificationMove.push_back(b); });
}

void SimDriver::Frame() {
    impl_->backend.Step();
    TrackScene();
}

void SimDriver::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

void SimDriver::Wait(float seconds) {
    const double end = Engine::Time::time() + seconds;
    int guard = 0;
    while (Engine::Time::time() + 1e-6 < end && !StopRequested()) {
        Frame();
        // At time scale 0 game time stands still; stop after as many frames as real time would take.
        if (++guard > static_cast<int>(seconds * 60.0f) + 1 && Engine::Time::timeScale() <= 0) break;
    }
}

bool SimDriver::InFlight() const {
    LevelManager* lm = Level();
    if (!lm) return false;
    if (!lm->HoldersTransferList().empty()) return true;
    for (const Holder* h : lm->Holders())
        if (h->IsTransfer || h->IsReceiving() || h->IsMoving()) return true;
    return false;
}

bool SimDriver::Settle() {
    const double end = Engine::Time::time() + 60.0;
    while (InFlight()) {
        if (Engine::Time::time() >= end) return false;
        Frame();
    }
    return true;
}

bool SimDriver::PlayLevel(GameMode mode, const Vialora::Level& level) {
    GameManager::LoadGame({mode, level}, false, 1.0f);
    Frame();  // the scene changes at the end of this frame
    Frame();  // the game scene's first frame
    return Level() != nullptr;
}

bool SimDriver::Play(GameMode mode, const std::string& level) {
    int number = 0;
    switch (ReadLevelArgument(level, number)) {
        case LevelArgument::Number: return PlayLevel(mode, ResourceManager::GetLevel(mode, number));
        case LevelArgument::BadNumber:
            Engine::Debug::LogError("Level number " + level + " is outside 1.." + std::to_string(INT_MAX));
            return false;
        case LevelArgument::File: break;
    }
    std::ifstream file(level, std::ios::binary);
    if (!file) {
        Engine::Debug::LogError("Level file \"" + level + "\" cannot be opened");
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    auto parsed = LevelFormat::ParseChecked(text.str(), &error);
    if (!parsed) {
        Engine::Debug::LogError("Level file \"" + level + "\" is refused: " + error);
        return false;
    }
    return PlayLevel(mode, *parsed);
}

void SimDriver::Tap(int bottle) {
    LevelManager* lm = Level();
    Holder* h = Bottle(bottle);
    if (lm && h && lm->_camera) {
        const glm::vec3 screen = lm->_camera->WorldToScreenPoint(h->transform().Position());
        impl_->backend.Tap({screen.x, screen.y});
    }
    Frame();
}

int SimDriver::ErrorLogCount() const {
    int n = 0;
    for (const auto& l : allLogs_) n += l.level == Engine::LogLevel::Error;
    return n;
}

std::string SimDriver::StateJson() const {
    json j;
    LevelManager* lm = Level();
    j["scene"] = Engine::Runtime::Get().ActiveSceneName();
    AddServicesState(j);
    j["coins"] = GameConfig::COIN();
    j["items"] = {{"undo", GameStatics::ITEM_UNDO()},
                  {"hint", GameStatics::ITEM_HINT()},
                  {"expand", GameStatics::ITEM_EXPAND()},
                  {"bottom", GameStatics::ITEM_BOTTOM()}};
    j["countRestart"] = GameManager::CountRestart;
    j["blind"] = GameConfig::BLIND_MODE();
    j["skin"] = GameConfig::ID_BOTTLE_SELECT;
    j["background"] = GameConfig::ID_BACKGROUND();
    if (!lm) return j.dump();
    j["mode"] = GameModeName(lm->GameMode);
    j["no"] = lm->Level.no;
    j["maxWater"] = lm->maxWater;
    j["state"] = StateName(lm->CurrentState);
    j["canExpand"] = lm->canExpand;
    j["isActiveBottom"] = lm->isActiveBottom;
    j["countTutorial"] = lm->countTutorial;
    j["undo"] = lm->UndoStack().size();
    j["inFlight"] = lm->HoldersTransferList().size();
    const glm::vec3 cam = lm->_camera ? lm->_camera->transform().Position() : glm::vec3(0.0f);
    j["camera"] = {{"orthographicSize", F(lm->_camera ? lm->_camera->orthographicSize() : 0.0f)},
                   {"x", F(cam.x)},
                   {"y", F(cam.y)}};
    const glm::vec3 o = lm->transform().Position();
    j["origin"] = {{"x", F(o.x)}, {"y", F(o.y)}};
    json bottles = json::array();
    for (const Holder* h : lm->Holders()) {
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
                           {"y", F(p.y)}});
    }
    j["bottles"] = bottles;
    j["events"] = {{"LevelCompleted", counters_.levelCompleted},
                   {"OnChangeHolderState", counters_.changeHolderState},
                   {"OnUserTapHolder", counters_.userTapHolder},
                   {"OnNotificationMove", counters_.notificationMove}};
    json sounds = json::array();
    if (SoundController* sc = SoundController::Instance()) {
        const auto& played = sc->PlayedSounds();
        for (size_t i = counters_.soundsStart; i < played.size(); ++i)
            sounds.push_back({AudioKeyName(played[i].key), F(played[i].volume)});
    }
    j["sounds"] = sounds;
    return j.dump();
}

std::string SimDriver::PrefsJson() const {
    return Engine::PreferencesStore::ToText(Engine::PreferencesStore::Instance().All(), -1);
}

std::string SimDriver::TakeLogJson() {
    json arr = json::array();
    for (; logCursor_ < allLogs_.size(); ++logCursor_) {
        const auto& l = allLogs_[logCursor_];
        arr.push_back({{"level", l.level == Engine::LogLevel::Error ? "error" : "info"}, {"text", l.text}});
    }
    return arr.dump(-1, ' ', false, json::error_handler_t::replace);
}

SimDriver::Status SimDriver::Execute(const std::string& raw, std::ostream& out, std::string* error) {
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> w = Words(line);
    if (w.empty() || w[0][0] == '#') return Status::Ok;
    auto malformed = [&](const std::string& m) {
        if (error) *error = m;
        return Status::Malformed;
    };
    if (auto handled = ExecuteAdsCommand(*this, w, out, error)) return *handled;
    const std::string& cmd = w[0];
    auto noArgs = [&] { return w.size() == 1; };
    if (cmd == "button" || cmd == "buttons" || cmd == "screen") {
        // A control's name is the rest of the line, spaces included ("Level 12").
        const size_t at = line.find(cmd) + cmd.size();
        std::string rest = at < line.size() ? line.substr(at) : "";
        rest.erase(0, rest.find_first_not_of(" \t"));
        rest.erase(rest.find_last_not_of(" \t") + 1);
        if (cmd == "button" && rest.empty()) return malformed("button takes the name of a control: button NAME");
        if (cmd != "button" && !rest.empty()) return malformed(cmd + " takes no arguments");
        return ExecuteScreenCommand(*this, cmd, rest, out, err_ ? *err_ : std::cerr);
    }

    if (cmd == "play") {
        if (w.size() != 3) return malformed("play takes a mode and a level: play MODE LEVEL");
        auto mode = ParseGameMode(w[1]);
        if (!mode) return malformed("play: unknown game mode '" + w[1] + "'");
        int number = 0;
        if (ReadLevelArgument(w[2], number) == LevelArgument::BadNumber)
            return malformed("play: the level number must be 1.." + std::to_string(INT_MAX));
        Play(*mode, w[2]);
        return Status::Ok;
    }
    if (cmd == "tap") {
        long long i = 0;
        if (w.size() != 2 || !ParseInt(w[1], i, INT_MIN, INT_MAX)) return malformed("tap takes a bottle index: tap I");
        Tap(static_cast<int>(i));
        return Status::Ok;
    }
    if (cmd == "wait") {
        float s = 0;
        if (w.size() != 2 || !ParseFloat(w[1], s, 0.0f, kLongestWait))
            return malformed("wait takes seconds from 0 to one day (86400): wait 1.5");
        Wait(s);
        return Status::Ok;
    }
    if ((cmd == "settle" || cmd == "undo" || cmd == "hint" || cmd == "expand" || cmd == "bottom" || cmd == "pause" ||
         cmd == "resume" || cmd == "state" || cmd == "prefs" || cmd == "log" || cmd == "quit" || cmd == "relaunch" ||
         cmd == "daily" || cmd == "calendar") &&
        !noArgs())
        return malformed(cmd + " takes no arguments");
    if (cmd == "settle") {
        Settle();
        return Status::Ok;
    }
    if (cmd == "undo" || cmd == "hint" || cmd == "expand" || cmd == "bottom") {
        if (LevelManager* lm = Level()) {
            if (cmd == "undo") lm->Help_Undo();
            if (cmd == "hint") lm->Help_Hint();
            if (cmd == "expand") lm->Help_Expand();
            if (cmd == "bottom") lm->Help_Bottom();
        }
        Frame();
        return Status::Ok;
    }
    if (cmd == "pause" || cmd == "resume") {
        Engine::Runtime::Get().SetApplicationPaused(cmd == "pause");
        return Status::Ok;
    }
    if (cmd == "state") {
        out << StateJson() << "\n";
        return Status::Ok;
    }
    if (cmd == "prefs") {
        out << PrefsJson() << "\n";
        return Status::Ok;
    }
    if (cmd == "log") {
        out << TakeLogJson() << "\n";
        return Status::Ok;
    }
    if (cmd == "daily") {
        out << DailyJson() << "\n";
        return Status::Ok;
    }
    if (cmd == "calendar") {
        out << CalendarJson() << "\n";
        return Status::Ok;
    }
    if (cmd == "relaunch") {
        Relaunch();
        return Status::Ok;
    }
    if (cmd == "clock") {
        std::optional<Engine::LocalDateTime> t;
        if (w.size() != 2 || !(t = Engine::LocalDateTime::ParseIso(w[1])))
            return malformed("clock takes a local date and time: clock 2026-12-31T23:59:00");
        Engine::WallClock::SetLocal(*t, Engine::WallClock::UtcOffset());
        return Status::Ok;
    }
    if (cmd == "push") return RunPushCommand(*this, w, out, error) ? Status::Ok : Status::Malformed;
    if (cmd == "quit") return Status::Quit;
    if (cmd == "editor") return ExecuteEditorCommand(*this, line, out, error);
    if (auto skins = ExecuteSkinsCommand(line, out, error)) return *skins;
    return malformed("unknown command '" + cmd + "'");
}

int SimDriver::Run(std::istream& in, std::ostream& out, std::ostream& err) {
    err_ = &err;
    std::string line;
    while (!StopRequested() && std::getline(in, line)) {
        std::string error;
        const Status s = Execute(line, out, &error);
        out.flush();
        if (s == Status::Quit) return 0;
        if (s == Status::Malformed) {
            err << "vialora-sim: " << error << "\n";
            return 2;
        }
    }
    return 0;
}

}  // namespace Vialora::Sim

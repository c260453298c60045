#include "app/sim/sim_driver.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/sim/editor_commands.h"
#include "app/sim/sim_open.h"
#include "app/sim/sim_screens.h"
#include "app/sim/sim_script.h"
#include "app/sim/sim_services.h"
#include "audio/sound_controller.h"
#include "core/game_manager.h"
#include "core/holder.h"
#include "core/level_manager.h"
#include "core/resource_manager.h"
#include "editor/level_editor_manager.h"
#include "editor/level_editor_scene.h"
#include "editor/level_play.h"
#include "platform/application.h"
#include "platform/backend/headless/headless_backend.h"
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
#include "services/consent_panel.h"

#ifndef VIALORA_ASSETS_DIR
// A path relative to the working directory, for builds that do not define the folder. Launch uses
// it only when the options name no assets.
#define VIALORA_ASSETS_DIR "assets"
#endif

namespace Vialora::Sim {
namespace {

namespace fs = std::filesystem;

fs::path MakeTempFolder() {
    // mkdtemp replaces the six X's in place and creates the folder, so it needs a writable buffer.
    std::string tmpl = (fs::temp_directory_path() / "vialora-sim-XXXXXX").string();
    if (char* p = mkdtemp(tmpl.data())) return p;
    return fs::temp_directory_path() / "vialora-sim";
}

std::atomic<bool> stopRequested{false};
// Only a lock-free atomic may be touched from a signal handler; one with a lock could deadlock
// there.
static_assert(std::atomic<bool>::is_always_lock_free, "RequestStop runs in a signal handler");

}  // namespace

// Wait looks at the flag before each frame and Run before each line, so a long wait ends early and
// the script then stops with exit code 0.
void RequestStop() { stopRequested.store(true); }
bool StopRequested() { return stopRequested.load(); }

struct SimDriver::Impl {
    // --screen is the window's size; the game's part of it follows the window backend's rule for
    // the program run (the game's, or the level editor's strip).
    Impl(int w, int h, float maxAspect) : backend(w, h, maxAspect) {}
    Engine::HeadlessBackend backend;
    Engine::Subscription completed, changed, tapped, notified;
    Engine::Debug::Sink previousSink;
};

SimDriver::SimDriver(Options options, Window* window) : options_(std::move(options)), window_(window) {
    Engine::ResetProcessState();
    // The driver's state reports the sounds of the level in play and the vibrations.
    SoundController::SetRecordingPlayedSounds(options_.records);
    Engine::Vibration::SetRecording(options_.records);
    impl_ = std::make_unique<Impl>(
        options_.screenWidth, options_.screenHeight,
        options_.scene == LevelEditor::kLevelEditorScene ? Engine::kEditorMaxAspect : Engine::kGameMaxAspect);
    impl_->backend.SetSafeAreaInsets(options_.safeArea);
    impl_->previousSink = Engine::Debug::SetSink([this](Engine::LogLevel level, const std::string& text) {
        allLogs_.push_back({level, text});
        if (options_.echoLogs && impl_->previousSink) impl_->previousSink(level, text);
    });
    if (window_ && !window_->Open()) window_ = nullptr;
    AdNetwork().SetMode(options_.ads);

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
    LevelEditor::LevelPlay::EditorData = data_;
    LevelEditor::LevelPlay::Relaunch = [this](const fs::path& data) { RelaunchOn(data); };
}

void SimDriver::RelaunchOn(const fs::path& data) {
    data_ = data;
    std::error_code ec;
    fs::create_directories(data_, ec);
    startupOnly_ = true;
    Relaunch();
    startupOnly_ = false;
}

// Seconds east of UTC, daylight saving included: a machine at UTC+2 gives 7200. If the local time
// cannot be had, the answer is 0.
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
    StartServices(PushMessaging(), options_.pushAvailable);
    Engine::Runtime::Get().LoadSceneNow(kStartupScene);
    Frame();
    if (startupOnly_) return;
    if (!options_.scene.empty()) {
        GameManager::LoadScene(options_.scene, false, 1.0f);
        Frame();  // the scene changes at the end of this frame
        Frame();  // its first frame
        return;
    }
    if (options_.atFirstFrame) return;
    // As the game starts: the splash opens the menu behind the loading panel; the script begins
    // once the menu is up and the panel gone.
    for (int i = 0; i < 600 && !MenuIsUp(); ++i) Frame();
    // A first run's consent question comes over the drawn menu, the frame after the panel goes;
    // the script starts with it in place.
    Frame();
    if (ConsentPanel* consent = ConsentPanel::Instance())
        for (int i = 0; i < 120 && consent->CurrentShowState() == Engine::ShowState::ShowAnimation; ++i) Frame();
}

// A missing loading panel counts as gone; one that is still hiding does not, because only the Hide
// state passes.
bool SimDriver::MenuIsUp() const {
    if (Engine::Runtime::Get().ActiveSceneName() != kMenuScene) return false;
    Engine::LoadingPanel* loading = SharedUIManager::LoadingPanel();
    return !loading || loading->CurrentShowState() == Engine::ShowState::Hide;
}

// What closing the app does: the quit path with its save, then every trace of the process goes.
void SimDriver::Shutdown() {
    // Quit goes first, while the preferences store is still open and the game's objects still
    // exist. The store is closed last, after the process state is reset.
    Engine::Runtime::Get().Quit();
    impl_->completed.Reset();
    impl_->changed.Reset();
    impl_->tapped.Reset();
    impl_->notified.Reset();
    // Forgets the old controller, so that one built at the same address after a relaunch is taken
    // as new.
    tracked_ = nullptr;
    Engine::ResetProcessState();
    Engine::PreferencesStore::Instance().Close();
}

void SimDriver::Relaunch() {
    // Read before Shutdown and handed to Launch, so simulated time carries on over the restart
    // instead of going back to the time in the options.
    const Engine::LocalDateTime clock = Engine::WallClock::Now();
    const int offset = Engine::WallClock::UtcOffset();
    Shutdown();
    Launch(clock, offset);
}

SimDriver::~SimDriver() {
    LevelEditor::LevelPlay::Relaunch = nullptr;
    LevelEditor::LevelPlay::Forget();
    if (!LevelEditor::LevelPlay::EditorData.empty()) data_ = LevelEditor::LevelPlay::EditorData;
    LevelEditor::LevelPlay::EditorData.clear();
    Shutdown();
    Engine::Debug::SetSink(std::move(impl_->previousSink));
    impl_.reset();
    if (ownsData_) {
        std::error_code ec;
        fs::remove_all(data_, ec);
    }
}

Engine::HeadlessBackend& SimDriver::Backend() { return impl_->backend; }

Engine::DemoAdNetwork& SimDriver::AdNetwork() { return window_ ? window_->AdNetwork() : impl_->backend.AdNetwork(); }

Engine::LocalPushMessaging& SimDriver::PushMessaging() {
    return window_ ? window_->PushMessaging() : impl_->backend.PushMessaging();
}

bool SimDriver::RequestOpen(const std::string& screen) {
    if (!IsOpenableScreen(screen)) return false;
    opening_ = screen;
    // What it sits on may be up already.
    if (OpenScreenWhenUp(opening_)) opening_.clear();
    return true;
}

bool SimDriver::Capture(const std::filesystem::path& file) { return window_ && window_->Capture(file); }

LevelManager* SimDriver::Level() const {
    // The scene name is checked first, so a controller that exists under another scene is not
    // taken for a level in play.
    return Engine::Runtime::Get().ActiveSceneName() == kGameScene ? LevelManager::Instance() : nullptr;
}

// Null when no level is in play or the index is out of range. The negative check must come before
// the cast to size_t.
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
    // Counted afresh for each level; the list of move notices keeps its room, as the game's frames do.
    std::vector<bool> notices = std::move(counters_.notificationMove);
    notices.clear();
    counters_ = Counters{};
    counters_.notificationMove = std::move(notices);
    if (SoundController* sc = SoundController::Instance()) counters_.soundsStart = sc->PlayedSounds().size();
    impl_->changed.Reset();
    impl_->tapped.Reset();
    impl_->notified.Reset();
    if (!lm) return;
    impl_->changed = lm->OnChangeHolderState.Subscribe([this] { ++counters_.changeHolderState; });
    impl_->tapped = lm->OnUserTapHolder.Subscribe([this] { ++counters_.userTapHolder; });
    impl_->notified = lm->OnNotificationMove.Subscribe([this](bool b) {
        if (options_.records) counters_.notificationMove.push_back(b);
    });
}

void SimDriver::Frame() {
    // Between frames, as in the editor program: the editor's Play opens or closes the game here.
    LevelEditor::LevelPlay::Poll();
    if (window_) window_->BeforeFrame();
    impl_->backend.Step();
    if (window_) window_->AfterFrame();
    if (!opening_.empty() && OpenScreenWhenUp(opening_)) opening_.clear();
    TrackScene();
}

void SimDriver::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

void SimDriver::Wait(float seconds) {
    // Measured in game time, so the number of frames depends on the time scale. The small
    // tolerance below keeps rounding in the summed frame times from costing an extra frame.
    const double end = Engine::Time::time() + seconds;
    int guard = 0;
    while (Engine::Time::time() + 1e-6 < end && !StopRequested()) {
        Frame();
        // At time scale 0 game time stands still; stop after as many frames as real time would take.
        if (++guard > static_cast<int>(seconds * 60.0f) + 1 && Engine::Time::timeScale() <= 0) break;
    }
}

bool SimDriver::InFlight() const {
    // In the level editor: a unit on its way from one bottle to another, and the commands that
    // wait for it to land.
    if (const LevelEditor::LevelEditorManager* editor = LevelEditor::ActiveLevelEditor())
        return editor->IsTransfer() || editor->WaitingCommands() > 0;
    LevelManager* lm = Level();
    if (!lm) return false;
    if (!lm->HoldersTransferList().empty()) return true;
    for (const Holder* h : lm->Holders())
        if (h->IsTransfer || h->IsReceiving() || h->IsMoving()) return true;
    return false;
}

// Runs frames until the bottles are at rest, for at most 60 seconds of game time; false means
// something was still moving then. With nothing in flight it returns at once and runs no frame.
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
    return EnterGameScene();
}

bool SimDriver::EnterGameScene() {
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
    auto parsed = ResourceManager::ReadLevelFile(level);
    if (!parsed) return false;
    GameManager::LoadGame({mode, std::move(*parsed), level}, false, 1.0f);
    return EnterGameScene();
}

// One bottle taps without a list: a benchmark's frame counts every allocation in it.
void SimDriver::Tap(int bottle) { Tap(std::span<const int>(&bottle, 1)); }

void SimDriver::Tap(std::span<const int> bottles) {
    LevelManager* lm = Level();
    for (int bottle : bottles) {
        Holder* h = Bottle(bottle);
        if (!lm || !h || !lm->_camera) continue;
        const glm::vec3 screen = lm->_camera->WorldToScreenPoint(h->transform().Position());
        if (window_)
            window_->Tap({screen.x, screen.y});
        else
            impl_->backend.Tap({screen.x, screen.y});
    }
    Frame();
}

bool SimDriver::LogContains(const std::string& text) const {
    for (const auto& l : allLogs_)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

int SimDriver::ErrorLogCount() const {
    int n = 0;
    // Counts from the start of the driver, over relaunches and past entries already taken by
    // TakeLogJson.
    for (const auto& l : allLogs_) n += l.level == Engine::LogLevel::Error;
    return n;
}

}  // namespace Vialora::Sim

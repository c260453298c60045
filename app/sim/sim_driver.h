#pragma once
// The real game on the headless backend, driven by a line script. The program vialora-sim reads the
// script from stdin; scenario tests drive the same class in-process.
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <iosfwd>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/backend/demo_ad_network.h"
#include "platform/debug.h"
#include "platform/wall_clock.h"
#include "puzzle/level.h"

namespace Engine {
class HeadlessBackend;
class LocalPushMessaging;
}  // namespace Engine

namespace Vialora {
class LevelManager;
class Holder;
}  // namespace Vialora

namespace Vialora::Sim {

struct Options {
    std::filesystem::path assets;  // empty: the built assets
    std::filesystem::path data;    // empty: a fresh temporary folder (removed at exit)
    bool dev = false;
    int screenWidth = 1080;
    int screenHeight = 1920;
    std::string device = "Desktop";
    std::optional<uint64_t> seed;
    std::optional<Engine::LocalDateTime> now;  // the wall clock at start (default: the machine's)
    std::string scene;                         // empty: the game; "LevelEditor": the level editor
    Engine::DemoAdNetwork::Mode ads = Engine::DemoAdNetwork::Mode::Fill;  // the demo ad network at start
    bool pushAvailable = true;                                            // what the push SDK's readiness check answers
    // The script starts after the start-up scene's first frame rather than once the menu is up: the
    // window program's spellings of its own options (--level, --taps) count frames from there.
    bool atFirstFrame = false;
    bool echoLogs = false;  // every log line also goes where it went before the driver (the window program's stderr)
    Engine::ScreenInsets safeArea;  // the device's insets (--safe-area): none on the desktop
    // What the state reports the driver keeps as the game runs: the sounds played, the vibrations and
    // the move notices. A benchmark of the game's own frames keeps none.
    bool records = true;
};

// A window the driver's frames are drawn in (vialora --script). It opens once the driver's own
// backend is up, so its backend is the newest installed: the game draws, sounds, shows its ads and
// takes taps through it, while the driver still steps time.
class Window {
public:
    virtual ~Window() = default;
    // False when no window could be made.
    virtual bool Open() = 0;
    // Around each step of the game: the events before it, a tap's release after it.
    virtual void BeforeFrame() = 0;
    virtual void AfterFrame() = 0;
    // A press at a game screen point, released after the frame that sees it.
    virtual void Tap(glm::vec2 screen) = 0;
    // The frame just drawn as a PNG; false when it could not be written.
    virtual bool Capture(const std::filesystem::path& file) = 0;
    virtual Engine::DemoAdNetwork& AdNetwork() = 0;
    virtual Engine::LocalPushMessaging& PushMessaging() = 0;
};

// Asks a running script to stop after the frame in flight, as if its input had ended, so the
// driver's destructor still removes its temporary data folder. Safe to call from a signal handler.
void RequestStop();
bool StopRequested();

// Parses the command line of vialora-sim; on failure returns nothing and sets *error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);

class SimDriver {
public:
    // With a window, the frames are drawn in it (it must outlive the driver).
    explicit SimDriver(Options options, Window* window = nullptr);
    ~SimDriver();
    SimDriver(const SimDriver&) = delete;
    SimDriver& operator=(const SimDriver&) = delete;

    enum class Status { Ok, Quit, Malformed };
    // Runs one script line. Output of state/prefs/log goes to out; a malformed line sets *error.
    Status Execute(const std::string& line, std::ostream& out, std::string* error);
    // Runs a whole script; returns the exit status (0, or 2 after a malformed line, said on err
    // after the program's name).
    int Run(std::istream& in, std::ostream& out, std::ostream& err, const char* program = "vialora-sim");

    // In-process access for scenario tests.
    void Frame();
    void Frames(int n);
    void Wait(float seconds);
    bool Settle();  // false when 60 s of game time were not enough
    bool Play(GameMode mode, const std::string& level);
    bool PlayLevel(GameMode mode, const Level& level);
    void Tap(int bottle);
    // Bottles pressed in the same frame (released together after it).
    void Tap(std::span<const int> bottles);
    // The screen of `open` ("levels", "pause", ...: OpenableScreens), opened once what it sits on is
    // up; false for a name that is none.
    bool RequestOpen(const std::string& screen);
    // The frame just drawn, as a PNG; false without a window or when it could not be written.
    bool Capture(const std::filesystem::path& file);
    bool HasWindow() const { return window_ != nullptr; }
    LevelManager* Level() const;
    Holder* Bottle(int index) const;
    Engine::HeadlessBackend& Backend();
    // The ad network and push SDK the game uses: the window's when there is one.
    Engine::DemoAdNetwork& AdNetwork();
    Engine::LocalPushMessaging& PushMessaging();
    std::string StateJson() const;
    std::string PrefsJson() const;
    std::string TakeLogJson();
    const std::vector<Engine::LogLine>& AllLogs() const { return allLogs_; }
    // Whether a line logged since the driver started holds `text`.
    bool LogContains(const std::string& text) const;
    int ErrorLogCount() const;

    struct Counters {
        int levelCompleted = 0;
        int changeHolderState = 0;
        int userTapHolder = 0;
        std::vector<bool> notificationMove;
        size_t soundsStart = 0;
    };
    const Counters& EventCounters() const { return counters_; }
    const std::filesystem::path& DataFolder() const { return data_; }

    // Ends the app as closing it would and starts it again on the same data folder, as a new
    // process would: every static and cached value is reset, the start-up scene runs again.
    void Relaunch();

private:
    void Launch(const Engine::LocalDateTime& clock, int utcOffset);
    // The level editor's Play: the same program started again on another data folder, up to its
    // start-up scene (LevelPlay loads the scene to show).
    void RelaunchOn(const std::filesystem::path& data);
    bool startupOnly_ = false;
    void Shutdown();
    static int MachineUtcOffset();
    bool MenuIsUp() const;
    // Steps into the game scene LoadGame asked for; false when it has no level controller.
    bool EnterGameScene();
    void TrackScene();
    bool InFlight() const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    Options options_;
    std::filesystem::path data_;
    bool ownsData_ = false;
    std::vector<Engine::LogLine> allLogs_;
    size_t logCursor_ = 0;
    Counters counters_;
    const LevelManager* tracked_ = nullptr;
    Window* window_ = nullptr;
    std::string opening_;          // the screen RequestOpen waits to open
    std::ostream* err_ = nullptr;  // where commands report what went wrong without stopping the script (stderr)
};

}  // namespace Vialora::Sim

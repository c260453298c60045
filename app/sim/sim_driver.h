#pragma once
// The real game on the headless backend, driven by a line script. The program vialora-sim reads the
// script from stdin; scenario tests drive the same class in-process.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/backend/demo_ad_network.h"
#include "platform/debug.h"
#include "platform/wall_clock.h"
#include "puzzle/level.h"

namespace Engine {
class HeadlessBackend;
}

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
    Engine::ScreenInsets safeArea;  // the device's insets (--safe-area): none on the desktop
};

// Asks a running script to stop after the frame in flight, as if its input had ended, so the
// driver's destructor still removes its temporary data folder. Safe to call from a signal handler.
void RequestStop();
bool StopRequested();

// Parses the command line of vialora-sim; on failure returns nothing and sets *error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);

class SimDriver {
public:
    explicit SimDriver(Options options);
    ~SimDriver();
    SimDriver(const SimDriver&) = delete;
    SimDriver& operator=(const SimDriver&) = delete;

    enum class Status { Ok, Quit, Malformed };
    // Runs one script line. Output of state/prefs/log goes to out; a malformed line sets *error.
    Status Execute(const std::string& line, std::ostream& out, std::string* error);
    // Runs a whole script; returns the exit status (0, or 2 after a malformed line).
    int Run(std::istream& in, std::ostream& out, std::ostream& err);

    // In-process access for scenario tests.
    void Frame();
    void Frames(int n);
    void Wait(float seconds);
    bool Settle();  // false when 60 s of game time were not enough
    bool Play(GameMode mode, const std::string& level);
    bool PlayLevel(GameMode mode, const Level& level);
    void Tap(int bottle);
    LevelManager* Level() const;
    Holder* Bottle(int index) const;
    Engine::HeadlessBackend& Backend();
    std::string StateJson() const;
    std::string PrefsJson() const;
    std::string TakeLogJson();
    const std::vector<Engine::LogLine>& AllLogs() const { return allLogs_; }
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
    std::ostream* err_ = nullptr;  // where commands report what went wrong without stopping the script (stderr)
};

}  // namespace Vialora::Sim

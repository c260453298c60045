#pragma once
// The command line of the desktop game.
//
//   vialora [--screen WxH] [--dev] [--data DIR] [--assets DIR] [--level N|FILE] [--mode M]
//           [--frames N] [--screenshot PATH] [--taps "BOTTLE@FRAME,..."]
//   vialora [--screen WxH] [--dev] [--data DIR] [--assets DIR] [--now T] --script FILE
//
// --frames runs that many frames with a fixed 1/60 s step and quits; with --screenshot the last
// frame is written as a PNG. --taps presses bottles through the real input path at given frames
// (frame 1 is the first frame the program runs; the board's first frame is 3), so a capture can
// show a pour in flight. --script runs vialora-sim's commands with the window drawing every frame;
// the picture options are spellings of such a script (app/game/script_run.h).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/wall_clock.h"
#include "puzzle/level.h"

namespace Vialora::Desktop {

// A tap's bottle that stands for arming the pour from the bottom instead.
constexpr int kArmBottomPour = -1;

struct Tap {
    int bottle = 0;
    long frame = 0;
    bool operator==(const Tap&) const = default;
};

struct GameOptions {
    int windowWidth = 540;
    int windowHeight = 960;
    Engine::ScreenInsets safeArea;  // a phone's insets to show (none: a desktop's)
    bool dev = false;
    std::filesystem::path data;        // empty: the XDG data folder
    std::filesystem::path assets;      // empty: the assets next to the program, else the built-in path
    std::optional<std::string> level;  // a level number or a level file
    GameMode mode = GameMode::Undefined;
    long frames = 0;  // 0: run until the window closes
    std::filesystem::path screenshot;
    std::vector<Tap> taps;
    // Not in the usage: with --screenshot, every frame from the first to the last of this range is
    // written too, as PATH with "-FRAME" before its extension, so a pour can be checked frame by frame.
    long shotsFrom = 0, shotsTo = -1;
    std::optional<Engine::LocalDateTime> now;  // the wall clock at start (default: the device's)
    // A screen opened once the menu (or, for pause and complete, the level) is up: "calendar",
    // "trophies", "levels", "pause", "complete" (the level won at once), "gift", "dialog" or "shop".
    std::string open;
    // Not in the usage: quit after the first frame that shows "board" or "menu", saying when.
    std::string untilShown;
    std::filesystem::path script;  // vialora-sim's commands, run in the window
    bool help = false;
};

// Nothing (with *error set) for a command line the game does not understand.
std::optional<GameOptions> ParseGameOptions(const std::vector<std::string>& args, std::string* error);
// "0@10,2@30": bottle 0 at frame 10, bottle 2 at frame 30.
std::optional<std::vector<Tap>> ParseTaps(const std::string& text, std::string* error);
// $XDG_DATA_HOME/vialora, else ~/.local/share/vialora.
std::filesystem::path DefaultDataFolder();

extern const char* const kUsage;

}  // namespace Vialora::Desktop

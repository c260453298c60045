/*
 * Turns the command line into a GameOptions, or into one error message and no options at all.
 * ParseGameOptions registers a handler for each option, lets the command line run them, and only
 * then checks the combinations and fills in the frame counts that depend on other options.
 * ParseTaps serves --taps and can be called alone. Nothing is opened or created here: a level or
 * script is kept as text or a path, and whether it can be read shows only when the program uses
 * it.
 */
#include "app/game/game_options.h"

#include <climits>
#include <cstdlib>
#include <set>
#include <sstream>

#include "app/common/command_line.h"

namespace Vialora::Desktop {
// The defaults quoted here are typed by hand: the window size must agree with GameOptions and the
// 10 frames with the end of ParseGameOptions.
const char* const kUsage =
    "usage: vialora [options]\n"
    "  --screen WxH        window size (default 540x960)\n"
    "  --safe-area L,T,R,B a phone's insets in pixels (notch, home indicator), e.g. 0,132,0,102\n"
    "  --dev               development build (test mode)\n"
    "  --data DIR          persistent data folder (default $XDG_DATA_HOME/vialora)\n"
    "  --assets DIR        game assets folder\n"
    "  --level N|FILE      play this level at once (default: the next level to play)\n"
    "  --mode M            game mode of --level, a name or a number (default Undefined)\n"
    "  --frames N          run N frames at a fixed 1/60 s step, then quit\n"
    "  --screenshot PATH   write the last of those frames as a PNG (default 10 frames)\n"
    "  --taps LIST         tap bottles at frames, e.g. \"0@10,2@30\" (frame 1 is the first)\n"
    "  --script FILE       run vialora-sim's commands in the window, and `shot PATH` (a PNG of the frame)\n";

// Splits at the commas and reads each item around its first '@', so "0@10,2@30" gives {0, 10} and
// {2, 30} in the order written, not sorted by frame. One bad item refuses the whole list. An empty
// text gives an empty list, not an error, while an empty item between two commas is refused for
// want of an '@'.
std::optional<std::vector<Tap>> ParseTaps(const std::string& text, std::string* error) {
    std::vector<Tap> taps;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        const size_t at = item.find('@');
        long long bottle = 0, frame = 0;
        // Not in the usage: "bottom@F" arms pouring from the bottom, for pictures of such pours.
        const bool bottom = at != std::string::npos && item.substr(0, at) == "bottom";
        if (bottom) bottle = kArmBottomPour;
        // The bottle's number is not read for "bottom", whose marker is already set. A typed -1 is
        // below the range, so the marker can come only from the word.
        if (at == std::string::npos || (!bottom && !App::ReadInteger(item.substr(0, at), 0, 1000, bottle)) ||
            !App::ReadInteger(item.substr(at + 1), 1, 100'000'000, frame)) {
            if (error) *error = "--taps takes BOTTLE@FRAME items separated by commas, for example 0@10,2@30";
            return std::nullopt;
        }
        taps.push_back({static_cast<int>(bottle), static_cast<long>(frame)});
    }
    return taps;
}

std::optional<GameOptions> ParseGameOptions(const std::vector<std::string>& args, std::string* error) {
    GameOptions o;
    // Tells a typed --frames from the defaults filled in after parsing.
    bool framesGiven = false;
    // The handlers write into o by reference as the arguments are read. A value handler returns
    // the message to report, or an empty string once it has taken the value.
    App::CommandLine cl;
    cl.Flag("--dev", [&] { o.dev = true; });
    cl.Flag("--help", [&] { o.help = true; });
    cl.Flag("-h", [&] { o.help = true; });
    cl.Value("--screen", [&](const std::string& v) -> std::string {
        return App::ReadScreenSize(v, o.windowWidth, o.windowHeight) ? "" : "--screen takes WxH, for example 540x960";
    });
    cl.Value("--safe-area", [&](const std::string& v) -> std::string {
        return App::ReadInsets(v, o.safeArea)
                   ? ""
                   : "--safe-area takes LEFT,TOP,RIGHT,BOTTOM in pixels, for example 0,132,0,102";
    });
    cl.Value("--data", [&](const std::string& v) -> std::string {
        o.data = v;
        return "";
    });
    cl.Value("--assets", [&](const std::string& v) -> std::string {
        o.assets = v;
        return "";
    });
    cl.Value("--level", [&](const std::string& v) -> std::string {
        if (v.empty()) return "--level takes a level number or a level file";
        // A number past an int would otherwise wrap (4294967299 is not level 3).
        long long n = 0;
        // Only a text made wholly of digits and signs is held to the range, so "0" is refused here
        // while "my-level.json" passes as a file name. It is stored as text either way, and told
        // apart again when the level is loaded.
        if (v.find_first_not_of("+-0123456789") == std::string::npos && !App::ReadInteger(v, 1, INT_MAX, n))
            return "--level takes a level number from 1 to " + std::to_string(INT_MAX) + " or a level file";
        o.level = v;
        return "";
    });
    cl.Value("--mode", [&](const std::string& v) -> std::string {
        auto mode = ParseGameMode(v);
        if (!mode) return "--mode takes a game mode: Easy, Normal, Hard, Expert, Undefined or DailyChallenge";
        o.mode = *mode;
        return "";
    });
    cl.Value("--frames", [&](const std::string& v) -> std::string {
        long long n = 0;
        if (!App::ReadInteger(v, 1, 100'000'000, n)) return "--frames takes a number of frames, at least 1";
        o.frames = static_cast<long>(n);
        framesGiven = true;
        return "";
    });
    cl.Value("--screenshot", [&](const std::string& v) -> std::string {
        o.screenshot = v;
        return "";
    });
    cl.Value("--taps", [&](const std::string& v) -> std::string {
        std::string problem;
        auto taps = ParseTaps(v, &problem);
        if (!taps) return problem;
        o.taps = std::move(*taps);
        return "";
    });
    cl.Value("--shots", [&](const std::string& v) -> std::string {
        const size_t dash = v.find('-');
        long long from = 0, to = 0;
        // The first number is read before the second and is its lower limit: 40-160 is taken,
        // 160-40 is refused, and 40-40 is a range of one frame.
        if (dash == std::string::npos || !App::ReadInteger(v.substr(0, dash), 1, 100'000'000, from) ||
            !App::ReadInteger(v.substr(dash + 1), from, 100'000'000, to))
            return "--shots takes a frame range FROM-TO, for example 40-160";
        o.shotsFrom = static_cast<long>(from);
        o.shotsTo = static_cast<long>(to);
        return "";
    });
    // Not in the usage: for the README's pictures of the daily challenge's pop-up.
    cl.Value("--now", [&](const std::string& v) -> std::string {
        o.now = Engine::LocalDateTime::ParseIso(v);
        return o.now ? "" : "--now takes a local date and time YYYY-MM-DDTHH:MM:SS";
    });
    cl.Value("--open", [&](const std::string& v) -> std::string {
        static const std::set<std::string> screens = {"calendar", "trophies", "levels", "pause",
                                                      "complete", "gift",     "dialog", "shop"};
        if (!screens.count(v)) return "--open takes calendar, trophies, levels, pause, complete, gift, dialog or shop";
        o.open = v;
        return "";
    });
    // Not in the usage: for the start-up benchmark.
    cl.Value("--until-shown", [&](const std::string& v) -> std::string {
        // UntilShown takes any word but "board" for the menu, so no other word may get past this
        // check.
        if (v != "board" && v != "menu") return "--until-shown takes board or menu";
        o.untilShown = v;
        return "";
    });
    cl.Value("--script", [&](const std::string& v) -> std::string {
        if (v.empty()) return "--script takes a script file";
        o.script = v;
        return "";
    });
    if (!cl.Parse(args, error)) return std::nullopt;
    // Checked after parsing, so the order of the options does not matter. shotsTo starts at -1, so
    // 0 or more means --shots was given. --mode, --now and the folders are not refused beside a
    // script.
    if (!o.script.empty() && (o.level || framesGiven || !o.screenshot.empty() || !o.taps.empty() || !o.open.empty() ||
                              o.shotsTo >= 0 || !o.untilShown.empty())) {
        if (error)
            *error =
                "--script runs its own commands: play, frames, tap, open and shot in place of --level, --frames, "
                "--taps, --open and --screenshot";
        return std::nullopt;
    }
    // Waits until all options are read, so a --frames typed after --screenshot still counts. With
    // --until-shown as well, the 600 below replaces this 10.
    if (!o.screenshot.empty() && !framesGiven) o.frames = 10;
    // Stepped like any scripted run, so the loading bar's fixed steps are the same on every machine.
    if (!o.untilShown.empty() && !framesGiven) o.frames = 600;
    return o;
}

// Tries XDG_DATA_HOME, then HOME, then the working directory, and only names the folder; the
// caller creates it. With XDG_DATA_HOME=data and HOME=/home/player the relative value is passed
// over and the result is /home/player/.local/share/vialora.
std::filesystem::path DefaultDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "vialora";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "vialora";
    // With neither variable usable the folder depends on where the program is started, so a start
    // from elsewhere does not find the same data.
    return std::filesystem::current_path() / "vialora-data";
}

}  // namespace Vialora::Desktop

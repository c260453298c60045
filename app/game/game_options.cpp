#include "app/game/game_options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

namespace Vialora::Desktop {
namespace {

bool ParseLong(const std::string& s, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtol(s.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

}  // namespace

const char* const kUsage =
    "usage: vialora [options]\n"
    "  --screen WxH        window size (default 540x960)\n"
    "  --dev               development build (test mode)\n"
    "  --data DIR          persistent data folder (default $XDG_DATA_HOME/vialora)\n"
    "  --assets DIR        game assets folder\n"
    "  --level N|FILE      play this level at once (default: the next level to play)\n"
    "  --mode M            game mode of --level, a name or a number (default Undefined)\n"
    "  --frames N          run N frames at a fixed 1/60 s step, then quit\n"
    "  --screenshot PATH   write the last of those frames as a PNG (default 10 frames)\n"
    "  --taps LIST         tap bottles at frames, e.g. \"0@10,2@30\" (frame 1 is the first)\n";

std::optional<std::vector<Tap>> ParseTaps(const std::string& text, std::string* error) {
    std::vector<Tap> taps;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        const size_t at = item.find('@');
        long bottle = 0, frame = 0;
        if (at == std::string::npos || !ParseLong(item.substr(0, at), bottle) ||
            !ParseLong(item.substr(at + 1), frame) || bottle < 0 || bottle > 1000 || frame < 1) {
            if (error) *error = "--taps takes BOTTLE@FRAME items separated by commas, for example 0@10,2@30";
            return std::nullopt;
        }
        taps.push_back({static_cast<int>(bottle), frame});
    }
    return taps;
}

std::optional<GameOptions> ParseGameOptions(const std::vector<std::string>& args, std::string* error) {
    GameOptions o;
    auto fail = [&](const std::string& m) -> std::optional<GameOptions> {
        if (error) *error = m;
        return std::nullopt;
    };
    bool framesGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--dev") {
            o.dev = true;
            continue;
        }
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        static const char* const kValued[] = {"--screen", "--data",   "--assets",     "--level",
                                              "--mode",   "--frames", "--screenshot", "--taps"};
        bool known = false;
        for (const char* k : kValued) known = known || a == k;
        if (!known) return fail("unknown option " + a);
        if (i + 1 >= args.size()) return fail(a + " needs a value");
        const std::string& v = args[++i];
        if (a == "--screen") {
            const size_t x = v.find('x');
            long w = 0, h = 0;
            if (x == std::string::npos || !ParseLong(v.substr(0, x), w) || !ParseLong(v.substr(x + 1), h) || w < 1 ||
                h < 1 || w > 16384 || h > 16384)
                return fail("--screen takes WxH, for example 540x960");
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
        } else if (a == "--data") {
            o.data = v;
        } else if (a == "--assets") {
            o.assets = v;
        } else if (a == "--level") {
            if (v.empty()) return fail("--level takes a level number or a level file");
            // A number past an int would otherwise wrap (4294967299 is not level 3).
            long n = 0;
            if (v.find_first_not_of("+-0123456789") == std::string::npos && (!ParseLong(v, n) || n < 1 || n > INT_MAX))
                return fail("--level takes a level number from 1 to " + std::to_string(INT_MAX) + " or a level file");
            o.level = v;
        } else if (a == "--mode") {
            auto mode = ParseGameMode(v);
            if (!mode) return fail("--mode takes a game mode: Easy, Normal, Hard, Expert, Undefined or DailyChallenge");
            o.mode = *mode;
        } else if (a == "--frames") {
            long n = 0;
            if (!ParseLong(v, n) || n < 1) return fail("--frames takes a number of frames, at least 1");
            o.frames = n;
            framesGiven = true;
        } else if (a == "--screenshot") {
            o.screenshot = v;
        } else if (a == "--taps") {
            auto taps = ParseTaps(v, error);
            if (!taps) return std::nullopt;
            o.taps = std::move(*taps);
        }
    }
    if (!o.screenshot.empty() && !framesGiven) o.frames = 10;
    return o;
}

std::filesystem::path DefaultDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "vialora";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "vialora";
    return std::filesystem::current_path() / "vialora-data";
}

}  // namespace Vialora::Desktop

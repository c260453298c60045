// The driver's commands, one row each. Scripts outside the repository depend on every name, every
// argument rule and every word of output here, so a row changes only with a reason.
#include <climits>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/sim/editor_commands.h"
#include "app/sim/sim_ads.h"
#include "app/sim/sim_calendar.h"
#include "app/sim/sim_daily.h"
#include "app/sim/sim_driver.h"
#include "app/sim/sim_open.h"
#include "app/sim/sim_screens.h"
#include "app/sim/sim_script.h"
#include "app/sim/sim_services.h"
#include "app/sim/sim_skins.h"
#include "core/level_manager.h"
#include "economy/boosters.h"
#include "platform/runtime.h"
#include "platform/wall_clock.h"

namespace Vialora::Sim {
namespace {

using Status = SimDriver::Status;

// One script line on its way to its command.
struct Call {
    SimDriver& driver;
    const std::string& line;                // the whole line, for commands that take the rest of it
    const std::vector<std::string>& words;  // words[0] is the command
    std::ostream& out;                      // what the command prints (stdout)
    std::ostream& err;                      // what went wrong without stopping the script (stderr)
    std::string* error;                     // why a line is malformed

    Status Malformed(const std::string& why) const {
        if (error) *error = why;
        return Status::Malformed;
    }
    Status Print(const std::string& text) const {
        out << text << "\n";
        return Status::Ok;
    }
};

// The line after its first `skip` words, spaces inside included ("Level 12"), trimmed.
std::string Rest(const Call& c, size_t skip) {
    size_t at = 0;
    for (size_t i = 0; i < skip && i < c.words.size(); ++i) at = c.line.find(c.words[i], at) + c.words[i].size();
    std::string rest = at < c.line.size() ? c.line.substr(at) : "";
    rest.erase(0, rest.find_first_not_of(" \t"));
    rest.erase(rest.find_last_not_of(" \t") + 1);
    return rest;
}

// A control's name is the rest of the line, spaces included ("Level 12").
Status ScreenCommand(const Call& c) {
    const std::string& cmd = c.words[0];
    const std::string rest = Rest(c, 1);
    if (cmd == "button" && rest.empty()) return c.Malformed("button takes the name of a control: button NAME");
    if (cmd != "button" && !rest.empty()) return c.Malformed(cmd + " takes no arguments");
    return ExecuteScreenCommand(c.driver, cmd, rest, c.out, c.err);
}

Status PlayCommand(const Call& c) {
    const auto& w = c.words;
    // A level file's name may hold spaces: the level is the rest of the line.
    int number = 0;
    if (w.size() < 3 || (w.size() > 3 && ReadLevelArgument(w[2], number) != LevelArgument::File))
        return c.Malformed("play takes a mode and a level: play MODE LEVEL");
    const std::string level = w.size() == 3 ? w[2] : Rest(c, 2);
    const LevelArgument kind = ReadLevelArgument(level, number);
    auto mode = ParseGameMode(w[1]);
    if (!mode) return c.Malformed("play: unknown game mode '" + w[1] + "'");
    if (kind == LevelArgument::BadNumber)
        return c.Malformed("play: the level number must be 1.." + std::to_string(INT_MAX));
    c.driver.Play(*mode, level);
    return Status::Ok;
}

// Several bottles are pressed in the same frame.
Status TapCommand(const Call& c) {
    std::vector<int> bottles;
    for (size_t k = 1; k < c.words.size(); ++k) {
        long long i = 0;
        if (!ParseInt(c.words[k], i, INT_MIN, INT_MAX)) return c.Malformed("tap takes a bottle index: tap I");
        bottles.push_back(static_cast<int>(i));
    }
    if (bottles.empty()) return c.Malformed("tap takes a bottle index: tap I");
    c.driver.Tap(bottles);
    return Status::Ok;
}

Status FramesCommand(const Call& c) {
    long long n = 0;
    if (c.words.size() != 2 || !ParseInt(c.words[1], n, 0, kMostFrames))
        return c.Malformed("frames takes a number of frames from 0 to " + std::to_string(kMostFrames) + ": frames 30");
    for (long long i = 0; i < n && !StopRequested(); ++i) c.driver.Frame();
    return Status::Ok;
}

// The picture's file name is the rest of the line. Without a window there is nothing to take.
Status ShotCommand(const Call& c) {
    const std::string file = Rest(c, 1);
    if (file.empty()) return c.Malformed("shot takes a file name: shot out.png");
    if (!c.driver.HasWindow())
        c.err << "shot: vialora-sim draws nothing; vialora --script takes pictures\n";
    else if (!c.driver.Capture(file))
        c.err << "shot: the picture could not be written to " << file << "\n";
    return Status::Ok;
}

Status OpenCommand(const Call& c) {
    if (c.words.size() != 2 || !c.driver.RequestOpen(c.words[1]))
        return c.Malformed(std::string("open takes a screen: ") + kOpenableScreens);
    return Status::Ok;
}

Status WaitCommand(const Call& c) {
    float s = 0;
    if (c.words.size() != 2 || !ParseFloat(c.words[1], s, 0.0f, kLongestWait))
        return c.Malformed("wait takes seconds from 0 to one day (86400): wait 1.5");
    c.driver.Wait(s);
    return Status::Ok;
}

Status ClockCommand(const Call& c) {
    std::optional<Engine::LocalDateTime> t;
    if (c.words.size() != 2 || !(t = Engine::LocalDateTime::ParseIso(c.words[1])))
        return c.Malformed("clock takes a local date and time: clock 2026-12-31T23:59:00");
    Engine::WallClock::SetLocal(*t, Engine::WallClock::UtcOffset());
    return Status::Ok;
}

Status Unknown(const Call& c) { return c.Malformed("unknown command '" + c.words[0] + "'"); }

// A command whose module answers for a whole family of lines, or nothing.
Status OrUnknown(const Call& c, std::optional<Status> handled) { return handled ? *handled : Unknown(c); }

enum class Args { Own, None };  // the command checks its own arguments, or takes none

struct Command {
    const char* name;
    Args args;
    Status (*run)(const Call&);
};

const Command kCommands[] = {
    {"ads", Args::Own,
     [](const Call& c) { return OrUnknown(c, ExecuteAdsCommand(c.driver, c.words, c.out, c.error)); }},
    {"adnet", Args::Own,
     [](const Call& c) { return OrUnknown(c, ExecuteAdsCommand(c.driver, c.words, c.out, c.error)); }},
    {"button", Args::Own, ScreenCommand},
    {"buttons", Args::Own, ScreenCommand},
    {"screen", Args::Own, ScreenCommand},
    {"play", Args::Own, PlayCommand},
    {"tap", Args::Own, TapCommand},
    {"wait", Args::Own, WaitCommand},
    {"frames", Args::Own, FramesCommand},
    {"shot", Args::Own, ShotCommand},
    {"open", Args::Own, OpenCommand},
    {"settle", Args::None,
     [](const Call& c) {
         c.driver.Settle();
         return Status::Ok;
     }},
    {"pause", Args::None,
     [](const Call&) {
         Engine::Runtime::Get().SetApplicationPaused(true);
         return Status::Ok;
     }},
    {"resume", Args::None,
     [](const Call&) {
         Engine::Runtime::Get().SetApplicationPaused(false);
         return Status::Ok;
     }},
    {"state", Args::None, [](const Call& c) { return c.Print(c.driver.StateJson()); }},
    {"prefs", Args::None, [](const Call& c) { return c.Print(c.driver.PrefsJson()); }},
    {"log", Args::None, [](const Call& c) { return c.Print(c.driver.TakeLogJson()); }},
    {"daily", Args::None, [](const Call& c) { return c.Print(DailyJson()); }},
    {"calendar", Args::None, [](const Call& c) { return c.Print(CalendarJson()); }},
    {"relaunch", Args::None,
     [](const Call& c) {
         c.driver.Relaunch();
         return Status::Ok;
     }},
    {"clock", Args::Own, ClockCommand},
    {"push", Args::Own,
     [](const Call& c) { return RunPushCommand(c.driver, c.words, c.out, c.error) ? Status::Ok : Status::Malformed; }},
    {"quit", Args::None, [](const Call&) { return Status::Quit; }},
    {"editor", Args::Own, [](const Call& c) { return ExecuteEditorCommand(c.driver, c.line, c.out, c.error); }},
    {"skins", Args::Own, [](const Call& c) { return OrUnknown(c, ExecuteSkinsCommand(c.line, c.out, c.error)); }},
};

}  // namespace

SimDriver::Status SimDriver::Execute(const std::string& raw, std::ostream& out, std::string* error) {
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> w = Words(line);
    if (w.empty() || w[0][0] == '#') return Status::Ok;
    const Call call{*this, line, w, out, err_ ? *err_ : std::cerr, error};
    for (const Command& c : kCommands) {
        if (w[0] != c.name) continue;
        if (c.args == Args::None && w.size() != 1) return call.Malformed(w[0] + " takes no arguments");
        return c.run(call);
    }
    // Every booster is a command by its name: used as its button would, without the button's count
    // or video; then one frame.
    if (const BoosterInfo* b = BoosterNamed(w[0].c_str())) {
        if (w.size() != 1) return call.Malformed(w[0] + " takes no arguments");
        if (LevelManager* lm = Level()) lm->Help(b->kind);
        Frame();
        return Status::Ok;
    }
    return Unknown(call);
}

int SimDriver::Run(std::istream& in, std::ostream& out, std::ostream& err, const char* program) {
    err_ = &err;
    std::string line;
    while (!StopRequested() && std::getline(in, line)) {
        std::string error;
        const Status s = Execute(line, out, &error);
        out.flush();
        if (s == Status::Quit) return 0;
        if (s == Status::Malformed) {
            err << program << ": " << error << "\n";
            return 2;
        }
    }
    return 0;
}

}  // namespace Vialora::Sim

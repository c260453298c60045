#pragma once
// What every run of the window prints and skips, and the start-up benchmark's --until-shown. The
// pictures (--taps, --open, --screenshot) are scripts: script_run.h.
#include <chrono>
#include <string>

#include "app/game/game_options.h"

namespace Engine {
class GlesBackend;
}

namespace Vialora::Desktop {

using Clock = std::chrono::steady_clock;
// With --level: frame 1 enters the board, frame 2 builds it, frame 3 is the first to show it.
inline constexpr long kFirstBoardFrame = 3;

// With --level the board is entered at once: the splash would be up for one frame and the frame
// after it is empty, so neither is drawn and the first picture in the window is the board. A frame
// asked for as a picture is always drawn.
bool DrawsFrame(bool levelAtOnce, long frame, bool pictured);

// The start-up times, printed once the board is up (the start-up benchmarks read the line).
class StartupReport {
public:
    explicit StartupReport(Clock::time_point programStart) : start_(programStart) {}
    // After frame `frame` went to the screen, or was not drawn.
    void Presented(long frame, bool drawn, const std::string& glVersion);
    double MillisecondsSinceStart() const;

private:
    Clock::time_point start_;
    double firstFrameMs_ = 0;
};

// --until-shown: the first frame on screen with the board (or the menu) in it, its images all
// drawn, and the program quits, saying when.
class UntilShown {
public:
    explicit UntilShown(const GameOptions& options) : options_(options) {}
    // Whether the scene awaited is the one this frame draws (asked before the step: a scene change
    // is done at its end).
    bool AwaitedSceneDrawn() const;
    enum class Shown { Waiting, Shown, Missed };
    Shown Report(Engine::GlesBackend& backend, const StartupReport& clock, bool awaitedSceneDrawn, long frame) const;

private:
    const GameOptions& options_;
};

}  // namespace Vialora::Desktop

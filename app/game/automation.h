#pragma once
// What an automated run of the window adds to the game (--frames with --taps, --open, --screenshot,
// --until-shown): the README's pictures, the pixel tests and the start-up benchmark use it. Without
// those options every call below does nothing, but for the one start-up line every run prints.
#include <chrono>
#include <glm/vec2.hpp>

#include "app/game/game_options.h"

namespace Engine {
class GlesBackend;
}

namespace Vialora::Desktop {

using Clock = std::chrono::steady_clock;
// With --level: frame 1 enters the board, frame 2 builds it, frame 3 is the first to show it.
inline constexpr long kFirstBoardFrame = 3;

class Automation {
public:
    // Options are the game's own: opening a screen clears options.open once it is done.
    Automation(GameOptions& options, Clock::time_point programStart) : options_(options), start_(programStart) {}
    void Attach(Engine::GlesBackend& backend) { backend_ = &backend; }

    // Presses the bottles tapped at this frame, before it steps; true when one was pressed.
    bool PressTaps(long frame);
    // Lets go of a press after the frame that saw it.
    void ReleaseTap();
    // With --level the board is entered at once: the splash would be up for one frame and the
    // frame after it is empty, so neither is drawn and the first picture in the window is the
    // board. A frame asked for as a picture is always drawn.
    bool SkipsFrame(long frame) const;
    // Whether the scene --until-shown waits for is the one this frame draws (asked before the step:
    // a scene change is done at its end).
    bool AwaitedSceneDrawn() const;
    // The screen of --open, once what it sits on is up.
    void OpenScreen();
    // The pictures of this frame; false when one could not be written.
    bool Capture(long frame);
    // The start-up times, printed once the board is up.
    void ReportStartup(long frame);
    enum class Shown { Waiting, Shown, Missed };
    Shown ReportShown(bool awaitedSceneDrawn, long frame);

private:
    void OpenDailyPopup();
    double MillisecondsSinceStart() const;

    GameOptions& options_;
    Clock::time_point start_;
    Engine::GlesBackend* backend_ = nullptr;
    glm::vec2 tapWindowPoint_{0.0f};
    double firstFrameMs_ = 0;
};

}  // namespace Vialora::Desktop

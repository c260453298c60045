/*
 * Decides which frames are drawn, times the start of the program and tells when the awaited board
 * or menu is on screen. The game loop asks AwaitedSceneDrawn before it steps a frame and hands the
 * answer to Report after presenting it, because the step can change the active scene. Report takes
 * its time from the StartupReport it is given, so both printed lines count from the same start.
 */
#include "app/game/automation.h"

#include <cstdio>
#include <string>

#include "core/level_manager.h"
#include "platform/backend/gles/gles_backend.h"
#include "platform/debug.h"
#include "platform/runtime.h"
#include "presentation/game_scenes.h"

namespace Vialora::Desktop {

bool DrawsFrame(bool levelAtOnce, long frame, bool pictured) {
    return !levelAtOnce || frame >= kFirstBoardFrame || pictured;
}

double StartupReport::MillisecondsSinceStart() const {
    return std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
}

// firstFrameMs_ is its own flag: while it is 0 no drawn frame has been timed, so a skipped frame
// leaves it for the next.
void StartupReport::Presented(long frame, bool drawn, const std::string& glVersion) {
    // Frame 1 shows the start-up scene (not drawn with --level), frame 3 is the first with the board.
    if (firstFrameMs_ == 0 && drawn) firstFrameMs_ = MillisecondsSinceStart();
    if (frame == kFirstBoardFrame) {
        std::printf("vialora: first frame presented after %.1f ms, the board after %.1f ms (%s)\n", firstFrameMs_,
                    MillisecondsSinceStart(), glVersion.c_str());
        std::fflush(stdout);
    }
}

bool UntilShown::AwaitedSceneDrawn() const {
    return !options_.untilShown.empty() &&
           Engine::Runtime::Get().ActiveSceneName() == (options_.untilShown == "board" ? kGameScene : kMenuScene);
}

UntilShown::Shown UntilShown::Report(Engine::GlesBackend& backend, const StartupReport& clock, bool awaitedSceneDrawn,
                                     long frame) const {
    if (options_.untilShown.empty()) return Shown::Waiting;
    LevelManager* lm = LevelManager::Instance();
    // The board's scene can be active before its level is built, so there must be bottles too.
    const bool shown = awaitedSceneDrawn && (options_.untilShown != "board" || (lm && !lm->Holders().empty()));
    if (shown) {
        backend.Finish();
        std::printf("vialora: the %s shown after %.1f ms (frame %ld)\n", options_.untilShown.c_str(),
                    clock.MillisecondsSinceStart(), frame);
        std::fflush(stdout);
        return Shown::Shown;
    }
    // Tested after the success case, so a scene first shown in the very last frame still counts.
    if (frame >= options_.frames) {
        Engine::Debug::LogError("The " + options_.untilShown + " was not shown in " + std::to_string(frame) +
                                " frames");
        return Shown::Missed;
    }
    return Shown::Waiting;
}

}  // namespace Vialora::Desktop

#pragma once
// The moments of play a watcher waits for, as lines in the log (the browser's console): a screen
// or the board ready for taps, a pop-up up or down, a bottle lifted or put down, a pour setting
// off, landing, and its bottle home again. The browser test waits on these instead of on the clock, so it holds at any
// frame rate; for a player they are a few quiet lines.
#include <string>
#include <vector>

#include "platform/alive.h"
#include "platform/event.h"
#include "platform/ui/show_hidable.h"

namespace Vialora {
class Holder;
class LevelManager;
}  // namespace Vialora

namespace Vialora::Desktop {

class PlayReporter {
public:
    PlayReporter();

    // Once a frame, after its step: logs what changed on the board since the last call.
    void Observe();

private:
    struct Bottle {
        bool pending = false, transfer = false;
        int units = 0;
        std::vector<int> pouringFrom;  // bottle ids whose pours are on their way in
    };
    static Bottle Look(const Holder& h);
    void ReportPanelsUp();

    Engine::Subscription panels_;
    std::vector<Engine::Alive<Engine::ShowHidable>> opening_;  // up, but maybe still opening
    const LevelManager* level_ = nullptr;
    std::string scene_;
    bool ready_ = false;
    std::vector<Bottle> bottles_;
};

}  // namespace Vialora::Desktop

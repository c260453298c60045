#pragma once
// The moments of play a watcher waits for, as lines in the log (the browser's console): the board
// ready for taps, a bottle lifted or put down, a pour setting off, landing, and its bottle home
// again. The browser test waits on these instead of on the clock, so it holds at any frame rate;
// for a player they are a few quiet lines.
#include <vector>

namespace Vialora {
class Holder;
class LevelManager;
}  // namespace Vialora

namespace Vialora::Desktop {

class PlayReporter {
public:
    // Once a frame, after its step: logs what changed on the board since the last call.
    void Observe();

private:
    struct Bottle {
        bool pending = false, transfer = false;
        int units = 0;
        std::vector<int> pouringFrom;  // bottle ids whose pours are on their way in
    };
    static Bottle Look(const Holder& h);

    const LevelManager* level_ = nullptr;
    bool ready_ = false;
    bool menuShown_ = false;
    std::vector<Bottle> bottles_;
};

}  // namespace Vialora::Desktop

#pragma once
// Loads every level the game ships, one per frame (the main sequence "levels/lv{i}", then each
// daily folder "level{g}/lv{j}"), and lists in the log those the game would refuse (its own level
// limits) or in which some colour does not fill whole bottles: "normal level", "challenge level {g}"
// before each folder, an error line with the reason for each level in error, and at the end
// "Levels error: " followed by "i; " for main levels and "[g,j]" for daily ones. A level file that
// is missing stops the run there with an error, and the summary is not written.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "puzzle/level.h"

namespace Vialora {

class LevelsValidator : public Engine::Component {
public:
    // --- scene settings: the level counts, as in levels_index.json ---
    int totalLevel = 300;
    std::vector<int> totalChallenge{31, 31, 31, 31};

    int defaultMaxWater = 4;
    int maxWater = 0;
    std::map<int, int> valueColors;

    // True when some colour's unit count is not a multiple of the capacity (0 meaning 4), or the
    // capacity is below 0 (no count fills such bottles).
    bool CheckErrorLevel(const Level& level);
    // Why the level is in error (the game's limits first, then the colours); empty when it is not.
    std::string Problem(const Level& level);

    bool Finished() const { return finished_; }
    bool Failed() const { return failed_; }
    const std::string& ErrorText() const { return errorText_; }

protected:
    void Start() override;

private:
    Engine::FrameTask Validate();
    // The level at path, or nothing after logging why; *missing says whether the run must stop.
    std::optional<Level> Load(const std::string& path, bool* missing);
    // True (after an error line with the reason) when the level at path is in error.
    bool InError(const std::string& path, const Level& level);

    bool finished_ = false, failed_ = false;
    std::string errorText_;
};

}  // namespace Vialora

/*
 * Checks the normal levels and then the challenge groups, one file per frame, and gathers the
 * numbers of the bad ones in errorText_. Each file goes through Load, then InError, which asks
 * Problem for a reason and logs it. An unreadable file counts as a bad level and the run goes on,
 * but a missing one ends the run with failed_ set.
 */
#include "editor/levels_validator.h"

#include "platform/debug.h"
#include "platform/resource_store.h"
#include "puzzle/level_limits.h"

namespace Vialora {

void LevelsValidator::Start() { StartTask(Validate()); }

bool LevelsValidator::InError(const std::string& path, const Level& level) {
    const std::string problem = Problem(level);
    if (problem.empty()) return false;
    Engine::Debug::LogError("Level \"" + path + "\": " + problem);
    return true;
}

// True means the level is wrong. It also refills maxWater and valueColors: bottles 1,1,2 and 2,2,1
// tally three units of each colour. A stored capacity of 0 takes the default.
bool LevelsValidator::CheckErrorLevel(const Level& level) {
    maxWater = level.maxWaterInTube == 0 ? defaultMaxWater : level.maxWaterInTube;
    valueColors.clear();
    if (level.map)
        for (const LevelColumn& column : *level.map)
            for (int id : column.values) ++valueColors[id];
    return !ColoursFillWholeBottles(level);
}

// Gives the first reason found, or an empty string. A broken limit returns early, leaving the
// tallies of an earlier level in place.
std::string LevelsValidator::Problem(const Level& level) {
    if (std::string problem = LevelLimitProblem(level); !problem.empty()) return problem;
    if (!CheckErrorLevel(level)) return {};
    const auto unfilled = UnfilledColours(level);
    // The check can fail with no colour to name, and front() on an empty list would be undefined.
    if (unfilled.empty()) return "capacity " + std::to_string(level.Capacity()) + " fills no bottle";
    return Describe(unfilled.front(), level.Capacity());
}

// Both failures return nothing; the flag tells them apart. It is cleared on each call, so Validate
// can reuse one variable.
std::optional<Level> LevelsValidator::Load(const std::string& path, bool* missing) {
    *missing = false;
    const auto text = Engine::ResourceStore::Instance().LoadText(path);
    if (!text) {
        *missing = true;
        Engine::Debug::LogError("No level file at \"" + path + "\"");
        return std::nullopt;
    }
    try {
        return LevelFormat::Parse(*text);
    } catch (const std::exception& e) {
        // The file is there but unreadable: that is a finding about this level, not about the run.
        Engine::Debug::LogError("Level file \"" + path + "\" cannot be read: " + e.what());
        return std::nullopt;
    }
}

Engine::FrameTask LevelsValidator::Validate() {
    errorText_.clear();
    Engine::Debug::Log("normal level");
    bool missing = false;
    for (int i = 1; i <= totalLevel; ++i) {
        const auto level = Load("levels/lv" + std::to_string(i), &missing);
        if (missing) {
            failed_ = finished_ = true;
            co_return;
        }
        // The null test comes first, as InError needs a parsed level. Bad levels 3 and 7 give "3;
        // 7; ", and a bad fifth level of group 2 adds "[2,5]".
        if (!level || InError("levels/lv" + std::to_string(i), *level)) errorText_ += std::to_string(i) + "; ";
        // Hands the frame back after each level, so a long run does not freeze the program.
        co_await Engine::EndOfFrame{};
    }
    for (size_t g = 1; g <= totalChallenge.size(); ++g) {
        Engine::Debug::Log("challenge level " + std::to_string(g));
        for (int j = 1; j <= totalChallenge[g - 1]; ++j) {
            const std::string path = "level" + std::to_string(g) + "/lv" + std::to_string(j);
            const auto level = Load(path, &missing);
            if (missing) {
                failed_ = finished_ = true;
                co_return;
            }
            if (!level || InError(path, *level)) errorText_ += "[" + std::to_string(g) + "," + std::to_string(j) + "]";
            co_await Engine::EndOfFrame{};
        }
    }
    Engine::Debug::LogError("Levels error: " + errorText_);
    // Means the run reached its end, not that the levels passed; errorText_ tells that.
    finished_ = true;
}

}  // namespace Vialora

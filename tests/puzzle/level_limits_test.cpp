// The one "colours fill whole bottles" rule and the level limits, which the game's loader, the
// editor, check-levels, convert and the content validator all ask.
#include "puzzle/level_limits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "puzzle/level.h"

namespace Vialora {
namespace {

Level MakeLevel(int capacity, const std::vector<std::vector<int>>& columns) {
    Level level;
    level.maxWaterInTube = capacity;
    level.map.emplace();
    for (const auto& c : columns) level.map->push_back(LevelColumn{c});
    return level;
}

TEST(ColourFill, ColoursMustFillWholeBottles) {
    struct Case {
        int capacity;
        std::vector<std::vector<int>> columns;
        std::vector<ColourTotal> unfilled;
        bool fills;
    };
    const std::vector<Case> cases = {
        {4, {{1, 1, 1, 1}, {1, 1, 1, 1}}, {}, true},  // 8 units of one colour
        {4, {{1, 1, 1}, {1, 1, 1}}, {{1, 6}}, false},
        {0, {{2, 2, 2}, {2}}, {}, true},  // capacity 0 is checked against 4
        {0, {{2, 2, 2}}, {{2, 3}}, false},
        {3, {{2, 2, 2}, {5, 5}, {5}}, {}, true},
        {4, {{7, 3, 3}, {3, 7, 7}, {7, 7, 7, 7}}, {{7, 7}, {3, 3}}, false},  // in first-met order
        {3, {}, {}, true},
        // A negative capacity fills nothing: 4 units at -4 used to pass the content tools' copy
        // of this rule (4 % -4 == 0) while the editor's copies refused it.
        {-4, {{1, 1, 1, 1}}, {{1, 4}}, false},
        {-4, {}, {}, false},
    };
    for (const auto& c : cases) {
        const Level level = MakeLevel(c.capacity, c.columns);
        SCOPED_TRACE(LevelFormat::Serialize(level));
        EXPECT_EQ(UnfilledColours(level), c.unfilled);
        EXPECT_EQ(ColoursFillWholeBottles(level), c.fills);
    }
}

TEST(LevelLimits, RefuseWhatTheGameCannotShow) {
    struct Case {
        Level level;
        std::string problem;
    };
    Level noMap;
    const std::vector<Case> cases = {
        {MakeLevel(4, {{1, 1, 1, 1}, {}}), ""},
        {MakeLevel(0, {{1, 1, 1, 1}}), ""},
        {MakeLevel(16, {{10}}), ""},
        {MakeLevel(20, {{1}}), "capacity 20 is above 16"},
        {MakeLevel(-1, {{1}}), "capacity -1 is below 0"},
        {MakeLevel(1'000'000'000, {{1}}), "capacity 1000000000 is above 16"},
        {MakeLevel(4, {{99}}), "colour id 99 in column 0 is outside 0..10"},
        {MakeLevel(4, {{}, {-1}}), "colour id -1 in column 1 is outside 0..10"},
        {MakeLevel(4, {}), "the level has no bottles"},
        {MakeLevel(4, std::vector<std::vector<int>>(65)),
         "the level has 65 bottles, more than the 64 a screen can show"},
        {MakeLevel(0, {{1, 1, 1, 1, 1}}), "column 0 holds 5 units, more than the capacity 4"},
        {noMap, "the level has no map"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LevelLimitProblem(c.level), c.problem);
    }
    // A saved game may hold the extra bottle.
    EXPECT_EQ(LevelLimitProblem(MakeLevel(4, std::vector<std::vector<int>>(65)), kMaxSavedBottles), "");
}

}  // namespace
}  // namespace Vialora

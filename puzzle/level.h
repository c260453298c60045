#pragma once
// Level records and the level file format. Plain values with no engine dependency: the game,
// the editor and the content tools (solver, generator, validator) all read and write them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/level_limits.h"

namespace Vialora {

enum class GameMode : int { Easy = 0, Normal = 1, Hard = 2, Expert = 3, Undefined = 4, DailyChallenge = 5 };

// "Easy", ..., "DailyChallenge"; also the "{0}" of the completion key.
const char* GameModeName(GameMode mode);
// Accepts a name ("Undefined") or an int ("4"); nothing for anything else.
std::optional<GameMode> ParseGameMode(std::string_view text);

struct LiquidData {
    int groupId = 0;
    float value = 0.0f;
};

struct LevelColumn {
    std::vector<int> values;  // bottom unit first; empty = empty bottle

    bool operator==(const LevelColumn&) const = default;
};

struct Level {
    int no = 0;
    int maxWaterInTube = 0;
    // Absent in the empty record (a level that could not be loaded); present but possibly empty otherwise.
    std::optional<std::vector<LevelColumn>> map;
    // The fewest pours that solve the level, as the content tools' solver proved it ("best" in the
    // file); nothing where it is unknown. Written by `vialora-tools best` and the generator.
    std::optional<int> best;
    // Pours already made: only a saved game in progress has them ("moves" in the file).
    int moves = 0;

    // Units every bottle of the level holds: maxWaterInTube, or the default when that is 0.
    int Capacity() const;

    // One layer sequence per column, bottom layer first (runs of equal ids merged).
    std::vector<std::vector<LiquidData>> LiquidDataMap() const;
    static std::vector<LiquidData> GetLiquidDatas(const LevelColumn& column);

    bool operator==(const Level&) const = default;
};

// Largest "best" or "moves" a level file may record; beyond it the figure reads as unknown.
inline constexpr int kMaxRecordedPours = 1'000'000;

class LevelFormat {
public:
    // Parses the level file format. Lenient like the format asks: any member order, absent members
    // read as 0 / empty; a "best" or "moves" that is not a whole number in 0..kMaxRecordedPours
    // reads as unknown (absent, 0), never as a refusal, so a bad figure costs no level. Throws std::runtime_error (with
    // a message) when the text is not valid JSON or a member has the wrong JSON type.
    static Level Parse(std::string_view text);

    // Like Parse, but never throws; also refuses content the game cannot show (LevelLimitProblem in
    // level_limits.h). On refusal returns nothing and sets *error to a one-line reason.
    // `maxBottles` is for saved games, which may hold the extra bottle on top of the level's own.
    static std::optional<Level> ParseChecked(std::string_view text, std::string* error,
                                             int maxBottles = kMaxLevelBottles);

    // Pretty-printed (4-space indent), members in the order no, maxWaterInTube, best and moves
    // (when known and above 0), map.
    static std::string Serialize(const Level& level);
};

}  // namespace Vialora

/*
 * Checks how level text is read, refused and written back. Parse throws on text of the wrong shape
 * but lets absent members through, whereas ParseChecked also applies the limits on colours,
 * capacity and bottle count and reports through an empty optional and a message. So "{}" passes
 * Parse and fails ParseChecked. Serialize is tested against exact text and by reading its output
 * back with Parse.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "puzzle/level.h"

namespace Vialora {
namespace {

// A column of colours, bottom first, with the layers expected from it as pairs of colour and
// units.
struct LayerCase {
    std::vector<int> column;
    std::vector<std::pair<int, float>> layers;
};

TEST(LevelFormat, ColumnsBecomeLayersOfEqualRunsBottomFirst) {
    // Only neighbouring units merge: 3, 3, 7, 3 gives two units of 3, one of 7 and one of 3, so
    // the same colour may appear in two layers.
    const std::vector<LayerCase> cases = {
        {{3, 3, 7, 3}, {{3, 2}, {7, 1}, {3, 1}}},
        {{1, 1, 1, 1}, {{1, 4}}},
        {{1, 2, 1, 2}, {{1, 1}, {2, 1}, {1, 1}, {2, 1}}},
        {{0, 0, 5}, {{0, 2}, {5, 1}}},  // 0 is an ordinary colour
        {{}, {}},
    };
    for (const auto& c : cases) {
        auto layers = Level::GetLiquidDatas(LevelColumn{c.column});
        // The sizes must agree before the loop indexes both lists.
        ASSERT_EQ(layers.size(), c.layers.size());
        for (std::size_t i = 0; i < layers.size(); ++i) {
            EXPECT_EQ(layers[i].groupId, c.layers[i].first);
            EXPECT_EQ(layers[i].value, c.layers[i].second);
        }
    }
    // An entry without "values" still counts as a bottle, an empty one, so bottle indexes keep
    // matching the entries of the map.
    Level level = LevelFormat::Parse(R"({"map":[{"values":[2,2]},{}]})");
    auto map = level.LiquidDataMap();
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map[0].size(), 1u);
    EXPECT_TRUE(map[1].empty());
    EXPECT_TRUE(Level{}.LiquidDataMap().empty());
}

TEST(LevelFormat, ReadsAnyOrderAndTreatsAbsentMembersAsZeroOrEmpty) {
    struct Case {
        const char* text;
        int no, capacity;
        std::vector<std::vector<int>> columns;
    };
    // A null member reads like an absent one and an unknown member is skipped. The capacity stays
    // 0 here; the default of 4 is not filled in by Parse.
    const std::vector<Case> cases = {
        {R"({"map":[{"values":[1,2]}],"maxWaterInTube":5,"no":9})", 9, 5, {{1, 2}}},
        {"{}", 0, 0, {}},
        {R"({"no":null,"map":null})", 0, 0, {}},
        {R"({"no":3,"map":[{},{"values":null},{"values":[]}]})", 3, 0, {{}, {}, {}}},
        {" \n\t{ \"no\" : 4 , \"extra\": \"ignored\" } \n", 4, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Level level = LevelFormat::Parse(c.text);
        EXPECT_EQ(level.no, c.no);
        EXPECT_EQ(level.maxWaterInTube, c.capacity);
        // The map is set even when the text has none or null, and the lines below dereference it.
        ASSERT_TRUE(level.map.has_value());
        ASSERT_EQ(level.map->size(), c.columns.size());
        for (std::size_t i = 0; i < c.columns.size(); ++i) EXPECT_EQ((*level.map)[i].values, c.columns[i]);
    }
}

TEST(LevelFormat, ParseThrowsOnTextThatIsNotThisFormat) {
    // Values are not converted to fit: "7" and 1.5 are no integers, and 99999999999 is too large
    // for a 32-bit int.
    for (const char* text :
         {"", "{", "[1,2]", "42", R"({"no":"7"})", R"({"no":1.5})", R"({"map":{}})", R"({"map":[3]})",
          R"({"map":[{"values":[1,"2"]}]})", R"({"maxWaterInTube":99999999999})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(LevelFormat::Parse(text), std::runtime_error);
    }
}

TEST(LevelFormat, ParseCheckedRefusesWithAOneLineReasonNamingTheProblem) {
    struct Case {
        const char* text;
        const char* reason;  // expected part of the message
    };
    // Indexes in the messages count from 0, so the 2.5 in the fourth case is map[0].values[1]. The
    // number 4294967296 is 2 to the power 32; cut down to 32 bits it would turn into colour 0 and
    // slip past the colour check, so it has to be refused as out of range.
    const std::vector<Case> cases = {
        {"{\"no\":1,\n\"map\":[", "invalid JSON"},
        {"[]", "must be a JSON object"},
        {R"({"no":"1"})", "\"no\" must be an integer, not string"},
        {R"({"map":[{"values":[1,2.5]}]})", "map[0].values[1] must be an integer"},
        {R"({"map":[{"values":[1]},{"values":[12]}]})", "colour id 12 in column 1 is outside 0..10"},
        {R"({"map":[{"values":[-1]}]})", "colour id -1 in column 0 is outside 0..10"},
        {R"({"maxWaterInTube":-2})", "capacity -2 is below 0"},
        {R"({"maxWaterInTube":17})", "capacity 17 is above 16"},
        {R"({"maxWaterInTube":3,"map":[{"values":[1,1,1,1]}]})", "column 0 holds 4 units, more than the capacity 3"},
        // Capacity 0 means the default of 4.
        {R"({"map":[{"values":[1,1,1,1,1]}]})", "column 0 holds 5 units, more than the capacity 4"},
        {R"({"map":[{"values":[4294967296]}]})", "out of range"},
        {"{}", "the level has no bottles"},
        {R"({"no":3,"map":[]})", "the level has no bottles"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(LevelFormat::ParseChecked(c.text, &error).has_value());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // The first case breaks off after a line break in its text, and even then the message must
        // stay on one line.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// Builds level text with the given number of empty bottles; a count of 2 gives {"map":[{},{}]}.
// The comma goes before each entry but the first.
std::string EmptyBottles(int count) {
    std::string text = R"({"map":[)";
    for (int i = 0; i < count; ++i) text += i ? ",{}" : "{}";
    return text + "]}";
}

TEST(LevelFormat, ParseCheckedAcceptsTheEdgesOfWhatTheGameShows) {
    // The first text fills a bottle of the largest capacity, 16, with the lowest and highest
    // colour ids, 0 and 10. The second fills one to the default capacity, and the last has as many
    // bottles as are allowed.
    for (const std::string& text :
         {std::string(R"({"maxWaterInTube":16,"map":[{"values":[0,10,0,10,0,10,0,10,0,10,0,10,0,10,0,10]}]})"),
          std::string(R"({"map":[{"values":[1,1,1,1]},{}]})"), std::string(R"({"map":[{}]})"),
          EmptyBottles(kMaxLevelBottles)}) {
        SCOPED_TRACE(text);
        // Starts with old text to show that success empties the message.
        std::string error = "stale";
        EXPECT_TRUE(LevelFormat::ParseChecked(text, &error).has_value());
        EXPECT_EQ(error, "");
    }
    // The message pointer may be null, whether the level is accepted or refused.
    EXPECT_TRUE(LevelFormat::ParseChecked(R"({"map":[{}]})", nullptr).has_value());
    EXPECT_FALSE(LevelFormat::ParseChecked("nope", nullptr).has_value());
}

TEST(LevelFormat, MoreBottlesThanAScreenShowsAndBytesAfterTheObjectAreRefused) {
    std::string error;
    EXPECT_FALSE(LevelFormat::ParseChecked(EmptyBottles(kMaxLevelBottles + 1), &error));
    EXPECT_EQ(error, "the level has 65 bottles, more than the 64 a screen can show");
    EXPECT_FALSE(LevelFormat::ParseChecked(EmptyBottles(100000), &error));

    // The lengths are given because a string built from a plain literal ends at the first zero
    // byte, which would leave just the valid object. That object is 12 characters long, so 13
    // includes the zero byte and 20 also the seven letters after it.
    for (const std::string& text : {std::string("{\"map\":[{}]}\0garbage", 20), std::string("{\"map\":[{}]}\0", 13),
                                    std::string("{\"map\":[{}]} x")}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(LevelFormat::ParseChecked(text, &error));
        EXPECT_NE(error.find("invalid JSON"), std::string::npos) << error;
    }
}

TEST(LevelFormat, SerializeWritesMembersInOrderIndentedByFourAndReadsBack) {
    Level level;
    level.no = 12;
    level.maxWaterInTube = 4;
    // The second bottle is empty and must still be written, as an empty "values" list, or reading
    // back would lose it.
    level.map = std::vector<LevelColumn>{{{1, 2}}, {}};
    const std::string expected =
        "{\n"
        "    \"no\": 12,\n"
        "    \"maxWaterInTube\": 4,\n"
        "    \"map\": [\n"
        "        {\n"
        "            \"values\": [\n"
        "                1,\n"
        "                2\n"
        "            ]\n"
        "        },\n"
        "        {\n"
        "            \"values\": []\n"
        "        }\n"
        "    ]\n"
        "}\n";
    EXPECT_EQ(LevelFormat::Serialize(level), expected);
    EXPECT_EQ(LevelFormat::Parse(expected), level);
}

TEST(LevelFormat, BestAndMovesAreWrittenWhenKnownAndReadLeniently) {
    Level level;
    level.no = 3;
    level.maxWaterInTube = 4;
    level.map = std::vector<LevelColumn>{{{1}}, {}};
    level.best = 9;
    level.moves = 4;
    const std::string text = LevelFormat::Serialize(level);
    // Both figures stand between the capacity and the map, in this order.
    EXPECT_NE(text.find("    \"maxWaterInTube\": 4,\n    \"best\": 9,\n    \"moves\": 4,\n    \"map\""),
              std::string::npos)
        << text;
    EXPECT_EQ(LevelFormat::Parse(text), level);
    // An unset best and a move count of 0 both mean that there is nothing to write, so neither
    // member may appear.
    level.best.reset();
    level.moves = 0;
    EXPECT_EQ(LevelFormat::Serialize(level).find("best"), std::string::npos);
    EXPECT_EQ(LevelFormat::Serialize(level).find("moves"), std::string::npos);

    // A figure that cannot be read costs the figure, never the level.
    struct Case {
        const char* members;
        std::optional<int> best;
        int moves;
    };
    // For best, 0 is a figure of its own and differs from an unreadable value, which leaves it
    // unset. Moves has no such state and falls back to 0. Each figure is judged alone, and 1000001
    // is already too large for best.
    const Case cases[] = {
        {R"("best": 0, "moves": 0)", 0, 0},
        {R"("best": 12, "moves": 7)", 12, 7},
        {R"("best": -1, "moves": -5)", std::nullopt, 0},
        {R"("best": "9", "moves": "3")", std::nullopt, 0},
        {R"("best": 9.5, "moves": 2.5)", std::nullopt, 0},
        {R"("best": null, "moves": [1])", std::nullopt, 0},
        {R"("best": 1000001, "moves": 1e9)", std::nullopt, 0},
        {R"("best": true, "moves": {})", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const std::string file = std::string("{\"no\": 3, ") + c.members + ", \"map\": [{\"values\": [1]}]}";
        std::string error;
        auto read = LevelFormat::ParseChecked(file, &error);
        // The level must be accepted whatever the two figures hold, and read is dereferenced
        // below.
        ASSERT_TRUE(read) << file << ": " << error;
        EXPECT_EQ(read->best, c.best) << file;
        EXPECT_EQ(read->moves, c.moves) << file;
    }
}

// A mode is given by its exact name or by its number, with 5 the last one accepted. Undefined is a
// mode that can be named, so text that matches nothing gives an empty optional instead. Case
// matters, and the whole text has to match: "4x" and " 4" are refused although each contains a
// valid number.
TEST(LevelFormat, GameModesByNameAndNumber) {
    EXPECT_STREQ(GameModeName(GameMode::Undefined), "Undefined");
    EXPECT_STREQ(GameModeName(GameMode::DailyChallenge), "DailyChallenge");
    EXPECT_EQ(ParseGameMode("Undefined"), GameMode::Undefined);
    EXPECT_EQ(ParseGameMode("5"), GameMode::DailyChallenge);
    EXPECT_EQ(ParseGameMode("0"), GameMode::Easy);
    for (const char* bad : {"", "6", "-1", "undefined", "4x", " 4"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseGameMode(bad).has_value());
    }
}

}  // namespace
}  // namespace Vialora

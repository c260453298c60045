// The two texts the daily challenge keeps: the save file of completed days and the progress string.
#include <gtest/gtest.h>

#include "daily/daily_challenge_data.h"

namespace Vialora {
namespace {

// Parsing is all or nothing at this level: the last text holds a valid day, yet the words after
// the closing brace make the whole text refused.
TEST(DailySaveFormat, WhatIsNotASaveFileIsRefusedWithAReason) {
    for (const char* text : {"", "   ", "[]", "{}", "{\"items\": 3}", "{\"items\": [", "null", "\"items\"",
                             "{\"items\": [{\"Year\": 2024, \"Month\": 5, \"Day\": 1}]} trailing"}) {
        // Declared inside the loop so that a message left by an earlier text cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(DailySaveFormat::Parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// Of 14 entries, 3 are kept, 1 is a duplicate and 10 are rejected, without failing the whole file.
// Numbers must be JSON integers, so "2024" and 2024.0 are both rejected. 31 October 2021 is a real
// date but is rejected too, while 1 November 2021 is kept. Key order and extra keys do not matter.
TEST(DailySaveFormat, EntriesThatAreNotDaysOfTheCalendarAreLeftOutAndCounted) {
    const auto reading = DailySaveFormat::Parse(R"({"items": [
        {"Year": 2024, "Month": 2, "Day": 29}, {"Year": 2023, "Month": 2, "Day": 29},
        {"Year": 2021, "Month": 11, "Day": 1}, {"Year": 2021, "Month": 10, "Day": 31},
        {"Year": 2024, "Month": 2, "Day": 29}, {"Year": "2024", "Month": 3, "Day": 1},
        {"Year": 2024.0, "Month": 3, "Day": 1}, {"Year": 2024, "Month": 3}, [2024, 3, 1],
        {"Year": 4294967297, "Month": 3, "Day": 1}, {"Year": 10000, "Month": 1, "Day": 1},
        {"Year": 2024, "Month": 0, "Day": 1}, {"Year": 2024, "Month": 4, "Day": 31},
        {"Day": 2, "Month": 3, "Year": 2024, "note": "kept"}]})");
    ASSERT_TRUE(reading);
    // Kept days stay in file order, not date order, and a repeated day keeps its first place.
    EXPECT_EQ(reading->data.items, (std::vector<DailyChallengeItemDay>{{2024, 2, 29}, {2021, 11, 1}, {2024, 3, 2}}));
    EXPECT_EQ(reading->duplicates, 1);
    EXPECT_EQ(reading->impossible, 10);
}

TEST(DailySaveFormat, WrittenTextReadsBackInOrder) {
    const SaveData data{{{2024, 5, 3}, {2021, 11, 1}, {2024, 12, 31}}};
    const auto reading = DailySaveFormat::Parse(DailySaveFormat::ToText(data));
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->data.items, data.items);
    EXPECT_EQ(reading->duplicates + reading->impossible, 0);
    // Parse refuses a bare {}, so an empty save must still be written with its items list.
    EXPECT_EQ(DailySaveFormat::Parse(DailySaveFormat::ToText({}))->data.items.size(), 0u);
}

TEST(DailyProgress, TheStoredLevelBelongsToOneDay) {
    const DailyChallengeItemDay may1{2024, 5, 1};
    // The leading number fits 366 * year + 31 * month + day: 740784 + 155 + 1 = 740940.
    EXPECT_EQ((DailyProgress{may1, 3}.ToText()), "740940_3_2024-05-01");
    // That number is not unique: 26 December 2024 and 1 January 2025 both give 741182. A stored
    // date settles which day is meant; without one, a shared number yields no level for either
    // day. 7 January 2025 gives 741188, which no December day reaches, so its undated text is
    // still accepted.
    struct Case {
        const char* text;
        DailyChallengeItemDay day;
        // Empty when the text is malformed, belongs to another day or has a level out of range,
        // such as 0 or 6.
        std::optional<int> level;
    } cases[] = {
        {"740940_3_2024-05-01", may1, 3},
        {"740940_3", may1, 3},  // written before the date was stored
        {"740940_03_2024-05-01", may1, 3},
        {"740940_3_2024-05-02", may1, std::nullopt},
        {"740941_3_2024-05-01", may1, std::nullopt},
        {"740940_3_", may1, std::nullopt},
        {"740940_0", may1, std::nullopt},
        {"740940_6", may1, std::nullopt},
        {"740940_+3", may1, std::nullopt},
        {"740940_3 ", may1, std::nullopt},
        {"740940", may1, std::nullopt},
        {"", may1, std::nullopt},
        {"741182_2_2024-12-26", {2024, 12, 26}, 2},
        {"741182_2_2024-12-26", {2025, 1, 1}, std::nullopt},
        {"741182_2", {2025, 1, 1}, std::nullopt},  // shared by 26 December and 1 January
        {"741182_2", {2024, 12, 26}, std::nullopt},
        {"741187_2", {2024, 12, 31}, std::nullopt},
        {"741188_2", {2025, 1, 7}, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(DailyProgress::LevelFor(c.text, c.day), c.level) << c.text;
}

}  // namespace
}  // namespace Vialora

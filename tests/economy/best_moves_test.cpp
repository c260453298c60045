/*
 * Checks the lowest move count kept for a level, through Record and Get and as the JSON string
 * stored under a single preferences key. The tests start on the fixture's empty store, and some
 * write the raw string themselves to see what Get and Record make of it.
 */
#include "economy/best_moves.h"

#include <gtest/gtest.h>

#include <string>

#include "economy/pref_manager.h"
#include "tests/economy/economy_fixture.h"

namespace Vialora::Testing {
namespace {

using BestMovesTest = EconomyTest;

TEST_F(BestMovesTest, KeptPerLevelOnlyGoesDownAndSurvivesARestart) {
    EXPECT_FALSE(BestMoves::Get(12));
    EXPECT_TRUE(Prefs().All().empty());  // reading writes nothing
    EXPECT_TRUE(BestMoves::Record(12, 14));
    EXPECT_TRUE(BestMoves::Record(13, 20));
    EXPECT_FALSE(BestMoves::Record(12, 14));  // equal is no new best
    EXPECT_FALSE(BestMoves::Record(12, 30));
    EXPECT_TRUE(BestMoves::Record(12, 9));
    // Closes and reopens the store, so the values below come from disk and not from memory.
    Restart();
    EXPECT_EQ(BestMoves::Get(12), 9);
    EXPECT_EQ(BestMoves::Get(13), 20);
    EXPECT_FALSE(BestMoves::Get(14));
    EXPECT_EQ(PrefManager::GetString(BestMoves::kKey), R"({"12":9,"13":20})");
}

TEST_F(BestMovesTest, MovesOutsideTheRangeAreNotRecorded) {
    for (int moves : {0, -3, BestMoves::kMaxMoves + 1}) EXPECT_FALSE(BestMoves::Record(5, moves)) << moves;
    EXPECT_FALSE(BestMoves::Get(5));
    // A refused count leaves no trace, not even an empty object under the key.
    EXPECT_FALSE(Prefs().HasKey(BestMoves::kKey));
}

TEST_F(BestMovesTest, BadStoredValuesReadAsUnknown) {
    struct Case {
        const char* stored;
        int level;
        bool known;
    };
    // The array holds a 7 at index 4 and "04" equals 4 as a number, yet neither counts: the entry
    // must sit in an object under the exact key "4".
    const Case cases[] = {
        {R"({"4": 7})", 4, true},
        {R"({"4": 0})", 4, false},
        {R"({"4": -2})", 4, false},
        {R"({"4": 7.5})", 4, false},
        {R"({"4": "7"})", 4, false},
        {R"({"4": null})", 4, false},
        {R"({"4": 99999999999})", 4, false},
        {R"([7, 7, 7, 7, 7])", 4, false},
        {"not json", 4, false},
        {R"("7")", 4, false},
        {R"({"04": 7})", 4, false},
    };
    for (const Case& c : cases) {
        PrefManager::SetString(BestMoves::kKey, c.stored);
        EXPECT_EQ(BestMoves::Get(c.level).has_value(), c.known) << c.stored;
        // Any unknown best is beaten by the first real win, which keeps the readable entries.
        PrefManager::SetString(BestMoves::kKey, std::string(c.stored));
        EXPECT_EQ(BestMoves::Record(c.level, 8), !c.known) << c.stored;
        // A known 7 stands because 8 is worse; an unknown best becomes 8.
        EXPECT_EQ(BestMoves::Get(c.level), c.known ? 7 : 8) << c.stored;
    }
    // A stored int where the object should be (another build's format) reads as unknown too.
    Prefs().SetInt(BestMoves::kKey, 5);
    EXPECT_FALSE(BestMoves::Get(4));
}

TEST_F(BestMovesTest, ARewriteKeepsTheReadableEntriesAndDropsTheRest) {
    PrefManager::SetString(BestMoves::kKey, R"({"1": 3, "2": "x", "3": -1, "7": 11})");
    EXPECT_TRUE(BestMoves::Record(5, 6));
    // "2" is text and "3" is negative, so both go, while 5 joins 1 and 7.
    EXPECT_EQ(PrefManager::GetString(BestMoves::kKey), R"({"1":3,"5":6,"7":11})");
}

}  // namespace
}  // namespace Vialora::Testing

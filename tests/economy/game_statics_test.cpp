/*
 * Covers the item counters and the two saved-game strings, which sit in a process-wide cache in
 * front of the preferences store. Tests compare the cached value from GameStatics with the raw one
 * from PrefManager to show when the two agree and when they may differ. Restart empties the cache,
 * so it is the step that makes a value written directly to the store visible.
 */
#include "economy/game_statics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "economy/pref_manager.h"
#include "tests/economy/economy_fixture.h"

namespace Vialora::Testing {
namespace {

using GameStaticsTest = EconomyTest;

// Lets the same checks run over each item: its store key, its value before any write, and its
// accessors.
struct Counter {
    const char* key;
    int firstRunValue;
    std::function<int()> get;
    std::function<void(int)> set;
};

// Undo is the only item that starts above zero, which makes it the one that can reveal a wrongly
// applied default.
const std::vector<Counter>& Counters() {
    static const std::vector<Counter> counters = {
        {"user_item_undo", 5, GameStatics::ITEM_UNDO, GameStatics::SetITEM_UNDO},
        {"user_item_hint", 0, GameStatics::ITEM_HINT, GameStatics::SetITEM_HINT},
        {"user_item_bottom", 0, GameStatics::ITEM_BOTTOM, GameStatics::SetITEM_BOTTOM},
        {"user_item_expand", 0, GameStatics::ITEM_EXPAND, GameStatics::SetITEM_EXPAND},
    };
    return counters;
}

TEST_F(GameStaticsTest, CountersStartAtTheirFirstRunValuesWithoutWriting) {
    for (const auto& c : Counters()) EXPECT_EQ(c.get(), c.firstRunValue) << c.key;
    EXPECT_TRUE(Prefs().All().empty());
}

TEST_F(GameStaticsTest, WritesAreClampedAtZeroAndStoredUnderTheirKey) {
    for (const auto& c : Counters()) {
        c.set(12);
        EXPECT_EQ(c.get(), 12) << c.key;
        EXPECT_EQ(PrefManager::GetInt(c.key, -99), 12) << c.key;
        // Both the cached value and the stored one have to become 0, so the clamp must come before
        // either is written.
        c.set(-3);
        EXPECT_EQ(c.get(), 0) << c.key;
        EXPECT_EQ(PrefManager::GetInt(c.key, -99), 0) << c.key;
    }
    GameStatics::SetITEM_HINT(1'000'000);  // far below the cap that keeps additions safe
    EXPECT_EQ(GameStatics::ITEM_HINT(), 1'000'000);
}

TEST_F(GameStaticsTest, HugeCountsAreCappedSoAddingToThemCannotOverflow) {
    for (const auto& c : Counters()) {
        PrefManager::SetInt(c.key, 2147483647);
        // Drops whatever the process has cached, so the next get must take the raw 2147483647 from
        // the store and cap it.
        Restart();
        EXPECT_EQ(c.get(), PrefManager::kMaxStoredCount) << c.key;
        c.set(c.get() + 1);
        EXPECT_EQ(c.get(), PrefManager::kMaxStoredCount) << c.key;
        EXPECT_EQ(PrefManager::GetInt(c.key), PrefManager::kMaxStoredCount) << c.key;
    }
}

TEST_F(GameStaticsTest, ZeroUndoSurvivesRestartInsteadOfTheDefault) {
    // A stored 0 is not the same as a missing key: the default of 5 applies only to the latter.
    GameStatics::SetITEM_UNDO(0);
    Restart();
    EXPECT_EQ(GameStatics::ITEM_UNDO(), 0);
}

TEST_F(GameStaticsTest, NegativeStoredValueReadsAsZeroAndStaysUntilTheNextWrite) {
    // This must precede the first read, which would fill the cache. The sum below then starts from
    // the clamped 0 and gives 1, not -1.
    PrefManager::SetInt("user_item_expand", -2);
    EXPECT_EQ(GameStatics::ITEM_EXPAND(), 0);
    EXPECT_EQ(PrefManager::GetInt("user_item_expand", 0), -2);
    GameStatics::SetITEM_EXPAND(GameStatics::ITEM_EXPAND() + 1);
    EXPECT_EQ(GameStatics::ITEM_EXPAND(), 1);
    EXPECT_EQ(PrefManager::GetInt("user_item_expand", 0), 1);
}

// The store is read once per counter per process; later changes made behind the counter's back
// are only seen after a restart.
TEST_F(GameStaticsTest, CacheIsReadOnceAndOutlivesSceneChanges) {
    EXPECT_EQ(GameStatics::ITEM_HINT(), 0);
    PrefManager::SetInt("user_item_hint", 9);
    EXPECT_EQ(GameStatics::ITEM_HINT(), 0);

    // An empty scene is enough, as only the scene change itself matters.
    Engine::Runtime::Get().RegisterScene("Other", [] {});
    Engine::Runtime::Get().LoadScene("Other");
    backend_.Step();
    EXPECT_EQ(GameStatics::ITEM_HINT(), 0);

    Restart();
    EXPECT_EQ(GameStatics::ITEM_HINT(), 9);
}

TEST_F(GameStaticsTest, SavedGamesAreCachedAndWrittenAtOnce) {
    EXPECT_EQ(GameStatics::DATA_NOMAL_LEVEL(), "");
    EXPECT_EQ(GameStatics::DATA_DAILY_LEVEL(), "");
    EXPECT_FALSE(PrefManager::HasKey("user_data_nomal_level"));

    GameStatics::SetDATA_NOMAL_LEVEL(R"({"no": 3})");
    EXPECT_EQ(PrefManager::GetString("user_data_nomal_level"), R"({"no": 3})");
    EXPECT_FALSE(PrefManager::HasKey("user_data_daily_level"));

    PrefManager::SetString("user_data_daily_level", "written elsewhere");
    EXPECT_EQ(GameStatics::DATA_DAILY_LEVEL(), "");  // already cached by the first read

    Restart();
    EXPECT_EQ(GameStatics::DATA_NOMAL_LEVEL(), R"({"no": 3})");
    EXPECT_EQ(GameStatics::DATA_DAILY_LEVEL(), "written elsewhere");
    GameStatics::SetDATA_NOMAL_LEVEL("");
    // The fallback "absent" would come back if saving an empty text removed the key.
    EXPECT_EQ(PrefManager::GetString("user_data_nomal_level", "absent"), "");
}

}  // namespace
}  // namespace Vialora::Testing

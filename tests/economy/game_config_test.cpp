/*
 * Pins down how settings are read from and written to the preferences store, and what happens
 * around the coin event and the rating link. Many tests write raw values through PrefManager and
 * read them through GameConfig, or the other way round, so both the key names and the conversion
 * rules are fixed. The remaining tests install a listener or an ads seam and compare the order of
 * effects. Each test starts with an empty store, and Restart is used where a value has to come
 * back from disk.
 */
#include "economy/game_config.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "economy/game_counters.h"
#include "economy/pref_manager.h"
#include "platform/application.h"
#include "platform/debug.h"
#include "tests/economy/economy_fixture.h"

namespace Vialora::Testing {
namespace {

using GameConfigTest = EconomyTest;

TEST_F(GameConfigTest, FirstRunDefaults) {
    EXPECT_EQ(GameConfig::COIN(), 0);
    EXPECT_EQ(GameConfig::ID_BOTTLE(), 0);
    EXPECT_EQ(GameConfig::ID_BACKGROUND(), 0);
    EXPECT_FALSE(GameConfig::BLIND_MODE());
    EXPECT_FALSE(GameConfig::ConsentActive());
    EXPECT_FALSE(GameConfig::HaveSetupConsent());
    EXPECT_FALSE(GameConfig::Rated());
    EXPECT_TRUE(EnableAdsPref());
    EXPECT_EQ(TotalGameCountPref(), 0);
    // Both loops start at 1 because id 0 counts as unlocked even with an empty store.
    for (int id = 1; id < GameConfig::TOTAL_BOTTLE; ++id) EXPECT_FALSE(GameConfig::IsUnlock(true, id)) << id;
    for (int id = 1; id < GameConfig::TOTAL_BACKGROUND; ++id) EXPECT_FALSE(GameConfig::IsUnlock(false, id)) << id;
    EXPECT_FALSE(GameConfig::IsRequestBottle(2));
    EXPECT_FALSE(GameConfig::IsRequestLevel(7));
    // Reading never writes: a fresh install stays empty until something is chosen.
    EXPECT_TRUE(Prefs().All().empty());
}

// Whatever an edited or older file holds, what the game reads is something it can draw and add to.
TEST_F(GameConfigTest, StoredNumbersAreClampedToWhatTheGameCanUse) {
    // One row: the raw number put under key, and the number the getter must return for it.
    struct Case {
        const char* key;
        int stored, read;
        std::function<int()> get;
    };
    constexpr int kMax = PrefManager::kMaxStoredCount;
    // The two kinds of number are treated differently. A skin id out of range falls back to 0 and
    // not to the nearest valid id, so 5 stays 5 but 6 reads as 0. A count is pulled to the nearest
    // limit, so 2147483647 reads as kMax. The smallest int is spelled -2147483647 - 1 because
    // 2147483648 does not fit in an int before the minus sign is applied.
    const std::vector<Case> cases = {
        {"ID_BOTTLE", 5, 5, GameConfig::ID_BOTTLE},
        {"ID_BOTTLE", 6, 0, GameConfig::ID_BOTTLE},
        {"ID_BOTTLE", 99, 0, GameConfig::ID_BOTTLE},
        {"ID_BOTTLE", -1, 0, GameConfig::ID_BOTTLE},
        {"ID_BOTTLE", 2147483647, 0, GameConfig::ID_BOTTLE},
        {"ID_BACKGROUND", 9, 9, GameConfig::ID_BACKGROUND},
        {"ID_BACKGROUND", 10, 0, GameConfig::ID_BACKGROUND},
        {"ID_BACKGROUND", 2147483647, 0, GameConfig::ID_BACKGROUND},
        {"ID_BACKGROUND", -2147483647 - 1, 0, GameConfig::ID_BACKGROUND},
        {"COIN", -40, -40, GameConfig::COIN},  // a debt is shown as it is
        {"COIN", 2147483647, kMax, GameConfig::COIN},
        {"COIN", -2147483647 - 1, -kMax, GameConfig::COIN},
        {"TOTAL_GAME_COUNT", 2147483647, kMax, TotalGameCountPref},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        // Going through PrefManager keeps the setters from correcting the value first. Rows reuse
        // a key within one process, so these getters must look at the store on each call.
        PrefManager::SetInt(c.key, c.stored);
        EXPECT_EQ(c.get(), c.read);
    }
    GameConfig::SetCOIN(2147483647);
    // COIN() gives back at most kMax, and the sum relies on kMax leaving room in an int for the
    // added 100. The result is then capped again.
    GameConfig::SetCOIN(GameConfig::COIN() + 100);  // a reward on top of a huge balance
    EXPECT_EQ(GameConfig::COIN(), kMax);
}

// Only a stored 1 is true, whatever the flag's default is.
TEST_F(GameConfigTest, BooleanKeysReadOnlyOneAsTrue) {
    struct Flag {
        const char* key;
        std::function<bool()> read;
    };
    // EnableAds is the one flag here that defaults to true. It is listed so that a stored 2 or -1
    // is shown to read as false and not as that default.
    const std::vector<Flag> flags = {
        {"BLIND_MODE", GameConfig::BLIND_MODE},
        {"ConsentActive", GameConfig::ConsentActive},
        {"Rated", GameConfig::Rated},
        {"EnableAds", EnableAdsPref},
    };
    for (const auto& flag : flags) {
        for (int stored : {0, 1, 2, -1, 100}) {
            PrefManager::SetInt(flag.key, stored);
            EXPECT_EQ(flag.read(), stored == 1) << flag.key << " holding " << stored;
        }
    }
}

TEST_F(GameConfigTest, BooleanSettersWriteOneOrZero) {
    GameConfig::SetBLIND_MODE(true);
    GameConfig::SetRated(true);
    SetEnableAdsPref(false);
    // The fallback of -9 is a value no setter writes, so a missing key cannot pass for a stored 0
    // or 1.
    EXPECT_EQ(PrefManager::GetInt("BLIND_MODE", -9), 1);
    EXPECT_EQ(PrefManager::GetInt("Rated", -9), 1);
    EXPECT_EQ(PrefManager::GetInt("EnableAds", -9), 0);
    EXPECT_FALSE(EnableAdsPref());
    GameConfig::SetBLIND_MODE(false);
    EXPECT_EQ(PrefManager::GetInt("BLIND_MODE", -9), 0);
}

TEST_F(GameConfigTest, ConsentCountsAsSetUpWhateverTheAnswer) {
    // Refusing comes first: the answer reads as false, just as on a first run, and only
    // HaveSetupConsent tells the two apart.
    GameConfig::SetConsentActive(false);
    EXPECT_TRUE(GameConfig::HaveSetupConsent());
    EXPECT_FALSE(GameConfig::ConsentActive());
    GameConfig::SetConsentActive(true);
    EXPECT_TRUE(GameConfig::ConsentActive());
    // Emptying the store brings back the state in which the player was never asked.
    PrefManager::Clear();
    EXPECT_FALSE(GameConfig::HaveSetupConsent());
}

TEST_F(GameConfigTest, UnlockWritesThePrefixedKeyOfItsTab) {
    EXPECT_TRUE(GameConfig::IsUnlock(true, 0));
    EXPECT_TRUE(GameConfig::IsUnlock(false, 0));

    // The first argument picks the tab: true is bottles, false is backgrounds. The same id in the
    // other tab must stay locked.
    GameConfig::Unlock(true, 1);
    EXPECT_TRUE(GameConfig::IsUnlock(true, 1));
    EXPECT_FALSE(GameConfig::IsUnlock(false, 1));
    EXPECT_EQ(PrefManager::GetInt("Unlock_Bottle_1", 0), 1);
    EXPECT_FALSE(PrefManager::HasKey("Unlock_Background_1"));

    GameConfig::Unlock(false, 12);
    EXPECT_EQ(PrefManager::GetInt("Unlock_Background_12", 0), 1);
    GameConfig::Unlock(false, 0);  // written even though id 0 never needs it
    EXPECT_EQ(PrefManager::GetInt("Unlock_Background_0", 0), 1);

    // Id 0 does not consult the store, so nothing stored can lock it.
    PrefManager::SetInt("Unlock_Bottle_0", 0);
    EXPECT_TRUE(GameConfig::IsUnlock(true, 0));
    // Only a stored 1 unlocks, so 2 leaves the skin locked.
    PrefManager::SetInt("Unlock_Bottle_2", 2);
    EXPECT_FALSE(GameConfig::IsUnlock(true, 2));
}

TEST_F(GameConfigTest, FreeTryOffersAreRememberedPerSkinAndPerLevel) {
    GameConfig::RequestBottle(3);
    GameConfig::RequestLevel(15);
    EXPECT_TRUE(GameConfig::IsRequestBottle(3));
    EXPECT_FALSE(GameConfig::IsRequestBottle(4));
    EXPECT_TRUE(GameConfig::IsRequestLevel(15));
    // Level 1 shares its first digit with 15, so this also shows that the whole key is compared.
    EXPECT_FALSE(GameConfig::IsRequestLevel(1));
    EXPECT_EQ(PrefManager::GetInt("Request_Bottle_3", 0), 1);
    EXPECT_EQ(PrefManager::GetInt("Request_Level_15", 0), 1);
}

TEST_F(GameConfigTest, IntSettingsPersistAcrossRestart) {
    GameConfig::SetCOIN(-40);
    GameConfig::SetID_BOTTLE(4);
    GameConfig::SetID_BACKGROUND(9);
    SetTotalGameCountPref(17);
    // Without this the reads below would not prove that the values reached the disk.
    Restart();
    EXPECT_EQ(GameConfig::COIN(), -40);  // the balance is never clamped
    EXPECT_EQ(GameConfig::ID_BOTTLE(), 4);
    EXPECT_EQ(GameConfig::ID_BACKGROUND(), 9);
    EXPECT_EQ(TotalGameCountPref(), 17);
}

TEST_F(GameConfigTest, EveryCoinWriteRaisesOnChangeCoinBeforeReturning) {
    std::vector<int> seen;
    // The listener reads the balance itself, so the new value must already be readable when the
    // event is raised.
    auto subscription = GameConfig::OnChangeCoin.Subscribe([&] { seen.push_back(GameConfig::COIN()); });
    GameConfig::SetCOIN(25);
    EXPECT_EQ(seen, std::vector<int>{25});
    GameConfig::SetCOIN(25);  // an unchanged balance is still a write
    GameConfig::SetCOIN(-3);
    EXPECT_EQ(seen, (std::vector<int>{25, 25, -3}));
    subscription.Reset();
    GameConfig::SetCOIN(1);
    // The count stays at 3 because the write of 1 came after the subscription was dropped.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(GameConfigTest, RateLeavesForTheStorePageAndRemembersIt) {
    std::vector<std::string> order;
    // The handler also notes how many pages were open when it ran. The expected "urls:0" proves
    // that the ads side is told before the store page opens.
    Engine::Subscription ads = AdsSeam::LeftApplicationByAds.Install([&](bool left) {
        order.push_back(std::string("ads:") + (left ? "left" : "stayed"));
        order.push_back("urls:" + std::to_string(Engine::Application::openedUrls().size()));
    });
    Engine::Application::ClearOpenedUrls();
    GameConfig::Rate();
    EXPECT_EQ(order, (std::vector<std::string>{"ads:left", "urls:0"}));
    ASSERT_EQ(Engine::Application::openedUrls().size(), 1u);
    EXPECT_EQ(Engine::Application::openedUrls()[0], "market://details?id=" + Engine::Application::identifier());
    EXPECT_TRUE(GameConfig::Rated());
}

TEST_F(GameConfigTest, RateWithoutAnAdsControllerStillOpensTheStorePage) {
    // No ads handler is installed here, so the call has to get past the empty seam, with a log
    // line that is not an error.
    Engine::LogCapture log;
    Engine::Application::ClearOpenedUrls();
    GameConfig::Rate();
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_TRUE(log.Contains("no ads controller"));
    EXPECT_EQ(Engine::Application::openedUrls().size(), 1u);
    EXPECT_TRUE(GameConfig::Rated());
}

TEST_F(GameConfigTest, RateCountsOnlyAStorePageThePlatformTook) {
    Engine::Application::ClearOpenedUrls();
    backend_.Urls().SetAvailable(false);
    GameConfig::Rate();
    EXPECT_TRUE(Engine::Application::openedUrls().empty());
    EXPECT_FALSE(GameConfig::Rated());
    // HasKey is stricter than Rated(), which would also be false for a stored 0. Nothing at all
    // may be written.
    EXPECT_FALSE(Prefs().HasKey("Rated"));

    // A refused attempt must leave the way open for a later one.
    backend_.Urls().SetAvailable(true);
    GameConfig::Rate();
    EXPECT_TRUE(GameConfig::Rated());
}

}  // namespace
}  // namespace Vialora::Testing

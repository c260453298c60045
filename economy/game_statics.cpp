/*
 * Holds the booster counters and the two saved games in memory, in front of the preferences store.
 * The first read of a value fetches it and later reads come from the cache, while a write updates
 * the cache and the store together. The named accessors go through ItemCount and SetItemCount,
 * which pick a counter by ItemType. A reset hook empties the caches so that the next read goes to
 * the store again.
 */
#include "economy/game_statics.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "economy/boosters.h"
#include "economy/pref_manager.h"
#include "platform/process_state.h"

namespace Vialora {

namespace {

class ItemCounter {
public:
    ItemCounter(const char* key, int firstRunValue) : key_(key), firstRunValue_(firstRunValue) {}

    int Get() {
        if (!cache_) cache_ = PrefManager::GetStoredCount(key_, firstRunValue_);
        // A negative value written by other means stays in the store until the next write;
        // callers never see it.
        if (*cache_ < 0) cache_ = 0;
        return *cache_;
    }
    void Set(int value) {
        // The cache takes the clamped value first and the store gets that same value, so the two
        // agree: -3 is kept as 0, and 1,000,000,001 as 1,000,000,000.
        cache_ = std::clamp(value, 0, PrefManager::kMaxStoredCount);
        PrefManager::SetInt(key_, *cache_);
    }
    // Drops only the copy in memory; the stored count stays and the next Get reads it.
    void Reset() { cache_.reset(); }

private:
    const char* key_;
    int firstRunValue_;
    std::optional<int> cache_;
};

class SavedGame {
public:
    explicit SavedGame(const char* key) : key_(key) {}

    // The optional tells "not read yet" from a stored empty string, so having no saved game is
    // also looked up only once. The reference points into the cache and holds until the next Set
    // or Reset; the public getters return copies.
    const std::string& Get() {
        if (!cache_) cache_ = PrefManager::GetString(key_, "");
        return *cache_;
    }
    void Set(const std::string& value) {
        cache_ = value;
        PrefManager::SetString(key_, value);
    }
    void Reset() { cache_.reset(); }

private:
    const char* key_;
    std::optional<std::string> cache_;
};

// One counter per row of the booster table, in ItemType order.
std::vector<ItemCounter> MakeCounters() {
    std::vector<ItemCounter> out;
    for (int kind = 0; kind < kItemTypes; ++kind) {
        // Looked up by kind because Counter indexes this vector by the enum's value, while the
        // table follows the order of the bar: HINT must land at 0 although its row is second.
        const BoosterInfo& b = BoosterOf(static_cast<ItemType>(kind));
        out.emplace_back(b.preferenceKey, b.freshCount);
    }
    return out;
}
// Building the counters only copies keys and fresh counts from the constant table; the store is
// not read until the first Get.
std::vector<ItemCounter> counters = MakeCounters();
ItemCounter& Counter(ItemType kind) { return counters.at(static_cast<size_t>(kind)); }
SavedGame normalLevel{"user_data_nomal_level"};
SavedGame dailyLevel{"user_data_daily_level"};

}  // namespace

int GameStatics::ItemCount(ItemType kind) { return Counter(kind).Get(); }
void GameStatics::SetItemCount(ItemType kind, int value) { Counter(kind).Set(value); }
int GameStatics::ITEM_UNDO() { return ItemCount(ItemType::UNDO); }
void GameStatics::SetITEM_UNDO(int value) { SetItemCount(ItemType::UNDO, value); }
int GameStatics::ITEM_HINT() { return ItemCount(ItemType::HINT); }
void GameStatics::SetITEM_HINT(int value) { SetItemCount(ItemType::HINT, value); }
int GameStatics::ITEM_BOTTOM() { return ItemCount(ItemType::BOTTOM); }
void GameStatics::SetITEM_BOTTOM(int value) { SetItemCount(ItemType::BOTTOM, value); }
int GameStatics::ITEM_EXPAND() { return ItemCount(ItemType::EXPAND); }
void GameStatics::SetITEM_EXPAND(int value) { SetItemCount(ItemType::EXPAND, value); }

std::string GameStatics::DATA_NOMAL_LEVEL() { return normalLevel.Get(); }
void GameStatics::SetDATA_NOMAL_LEVEL(const std::string& value) { normalLevel.Set(value); }
std::string GameStatics::DATA_DAILY_LEVEL() { return dailyLevel.Get(); }
void GameStatics::SetDATA_DAILY_LEVEL(const std::string& value) { dailyLevel.Set(value); }

namespace {
// The cached counters describe one preferences file; a relaunch reads them afresh.
const Engine::ResetHook kForgetCache{"game statics cache", [] {
                                         for (ItemCounter& c : counters) c.Reset();
                                         normalLevel.Reset();
                                         dailyLevel.Reset();
                                     }};
}  // namespace

}  // namespace Vialora

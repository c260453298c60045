/*
 * Keeps four item counters and two saved boards in memory over the preferences store. The first
 * read of each fills its cache and later reads are answered from it; a write replaces the cache
 * and the stored value together. A reset hook empties all six, so the next read goes to the store
 * again. A key changed straight through PrefManager after its first read stays unseen here until
 * that reset.
 */
#include "economy/game_statics.h"

#include <algorithm>
#include <optional>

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
    // Clamps before caching, so cache and store agree: Set(-3) puts 0 in both.
    void Set(int value) {
        cache_ = std::clamp(value, 0, PrefManager::kMaxStoredCount);
        PrefManager::SetInt(key_, *cache_);
    }
    void Reset() { cache_.reset(); }

private:
    const char* key_;
    int firstRunValue_;
    std::optional<int> cache_;
};

class SavedGame {
public:
    explicit SavedGame(const char* key) : key_(key) {}

    // The reference points into the cache and does not outlive a Reset; the public getters hand
    // out copies instead.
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

// The second argument counts where nothing is stored; a stored 0 is kept and does not bring back
// the 5.
ItemCounter undo{"user_item_undo", 5};
ItemCounter hint{"user_item_hint", 0};
ItemCounter bottom{"user_item_bottom", 0};
ItemCounter expand{"user_item_expand", 0};
// These strings are the keys of stored data: respelling "user_data_nomal_level" would leave boards
// already saved under it unread.
SavedGame normalLevel{"user_data_nomal_level"};
SavedGame dailyLevel{"user_data_daily_level"};

}  // namespace

int GameStatics::ITEM_UNDO() { return undo.Get(); }
void GameStatics::SetITEM_UNDO(int value) { undo.Set(value); }
int GameStatics::ITEM_HINT() { return hint.Get(); }
void GameStatics::SetITEM_HINT(int value) { hint.Set(value); }
int GameStatics::ITEM_BOTTOM() { return bottom.Get(); }
void GameStatics::SetITEM_BOTTOM(int value) { bottom.Set(value); }
int GameStatics::ITEM_EXPAND() { return expand.Get(); }
void GameStatics::SetITEM_EXPAND(int value) { expand.Set(value); }

std::string GameStatics::DATA_NOMAL_LEVEL() { return normalLevel.Get(); }
void GameStatics::SetDATA_NOMAL_LEVEL(const std::string& value) { normalLevel.Set(value); }
std::string GameStatics::DATA_DAILY_LEVEL() { return dailyLevel.Get(); }
void GameStatics::SetDATA_DAILY_LEVEL(const std::string& value) { dailyLevel.Set(value); }

namespace {
// The cached counters describe one preferences file; a relaunch reads them afresh.
const Engine::ResetHook kForgetCache{"game statics cache", [] {
                                         for (ItemCounter* c : {&undo, &hint, &bottom, &expand}) c->Reset();
                                         normalLevel.Reset();
                                         dailyLevel.Reset();
                                     }};
}  // namespace

}  // namespace Vialora

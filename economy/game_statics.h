#pragma once
// Booster item counters and the saved games in progress. Unlike the rest of the store these are
// read from it once per process and then kept: the cache is the truth, every write goes to both.
// Counters never go below 0, neither when read nor when written, nor above
// PrefManager::kMaxStoredCount, so adding a reward never overflows; there is no change event
// (screens showing a count re-read it).
#include <string>

#include "economy/item_type.h"

namespace Vialora {

class GameStatics {
public:
    // Any booster's count, by its row in economy/boosters.h (key and fresh-install count).
    static int ItemCount(ItemType kind);
    static void SetItemCount(ItemType kind, int value);
    static int ITEM_UNDO();  // 5 on a fresh install
    static void SetITEM_UNDO(int value);
    static int ITEM_HINT();
    static void SetITEM_HINT(int value);
    static int ITEM_BOTTOM();
    static void SetITEM_BOTTOM(int value);
    static int ITEM_EXPAND();
    static void SetITEM_EXPAND(int value);

    // The board left half-played, in the level file format, or "" when there is none:
    // one for the main sequence, one for the daily challenge.
    static std::string DATA_NOMAL_LEVEL();
    static void SetDATA_NOMAL_LEVEL(const std::string& value);
    static std::string DATA_DAILY_LEVEL();
    static void SetDATA_DAILY_LEVEL(const std::string& value);

    // The caches are emptied by Engine::ResetProcessState(), as if the process had just started.
};

}  // namespace Vialora

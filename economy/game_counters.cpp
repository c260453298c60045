/*
 * Reads and writes two settings in the preferences on each call; the game count is bounded when
 * read, not when written.
 */
#include "economy/game_counters.h"

#include "economy/pref_manager.h"

namespace Vialora {

bool EnableAdsPref() { return PrefManager::GetBool("EnableAds", true); }
void SetEnableAdsPref(bool value) { PrefManager::SetBool("EnableAds", value); }

int TotalGameCountPref() { return PrefManager::GetStoredCount("TOTAL_GAME_COUNT", 0); }
void SetTotalGameCountPref(int value) { PrefManager::SetInt("TOTAL_GAME_COUNT", value); }

}  // namespace Vialora

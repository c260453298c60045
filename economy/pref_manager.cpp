/*
 * Passes each call to the one PreferencesStore instance and adds two rules of its own, for counts
 * and for booleans, on top of the store's ints. Nothing is cached here.
 */
#include "economy/pref_manager.h"

#include <algorithm>

#include "platform/preferences_store.h"

namespace Vialora {

namespace {
Engine::PreferencesStore& Store() { return Engine::PreferencesStore::Instance(); }
}  // namespace

void PrefManager::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
int PrefManager::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
void PrefManager::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
std::string PrefManager::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
bool PrefManager::HasKey(std::string_view key) { return Store().HasKey(key); }
void PrefManager::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void PrefManager::Clear() { Store().DeleteAll(); }

// Clamps the answer and leaves the store as it is; the default is clamped too. A stored
// 2,000,000,000 reads as 1,000,000,000, and two such counts still add up within an int.
int PrefManager::GetStoredCount(std::string_view key, int defaultValue) {
    return std::clamp(GetInt(key, defaultValue), -kMaxStoredCount, kMaxStoredCount);
}

bool PrefManager::GetBool(std::string_view key, bool defaultValue) { return GetInt(key, defaultValue ? 1 : 0) == 1; }
void PrefManager::SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }

}  // namespace Vialora

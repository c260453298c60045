#pragma once
// The game's only door to the preferences store. Keeping every read and write behind these few
// calls means the boolean rule (only a stored 1 is true) lives in exactly one place.
#include <string>
#include <string_view>

namespace Vialora {

class PrefManager {
public:
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    // Forgets every key of the store, not only the ones this game wrote.
    static void Clear();

    // Counts the player earns (coins, items) stay within ±kMaxStoredCount when read, whatever the
    // store holds, so adding a reward to one can never overflow.
    static constexpr int kMaxStoredCount = 1'000'000'000;
    static int GetStoredCount(std::string_view key, int defaultValue);

    // Booleans are ints: written as 1 or 0, and only a stored 1 reads as true (2 or -1 are false).
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static void SetBool(std::string_view key, bool value);
};

}  // namespace Vialora

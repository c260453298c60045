#pragma once
// Everything the game remembers between runs: ints and strings by key, like a component engine's
// player prefs. Reads and writes touch memory only; the runtime calls FlushIfDirty at the end of
// every frame and on pause and quit, so a changed value reaches the disk within a frame.
//
//   auto& prefs = Engine::PreferencesStore::Instance();
//   prefs.Open(persistentDataFolder);          // once at start-up
//   prefs.SetInt("COIN", prefs.GetInt("COIN", 0) + 10);
//
// An int key read as a string (or the other way round) reads as the default, as if absent.
// A value that is neither an int nor a string (or a string whose bytes are not UTF-8) reads as the
// default too; the rest of the file is kept, and a copy of the file as it was is kept aside. A file
// that cannot be parsed at all is kept aside under a new name, logged, and the store starts empty; a
// file that cannot be read for lack of permission is left where it is and never saved over. Nothing
// the player had is ever silently destroyed.
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/preferences_persistence.h"

namespace Engine {

class PreferencesStore {
public:
    using Value = std::variant<int, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    static constexpr std::string_view kFileName = "preferences.json";

    // The store the game uses. Other instances are for tests and tools.
    static PreferencesStore& Instance();

    PreferencesStore() = default;
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    // --- Opening -----------------------------------------------------------------------------
    // Loads "preferences.json" from `folder` (created on the first save). Whatever was open
    // before is closed first. A store that was never opened works in memory and saves nothing.
    void Open(const std::filesystem::path& folder);
    void Open(std::unique_ptr<PreferencesPersistence> persistence);
    // Saves pending changes, then forgets every value and the persistence.
    void Close();
    bool IsOpen() const { return persistence_ != nullptr; }

    // --- Values ------------------------------------------------------------------------------
    int GetInt(std::string_view key, int defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    // Keys and strings must be valid UTF-8 (the file is JSON); anything else is refused with an
    // error in the log and the old value stays.
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    const Values& All() const { return values_; }

    // --- Saving ------------------------------------------------------------------------------
    // Writes now when something changed since the last save. False when the write failed (the
    // changes stay pending and the failure is logged) or when there is nowhere to write.
    bool Save();
    bool IsDirty() const { return dirty_; }
    // The per-frame save. After a failed write it waits a second before trying again, so a full
    // disk costs one attempt per second rather than one per frame.
    void FlushIfDirty();

    // --- The file format ---------------------------------------------------------------------
    // A JSON object mapping each key to an int (32-bit) or a string. Text that is not one JSON
    // object (trailing bytes included) is refused as a whole, with the reason in `error`. A key
    // holding anything else (a fraction, a boolean, null, an int past 32 bits, an array or an
    // object) is left out and described in `skipped`, so one odd value never costs the rest.
    static std::optional<Values> ParseText(std::string_view text, std::string* error = nullptr,
                                           std::vector<std::string>* skipped = nullptr);
    // Indented by `indent` spaces with a final newline; on one line without it for -1.
    static std::string ToText(const Values& values, int indent = 2);

private:
    bool AcceptKey(std::string_view key) const;
    void Put(std::string_view key, Value value);
    void LoadFromPersistence();
    void KeepOriginal(const std::string& text, const std::vector<std::string>& skipped);

    Values values_;
    std::unique_ptr<PreferencesPersistence> persistence_;
    bool dirty_ = false;
    // Set when an unreadable file could not be moved aside, or must stay where it is: saving
    // would overwrite it.
    bool saveBlocked_ = false;
    bool lastSaveFailed_ = false;
    std::chrono::steady_clock::time_point lastFailure_{};
};

}  // namespace Engine

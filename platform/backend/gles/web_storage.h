#pragma once
// Where a browser build keeps what a desktop build keeps in files: the preferences text and the
// daily challenge's save file in localStorage, and the persistent data folder on IndexedDB through
// Emscripten's IDBFS (where earlier builds kept the daily save). Only built for the browser.
#ifdef __EMSCRIPTEN__
#include <filesystem>
#include <functional>
#include <string>

#include "platform/preferences_persistence.h"

namespace Engine {

class LocalStoragePreferencesPersistence : public PreferencesPersistence {
public:
    explicit LocalStoragePreferencesPersistence(std::string key = "vialora.preferences");

    // A browser that refuses access leaves the stored text alone: it is neither moved nor replaced.
    StoredText Load() override;
    // One localStorage write replaces the whole text, so a reload sees the old text or the new one.
    bool Store(std::string_view text, std::string* error) override;
    // Copies the text to "<key>.corrupt-<n>" with the first free n, then removes the original.
    std::optional<std::string> SetAside(std::string* error) override;
    // Writes the text to "<key>.corrupt-<n>" with the first free n; the original stays.
    std::optional<std::string> KeepCopy(std::string_view text, std::string* error) override;
    std::string Location() const override { return "localStorage[\"" + key_ + "\"]"; }

private:
    // Copies `copy` (or, when null, moves the stored text) to the first free "<key>.corrupt-<n>".
    std::optional<std::string> Keep(const char* copy, std::string* error);

    std::string key_;
};

// A save file of the persistent folder (the daily challenge's) kept in localStorage under
// "vialora.<file name>", beside the preferences: one store, written in the order the game writes,
// so a tab that dies never holds a preference that relies on a save the folder had not synced yet.
// Until the first save, what an earlier build kept in the folder's file is read.
class LocalStorageSaveFilePersistence : public PreferencesPersistence {
public:
    explicit LocalStorageSaveFilePersistence(std::filesystem::path file);

    StoredText Load() override;
    bool Store(std::string_view text, std::string* error) override;
    std::optional<std::string> SetAside(std::string* error) override;
    std::optional<std::string> KeepCopy(std::string_view text, std::string* error) override;
    std::string Location() const override { return storage_.Location(); }

private:
    LocalStoragePreferencesPersistence storage_;
    FilePreferencesPersistence earlier_;
    std::optional<std::string> earlierText_;  // what Load read from the folder's file
};

// Mounts IDBFS at `folder` and loads what the browser kept there; `ready` runs once that is done
// (the game must not read the folder before). Later calls of SyncPersistentFolder write changes
// back; they are cheap when nothing changed and never overlap.
void MountPersistentFolder(const std::string& folder, std::function<void()> ready);
void SyncPersistentFolder();

}  // namespace Engine
#endif

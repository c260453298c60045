#pragma once
// Where a browser build keeps what a desktop build keeps in files: the preferences text in
// localStorage, and the persistent data folder (the daily challenge's save file) on IndexedDB
// through Emscripten's IDBFS. Only built for the browser.
#ifdef __EMSCRIPTEN__
#include <functional>
#include <string>

#include "platform/preferences_persistence.h"

namespace Engine {

class LocalStoragePreferencesPersistence : public PreferencesPersistence {
public:
    explicit LocalStoragePreferencesPersistence(std::string key = "vialora.preferences");

    std::optional<std::string> Load(std::string* error) override;
    // One localStorage write replaces the whole text, so a reload sees the old text or the new one.
    bool Store(std::string_view text, std::string* error) override;
    // Copies the text to "<key>.corrupt-<n>" with the first free n, then removes the original.
    std::optional<std::string> SetAside(std::string* error) override;
    std::string Location() const override { return "localStorage[\"" + key_ + "\"]"; }

private:
    std::string key_;
};

// Mounts IDBFS at `folder` and loads what the browser kept there; `ready` runs once that is done
// (the game must not read the folder before). Later calls of SyncPersistentFolder write changes
// back; they are cheap when nothing changed and never overlap.
void MountPersistentFolder(const std::string& folder, std::function<void()> ready);
void SyncPersistentFolder();

}  // namespace Engine
#endif

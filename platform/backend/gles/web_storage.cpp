/*
 * Keeps preferences and save texts in the browser's localStorage, and a mounted folder in step
 * with IndexedDB. The EM_JS storage functions turn browser exceptions into return codes, which the
 * C++ classes translate into results and error messages. Loading a save falls back to a file when
 * localStorage has no entry, so a folder holding that file must be mounted, and its ready callback
 * run, before the load. Storing a save goes to localStorage alone.
 */
#ifdef __EMSCRIPTEN__
#include "platform/backend/gles/web_storage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

#include "platform/debug.h"

namespace {
std::function<void()>& ReadyCallback() {
    static std::function<void()> ready;
    return ready;
}
}  // namespace

extern "C" {

// Every call below returns a malloc'd string (or null) or an int; the browser can refuse storage
// (private mode, quota), so each one catches and reports instead of throwing into the game.
// clang-format off
EM_JS(char*, vialora_storage_get, (const char* key, int* failed), {
    try {
        var v = window.localStorage.getItem(UTF8ToString(key));
        // A null return alone is ambiguous, so this flag tells a missing entry (0) from a refused
        // one (1). The shift turns the byte address into an index of 32-bit ints.
        HEAP32[failed >> 2] = 0;
        if (v === null) return 0;
        var n = lengthBytesUTF8(v) + 1;
        var p = _malloc(n);
        stringToUTF8(v, p, n);
        return p;
    } catch (e) {
        HEAP32[failed >> 2] = 1;
        return 0;
    }
});

EM_JS(int, vialora_storage_set, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, vialora_storage_keep, (const char* key, const char* copy), {
    try {
        var k = UTF8ToString(key);
        // A null copy means the stored entry itself is to be moved; otherwise the given text is
        // kept and the entry stays.
        var v = copy ? UTF8ToString(copy) : window.localStorage.getItem(k);
        if (v === null) return 0;
        var n = 1;
        while (window.localStorage.getItem(k + ".corrupt-" + n) !== null) n++;
        // Written under the first free number before the entry is removed: if the browser refuses
        // the write, the exception skips the removal and the original survives. With copies 1 and
        // 2 present, this one becomes 3.
        window.localStorage.setItem(k + ".corrupt-" + n, v);
        if (!copy) window.localStorage.removeItem(k);
        return n;
    } catch (e) {
        return -1;
    }
});

EM_JS(void, vialora_mount_idbfs, (const char* folder), {
    var dir = UTF8ToString(folder);
    try { FS.mkdirTree(dir); } catch (e) {}
    FS.mount(IDBFS, {}, dir);
    FS.syncfs(true, function(err) {
        if (err) console.warn("The saved game data could not be loaded: " + err);
        // Called after a failed load too, so whoever waits for the folder still goes on.
        Module._vialora_persistent_folder_ready();
    });
});

EM_JS(void, vialora_sync_idbfs, (), {
    if (Module.vialoraSyncing) { Module.vialoraSyncAgain = true; return; }
    Module.vialoraSyncing = true;
    FS.syncfs(false, function done(err) {
        if (err) console.warn("The game data could not be saved: " + err);
        // Requests made during a sync collapse into one more pass, which picks up files changed
        // since the running one began. The busy flag stays set until no pass is pending.
        if (Module.vialoraSyncAgain) {
            Module.vialoraSyncAgain = false;
            FS.syncfs(false, done);
            return;
        }
        Module.vialoraSyncing = false;
    });
});
// clang-format on

EMSCRIPTEN_KEEPALIVE void vialora_persistent_folder_ready() {
    // The slot is emptied before the call, so the callback runs once and may itself register
    // another through a new mount.
    auto ready = std::move(ReadyCallback());
    ReadyCallback() = nullptr;
    if (ready) ready();
}
}

namespace Engine {

LocalStoragePreferencesPersistence::LocalStoragePreferencesPersistence(std::string key) : key_(std::move(key)) {}

StoredText LocalStoragePreferencesPersistence::Load() {
    StoredText result;
    int failed = 0;
    char* raw = vialora_storage_get(key_.c_str(), &failed);
    if (failed) {
        // Private browsing and blocked site data refuse access; what is stored may come back.
        result.error = "the browser refuses access to localStorage";
        result.leaveAlone = true;
        return result;
    }
    if (!raw) return result;
    result.text = std::string(raw);
    std::free(raw);
    return result;
}

bool LocalStoragePreferencesPersistence::Store(std::string_view text, std::string* error) {
    // The copy supplies the terminating zero that a string_view does not promise.
    if (vialora_storage_set(key_.c_str(), std::string(text).c_str())) return true;
    if (error) *error = "the browser refused to store " + std::to_string(text.size()) + " bytes in localStorage";
    return false;
}

std::optional<std::string> LocalStoragePreferencesPersistence::SetAside(std::string* error) {
    return Keep(nullptr, error);
}

std::optional<std::string> LocalStoragePreferencesPersistence::KeepCopy(std::string_view text, std::string* error) {
    return Keep(std::string(text).c_str(), error);
}

std::optional<std::string> LocalStoragePreferencesPersistence::Keep(const char* copy, std::string* error) {
    const int n = vialora_storage_keep(key_.c_str(), copy);
    if (n <= 0) {
        if (error) *error = n == 0 ? "nothing is stored" : "the browser refuses access to localStorage";
        return std::nullopt;
    }
    return "localStorage[\"" + key_ + ".corrupt-" + std::to_string(n) + "\"]";
}

// The directory is left out of the key: a file saves/a.json is stored as vialora.a.json.
LocalStorageSaveFilePersistence::LocalStorageSaveFilePersistence(std::filesystem::path file)
    : storage_("vialora." + file.filename().string()), earlier_(file) {}

StoredText LocalStorageSaveFilePersistence::Load() {
    StoredText stored = storage_.Load();
    earlierText_.reset();
    // The file is read only when localStorage answered and had nothing; a refusal is returned as
    // it is. The remembered text tells SetAside that the loaded save came from the file.
    if (stored.text || !stored.error.empty()) return stored;
    StoredText earlier = earlier_.Load();
    earlierText_ = earlier.text;
    return earlier;
}

bool LocalStorageSaveFilePersistence::Store(std::string_view text, std::string* error) {
    return storage_.Store(text, error);
}

std::optional<std::string> LocalStorageSaveFilePersistence::SetAside(std::string* error) {
    if (!earlierText_) return storage_.SetAside(error);
    // The folder's file is moved into localStorage's kept copies, where the next set-aside goes too.
    std::optional<std::string> kept = storage_.KeepCopy(*earlierText_, error);
    // The file goes only once its copy is stored. Without the sync the removal would stay in
    // memory, and the file would be back after the next mount.
    if (kept) {
        std::error_code ec;
        std::filesystem::remove(earlier_.File(), ec);
        SyncPersistentFolder();
        earlierText_.reset();
    }
    return kept;
}

std::optional<std::string> LocalStorageSaveFilePersistence::KeepCopy(std::string_view text, std::string* error) {
    return storage_.KeepCopy(text, error);
}

void MountPersistentFolder(const std::string& folder, std::function<void()> ready) {
    // Stored before the mount starts, since the mount's completion looks for it there.
    ReadyCallback() = std::move(ready);
    vialora_mount_idbfs(folder.c_str());
}

// Returns before the data has reached IndexedDB; a failure shows only as a console warning.
void SyncPersistentFolder() { vialora_sync_idbfs(); }

}  // namespace Engine
#endif

#pragma once
// Assets that arrive after the first board. The browser build leaves the big files the first board
// does not need (the other backgrounds, the music) out of its first download: the text asset
// "late_assets" lists them, and once the board is on screen they are fetched, each into a folder of
// their own. Until a file is there the game shows a stand-in (the default background) or stays
// silent (the music), and it swaps in the real thing when Arrived is raised. On the desktop there
// is no list, nothing is late, and every lookup here finds nothing.
//
//   auto& late = Engine::LateAssets::Instance();
//   late.Configure("/assets-late", store.LoadText("late_assets"));   // at start-up
//   late.FetchAll(fetch);                                            // once the board shows
//   SpritePtr s = store.LoadSprite(path);
//   if (!s) s = late.LoadSprite(path);                               // there once it has arrived
//   auto sub = Engine::LateAssets::Arrived.Subscribe([](const std::string& path) { /* look again */ });
//
// Paths are the resource store's: forward slashes, no extension, any case. The list is
//   {"files": ["Images/Background/bg 2.jpg", "Sounds/MUSIC_BACKGROUND.ogg"]}
// with the extension, relative to the assets folder; an entry that could leave the folder ("..",
// a leading "/", a backslash, an empty or hidden part) is refused and logged.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/event.h"
#include "platform/resource_store.h"

namespace Engine {

class LateAssets {
public:
    enum class State { NotLate, Pending, Fetching, Arrived, Failed };

    // Fetches `url` into the file `target` (its folder exists) and calls done(true) once the whole
    // file is there, done(false) when it cannot be had. done may be called from any thread, now or later.
    using Fetcher = std::function<void(const std::string& url, const std::filesystem::path& target,
                                       std::function<void(bool)> done)>;

    static LateAssets& Instance();

    // Forgets everything, then takes the list (nothing late when there is none). Arrived files are
    // kept under `root`; `urlBase` is put before each listed file's URL-encoded path.
    void Configure(const std::filesystem::path& root, const std::optional<std::string>& manifest,
                   std::string urlBase = "late/");
    // Fetches every listed file not yet asked for, in the list's order, kMaxInFlight at a time (as
    // a browser would over one connection anyway; hundreds asked for at once would cost the page a
    // long pause just to set them off). Arrivals are handled on the main thread; a fetch that fails
    // is tried once more (a phone's connection drops now and then) before the file counts as failed.
    void FetchAll(Fetcher fetch);
    static constexpr int kMaxInFlight = 6;

    State StateOf(std::string_view path) const;
    // True while the file is listed and has neither arrived nor failed: worth waiting for.
    bool IsComing(std::string_view path) const;
    // True when every listed file whose store path starts with `prefix` (any case) has arrived,
    // and when none is listed: what is made of several files (a bottle skin and its surfaces) is
    // shown only whole.
    bool AllArrivedUnder(std::string_view prefix) const;
    SpritePtr LoadSprite(std::string_view path);
    // The images directly inside `folder` once every listed file under it has arrived; empty before.
    std::vector<SpritePtr> LoadAllSprites(std::string_view folder);
    // The images directly inside `folder` of `store` and of the list together, in natural order of
    // their names; one listed that has not arrived is `standIn`, so a list the game indexes (a cup
    // a month) keeps its length and order while its files come in.
    std::vector<SpritePtr> LoadFolder(ResourceStore& store, std::string_view folder, const SpritePtr& standIn);
    AudioClipPtr LoadAudioClip(std::string_view path);
    size_t Count() const { return files_.size(); }

    // Raised on the main thread with the store path (no extension, as listed) of each file that arrived.
    static inline Event<const std::string&> Arrived;

    // "bg 2.jpg" -> "bg%202.jpg": every byte but letters, digits, '/', '-', '_', '.' and '~' escaped.
    static std::string UrlEncodePath(std::string_view path);

private:
    struct File {
        std::string relative;  // as listed, with the extension
        std::string path;      // the store path: without the extension
        std::string key;       // the store path in lower case, as lookups compare it
        State state = State::Pending;
        int attempts = 0;
    };

    File* Find(std::string_view path);
    const File* Find(std::string_view path) const;
    void Start(size_t index);
    void StartMore();
    void Finish(size_t index, bool ok);

    std::filesystem::path root_;
    std::string urlBase_;
    std::vector<File> files_;
    Fetcher fetch_;
    ResourceStore& Store();
    ResourceStore store_;  // over root_, indexed again at the first lookup after an arrival
    bool stale_ = false;   // files arrived since store_ was indexed: hundreds may come in one frame
    std::unordered_map<std::string, SpritePtr> sprites_;
    std::unordered_map<std::string, std::vector<SpritePtr>> folders_;
    std::unordered_map<std::string, AudioClipPtr> clips_;
    unsigned generation_ = 0;  // a fetch answered after a new Configure is ignored
};

}  // namespace Engine

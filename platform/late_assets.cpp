/*
 * Tracks assets that are fetched after start-up and serves them once they are on disk. Configure
 * reads the list, FetchAll supplies the download function, and StartMore keeps a limited number of
 * fetches going. Each result comes back through the main-thread queue to Finish, which retries,
 * gives up or announces the arrival, then starts more. The loaders return nothing for a file that
 * has not arrived, and cache what they load under a lower-case key.
 */
#include "platform/late_assets.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/debug.h"
#include "platform/main_thread.h"

namespace fs = std::filesystem;

namespace Engine {
namespace {

// Folds ASCII letters only, independent of locale; other bytes pass unchanged.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The list names files to write into the virtual file system and to ask the server for, so an
// entry must stay a plain relative path inside the assets folder.
bool SafeRelative(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    // The comparison includes the end so that a trailing slash is caught: for "a/" the second
    // round starts at 2, finds an empty part and refuses the path.
    while (start <= path.size()) {
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, slash - start);
        if (part.empty() || part.front() == '.') return false;  // "", ".", ".." and hidden files
        start = slash + 1;
    }
    return true;
}

std::string WithoutExtension(const std::string& relative) {
    const size_t slash = relative.rfind('/');
    const size_t dot = relative.rfind('.');
    // A dot before the last slash belongs to a folder: "v1.2/icon" stays whole, while "ui/cat.png"
    // becomes "ui/cat".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return relative;
    return relative.substr(0, dot);
}

}  // namespace

LateAssets& LateAssets::Instance() {
    static LateAssets instance;
    return instance;
}

std::string LateAssets::UrlEncodePath(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so bytes above 127 give a shift result of 8 to 15 and index kHex correctly. A
    // space, 0x20, becomes "%20".
    for (unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

void LateAssets::Configure(const fs::path& root, const std::optional<std::string>& manifest, std::string urlBase) {
    // Fetches still under way carry the old number, so their results are ignored; their indexes
    // would point into the new list.
    ++generation_;
    fetch_ = nullptr;  // the new list is fetched once FetchAll is asked again
    root_ = root;
    urlBase_ = std::move(urlBase);
    files_.clear();
    sprites_.clear();
    folders_.clear();
    clips_.clear();
    store_.SetRoot(root_);
    stale_ = false;
    if (!manifest) return;
    // With exceptions off, malformed text yields a discarded value, which fails the is_object test
    // below.
    const nlohmann::json j = nlohmann::json::parse(*manifest, nullptr, false);
    if (!j.is_object() || !j.contains("files") || !j["files"].is_array()) {
        Debug::LogError("late_assets: expected an object with a \"files\" array; nothing is fetched later");
        return;
    }
    for (const nlohmann::json& entry : j["files"]) {
        if (!entry.is_string() || !SafeRelative(entry.get<std::string>())) {
            Debug::LogError("late_assets: refused entry " + entry.dump() + " (not a plain relative path)");
            continue;
        }
        const std::string relative = entry.get<std::string>();
        // Lookups ignore case and extension, so a later entry that differs only in those is
        // dropped and the first one stays.
        if (Find(WithoutExtension(relative))) continue;
        files_.push_back({relative, WithoutExtension(relative), Lower(WithoutExtension(relative)), State::Pending});
    }
}

void LateAssets::FetchAll(Fetcher fetch) {
    fetch_ = std::move(fetch);
    StartMore();
}

void LateAssets::StartMore() {
    if (!fetch_) return;
    int inFlight = 0;
    // Counted afresh from the states, so there is no separate counter to keep right across retries
    // and Configure.
    for (const File& f : files_) inFlight += f.state == State::Fetching;
    for (size_t i = 0; i < files_.size() && inFlight < kMaxInFlight; ++i)
        if (files_[i].state == State::Pending) {
            Start(i);
            ++inFlight;
        }
}

void LateAssets::Start(size_t index) {
    File& file = files_[index];
    // Set before fetch_ is called, because Finish ignores a file that is not in the Fetching
    // state.
    file.state = State::Fetching;
    ++file.attempts;
    const fs::path target = root_ / file.relative;
    std::error_code ec;
    // An error here is not reported; if the file cannot be written, the check in Finish sees that
    // it is absent.
    fs::create_directories(target.parent_path(), ec);
    const unsigned generation = generation_;
    fetch_(urlBase_ + UrlEncodePath(file.relative), target, [this, index, generation](bool ok) {
        MainThread::Post([this, index, generation, ok] {
            // The generation is compared when the posted task runs, not when the fetch ends, so a
            // Configure between the two is noticed.
            if (generation == generation_) Finish(index, ok);
        });
    });
}

void LateAssets::Finish(size_t index, bool ok) {
    constexpr int kAttempts = 2;
    if (index >= files_.size() || files_[index].state != State::Fetching) return;
    File& file = files_[index];
    std::error_code ec;
    // A reported success is not enough: the file must also exist at its target.
    if (!ok || !fs::is_regular_file(root_ / file.relative, ec)) {
        if (file.attempts < kAttempts) {
            Debug::Log("The late asset '" + file.relative + "' did not come; asking again");
            // The retry keeps its slot, so StartMore is not called. With kAttempts at 2, a first
            // failure finds attempts at 1 and asks again; a second finds 2 and gives up.
            Start(index);
            return;
        }
        file.state = State::Failed;
        Debug::LogError("The late asset '" + file.relative + "' could not be fetched; the game goes on without it");
        StartMore();
        return;
    }
    file.state = State::Arrived;
    // The store indexes once per root, so it looks again before the next lookup; what was loaded
    // from it stays cached here.
    stale_ = true;
    Debug::Log("Late asset arrived: " + file.relative);
    const std::string path = file.path;  // a handler may Configure again
    const unsigned generation = generation_;
    Arrived.Invoke(path);
    // If a handler configured a new list, that list waits for its own FetchAll.
    if (generation == generation_) StartMore();
}

ResourceStore& LateAssets::Store() {
    // The flag delays re-indexing to the next lookup, so several arrivals in a row cost one
    // SetRoot.
    if (stale_) {
        stale_ = false;
        store_.SetRoot(root_);
    }
    return store_;
}

LateAssets::File* LateAssets::Find(std::string_view path) {
    const std::string key = Lower(path);
    for (File& f : files_)
        if (f.key == key) return &f;
    return nullptr;
}

const LateAssets::File* LateAssets::Find(std::string_view path) const {
    return const_cast<LateAssets*>(this)->Find(path);
}

LateAssets::State LateAssets::StateOf(std::string_view path) const {
    const File* f = Find(path);
    // NotLate means the path is not on the list, which differs from Failed: listed but given up
    // on.
    return f ? f->state : State::NotLate;
}

bool LateAssets::IsComing(std::string_view path) const {
    const State s = StateOf(path);
    return s == State::Pending || s == State::Fetching;
}

bool LateAssets::AllArrivedUnder(std::string_view prefix) const {
    const std::string key = Lower(prefix);
    // One pending or failed file is enough for false. A prefix that matches no entry gives true,
    // so callers who care must check that something is listed.
    for (const File& f : files_)
        if (f.state != State::Arrived && f.key.starts_with(key)) return false;
    return true;
}

std::vector<SpritePtr> LateAssets::LoadAllSprites(std::string_view folder) {
    std::string prefix(folder);
    // The slash keeps "art/cat" from also matching files in "art/cats".
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    bool listed = false;
    const std::string key = Lower(prefix);
    for (const File& f : files_) listed = listed || f.key.starts_with(key);
    if (!listed || !AllArrivedUnder(prefix)) return {};
    if (auto it = folders_.find(key); it != folders_.end()) return it->second;
    std::vector<SpritePtr> sprites = Store().LoadAllSprites(folder);
    // An empty result is not cached, so the next call looks again.
    if (!sprites.empty()) folders_[key] = sprites;
    return sprites;
}

SpritePtr LateAssets::LoadSprite(std::string_view path) {
    // The file may be half written while it is being fetched, so the store is not asked before
    // arrival.
    if (StateOf(path) != State::Arrived) return nullptr;
    const std::string key = Lower(path);
    if (auto it = sprites_.find(key); it != sprites_.end()) return it->second;
    SpritePtr sprite = Store().LoadSprite(path);
    if (sprite) sprites_[key] = sprite;
    return sprite;
}

// Merges the sprites in the given store with the late ones listed for the same folder, in natural
// name order. A late file that has not loaded is represented by standIn, which holds its place in
// the order; with a null standIn it is left out.
std::vector<SpritePtr> LateAssets::LoadFolder(ResourceStore& store, std::string_view folder, const SpritePtr& standIn) {
    // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole path is the name.
    const auto name = [](std::string_view path) { return path.substr(path.rfind('/') + 1); };
    std::vector<std::pair<std::string, SpritePtr>> named;
    for (SpritePtr& sprite : store.LoadAllSprites(folder)) named.emplace_back(std::string(name(sprite->name)), sprite);
    const std::string inside = Lower(folder) + "/";
    for (const File& f : files_) {
        const std::string& key = f.key;
        // A further slash means the file lies in a subfolder, and only direct entries are wanted.
        if (!key.starts_with(inside) || key.find('/', inside.size()) != std::string::npos) continue;
        SpritePtr sprite = LoadSprite(f.path);
        if (sprite || standIn) named.emplace_back(std::string(name(f.path)), sprite ? sprite : standIn);
    }
    // Stable, so where names compare equal the given store's sprite stays ahead of the late one.
    std::stable_sort(named.begin(), named.end(),
                     [](const auto& a, const auto& b) { return ResourceStore::NaturalLess(a.first, b.first); });
    std::vector<SpritePtr> sprites;
    for (auto& [n, sprite] : named) sprites.push_back(std::move(sprite));
    return sprites;
}

AudioClipPtr LateAssets::LoadAudioClip(std::string_view path) {
    if (StateOf(path) != State::Arrived) return nullptr;
    const std::string key = Lower(path);
    if (auto it = clips_.find(key); it != clips_.end()) return it->second;
    AudioClipPtr clip = Store().LoadAudioClip(path);
    // A failed load is not cached, so a later call tries again.
    if (clip) clips_[key] = clip;
    return clip;
}

}  // namespace Engine

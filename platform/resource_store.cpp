/*
 * Turns a folder of asset files into lookups by lower-case path without extension, and builds
 * sprites and clips on first request. SetRoot walks the folder once, sorts what it finds so that
 * one file wins for each path and kind, and fills entries_ and folders_. The Load methods then
 * consult only those maps and open just the file chosen there. Sprites and clips are stored in
 * their caches when their headers can be read, while text is read again on each call. Find leaves
 * the lowered path in lookup_, which LoadSprite uses straight afterwards as its cache key.
 */
#include "platform/resource_store.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <system_error>
#include <tuple>

#include "platform/atomic_file.h"
#include "platform/debug.h"

namespace fs = std::filesystem;

namespace Engine {
namespace {

enum class Kind { Text, Sprite, Audio };

// Changes ASCII letters only, so bytes of UTF-8 names pass through untouched and a lowered string
// keeps its length. SetRoot depends on that when it cuts the extension off by size.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string ToLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Lower(c);
    return out;
}

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The extensions a kind answers to, best first: when "lv3.json" and "lv3.txt" both exist the
// JSON one wins, every time, on every machine.
std::optional<std::pair<Kind, int>> KindOf(std::string_view lowerExtension) {
    if (lowerExtension == ".json") return std::pair{Kind::Text, 0};
    if (lowerExtension == ".txt") return std::pair{Kind::Text, 1};
    // Any format stb_image decodes will do; photographic art ships smaller as JPEG.
    if (lowerExtension == ".png") return std::pair{Kind::Sprite, 0};
    if (lowerExtension == ".jpg") return std::pair{Kind::Sprite, 1};
    if (lowerExtension == ".jpeg") return std::pair{Kind::Sprite, 2};
    if (lowerExtension == ".wav") return std::pair{Kind::Audio, 0};
    if (lowerExtension == ".ogg") return std::pair{Kind::Audio, 1};
    return std::nullopt;
}

// One indexed file before duplicates are settled. A lower rank is preferred, and relative keeps
// the spelling on disk for the tie-break and the log.
struct Candidate {
    std::string key;
    Kind kind;
    int rank;
    std::string relative;
    fs::path file;
};

// The key of the folder directly holding the file: "images/bottle/a" gives "images/bottle", and
// "a" gives the empty string, which stands for the root.
std::string FolderOf(const std::string& key) {
    const size_t slash = key.rfind('/');
    return slash == std::string::npos ? std::string() : key.substr(0, slash);
}

// The type test has to come first, because get<double>() throws on a string or an array.
bool FiniteNumber(const nlohmann::json& j) { return j.is_number() && std::isfinite(j.get<double>()); }

// A broken sidecar is a content mistake that only shows here, so it is logged; the sprite
// itself is fine and keeps the defaults.
void ApplySidecar(const fs::path& image, Sprite& sprite) {
    // Appended to the whole file name, so "a.png" and "a.jpg" each have their own settings file,
    // "a.png.meta.json" and "a.jpg.meta.json".
    fs::path sidecar = image;
    sidecar += ".meta.json";
    std::optional<std::string> text = ReadWholeFile(sidecar);
    if (!text) return;
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test catches.
    const nlohmann::json meta = nlohmann::json::parse(*text, nullptr, false);
    if (meta.is_discarded() || !meta.is_object()) {
        Debug::LogError("Sprite settings '" + sidecar.string() + "' are not a JSON object; using the defaults");
        return;
    }
    // The two members are checked separately, so a bad pixelsPerUnit is logged without losing a
    // good pivot.
    if (auto it = meta.find("pixelsPerUnit"); it != meta.end()) {
        if (FiniteNumber(*it) && it->get<double>() > 0)
            sprite.pixelsPerUnit = it->get<float>();
        else
            Debug::LogError("Sprite settings '" + sidecar.string() + "': pixelsPerUnit must be a positive number");
    }
    if (auto it = meta.find("pivot"); it != meta.end()) {
        if (it->is_array() && it->size() == 2 && FiniteNumber((*it)[0]) && FiniteNumber((*it)[1]))
            sprite.pivot = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        else
            Debug::LogError("Sprite settings '" + sidecar.string() + "': pivot must be two numbers [x, y]");
    }
}

// One id per image file for the life of the process: two stores (or one re-rooted) that load the
// same file give it the same id, so a texture uploaded once stays valid for both.
uint32_t TextureIdOf(const fs::path& file) {
    static std::unordered_map<std::string, uint32_t> ids;
    // The size is taken before the insertion, so the first file gets 1, the next 2, and 0 is never
    // handed out by this count. Nothing is erased from the map, which keeps the ids distinct; a
    // known file keeps its old id.
    auto [it, added] = ids.try_emplace(file.string(), static_cast<uint32_t>(ids.size() + 1));
    return it->second;
}

}  // namespace

ResourceStore& ResourceStore::Instance() {
    static ResourceStore instance;
    return instance;
}

bool ResourceStore::SetRoot(const fs::path& root) {
    // Cleared before the new root is checked, so a failed call leaves an empty store rather than
    // the old content. Sprites and clips that callers still hold live on through their shared
    // pointers.
    entries_.clear();
    folders_.clear();
    sprites_.clear();
    clips_.clear();
    std::error_code ec;
    root_ = fs::absolute(root, ec);
    if (ec || !fs::is_directory(root_, ec)) return false;

    std::vector<Candidate> candidates;
    fs::recursive_directory_iterator it(root_, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Hidden entries are tool leftovers (.git, .DS_Store, half-written temporary files).
        if (!name.empty() && name[0] == '.') {
            // Skipping a hidden folder's own entry is not enough: without this call the walk would
            // still descend into it.
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec)) continue;
        const std::string relative = it->path().lexically_relative(root_).generic_string();
        const std::string lower = ToLower(relative);
        // Settings files end in ".json", so they would otherwise be indexed as text under keys
        // such as "images/a.png.meta".
        if (EndsWith(lower, ".png.meta.json") || EndsWith(lower, ".jpg.meta.json") ||
            EndsWith(lower, ".jpeg.meta.json"))
            continue;
        const std::string extension = ToLower(it->path().extension().string());
        std::optional<std::pair<Kind, int>> kind = KindOf(extension);
        if (!kind || relative.size() == extension.size()) continue;
        candidates.push_back(
            {lower.substr(0, lower.size() - extension.size()), kind->first, kind->second, relative, it->path()});
    }

    // Directory order is unspecified, so the sort decides the winner: files with the same key and
    // kind become neighbours, best rank first. Names that differ only in case fall back to byte
    // order, so "Lv3.json" beats "lv3.json".
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return std::tie(a.key, a.kind, a.rank, a.relative) < std::tie(b.key, b.kind, b.rank, b.relative);
    });
    const Candidate* winner = nullptr;
    for (const Candidate& c : candidates) {
        if (winner && winner->key == c.key && winner->kind == c.kind) {
            Debug::Log("ResourceStore: '" + winner->relative + "' and '" + c.relative +
                       "' are the same resource; using '" + winner->relative + "'");
            continue;
        }
        winner = &c;
        // Kinds share an entry: "a.json" and "a.png" both fill the one for "a", each in its own
        // field.
        Entry& entry = entries_[c.key];
        switch (c.kind) {
            case Kind::Text: entry.text = c.file; break;
            case Kind::Audio: entry.audio = c.file; break;
            case Kind::Sprite:
                entry.sprite = c.file;
                folders_[FolderOf(c.key)].push_back(c.key);
                break;
        }
    }
    for (auto& [folder, keys] : folders_) {
        // Keys in one list share the folder prefix, so only the part after it and its slash is
        // compared. For "images" the skip is 7, and for the root it is 0.
        const size_t skip = folder.empty() ? 0 : folder.size() + 1;
        std::sort(keys.begin(), keys.end(), [skip](const std::string& a, const std::string& b) {
            return NaturalLess(std::string_view(a).substr(skip), std::string_view(b).substr(skip));
        });
    }
    return true;
}

const ResourceStore::Entry* ResourceStore::Find(std::string_view path) const {
    // On this file system a backslash is an ordinary letter of a file name; a caller who writes
    // one means a Windows separator, and that must not find anything by accident.
    if (path.find('\\') != std::string_view::npos) return nullptr;
    auto it = entries_.find(Lowered(path));
    return it == entries_.end() ? nullptr : &it->second;
}

// The result refers to lookup_ and holds only until the next call, which overwrites it.
const std::string& ResourceStore::Lowered(std::string_view path) const {
    lookup_.assign(path);
    for (char& c : lookup_) c = Lower(c);
    return lookup_;
}

std::optional<std::string> ResourceStore::LoadText(std::string_view path) const {
    const Entry* entry = Find(path);
    // An entry exists as soon as one kind is present, so an empty path means that this kind is
    // missing.
    if (!entry || entry->text.empty()) return std::nullopt;
    return ReadWholeFile(entry->text);
}

SpritePtr ResourceStore::MakeSprite(const std::string& key, std::string name, const fs::path& file) {
    int width = 0, height = 0, components = 0;
    // stbi_info reads the dimensions without decoding the pixels. A failure is not cached, so a
    // later request tries the file again.
    if (!stbi_info(file.c_str(), &width, &height, &components) || width <= 0 || height <= 0) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->file = file;
    sprite->width = width;
    sprite->height = height;
    sprite->textureId = TextureIdOf(file);
    ApplySidecar(file, *sprite);
    // Cached before the callback runs, so a callback that asks for the same sprite gets this one
    // instead of making another.
    sprites_[key] = sprite;
    if (spriteMade_) spriteMade_(*sprite);
    return sprite;
}

SpritePtr ResourceStore::LoadSprite(std::string_view path) {
    const Entry* entry = Find(path);
    if (!entry || entry->sprite.empty()) return nullptr;
    if (auto it = sprites_.find(lookup_); it != sprites_.end()) return it->second;
    // The key is copied because the callback inside MakeSprite may use the store and overwrite
    // lookup_. The name keeps the spelling of the first caller; later callers share it even if
    // they use other case.
    return MakeSprite(std::string(lookup_), std::string(path), entry->sprite);
}

std::vector<SpritePtr> ResourceStore::LoadAllSprites(std::string_view folder) {
    // Without the leading-slash test, "/" would lose its only character below and list the root
    // folder.
    if (folder.find('\\') != std::string_view::npos || (!folder.empty() && folder.front() == '/')) return {};
    if (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
    auto it = folders_.find(ToLower(folder));
    if (it == folders_.end()) return {};

    std::vector<SpritePtr> sprites;
    sprites.reserve(it->second.size());
    for (const std::string& key : it->second) {
        SpritePtr sprite;
        if (auto cached = sprites_.find(key); cached != sprites_.end()) {
            sprite = cached->second;
        } else {
            // at() finds the key because SetRoot adds a key to folders_ only together with its
            // sprite entry.
            const fs::path& file = entries_.at(key).sprite;
            const std::string stem = file.stem().string();
            sprite = MakeSprite(key, folder.empty() ? stem : std::string(folder) + "/" + stem, file);
        }
        // An image whose header cannot be read is left out, so the result can be shorter than the
        // folder's list and holds no null pointers.
        if (sprite) sprites.push_back(std::move(sprite));
    }
    return sprites;
}

AudioClipPtr ResourceStore::LoadAudioClip(std::string_view path) {
    const Entry* entry = Find(path);
    if (!entry || entry->audio.empty()) return nullptr;
    const std::string key = ToLower(path);
    if (auto it = clips_.find(key); it != clips_.end()) return it->second;
    auto clip = std::make_shared<AudioClip>();
    // Only a clip whose header was read gets cached and passed to DecodeAhead; after a failure the
    // next call starts over.
    if (!ReadAudioClipHeader(entry->audio, *clip)) return nullptr;
    clip->name = std::string(path);
    clips_[key] = clip;
    DecodeAhead(clip);
    return clip;
}

bool ResourceStore::NaturalLess(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            // Digit runs stay text, so their length cannot overflow a number. For "frame2" and
            // "frame10" the runs have lengths 1 and 2, so "frame2" comes first; "10" and "12" tie
            // on length and are decided by their digits. "007" and "7" count as equal, and the
            // scan moves on past both.
            size_t si = i, sj = j;
            while (si < a.size() && a[si] == '0') ++si;
            while (sj < b.size() && b[sj] == '0') ++sj;
            size_t ei = si, ej = sj;
            while (ei < a.size() && IsDigit(a[ei])) ++ei;
            while (ej < b.size() && IsDigit(b[ej])) ++ej;
            // Without leading zeros, a longer run is a bigger number; equal lengths compare digit by digit.
            if (ei - si != ej - sj) return ei - si < ej - sj;
            if (int c = a.substr(si, ei - si).compare(b.substr(sj, ej - sj)); c != 0) return c < 0;
            i = ei;
            j = ej;
            continue;
        }
        const char ca = Lower(a[i]), cb = Lower(b[j]);
        if (ca != cb) return ca < cb;
        ++i;
        ++j;
    }
    // When one name runs out first, it goes first: "a" comes before "a1".
    if (i < a.size() || j < b.size()) return i == a.size();
    // Same in every way that matters to a reader ("01" and "1", "A" and "a"): any fixed order will do.
    return a < b;
}

}  // namespace Engine

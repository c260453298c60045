#pragma once
// Read-only assets packed with the game, addressed like "Levels/lv12" or "Images/Bottle/bottle-1_front":
// forward slashes, no extension, letters in any case (ASCII). The kind of the call picks the file:
//   text  .json or .txt      sprite  .png, .jpg or .jpeg (plus an optional "<name>.<ext>.meta.json")
//   audio .wav or .ogg
// Only files found under the root when SetRoot indexed it exist for the store, so a path with
// "..", a leading "/" or a backslash simply finds nothing. Missing or unreadable files give
// nothing back and log nothing; the callers know what the absence means to them.
//
// A sprite sidecar looks like {"pixelsPerUnit": 200, "pivot": [0.5, 0]}; both members are
// optional (100 and the centre). Sprites and clips are cached: the same path, in any case,
// returns the same pointer until the next SetRoot.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio_clip.h"
#include "platform/sprite.h"

namespace Engine {

class ResourceStore {
public:
    // The store the game uses. Other instances are for tests and tools.
    static ResourceStore& Instance();

    // Indexes every file under `root` once and drops the caches. False (and an empty store)
    // when `root` is not a folder.
    bool SetRoot(const std::filesystem::path& root);
    const std::filesystem::path& Root() const { return root_; }

    std::optional<std::string> LoadText(std::string_view path) const;
    SpritePtr LoadSprite(std::string_view path);
    // The images directly inside `folder`, in natural order of their names ("2" before "10",
    // "frame2" before "frame10"); empty when there are none.
    std::vector<SpritePtr> LoadAllSprites(std::string_view folder);
    AudioClipPtr LoadAudioClip(std::string_view path);

    // True when a is before b in natural order: digit runs compare by value, other text
    // without regard to case.
    static bool NaturalLess(std::string_view a, std::string_view b);

    // Called with each sprite as the store makes it (once per file and root), so a backend can
    // start work on its image long before the first draw; empty for none.
    void SetSpriteMade(std::function<void(const Sprite&)> made) { spriteMade_ = std::move(made); }

private:
    struct Entry {
        std::filesystem::path text, sprite, audio;
    };

    const Entry* Find(std::string_view path) const;
    const std::string& Lowered(std::string_view path) const;
    SpritePtr MakeSprite(const std::string& key, std::string name, const std::filesystem::path& file);
    void AddFile(const std::filesystem::path& file, const std::string& relative);

    std::filesystem::path root_;
    std::unordered_map<std::string, Entry> entries_;                     // lower-case path without extension
    std::unordered_map<std::string, std::vector<std::string>> folders_;  // lower-case folder -> sprite keys, sorted
    std::unordered_map<std::string, SpritePtr> sprites_;
    std::unordered_map<std::string, AudioClipPtr> clips_;
    // The lower-cased path of the lookup in progress, kept so a lookup of a loaded sprite (several
    // per pour) lowers into storage it already has instead of a fresh string.
    mutable std::string lookup_;
    std::function<void(const Sprite&)> spriteMade_;
};

}  // namespace Engine

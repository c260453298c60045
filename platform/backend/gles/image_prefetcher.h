#pragma once
// Images decoded ahead of their first draw, on worker threads, so the main thread only uploads.
//
//   ImagePrefetcher::Instance().Start(file);   // when the sprite is loaded: a worker decodes it
//   ...
//   if (auto ready = ImagePrefetcher::Instance().Take(file)) ...  // at the first draw; waits if
//                                                                  // the worker is still at it
//
// Attach(store) starts every sprite the store makes from then on. What is started and not yet
// taken stays bounded (kMaxHeldBytes, counted from the moment it is started, so a scene that
// makes a hundred sprites at once cannot run past it): past that, images are left for the draw to
// decode as before. Large images (backgrounds) are not counted: there are few, and each is made
// only down from the level that covers the screen (SetScreenSize), a quarter of a full-HD picture
// on a 540 × 960 window.
// In the browser there are no worker threads: Start does nothing and every draw decodes its own.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/backend/gles/texture_cache.h"

namespace Engine {

class ResourceStore;

class ImagePrefetcher {
public:
    // A scene loads sprites it draws only later (the pop-ups' art, a skin tried out after the
    // first frame): held fully prepared, they would be most of the game's memory at its start.
    static constexpr size_t kMaxHeldBytes = size_t{8} << 20;

    static ImagePrefetcher& Instance();
    ImagePrefetcher() = default;
    ~ImagePrefetcher();
    ImagePrefetcher(const ImagePrefetcher&) = delete;
    ImagePrefetcher& operator=(const ImagePrefetcher&) = delete;

    // Every sprite the store makes is started as it is made.
    void Attach(ResourceStore& store);

    // Starts decoding the file on a worker, unless it was started before (and not yet taken);
    // width × height are the image's, for the room it will take.
    void Start(const std::filesystem::path& file, int width = 0, int height = 0);
    // What a prepared atlas image of that size takes (its padding and levels in).
    static size_t PreparedBytes(int width, int height);
    // The size large images are made for from now on (the window's, then the framebuffer's).
    void SetScreenSize(int width, int height);
    // The prepared image of a started file, once the worker has it (this waits); nothing when the
    // file was never started, was refused for room, or its worker failed unexpectedly. A file that
    // cannot be read comes back with width 0, as TextureCache::Prepare gives it.
    std::optional<PreparedImage> Take(const std::filesystem::path& file);
    // Files started and not yet taken.
    size_t Pending() const;

private:
    struct Job {
        bool done = false, failed = false;
        PreparedImage image;
        size_t bytes = 0;
    };
    void Work();

    mutable std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::deque<std::string> queue_;
    std::unordered_map<std::string, Job> jobs_;
    std::vector<std::thread> workers_;
    size_t heldBytes_ = 0;
    int screenWidth_ = 0, screenHeight_ = 0;
    bool stopping_ = false;
};

}  // namespace Engine

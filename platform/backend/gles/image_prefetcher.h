#pragma once
// Images decoded ahead of their first draw, on worker threads, so the main thread only uploads.
//
//   ImagePrefetcher::Instance().Start(file);   // when the sprite is loaded: a worker decodes it
//   ...
//   if (auto ready = ImagePrefetcher::Instance().Take(file)) ...  // at the first draw; waits if
//                                                                  // the worker is still at it
//
// Attach(store) starts every sprite the store makes from then on. What is started and never taken
// stays bounded (kMaxHeldBytes): past that, images are left for the draw to decode as before.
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
    static constexpr size_t kMaxHeldBytes = size_t{96} << 20;

    static ImagePrefetcher& Instance();
    ImagePrefetcher() = default;
    ~ImagePrefetcher();
    ImagePrefetcher(const ImagePrefetcher&) = delete;
    ImagePrefetcher& operator=(const ImagePrefetcher&) = delete;

    // Every sprite the store makes is started as it is made.
    void Attach(ResourceStore& store);

    // Starts decoding the file on a worker, unless it was started before (and not yet taken).
    void Start(const std::filesystem::path& file);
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
    bool stopping_ = false;
};

}  // namespace Engine

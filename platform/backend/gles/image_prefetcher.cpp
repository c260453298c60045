/*
 * Keeps a table of decode jobs, keyed by path, which worker threads fill and Take empties. Start
 * enters a job and queues its path, Work decodes it with the lock released and marks it done, and
 * Take waits for that mark before removing the job. The table, the queue, the byte total and the
 * stop flag are shared between threads, so they are touched only with mutex_ held.
 */
#include "platform/backend/gles/image_prefetcher.h"

#include <algorithm>
#include <exception>

#include "platform/resource_store.h"
#include "platform/sprite.h"

namespace Engine {
namespace {

size_t BytesOf(const PreparedImage& image) {
    size_t n = 0;
    for (const auto& level : image.levels) n += level.size();
    return n;
}

}  // namespace

ImagePrefetcher& ImagePrefetcher::Instance() {
    static ImagePrefetcher instance;
    return instance;
}

ImagePrefetcher::~ImagePrefetcher() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
        // Nobody waits on these any more, but nobody must be left waiting either.
        for (auto& [file, job] : jobs_)
            if (!job.done) job.done = job.failed = true;
    }
    wake_.notify_all();
    finished_.notify_all();
    // Joined after the lock is released: a worker needs mutex_ to wake or to finish its decode,
    // and only then sees stopping_.
    for (std::thread& t : workers_) t.join();
}

void ImagePrefetcher::Attach(ResourceStore& store) {
    store.SetSpriteMade([this](const Sprite& sprite) { Start(sprite.file, sprite.width, sprite.height); });
}

size_t ImagePrefetcher::PreparedBytes(int width, int height) {
    const size_t padded = static_cast<size_t>(std::max(width, 0) + 2 * TextureCache::kPadding) *
                          static_cast<size_t>(std::max(height, 0) + 2 * TextureCache::kPadding) * 4;
    // Each level has a quarter of the bytes of the one above, and 1/4 + 1/16 + ... comes to a
    // third.
    return padded + padded / 3;  // and its smaller levels
}

void ImagePrefetcher::Start(const std::filesystem::path& file, int width, int height) {
#ifdef __EMSCRIPTEN__
    (void)file;
    (void)width;
    (void)height;
#else
    std::lock_guard lock(mutex_);
    const bool large = width > TextureCache::kMaxAtlasSide || height > TextureCache::kMaxAtlasSide;
    const size_t bytes = large ? 0 : PreparedBytes(width, height);
    if (stopping_ || heldBytes_ + bytes > kMaxHeldBytes) return;
    auto [it, added] = jobs_.try_emplace(file.string());
    if (!added) return;
    it->second.bytes = bytes;
    heldBytes_ += bytes;
    queue_.push_back(it->first);
    // Enough workers to decode a background and the board's art side by side, and never all the cores.
    const size_t wanted = std::clamp<size_t>(std::thread::hardware_concurrency(), 2, 5) - 1;
    if (workers_.size() < wanted) {
        try {
            // If this throws while other workers exist, the job stays queued and one of them takes
            // it.
            workers_.emplace_back([this] { Work(); });
        } catch (const std::exception&) {
            // No thread to be had: the draw decodes the image itself, as it always could.
            if (workers_.empty()) {
                queue_.pop_back();
                jobs_.erase(it);
                return;
            }
        }
    }
    wake_.notify_one();
#endif
}

std::optional<PreparedImage> ImagePrefetcher::Take(const std::filesystem::path& file) {
    std::unique_lock lock(mutex_);
    if (jobs_.empty()) return std::nullopt;
    auto it = jobs_.find(file.string());
    if (it == jobs_.end()) return std::nullopt;
    // The wait releases mutex_, without which the worker could not store its result.
    finished_.wait(lock, [&] { return it->second.done; });
    std::optional<PreparedImage> out;
    if (!it->second.failed) out = std::move(it->second.image);
    heldBytes_ -= it->second.bytes;
    jobs_.erase(it);
    return out;
}

void ImagePrefetcher::SetScreenSize(int width, int height) {
    std::lock_guard lock(mutex_);
    screenWidth_ = width;
    screenHeight_ = height;
}

size_t ImagePrefetcher::Pending() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

void ImagePrefetcher::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        const std::string file = std::move(queue_.front());
        queue_.pop_front();
        // Copied while locked, since SetScreenSize may change them during the decode.
        const int coverWidth = screenWidth_, coverHeight = screenHeight_;
        lock.unlock();
        PreparedImage image;
        bool failed = false;
        try {
            image = TextureCache::Prepare(file, coverWidth, coverHeight);
        } catch (const std::exception&) {
            failed = true;  // out of memory, most likely: the draw tries again itself
        }
        lock.lock();
        // The destructor has already marked the jobs done, so a late result is dropped.
        if (stopping_) return;
        // The entry is still there: Take erases a job only once it is done, and Start never
        // replaces one.
        Job& job = jobs_[file];
        job.image = std::move(image);
        job.failed = failed;
        // The size estimated by Start gives way to the real size of the levels, which Take later
        // subtracts.
        heldBytes_ -= job.bytes;
        job.bytes = BytesOf(job.image);
        job.done = true;
        heldBytes_ += job.bytes;
        finished_.notify_all();
    }
}

}  // namespace Engine

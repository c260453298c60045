/*
 * Workers draw job indices from a shared atomic counter until it passes count or a job throws,
 * while the caller waits on a condition variable and wakes about every 100 ms to report progress.
 * The mutex guards the running count and the first exception.
 */
#include "content/parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace Vialora::Content {

void ParallelFor(std::size_t count, int threads, const std::function<void(std::size_t)>& job,
                 const std::function<void(std::size_t, std::size_t)>& progress) {
    if (threads <= 0) threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    // A count of 0 still starts one worker, which finds no job and ends.
    threads =
        static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(threads), std::max<std::size_t>(count, 1)));

    std::atomic<std::size_t> next{0}, done{0};
    std::atomic<bool> failed{false};
    std::exception_ptr error;
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t running = 0;
    auto work = [&] {
        while (!failed) {
            std::size_t i = next++;
            if (i >= count) break;
            try {
                job(i);
            } catch (...) {
                std::lock_guard lock(mutex);
                if (!error) error = std::current_exception();
                // Stops further jobs from being taken; those already under way run to their end.
                failed = true;
            }
            ++done;
        }
        std::lock_guard lock(mutex);
        if (--running == 0) finished.notify_all();
    };

    // The calling thread only watches, so progress reports keep coming while every worker is busy.
    running = static_cast<std::size_t>(threads);
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        try {
            pool.emplace_back(work);
        } catch (...) {
            // No more threads to be had: the ones running finish the jobs, or none started at all.
            std::lock_guard lock(mutex);
            // If the sixth of 8 threads fails to start, t is 5 and 3 are taken off.
            running -= static_cast<std::size_t>(threads - t);
            if (t == 0) throw;
            break;
        }
    }
    {
        std::unique_lock lock(mutex);
        while (!finished.wait_for(lock, std::chrono::milliseconds(100), [&] { return running == 0; })) {
            if (progress) {
                // Released during the callback so that workers can record their end meanwhile.
                lock.unlock();
                progress(done, count);
                lock.lock();
            }
        }
    }
    for (auto& t : pool) t.join();
    if (error) std::rethrow_exception(error);
    if (progress) progress(done, count);
}

}  // namespace Vialora::Content

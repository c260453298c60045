/*
 * Hands closures from other threads to the one that calls Drain. Posted closures collect under a
 * lock, and Drain takes the whole batch and runs it in order.
 */
#include "platform/main_thread.h"

#include <mutex>
#include <vector>

#include "platform/errors.h"
#include "platform/process_state.h"

namespace Engine {

namespace {
struct Queue {
    // Guards posted; running is touched by Drain alone.
    std::mutex mutex;
    std::vector<std::function<void()>> posted;
    std::vector<std::function<void()>> running;  // kept between drains so a steady trickle does not allocate
};
Queue& Q() {
    static Queue q;
    return q;
}
const ResetHook kForgetQueue{"main-thread queue", [] { MainThread::Clear(); }};
}  // namespace

void MainThread::Post(std::function<void()> fn) {
    if (!fn) return;
    Queue& q = Q();
    std::lock_guard lock(q.mutex);
    q.posted.push_back(std::move(fn));
}

std::size_t MainThread::Drain() {
    Queue& q = Q();
    {
        std::lock_guard lock(q.mutex);
        if (q.posted.empty()) return 0;
        // Swapping under the lock and running outside it lets a closure call Post without
        // deadlock; what it posts waits for the next Drain.
        q.running.swap(q.posted);
    }
    const std::size_t n = q.running.size();
    for (auto& fn : q.running) CallGuarded("main-thread call", [&] { fn(); });
    q.running.clear();
    return n;
}

std::size_t MainThread::Pending() {
    Queue& q = Q();
    std::lock_guard lock(q.mutex);
    return q.posted.size();
}

void MainThread::Clear() {
    Queue& q = Q();
    std::lock_guard lock(q.mutex);
    q.posted.clear();
}

}  // namespace Engine

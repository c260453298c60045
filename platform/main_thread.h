#pragma once
// The main-thread queue. All game code runs on the thread that steps the runtime; an SDK or a
// worker thread that has something to say posts a closure here, and the frame loop runs it at a
// fixed point of the frame (after input, before the pending Starts: see runtime.h):
//
//   // on the push SDK's thread:
//   Engine::MainThread::Post([token] { OnTokenReceived(token); });
//
// Post may be called from any thread at any time, also while the queue is being drained: closures
// posted during a drain run in the next frame, in the order they were posted. A closure that
// throws is logged and the rest still run. A closure that touches a component should carry a
// liveness guard (platform/alive.h): the component may be gone by the time the frame drains it.
#include <cstddef>
#include <functional>

namespace Engine {

class MainThread {
public:
    static void Post(std::function<void()> fn);
    // Runs what was posted before this call; returns how many ran. The runtime calls it once per frame.
    static std::size_t Drain();
    static std::size_t Pending();
    // Forgets what is queued (a relaunch in the same process).
    static void Clear();
};

}  // namespace Engine

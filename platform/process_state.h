#pragma once
// Process-wide state that must go back to a fresh start when the app is relaunched inside one
// process: the scripted driver's `relaunch`, every test fixture, the benchmarks. A subsystem that
// keeps a static cache or a seam registers how to forget it, from the .cpp that owns it, so the
// reset is linked in exactly when the state is:
//
//   namespace { const Engine::ResetHook kForget{"game statics cache", [] { cache = {}; }}; }
//
// ResetProcessState() is the one way to reset: it destroys every scene object first (their
// OnDestroy hooks may still use the state), then runs every registered reset in registration
// order. The preferences store is not touched: it belongs to the data folder, not the process.
#include <functional>
#include <string>

namespace Engine {

class ProcessState {
public:
    static void OnReset(std::string name, std::function<void()> reset);
    static void Reset();
};

struct ResetHook {
    ResetHook(std::string name, std::function<void()> reset) {
        ProcessState::OnReset(std::move(name), std::move(reset));
    }
};

inline void ResetProcessState() { ProcessState::Reset(); }

}  // namespace Engine

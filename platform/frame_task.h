#pragma once
// Frame tasks: C++20 coroutines that run across frames.
//
//   FrameTask Blink(SpriteRenderer& r) {
//       for (;;) { r.SetEnabled(!r.enabled()); co_await Seconds{0.5f}; }
//   }
//   handle = StartTask(Blink(renderer));   // from a Component; the first step runs right here
//
// Waits: NextFrame{}, Seconds{t} (scaled game time: stands still at time scale 0),
// RealSeconds{t} (real time), EndOfFrame{} (after drawing, this frame), and `co_await Sub()` which
// runs a sub-task to its end (its first step at once) and resumes the caller in the same frame.
// A task ends with the object that hosts it, also when that object is deactivated, or by StopTask.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace Engine {

class GameObject;
class Component;
class TaskScheduler;

struct TaskHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TaskHandle&) const = default;
};

// The scheduler's record of one running task (the root coroutine and whatever it awaits).
struct TaskRecord {
    enum class Wait { Running, NextFrame, ScaledUntil, RealUntil, EndOfFrame };
    uint64_t id = 0;
    GameObject* host = nullptr;
    const Component* owner = nullptr;
    std::coroutine_handle<> root;
    std::coroutine_handle<> current;
    Wait wait = Wait::Running;
    double until = 0;
    long frame = 0;  // frame in which the wait began
    bool done = false;
    bool stopped = false;
    bool faulted = false;
};

class FrameTask {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        TaskRecord* record = nullptr;
        std::coroutine_handle<> parent;
        FrameTask get_return_object() { return FrameTask(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
        // Coroutine frames come from a pool of recycled blocks, so starting a task in steady play
        // (every phase of a pour is a new task) does not touch the heap once the pool has warmed up.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };

    FrameTask() = default;
    explicit FrameTask(Handle h) : h_(h) {}
    FrameTask(FrameTask&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    FrameTask& operator=(FrameTask&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    FrameTask(const FrameTask&) = delete;
    FrameTask& operator=(const FrameTask&) = delete;
    ~FrameTask() {
        if (h_) h_.destroy();
    }

    bool valid() const { return static_cast<bool>(h_); }
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a sub-task.
    struct SubAwaiter;
    SubAwaiter operator co_await() &&;

private:
    Handle h_;
};

struct FrameTask::SubAwaiter {
    FrameTask task;
    bool await_ready() const noexcept { return !task.h_ || task.h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
};
inline FrameTask::SubAwaiter FrameTask::operator co_await() && { return SubAwaiter{std::move(*this)}; }

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameTask::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct Seconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameTask::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct RealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameTask::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameTask::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace Engine

#pragma once
// The progress driver every bottle movement runs on, and a task run to its end with a completion.
#include <cmath>
#include <functional>
#include <limits>
#include <type_traits>
#include <utility>

#include "platform/frame_task.h"
#include "platform/time.h"

namespace Engine {

class SimpleFrameTask {
public:
    // The progress driver every phase of every bottle movement runs on: moves from start to end by at
    // most speed × (scaled frame time) per frame, calling onCallOnFrame with the value each frame; the
    // last value passed is exactly end. The first step runs in the frame the task starts.
    // Any callables will do: the pour tasks pass lambdas, which then live in the task itself.
    template <typename OnFrame, typename OnFinished>
    static Engine::FrameTask MoveTowardsEnumerator(float start, float end, OnFrame onCallOnFrame, OnFinished onFinished,
                                                   float speed);
    static Engine::FrameTask MoveTowardsEnumerator(float start, float end, std::function<void(float)> onCallOnFrame,
                                                   std::function<void()> onFinished, float speed) {
        return MoveTowardsEnumerator<std::function<void(float)>, std::function<void()>>(
            start, end, std::move(onCallOnFrame), std::move(onFinished), speed);
    }

    // Runs task to its end, then completed (if given).
    static Engine::FrameTask FrameTaskEnumerator(Engine::FrameTask task, std::function<void()> completed);
};

namespace detail {
template <typename F, typename... A>
void CallIfSet(F& f, A... a) {
    if constexpr (std::is_same_v<F, std::nullptr_t>) {
        return;
    } else if constexpr (std::is_constructible_v<bool, F&>) {
        if (f) f(a...);
    } else {
        f(a...);
    }
}
}  // namespace detail

template <typename OnFrame, typename OnFinished>
Engine::FrameTask SimpleFrameTask::MoveTowardsEnumerator(float start, float end, OnFrame onCallOnFrame,
                                                         OnFinished onFinished, float speed) {
    if (std::fabs(start - end) < std::numeric_limits<float>::min()) {
        detail::CallIfSet(onFinished);
        co_return;
    }
    float current = start;
    const bool rising = start < end;
    for (;;) {
        const float step = speed * Engine::Time::deltaTime();
        current = rising ? std::fmin(current + step, end) : std::fmax(current - step, end);
        if (rising ? current >= end : current <= end) {
            detail::CallIfSet(onCallOnFrame, end);
            detail::CallIfSet(onFinished);
            co_return;
        }
        detail::CallIfSet(onCallOnFrame, current);
        co_await Engine::NextFrame{};
    }
}

}  // namespace Engine

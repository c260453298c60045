/*
 * Steps a float towards a target frame by frame, or runs another task to its end, and then calls
 * back; both coroutines hold their arguments by value, so callbacks passed as temporaries stay
 * valid while they wait.
 */
#include "presentation/simple_frame_task.h"

#include <cmath>
#include <limits>

#include "platform/time.h"

namespace Vialora {

Engine::FrameTask SimpleFrameTask::MoveTowardsEnumerator(float start, float end,
                                                         std::function<void(float)> onCallOnFrame,
                                                         std::function<void()> onFinished, float speed) {
    // Nothing to travel: only onFinished runs, and onCallOnFrame gets no value at all.
    if (std::fabs(start - end) < std::numeric_limits<float>::min()) {
        if (onFinished) onFinished();
        co_return;
    }
    float current = start;
    const bool rising = start < end;
    for (;;) {
        const float step = speed * Engine::Time::deltaTime();
        // Clamped so no step overshoots: 0 to 1 at speed 4 with frames of 0.1 s gives 0.4, 0.8,
        // then exactly 1.
        current = rising ? std::fmin(current + step, end) : std::fmax(current - step, end);
        if (rising ? current >= end : current <= end) {
            if (onCallOnFrame) onCallOnFrame(end);
            if (onFinished) onFinished();
            co_return;
        }
        if (onCallOnFrame) onCallOnFrame(current);
        co_await Engine::NextFrame{};
    }
}

Engine::FrameTask SimpleFrameTask::FrameTaskEnumerator(Engine::FrameTask task, std::function<void()> completed) {
    co_await std::move(task);
    if (completed) completed();
}

}  // namespace Vialora

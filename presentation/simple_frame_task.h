#pragma once
#include <functional>

#include "platform/frame_task.h"

namespace Vialora {

class SimpleFrameTask {
public:
    // The progress driver every phase of every bottle movement runs on: moves from start to end by at
    // most speed × (scaled frame time) per frame, calling onCallOnFrame with the value each frame; the
    // last value passed is exactly end. The first step runs in the frame the task starts.
    static Engine::FrameTask MoveTowardsEnumerator(float start, float end, std::function<void(float)> onCallOnFrame,
                                                   std::function<void()> onFinished, float speed);

    // Runs task to its end, then completed (if given).
    static Engine::FrameTask FrameTaskEnumerator(Engine::FrameTask task, std::function<void()> completed);
};

}  // namespace Vialora

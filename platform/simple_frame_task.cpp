/*
 * Chains an optional callback behind a frame task by awaiting it in another coroutine.
 */
#include "platform/simple_frame_task.h"

namespace Engine {

Engine::FrameTask SimpleFrameTask::FrameTaskEnumerator(Engine::FrameTask task, std::function<void()> completed) {
    co_await std::move(task);
    if (completed) completed();
}

}  // namespace Engine

#pragma once
// Runs the frame tasks of the runtime. One record per started task; records are resumed in the
// order the tasks were started, once per frame, when their wait is over.
#include <memory>
#include <vector>

#include "platform/frame_task.h"

namespace Engine {

class TaskScheduler {
public:
    TaskScheduler() = default;
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Runs the task's first step at once. Returns an empty handle when the task ended in that step.
    TaskHandle Start(GameObject* host, const Component* owner, FrameTask task);
    void Stop(TaskHandle handle);
    void StopAllOf(const GameObject* host);
    void StopAllOwnedBy(const Component* owner);
    bool IsRunning(TaskHandle handle) const;
    size_t RunningCount() const;

    void RunFrame();       // the frame-task phase
    void RunEndOfFrame();  // resumes EndOfFrame waits
    void Clear();

    bool InEndOfFrame() const { return inEndOfFrame_; }

private:
    void Resume(TaskRecord& record);
    void Compact();
    TaskRecord* Find(TaskHandle handle) const;

    std::vector<std::unique_ptr<TaskRecord>> records_;
    std::vector<std::unique_ptr<TaskRecord>>
        spare_;  // reused records, so starting a task in steady play does not allocate one
    uint64_t nextId_ = 0;
    int resuming_ = 0;
    bool inEndOfFrame_ = false;
};

}  // namespace Engine

/*
 * Runs coroutines as tasks spread over frames, each tied to a record holding its root coroutine,
 * the one to resume next and what that one waits for. Start runs a task up to its first wait; a
 * wait notes its condition in the record, and two passes per frame resume the records whose
 * condition is met. An awaited sub-task shares its parent's record, so the chain waits, stops and
 * fails as one. Stopping merely marks a record; Compact destroys the coroutine once no task is
 * executing.
 */
#include "platform/task_scheduler.h"

#include <algorithm>

#include "platform/debug.h"
#include "platform/runtime.h"
#include "platform/time.h"

namespace Engine {
namespace {
// Slack for rounding in the clocks: at 1.9999995 a wait until 2.0 already counts as over.
constexpr double kTimeEpsilon = 1e-6;
}

// --- coroutine plumbing -------------------------------------------------------------------------

namespace {
// Free lists of frame blocks in 64-byte size classes; larger frames go to the heap directly.
constexpr std::size_t kFrameClass = 64;
constexpr std::size_t kFrameClasses = 64;  // up to 4 KiB
struct FreeBlock {
    FreeBlock* next;
};
FreeBlock*& FreeList(std::size_t cls) {
    static FreeBlock* lists[kFrameClasses] = {};
    return lists[cls];
}
}  // namespace

// Rounds the size up to a class: 100 bytes give class 2, a 128-byte block. operator delete must
// compute the class the same way, or blocks would land in a list of the wrong size.
void* FrameTask::promise_type::operator new(std::size_t size) {
    const std::size_t cls = (size + kFrameClass - 1) / kFrameClass;
    if (cls >= kFrameClasses) return ::operator new(size);
    FreeBlock*& head = FreeList(cls);
    if (head) {
        FreeBlock* b = head;
        head = b->next;
        return b;
    }
    return ::operator new(cls* kFrameClass);
}

void FrameTask::promise_type::operator delete(void* p, std::size_t size) noexcept {
    const std::size_t cls = (size + kFrameClass - 1) / kFrameClass;
    if (cls >= kFrameClasses) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = FreeList(cls);
    FreeList(cls) = b;
}

// Runs when a coroutine reaches its end. A sub-task that ended normally passes control straight to
// its parent, in the same frame. A root, or a chain that faulted or was stopped, marks the record
// done and control returns to Resume.
std::coroutine_handle<> FrameTask::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    TaskRecord* rec = p.record;
    if (p.parent && rec && !rec->faulted && !rec->stopped) {
        rec->current = p.parent;
        return p.parent;
    }
    if (rec && !p.parent) rec->done = true;
    if (rec && (rec->faulted || rec->stopped)) rec->done = true;
    return std::noop_coroutine();
}

// The exception goes no further than the log. The coroutine then reaches its final suspend, where
// the flag ends the whole chain.
void FrameTask::promise_type::unhandled_exception() noexcept {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Debug::LogError(std::string("frame task: ") + e.what());
    } catch (...) {
        Debug::LogError("frame task: unknown exception");
    }
    if (record) record->faulted = true;
}

// Starts the child at once, within the same resume, and passes the record down so that waits at
// any depth are noted in it.
std::coroutine_handle<> FrameTask::SubAwaiter::await_suspend(Handle parent) noexcept {
    auto& child = task.h_.promise();
    child.record = parent.promise().record;
    child.parent = parent;
    if (child.record) child.record->current = task.h_;
    return task.h_;
}

namespace {
// Nothing is queued here: the two passes read these fields later. The frame number keeps a
// NextFrame wait begun in frame 10 from ending before frame 11.
void BeginWait(FrameTask::Handle h, TaskRecord::Wait wait, double until) {
    TaskRecord* rec = h.promise().record;
    if (!rec) return;
    rec->current = h;
    rec->wait = wait;
    rec->until = until;
    rec->frame = Time::frameCount();
}
}  // namespace

void NextFrame::await_suspend(FrameTask::Handle h) const noexcept { BeginWait(h, TaskRecord::Wait::NextFrame, 0); }
void Seconds::await_suspend(FrameTask::Handle h) const noexcept {
    BeginWait(h, TaskRecord::Wait::ScaledUntil, Time::time() + seconds);
}
void RealSeconds::await_suspend(FrameTask::Handle h) const noexcept {
    BeginWait(h, TaskRecord::Wait::RealUntil, Time::realtimeSinceStartup() + seconds);
}
void EndOfFrame::await_suspend(FrameTask::Handle h) const noexcept {
    BeginWait(h, TaskRecord::Wait::EndOfFrame, 0);
    // Asked for during the end-of-frame phase itself: that means the end of the next frame.
    TaskRecord* rec = h.promise().record;
    if (rec && Runtime::Get().Tasks().InEndOfFrame()) rec->frame = Time::frameCount() + 1;
}

// --- scheduler ----------------------------------------------------------------------------------

TaskScheduler::~TaskScheduler() { Clear(); }

// Takes over the coroutine, which Compact destroys later. The record is listed before the first
// step runs, so that step can already start or stop tasks.
TaskHandle TaskScheduler::Start(GameObject* host, const Component* owner, FrameTask task) {
    if (!task.valid()) return {};
    std::unique_ptr<TaskRecord> rec;
    if (!spare_.empty()) {
        rec = std::move(spare_.back());
        spare_.pop_back();
        *rec = TaskRecord{};
    } else {
        rec = std::make_unique<TaskRecord>();
    }
    auto h = task.release();
    // Counts from 1 and is not reset, so an old handle does not match a later task that reuses the
    // record.
    rec->id = ++nextId_;
    rec->host = host;
    rec->owner = owner;
    rec->root = h;
    rec->current = h;
    h.promise().record = rec.get();
    TaskRecord& r = *rec;
    records_.push_back(std::move(rec));
    Resume(r);
    if (r.done || r.stopped) {
        Compact();
        return {};
    }
    return TaskHandle{r.id};
}

TaskRecord* TaskScheduler::Find(TaskHandle handle) const {
    if (!handle) return nullptr;
    for (const auto& r : records_)
        if (r->id == handle.id) return r.get();
    return nullptr;
}

// A task that stops itself keeps running until it next gives up control, and is not resumed after
// that.
void TaskScheduler::Stop(TaskHandle handle) {
    if (TaskRecord* r = Find(handle)) r->stopped = true;
    Compact();
}

void TaskScheduler::StopAllOf(const GameObject* host) {
    bool any = false;
    for (auto& r : records_) {
        if (r->host == host && !r->done) {
            r->stopped = true;
            any = true;
        }
    }
    if (any) Compact();
}

void TaskScheduler::StopAllOwnedBy(const Component* owner) {
    bool any = false;
    for (auto& r : records_) {
        if (r->owner == owner && !r->done) {
            r->stopped = true;
            any = true;
        }
    }
    if (any) Compact();
}

bool TaskScheduler::IsRunning(TaskHandle handle) const {
    const TaskRecord* r = Find(handle);
    return r && !r->done && !r->stopped;
}

size_t TaskScheduler::RunningCount() const {
    size_t n = 0;
    for (const auto& r : records_) n += !r->done && !r->stopped;
    return n;
}

// Wait is set before resuming because the step may store a new one. The counter is a depth, since
// a task may start another from inside its step, and Compact holds off until it is back at zero.
void TaskScheduler::Resume(TaskRecord& record) {
    ++resuming_;
    record.wait = TaskRecord::Wait::Running;
    record.current.resume();
    --resuming_;
}

void TaskScheduler::RunFrame() {
    const long frame = Time::frameCount();
    const double now = Time::time();
    const double real = Time::realtimeSinceStartup();
    // Index loop: tasks started by other tasks are appended and wait for their own next frame.
    const size_t count = records_.size();
    for (size_t i = 0; i < count && i < records_.size(); ++i) {
        TaskRecord& r = *records_[i];
        if (r.done || r.stopped) continue;
        bool ready = false;
        switch (r.wait) {
            case TaskRecord::Wait::NextFrame: ready = frame > r.frame; break;
            case TaskRecord::Wait::ScaledUntil: ready = now + kTimeEpsilon >= r.until; break;
            case TaskRecord::Wait::RealUntil: ready = real + kTimeEpsilon >= r.until; break;
            default: break;
        }
        if (ready) Resume(r);
    }
    Compact();
}

void TaskScheduler::RunEndOfFrame() {
    inEndOfFrame_ = true;
    const long frame = Time::frameCount();
    const size_t count = records_.size();
    for (size_t i = 0; i < count && i < records_.size(); ++i) {
        TaskRecord& r = *records_[i];
        if (r.done || r.stopped) continue;
        if (r.wait == TaskRecord::Wait::EndOfFrame && r.frame <= frame) Resume(r);
    }
    inEndOfFrame_ = false;
    Compact();
}

void TaskScheduler::Compact() {
    if (resuming_ > 0) return;  // never destroy a coroutine frame that is executing
    for (size_t i = 0; i < records_.size();) {
        TaskRecord& r = *records_[i];
        if (r.done || r.stopped) {
            // Taken out of the vector before its coroutine is destroyed, because destructors of
            // the frame's locals may add records.
            auto rec = std::move(records_[i]);
            records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(i));
            auto root = rec->root;
            rec->root = {};
            // Destroying a frame runs destructors of its locals, which may stop or start tasks.
            ++resuming_;
            if (root) root.destroy();
            --resuming_;
            spare_.push_back(std::move(rec));
            // Starts over, since a destructor may have marked records already passed; its own
            // Compact call returned at once while the counter was up.
            i = 0;
            continue;
        }
        ++i;
    }
}

void TaskScheduler::Clear() {
    for (auto& r : records_) r->stopped = true;
    resuming_ = 0;
    Compact();
    spare_.clear();
}

}  // namespace Engine

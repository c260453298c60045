/*
 * Implements a component's switching on and off, its scheduled work and its liveness token. Tasks
 * and invocations live in the runtime's shared lists with the component as their owner, and are
 * found again by handle or by owner and name. The component itself keeps only flags, which decide
 * whether a hook is due.
 */
#include "platform/component.h"

#include "platform/debug.h"
#include "platform/errors.h"
#include "platform/game_object.h"
#include "platform/runtime.h"
#include "platform/time.h"

namespace Engine {

Transform& Component::transform() const { return gameObject_->transform(); }

Component::~Component() { MarkDead(); }

// The flag starts from destroyed_, so a token first asked for after destruction already reads
// false. Holders share the flag, so they can still read it once the component's memory is gone.
std::shared_ptr<const bool> Component::LifeToken() const {
    if (!life_) life_ = std::make_shared<bool>(!destroyed_);
    return life_;
}

void Component::MarkDead() {
    if (life_) *life_ = false;
}

void Component::NoteUiChange() const {
    if (gameObject_) gameObject_->transform().NoteUiChange();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyed_;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    if (gameObject_) gameObject_->transform().NoteUiLayoutChange();
    enabled_ = enabled;
    // On an inactive object only the flag changes, and no hook runs here.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) return;
    if (enabled && awoken_ && !enabledCalled_) {
        // Set before the hook runs, so an OnEnable that disables its own component still gets the
        // matching OnDisable.
        enabledCalled_ = true;
        Runtime::Get().OnComponentEnabled(this);
        CallGuarded("OnEnable", [&] { OnEnable(); });
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        Runtime::Get().OnComponentDisabled(this);
        CallGuarded("OnDisable", [&] { OnDisable(); });
    }
}

TaskHandle Component::StartTask(FrameTask task) {
    if (!gameObject_ || !gameObject_->activeInHierarchy() || gameObject_->IsDestroyed()) {
        Debug::LogError("A frame task cannot start on the inactive object \"" +
                        (gameObject_ ? gameObject_->name() : std::string("?")) + "\"");
        return {};
    }
    scheduled_ = true;
    return Runtime::Get().Tasks().Start(gameObject_, this, std::move(task));
}

void Component::StopTask(TaskHandle handle) { Runtime::Get().Tasks().Stop(handle); }

bool Component::IsTaskRunning(TaskHandle handle) const { return Runtime::Get().Tasks().IsRunning(handle); }

void Component::Invoke(std::string name, std::function<void()> fn, float delay) {
    scheduled_ = true;
    // A name already waiting gets a second entry, and cancelling that name cancels both. Asked at
    // time 10 with a delay of 2, the entry is due at 12.
    Runtime::Get().Invocations().push_back(
        {this, std::move(name), std::move(fn), Time::time() + delay, 0.0f, false, false});
}

void Component::InvokeRepeating(std::string name, std::function<void()> fn, float delay, float repeatRate) {
    if (repeatRate <= 0) throw InvalidOperationError("InvokeRepeating needs a repeat rate above 0");
    scheduled_ = true;
    Runtime::Get().Invocations().push_back(
        {this, std::move(name), std::move(fn), Time::time() + delay, repeatRate, true, false});
}

void Component::CancelInvoke(std::string_view name) {
    // Entries are marked rather than erased, so cancelling from inside a callback does not shift
    // the list under a loop walking it.
    for (auto& inv : Runtime::Get().Invocations())
        if (inv.owner == this && inv.name == name) inv.cancelled = true;
}

void Component::CancelInvoke() {
    for (auto& inv : Runtime::Get().Invocations())
        if (inv.owner == this) inv.cancelled = true;
}

bool Component::IsInvoking(std::string_view name) const {
    // A cancelled entry can still be in the list, so a matching name alone is not enough.
    for (const auto& inv : Runtime::Get().Invocations())
        if (inv.owner == this && inv.name == name && !inv.cancelled) return true;
    return false;
}

}  // namespace Engine

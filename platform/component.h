#pragma once
// Base of everything that lives on a game object. The runtime calls the hooks in this order:
// Awake (when added), OnEnable (when it becomes active and enabled), Start (before its first
// Update), Update, LateUpdate once per frame, OnDisable, OnDestroy; OnApplicationPause on pause
// and resume. Exceptions thrown by a hook are logged and do not stop the frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/component_registry.h"
#include "platform/frame_task.h"

namespace Engine {

class GameObject;
class Transform;

// What the UI walk needs to know of every component of every UI object each frame, asked without a
// dynamic_cast: the few UI classes name themselves when they are made.
enum class UiRole : uint8_t { None, RectTransform, RectMask2D, Canvas, Image, Text };

class Component {
public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    UiRole uiRole() const { return uiRole_; }
    // Shared with liveness guards (platform/alive.h): true until the component is destroyed.
    std::shared_ptr<const bool> LifeToken() const;

    // Frame tasks hosted by this component's object.
    TaskHandle StartTask(FrameTask task);
    void StopTask(TaskHandle handle);
    bool IsTaskRunning(TaskHandle handle) const;

    // Invocations by name on scaled game time (cancelled when the component is destroyed).
    void Invoke(std::string name, std::function<void()> fn, float delay);
    void InvokeRepeating(std::string name, std::function<void()> fn, float delay, float repeatRate);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

protected:
    Component() = default;
    explicit Component(UiRole role) : uiRole_(role) {}
    // For the UI classes: what they draw changed (the UI walk then draws the frame anew).
    void NoteUiChange() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A class that does not override them is taken off the runtime's list for that phase the first
    // time it is called (so an override must not call these).
    virtual void Update() { updatesNothing_ = true; }
    virtual void LateUpdate() { lateUpdatesNothing_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* gameObject_ = nullptr;
    UiRole uiRole_ = UiRole::None;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
    mutable std::shared_ptr<bool> life_;  // made on first ask: most components never need one
    void MarkDead();
    // Started a frame task or an invocation at some point: only then does its removal look for them.
    bool scheduled_ = false;
    // The runtime's lists per phase (see PhaseList): creation order, and whether it is on them.
    uint64_t seq_ = 0;
    bool updatesNothing_ = false;
    bool lateUpdatesNothing_ = false;
    bool inStarts_ = false, inUpdates_ = false, inLateUpdates_ = false;
    std::size_t registrySlot_ = kNoSlot;  // in the runtime's list of every component
    std::size_t kindSlot_ = kNoSlot;      // in the runtime's list of its kind (renderers, colliders, ...)
};

}  // namespace Engine

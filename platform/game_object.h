#pragma once
// A game object: a name, an active flag, a transform with parent and children, and the components
// it owns. Objects belong to a scene; the runtime owns every scene and so every object.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/transform.h"

namespace Engine {

class Scene;

class GameObject {
public:
    // Creates an active object, a child of parent or a root of the active scene. Components added to
    // an active object wake (Awake, OnEnable) at once; on an inactive one they wake when it is first
    // activated, so a builder can create an object inactive, set its fields, then activate it.
    static GameObject& Create(std::string name, Transform* parent = nullptr);
    // Destroyed at the end of the frame, with its children.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // Moves the object (as a root) to the scene that survives scene changes.
    static void DontDestroyOnLoad(GameObject* object);

    GameObject(std::string name, Scene* scene);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    // Into the name's own storage: renaming a pooled object (a sound player) allocates nothing.
    void SetName(std::string_view name) { name_.assign(name); }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroyed() const { return pendingDestroy_; }
    // Shared with liveness guards (platform/alive.h): true until the object is destroyed.
    std::shared_ptr<const bool> LifeToken() const;

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (includeInactive || child->gameObject().activeSelf())
                if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        for (Transform* child : transform_.children())
            if (includeInactive || child->gameObject().activeSelf())
                child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The first live component in a UI role, found without a dynamic_cast: what the UI asks of
    // every object it lays out, every frame.
    Component* ComponentInUiRole(UiRole role) const {
        for (const auto& c : components_)
            if (c->uiRole_ == role && !c->destroyed_) return c.get();
        return nullptr;
    }

private:
    friend class Runtime;
    friend class Transform;
    friend class Scene;
    void Attach(std::unique_ptr<Component> component);
    void Reparent(Transform* parent, bool worldPositionStays);
    void SetSceneRecursive(Scene* scene);
    std::unique_ptr<GameObject> DetachFromOwner();
    void ActivateComponent(Component& c);
    void UpdateActiveInHierarchy(bool parentActive);
    void MarkDestroyed();
    void RunDestroyHooks();

    std::string name_;
    Scene* scene_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> ownedChildren_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    mutable std::shared_ptr<bool> life_;
};

}  // namespace Engine

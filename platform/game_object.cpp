/*
 * Builds, re-parents, activates and tears down the object tree. Each object sits in two structures
 * at once: its parent's ownedChildren_ or its scene's roots_ holds the owning pointer, while the
 * parent transform's children_ holds a plain one, and moves keep both in step. Activation flows
 * down through UpdateActiveInHierarchy and reaches components in ActivateComponent. Destroy only
 * marks the subtree and queues a request with the Runtime; RunDestroyHooks gives components their
 * last calls.
 */
#include "platform/game_object.h"

#include <algorithm>
#include <glm/gtx/quaternion.hpp>

#include "platform/errors.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/tween_manager.h"

namespace Engine {

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene), transform_(*this) {}

GameObject::~GameObject() {
    if (life_) *life_ = false;
    // Children first, so nothing points at a half-destroyed parent.
    ownedChildren_.clear();
    components_.clear();
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    Runtime& rt = Runtime::Get();
    if (parent) {
        GameObject& p = parent->gameObject();
        auto obj = std::make_unique<GameObject>(std::move(name), p.scene_);
        GameObject& ref = *obj;
        ref.transform_.parent_ = parent;
        parent->children_.push_back(&ref.transform_);
        parent->NoteUiLayoutChange();
        // A child made under an inactive parent has activeSelf_ true but activeInHierarchy_ false,
        // so Attach stores its components without waking them until the parent is activated.
        ref.activeInHierarchy_ = p.activeInHierarchy_;
        p.ownedChildren_.push_back(std::move(obj));
        return ref;
    }
    Scene& scene = rt.SceneForNewObjects();
    auto obj = std::make_unique<GameObject>(std::move(name), &scene);
    GameObject& ref = *obj;
    scene.roots_.push_back(std::move(obj));
    return ref;
}

void GameObject::Destroy(GameObject* object) {
    // MarkDestroyed flags the whole subtree, so destroying a child after its parent returns here
    // and queues nothing more.
    if (!object || object->pendingDestroy_) return;
    object->MarkDestroyed();
    Runtime::Get().RequestDestroy(object);
}

void GameObject::Destroy(Component* component) {
    if (!component || component->pendingDestroy_) return;
    component->pendingDestroy_ = true;
    Runtime::Get().RequestDestroy(component);
}

void GameObject::MarkDestroyed() {
    if (!pendingDestroy_) transform_.NoteUiPlacementChange();
    pendingDestroy_ = true;
    // The flag on each component makes a later Destroy of it a no-op and keeps ActivateComponent
    // from enabling it.
    for (auto& c : components_) c->pendingDestroy_ = true;
    for (auto& child : ownedChildren_) child->MarkDestroyed();
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // A child first becomes a root of its current scene with its world pose kept, so the detach
    // below finds it in roots_.
    if (object->transform_.parent_) object->Reparent(nullptr, true);
    Scene& persistent = Runtime::Get().PersistentScene();
    if (object->scene_ == &persistent) return;
    auto owned = object->DetachFromOwner();
    if (!owned) return;
    persistent.roots_.push_back(std::move(owned));
    object->SetSceneRecursive(&persistent);
}

// Hands ownership to the caller, who must store the result: letting it go out of scope deletes the
// object. Returns null, with nothing changed, if the owner's list does not hold it.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    std::vector<std::unique_ptr<GameObject>>* list =
        transform_.parent_ ? &transform_.parent_->gameObject().ownedChildren_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return nullptr;
    // From the back: objects are mostly destroyed newest first, so this finds them at once.
    auto found = std::find_if(list->rbegin(), list->rend(), [this](const auto& p) { return p.get() == this; });
    if (found == list->rend()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*found);
    // A reverse iterator's base is one past its element. With three objects and the last one
    // found, found.base() is index 3, and stepping once first gives index 2, the slot just
    // emptied.
    list->erase(std::next(found).base());
    if (transform_.parent_) {
        transform_.parent_->NoteUiLayoutChange();
        auto& kids = transform_.parent_->children_;
        kids.erase(std::remove(kids.begin(), kids.end(), &transform_), kids.end());
        transform_.parent_ = nullptr;
        transform_.MarkWorldDirtyForced();
    }
    return owned;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : ownedChildren_) c->SetSceneRecursive(scene);
}

void GameObject::Reparent(Transform* parent, bool worldPositionStays) {
    if (parent == transform_.parent_) return;
    // The walk starts at the new parent itself, so parenting an object to itself is refused too. A
    // cycle would make the recursive walks over the tree endless.
    for (Transform* p = parent; p; p = p->parent_)
        if (p == &transform_) throw InvalidOperationError("cannot parent an object to its own child");
    // World values are read before the detach, because afterwards they would follow from a
    // different parent chain.
    const glm::vec3 pos = transform_.Position();
    const glm::quat rot = transform_.Rotation();
    const glm::vec3 scale = transform_.LossyScale();
    auto owned = DetachFromOwner();
    if (!owned) return;
    if (parent) {
        GameObject& p = parent->gameObject();
        transform_.parent_ = parent;
        parent->children_.push_back(&transform_);
        parent->NoteUiLayoutChange();
        p.ownedChildren_.push_back(std::move(owned));
        SetSceneRecursive(p.scene_);
    } else {
        // Without a parent the object stays in its own scene, so scene_ needs no update down the
        // subtree here.
        Scene& scene = scene_ ? *scene_ : Runtime::Get().SceneForNewObjects();
        scene.roots_.push_back(std::move(owned));
    }
    transform_.MarkWorldDirtyForced();
    if (worldPositionStays) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        const glm::vec3 ps = parent ? parent->LossyScale() : glm::vec3(1.0f);
        // Local scale is world scale divided by the parent's, per axis: a world scale of 2 under a
        // parent scale of 4 gives 0.5.
        transform_.SetLocalScale(scale / ps);
    }
    // A root counts as having an active parent. Moving out from under an inactive parent can
    // therefore wake components, and moving under one disables them.
    UpdateActiveInHierarchy(parent ? parent->gameObject().activeInHierarchy_ : true);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    transform_.NoteUiPlacementChange();
    activeSelf_ = active;
    // Under an inactive parent only activeSelf_ changes; the hooks wait until the parent becomes
    // active.
    UpdateActiveInHierarchy(transform_.parent_ ? transform_.parent_->gameObject().activeInHierarchy_ : true);
}

void GameObject::ActivateComponent(Component& c) {
    if (c.destroyed_) return;
    if (!c.awoken_) {
        // Set before the call, so an Awake that triggers another activation does not run a second
        // time.
        c.awoken_ = true;
        CallGuarded("Awake", [&] { c.Awake(); });
    }
    // Awake may have deactivated or destroyed the object (a duplicate singleton does).
    if (activeInHierarchy_ && c.enabled_ && !c.enabledCalled_ && !c.pendingDestroy_) {
        // Records that OnEnable was issued. The disable paths test this flag, which pairs each
        // OnDisable with an earlier OnEnable.
        c.enabledCalled_ = true;
        Runtime::Get().OnComponentEnabled(&c);
        CallGuarded("OnEnable", [&] { c.OnEnable(); });
    }
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        if (now) {
            // Indexed loop, since a hook may add components and reallocate the vector. It stops as
            // soon as a hook deactivates the object again.
            for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) ActivateComponent(*components_[i]);
        } else {
            for (size_t i = 0; i < components_.size(); ++i) {
                Component& c = *components_[i];
                if (c.enabledCalled_) {
                    c.enabledCalled_ = false;
                    Runtime::Get().OnComponentDisabled(&c);
                    CallGuarded("OnDisable", [&] { c.OnDisable(); });
                }
            }
            // Comes after the OnDisable hooks, so tasks they start on this object are stopped as
            // well.
            Runtime::Get().Tasks().StopAllOf(this);
        }
    } else if (now) {
        // Components added while inactive wake on the first activation.
        for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i)
            if (!components_[i]->awoken_) ActivateComponent(*components_[i]);
    }
    // Passes the member rather than now, because a hook above may have changed the active state in
    // the meantime.
    for (size_t i = 0; i < ownedChildren_.size(); ++i) ownedChildren_[i]->UpdateActiveInHierarchy(activeInHierarchy_);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject_ = this;
    // A component added to an object already marked for destruction can still get Awake, but not
    // OnEnable.
    c.pendingDestroy_ = pendingDestroy_;
    components_.push_back(std::move(component));
    transform_.NoteUiLayoutChange();
    Runtime::Get().OnComponentAdded(&c);
    if (activeInHierarchy_) ActivateComponent(c);
}

std::shared_ptr<const bool> GameObject::LifeToken() const {
    // Created on first request, so an object nobody guards allocates no token.
    if (!life_) life_ = std::make_shared<bool>(true);
    return life_;
}

void GameObject::RunDestroyHooks() {
    Runtime& rt = Runtime::Get();
    if (life_) *life_ = false;
    // Two passes: every enabled component gets OnDisable before the first OnDestroy, so an
    // OnDisable hook can still reach siblings that are not yet marked destroyed.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyed_) continue;
        if (c.enabledCalled_) {
            c.enabledCalled_ = false;
            Runtime::Get().OnComponentDisabled(&c);
            CallGuarded("OnDisable", [&] { c.OnDisable(); });
        }
    }
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyed_) continue;
        c.destroyed_ = true;
        c.MarkDead();
        // A component that never woke, on an object that was never active, gets no OnDestroy.
        if (c.awoken_) CallGuarded("OnDestroy", [&] { c.OnDestroy(); });
    }
    rt.Tasks().StopAllOf(this);
    Tweens::KillLinkedTo(this);
    // Hooks run parent first, whereas the destructor frees children first.
    for (size_t i = 0; i < ownedChildren_.size(); ++i) ownedChildren_[i]->RunDestroyHooks();
}

}  // namespace Engine

#pragma once
// Position, rotation (a quaternion) and scale of a game object, local to its parent.
// World values are derived on demand from the parent's; the world matrix is kept until this
// transform or one above it changes, so reading it every frame for a still board costs nothing.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *gameObject_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    // Direct child by object name; "a/b" walks down several levels.
    Transform* Find(std::string_view path) const;
    // Place among the parent's children, which is the order they are listed, walked and drawn in
    // (later children draw over earlier ones). An index past either end moves it to that end.
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    // Local values.
    glm::vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 p) {
        if (ui_.known && p != localPosition_) NoteUiPlacementChange();
        localPosition_ = p;
        MarkWorldDirty();
    }
    glm::quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat q) {
        if (ui_.known && q != localRotation_) NoteUiPlacementChange();
        localRotation_ = q;
        MarkWorldDirty();
    }
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s) {
        if (ui_.known && s != localScale_) NoteUiPlacementChange();
        localScale_ = s;
        MarkWorldDirty();
    }
    // Where the UI layout puts an element: the layout only follows a change already noted (an
    // anchor, a size, the parent's rectangle), so writing it is no change of the UI of its own.
    void SetLayoutPosition(glm::vec3 p) {
        if (p == localPosition_) return;
        localPosition_ = p;
        MarkWorldDirty();
    }

    // World values.
    const glm::mat4& LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 Position() const;
    void SetPosition(glm::vec3 p);
    glm::quat Rotation() const;
    void SetRotation(glm::quat q);
    glm::vec3 LossyScale() const;
    // Rotation as Euler angles in degrees, each in [0, 360).
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);

    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;

    // Re-parents keeping the world pose when worldPositionStays (like dragging in an editor).
    void SetParent(Transform* parent, bool worldPositionStays = true);

    // --- what the UI walk keeps between frames (platform/ui/ui_system.cpp) ---
    // The walk lays out, draws and hit-tests only what changed or what it cannot rule out: every
    // change to an element the walk has reached is counted (so a frame where nothing changed draws
    // the UI of the frame before), and a change of an element's rectangle, its children or its
    // place marks it and everything above it, so a clipped subtree that did not change is known by
    // the bounds it had when last measured.
    struct UiNode {
        bool known = false;                  // reached by a UI walk: its changes are changes of the UI
        bool subtreeChanged = true;          // something in it changed since it was last measured
        bool measured = false;               // bounds and childBounds hold a measurement
        glm::vec4 container{0.0f};           // the rectangle it was laid out in when measured (x, y, w, h)
        glm::vec4 bounds{0.0f};              // it and everything below it in its own space (min x, min y, max x, max y)
        std::vector<glm::vec4> childBounds;  // each child's bounds in this space (empty: inactive)
    };
    UiNode& uiNode() { return ui_; }
    // How many changes of the UI there have been: equal counts, the same UI.
    static uint64_t UiChangeCount() { return uiChanges_; }
    // A change to what the element draws, not to its rectangle or place (a colour, a sprite, a text).
    void NoteUiChange() {
        if (ui_.known) ++uiChanges_;
    }
    // Its rectangle or its children changed.
    void NoteUiLayoutChange() {
        if (!ui_.known) return;
        ++uiChanges_;
        MarkUiSubtreeChanged();
    }
    // It moved, turned, scaled, appeared or went within its parent.
    void NoteUiPlacementChange() {
        if (!ui_.known) return;
        ++uiChanges_;
        if (parent_) parent_->MarkUiSubtreeChanged();
    }

private:
    friend class GameObject;
    // A dirty transform has dirty children, always: so marking stops where it finds one. And it
    // looks at its children only when one of them has been made clean since: a list's content
    // scrolled every frame, whose thousand rows nobody reads, marks only itself.
    void MarkWorldDirty() {
        if (worldDirty_) return;
        worldDirty_ = true;
        if (!cleanChild_) return;
        cleanChild_ = false;
        for (Transform* c : children_) c->MarkWorldDirty();
    }
    void MarkWorldDirtyForced() {
        worldDirty_ = false;
        MarkWorldDirty();
    }
    // All the way up: a subtree the walk skipped because it was hidden may hold a changed mark
    // under an unchanged ancestor, so stopping at the first marked one would miss ancestors.
    void MarkUiSubtreeChanged() {
        for (Transform* t = this; t; t = t->parent_) t->ui_.subtreeChanged = true;
    }
    static inline uint64_t uiChanges_ = 0;
    UiNode ui_;
    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable bool worldDirty_ = true;
    mutable bool cleanChild_ = false;  // a child's world matrix is up to date
};

// A rotation about the view axis (z), positive turns counter-clockwise on screen.
glm::quat RotationZ(float degrees);

}  // namespace Engine

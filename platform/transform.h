#pragma once
// Position, rotation (a quaternion) and scale of a game object, local to its parent.
// World values are derived on demand from the parent's; the world matrix is kept until this
// transform or one above it changes, so reading it every frame for a still board costs nothing.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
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
        localPosition_ = p;
        MarkWorldDirty();
    }
    glm::quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat q) {
        localRotation_ = q;
        MarkWorldDirty();
    }
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s) {
        localScale_ = s;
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

private:
    friend class GameObject;
    // A dirty transform has dirty children, always: so marking stops where it finds one.
    void MarkWorldDirty() {
        if (worldDirty_) return;
        worldDirty_ = true;
        for (Transform* c : children_) c->MarkWorldDirty();
    }
    void MarkWorldDirtyForced() {
        worldDirty_ = false;
        MarkWorldDirty();
    }
    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable bool worldDirty_ = true;
};

// A rotation about the view axis (z), positive turns counter-clockwise on screen.
glm::quat RotationZ(float degrees);

}  // namespace Engine

/*
 * Derives world poses from local ones by walking up the parent chain, and turns world-space writes
 * back into local values that go through the local setters, so dirty marking and UI change notes
 * still happen. The world matrix is cached until marked dirty, whereas rotation and scale are
 * recomputed from the ancestors on each read. Child lookup and sibling order work directly on the
 * child lists.
 */
#include "platform/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/game_object.h"

namespace Engine {

// At each level the first child with a matching name wins, with no backtracking to a later
// namesake. An empty path gives null, and "a/" gives the same result as "a".
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

const glm::mat4& Transform::LocalToWorldMatrix() const {
    if (!worldDirty_) return world_;
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::toMat4(localRotation_) *
                            glm::scale(glm::mat4(1.0f), localScale_);
    world_ = parent_ ? parent_->LocalToWorldMatrix() * local : local;
    worldDirty_ = false;
    // Makes the parent's MarkWorldDirty visit its children again; without it, a later move of the
    // parent would leave this cached matrix stale.
    if (parent_) parent_->cleanChild_ = true;
    return world_;
}

glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::Position() const {
    return parent_ ? glm::vec3(parent_->LocalToWorldMatrix() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

void Transform::SetPosition(glm::vec3 p) {
    SetLocalPosition(parent_ ? glm::vec3(parent_->WorldToLocalMatrix() * glm::vec4(p, 1.0f)) : p);
}

glm::quat Transform::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(glm::quat q) {
    // Solves parent * local = q for the local rotation; normalizing removes the drift in length
    // that rounding brings.
    SetLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * q) : q);
}

glm::vec3 Transform::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

namespace {
float Wrap360(float deg) {
    float d = std::fmod(deg, 360.0f);
    // fmod keeps the sign of its input, so -90 arrives here unchanged and becomes 270.
    if (d < 0) d += 360.0f;
    // An angle a rounding error short of a full turn, such as 359.99995, reads as 0.
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}
}  // namespace

glm::vec3 Transform::EulerAngles() const {
    glm::vec3 e = glm::degrees(glm::eulerAngles(Rotation()));
    return {Wrap360(e.x), Wrap360(e.y), Wrap360(e.z)};
}

void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(glm::quat(glm::radians(degrees))); }

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& kids = parent_->children_;
    return static_cast<int>(std::find(kids.begin(), kids.end(), this) - kids.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    parent_->NoteUiLayoutChange();
    auto& kids = parent_->children_;
    kids.erase(std::find(kids.begin(), kids.end(), this));
    // Clamped after the erase, so with three children an index of 5 becomes 2, the last place.
    const int at = std::clamp(index, 0, static_cast<int>(kids.size()));
    kids.insert(kids.begin() + at, this);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    gameObject_->Reparent(parent, worldPositionStays);
}

glm::quat RotationZ(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }

}  // namespace Engine

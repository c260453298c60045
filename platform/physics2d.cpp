/*
 * Tests world points against colliders. The point is taken into the box's local space, so a
 * rotated or scaled box needs just a half-size comparison per axis, edges included.
 */
#include "platform/physics2d.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/runtime.h"

namespace Engine {

bool BoxCollider2D::OverlapPoint(glm::vec2 world) const {
    const glm::vec3 local = transform().InverseTransformPoint(glm::vec3(world, 0.0f));
    const glm::vec2 d = glm::vec2(local) - offset_;
    return std::fabs(d.x) <= size_.x * 0.5f && std::fabs(d.y) <= size_.y * 0.5f;
}

Collider2D* Physics2D::OverlapPoint(glm::vec2 world) {
    for (Collider2D* c : Runtime::Get().Colliders())
        if (c->isActiveAndEnabled() && c->OverlapPoint(world)) return c;
    return nullptr;
}

}  // namespace Engine

/*
 * Converts points between screen, viewport and world space for an orthographic camera, and builds
 * the matching matrix for drawing. Conversions between screen and world go through viewport space,
 * so both directions share the same half-height and half-width.
 */
#include "platform/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/application.h"
#include "platform/game_object.h"
#include "platform/runtime.h"

namespace Engine {

Camera* Camera::main() {
    // Cameras are tried in the order they were added; with none active the result is null, which
    // callers must check.
    for (Camera* c : Runtime::Get().Cameras())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

glm::mat4 Camera::ViewProjection() const {
    const float h = orthographicSize_;
    // Half the visible width: a 1080 x 1920 screen has aspect 0.5625, so size 5 gives 2.8125.
    const float w = h * aspect();
    const glm::mat4 proj = glm::ortho(-w, w, -h, h, -1000.0f, 1000.0f);
    // The camera's rotation is ignored on purpose: the board camera never turns.
    const glm::vec3 p = transform().Position();
    return proj * glm::translate(glm::mat4(1.0f), glm::vec3(-p.x, -p.y, 0.0f));
}

glm::vec3 Camera::ScreenToViewportPoint(glm::vec3 s) const {
    return {s.x / static_cast<float>(Screen::width()), s.y / static_cast<float>(Screen::height()), s.z};
}
glm::vec3 Camera::ViewportToScreenPoint(glm::vec3 v) const {
    return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z};
}
glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 v) const {
    const glm::vec3 p = transform().Position();
    const float h = orthographicSize_;
    const float w = h * aspect();
    // Maps 0..1 to -1..1 around the camera: with half-width 2.8125 and the camera at x = 0,
    // viewport x 0.75 becomes 1.40625. WorldToViewportPoint undoes this, so the two must change
    // together.
    return {p.x + (v.x * 2.0f - 1.0f) * w, p.y + (v.y * 2.0f - 1.0f) * h, p.z + v.z};
}
glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    const glm::vec3 p = transform().Position();
    const float h = orthographicSize_;
    const float w = h * aspect();
    return {((world.x - p.x) / w + 1.0f) * 0.5f, ((world.y - p.y) / h + 1.0f) * 0.5f, world.z - p.z};
}
glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }
glm::vec3 Camera::WorldToScreenPoint(glm::vec3 w) const { return ViewportToScreenPoint(WorldToViewportPoint(w)); }

}  // namespace Engine

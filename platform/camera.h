#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/component.h"

namespace Engine {

// Orthographic camera looking down -z. Screen points are pixels with the origin at the lower left;
// viewport points run 0..1. orthographicSize is half the visible height in world units.
class Camera : public Component {
public:
    static Camera* main();  // the first enabled camera of an active object

    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float s) { orthographicSize_ = s; }
    glm::vec4 backgroundColor() const { return background_; }
    void SetBackgroundColor(glm::vec4 c) { background_ = c; }
    float aspect() const;  // screen width / height

    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec3 ScreenToViewportPoint(glm::vec3 screen) const;
    glm::vec3 ViewportToScreenPoint(glm::vec3 viewport) const;
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;

    glm::mat4 ViewProjection() const;  // world → clip space

private:
    float orthographicSize_ = 5.0f;
    glm::vec4 background_{0.1f, 0.1f, 0.15f, 1.0f};
};

}  // namespace Engine

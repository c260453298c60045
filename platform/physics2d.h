#pragma once
#include <glm/vec2.hpp>

#include "platform/component.h"

namespace Engine {

class Collider2D : public Component {
public:
    // Whether the world point lies inside the collider.
    virtual bool OverlapPoint(glm::vec2 world) const = 0;
};

// A rectangle in the object's local space, rotated and scaled with it.
class BoxCollider2D : public Collider2D {
public:
    glm::vec2 size() const { return size_; }
    void SetSize(glm::vec2 s) { size_ = s; }
    glm::vec2 offset() const { return offset_; }
    void SetOffset(glm::vec2 o) { offset_ = o; }
    bool OverlapPoint(glm::vec2 world) const override;

private:
    glm::vec2 size_{1.0f};
    glm::vec2 offset_{0.0f};
};

class Physics2D {
public:
    // The first enabled collider of an active object that holds the point (creation order), or none.
    static Collider2D* OverlapPoint(glm::vec2 world);
};

}  // namespace Engine

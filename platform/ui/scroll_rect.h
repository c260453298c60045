#pragma once
// A scroll view: a content rectangle moved inside a viewport by dragging, kept from leaving it.
// Content smaller than the viewport rests at the top (vertical) or the left (horizontal).
//
//   auto& scroll = view.AddComponent<ScrollRect>();
//   scroll.SetViewport(&viewportRect);        // give the viewport a RectMask2D to clip the rows
//   scroll.SetContent(&contentRect);          // usually a child of the viewport, pivot at its top
//   scroll.SetHorizontal(false);
//   scroll.SetVerticalNormalizedPosition(1);  // the top of the list
//
// Normalized positions run 0..1: 0 is the bottom (left), 1 the top (right). After a drag the
// content glides on with its release speed, slowing by decelerationRate per second, and stops at
// the edges.
#include <cstdint>
#include <glm/vec2.hpp>

#include "platform/component.h"
#include "platform/event.h"

namespace Engine {

class RectTransform;

class ScrollRect : public Component {
public:
    ScrollRect();
    ~ScrollRect() override;

    RectTransform* content() const;
    void SetContent(RectTransform* content);
    // Null means the scroll view's own rectangle.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport);
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool on) { inertia_ = on; }
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float r);

    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(0, v); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(1, v); }
    glm::vec2 normalizedPosition() const { return {NormalizedPosition(0), NormalizedPosition(1)}; }

    // Content speed in viewport units per second.
    glm::vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = glm::vec2(0.0f); }
    bool IsDragging() const { return dragging_; }
    // Fired with normalizedPosition() whenever the content moves.
    Event<glm::vec2> onValueChanged;

    // The event system's calls, in screen pixels.
    void OnBeginDrag(glm::vec2 screen);
    void OnDrag(glm::vec2 screen);
    void OnEndDrag(glm::vec2 screen);

    uint64_t uiId() const { return id_; }
    static ScrollRect* Find(uint64_t id);

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        glm::vec2 min{0.0f}, max{0.0f};
    };
    bool Ready() const;
    RectTransform& View() const;
    // The content and the viewport in the viewport's local space.
    Bounds ContentBounds() const;
    Bounds ViewBounds() const;
    // How far the content must move (viewport units) to sit within the viewport.
    glm::vec2 ClampOffset() const;
    // Moves the content by a viewport-space delta; returns whether it moved.
    bool MoveContent(glm::vec2 viewDelta);
    void Clamp();
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(int axis, float value);
    glm::vec2 ViewPoint(glm::vec2 screen) const;

    uint64_t content_ = 0;
    uint64_t viewport_ = 0;
    bool horizontal_ = true;
    bool vertical_ = true;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    bool dragging_ = false;
    glm::vec2 dragStartPointer_{0.0f};
    glm::vec2 dragStartContent_{0.0f};  // content's pivot in viewport units when the drag began
    glm::vec2 lastContentPosition_{0.0f};
    glm::vec2 velocity_{0.0f};
    uint64_t id_;
};

}  // namespace Engine

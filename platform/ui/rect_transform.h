#pragma once
// Where a UI element sits: anchors (fractions of the parent's rectangle), a pivot (a fraction of
// its own), the pivot's offset from the anchors, and a size on top of the anchors' spread.
//
//   rt.SetAnchors({0, 1}, {1, 1});          // stretched along the top edge of the parent
//   rt.SetPivot({0.5f, 1});
//   rt.SetSizeDelta({-40, 200});            // 20 units short of each side, 200 tall
//   rt.SetAnchoredPosition({0, -30});       // 30 units below the top
//
// The parent is the nearest RectTransform above it, or the canvas. An object in between without a
// RectTransform passes its parent's rectangle on, moved by its own transform.
//
// Layout lives here, not in the Transform: on every query (and for the whole UI every frame) the
// laid-out pivot is written into the Transform's local position, so the Transform's world position
// of a UI element reads as screen pixels. Its local rotation and scale apply around the pivot; a
// local position set by hand is overwritten by the layout.
#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "platform/component.h"

namespace Engine {

class Canvas;

// An axis-aligned rectangle: lower-left corner and size.
struct Rect {
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 min() const { return position; }
    glm::vec2 max() const { return position + size; }
    glm::vec2 center() const { return position + size * 0.5f; }
    float width() const { return size.x; }
    float height() const { return size.y; }
    bool Contains(glm::vec2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x <= max().x && p.y <= max().y;
    }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
public:
    RectTransform();
    enum class Axis { Horizontal = 0, Vertical = 1 };

    glm::vec2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(glm::vec2 a) { Set(anchorMin_, a, true); }
    glm::vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(glm::vec2 a) { Set(anchorMax_, a, true); }
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        SetAnchorMin(min);
        SetAnchorMax(max);
    }
    glm::vec2 pivot() const { return pivot_; }
    void SetPivot(glm::vec2 p) { Set(pivot_, p, true); }
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(glm::vec2 p) { Set(anchoredPosition_, p, false); }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(glm::vec2 s) { Set(sizeDelta_, s, true); }

    // Its rectangle in its own local space (canvas units), relative to the pivot.
    Rect rect() const;
    glm::vec2 size() const { return rect().size; }
    // The rectangle it is laid out in: the parent RectTransform's rect, the canvas, or the screen.
    Rect ParentRect() const;
    // Sets the size along one axis while keeping the anchors, as dragging an edge would.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // Local space to screen pixels (layout applied first).
    glm::mat4 LocalToScreenMatrix() const;
    // The four corners in screen pixels: lower left, upper left, upper right, lower right.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    // The screen-pixel bounds of the corners.
    Rect ScreenRect() const;
    // The screen point in this rect's local space; none when the element is scaled to nothing.
    std::optional<glm::vec2> ScreenPointToLocalPoint(glm::vec2 screen) const;
    bool ContainsScreenPoint(glm::vec2 screen) const;

    // The root canvas above it, or none.
    Canvas* canvas() const;

    // The layout of this element inside a given parent rectangle: where the pivot goes in the
    // parent's local space and the element's own rect. The UI walk uses it top-down.
    struct Layout {
        glm::vec2 position{0.0f};
        Rect rect;
    };
    Layout LayoutIn(const Rect& parentRect) const;
    // Writes the layout of this element and everything above it into the transforms.
    void ApplyLayout() const;

    ~RectTransform() override;

    uint64_t uiId() const { return id_; }
    // The RectTransform with that id, if it still exists.
    static RectTransform* Find(uint64_t id);

private:
    static glm::vec2 Finite(glm::vec2 v, glm::vec2 fallback);
    // Keeps the finite parts of `v` and tells the UI walk: a change of the element's own rectangle,
    // or (`rect` false) only of where it sits.
    void Set(glm::vec2& field, glm::vec2 v, bool rect);

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
    uint64_t id_;
};

}  // namespace Engine

/*
 * Moves a content RectTransform inside a view rectangle in answer to drags, remaining velocity and
 * normalized positions. Measuring is done in the view's local space: content corners are taken to
 * screen pixels and back into the view. Every movement ends in MoveContent, which converts the
 * delta to the content parent's units and fires onValueChanged. OnBeginDrag records the reference
 * points for OnDrag, while LateUpdate samples the speed during a drag, then glides and clamps
 * after it. Content and viewport are held as ids and may vanish, so Ready must hold before View or
 * ContentBounds is used.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/ui/event_system.h"
#include "platform/ui/live_registry.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace Engine {
namespace {
LiveRegistry<ScrollRect>& Registry() {
    static LiveRegistry<ScrollRect> registry;
    return registry;
}

// Screen pixels per local unit along x and y.
glm::vec2 ScreenScale(const glm::mat4& m) { return {glm::length(glm::vec2(m[0])), glm::length(glm::vec2(m[1]))}; }

// The offset that brings [cMin, cMax] within [vMin, vMax]; content shorter than the view rests
// against vMax (atMax) or vMin.
float AxisOffset(float cMin, float cMax, float vMin, float vMax, bool atMax) {
    // Once this case is gone the content is longer than the view, so at most one of the gaps below
    // can exist. Example: content 120..620 in a view 100..300 gives -20.
    if (cMax - cMin <= vMax - vMin) return atMax ? vMax - cMax : vMin - cMin;
    if (cMin > vMin) return vMin - cMin;
    if (cMax < vMax) return vMax - cMax;
    return 0.0f;
}
}  // namespace

ScrollRect::ScrollRect() : id_(Registry().Add(this)) {}
ScrollRect::~ScrollRect() { Registry().Remove(id_); }

ScrollRect* ScrollRect::Find(uint64_t id) { return id ? Registry().Find(id) : nullptr; }

void ScrollRect::Awake() { UiSystem::Install(); }

RectTransform* ScrollRect::content() const { return RectTransform::Find(content_); }
void ScrollRect::SetContent(RectTransform* c) { content_ = c ? c->uiId() : 0; }
RectTransform* ScrollRect::viewport() const { return RectTransform::Find(viewport_); }
void ScrollRect::SetViewport(RectTransform* v) { viewport_ = v ? v->uiId() : 0; }

void ScrollRect::SetDecelerationRate(float r) {
    // NaN or infinity restores the default rate instead of reaching the pow in LateUpdate.
    decelerationRate_ = std::isfinite(r) ? std::clamp(r, 0.0f, 1.0f) : 0.135f;
}

bool ScrollRect::Ready() const {
    RectTransform* c = content();
    // The test that a view exists has to precede View(), which dereferences it. Content that is
    // also the view is refused, as it would be measured against itself.
    return c && (viewport() || gameObject().GetComponent<RectTransform>()) && c != &View();
}

RectTransform& ScrollRect::View() const {
    if (RectTransform* v = viewport()) return *v;
    return *gameObject().GetComponent<RectTransform>();
}

glm::vec2 ScrollRect::ViewPoint(glm::vec2 screen) const {
    // A view scaled to nothing has no local point; the origin stands in for it.
    return View().ScreenPointToLocalPoint(screen).value_or(glm::vec2(0.0f));
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    Bounds b{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
    for (const glm::vec3& corner : content()->GetWorldCorners()) {
        const glm::vec2 p = ViewPoint(glm::vec2(corner));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    const Rect r = View().rect();
    return {r.min(), r.max()};
}

glm::vec2 ScrollRect::ClampOffset() const {
    const Bounds c = ContentBounds(), v = ViewBounds();
    glm::vec2 offset(0.0f);
    if (horizontal_) offset.x = AxisOffset(c.min.x, c.max.x, v.min.x, v.max.x, false);
    if (vertical_) offset.y = AxisOffset(c.min.y, c.max.y, v.min.y, v.max.y, true);
    return offset;
}

bool ScrollRect::MoveContent(glm::vec2 viewDelta) {
    // LateUpdate clamps every frame, so without this threshold resting content would keep firing
    // onValueChanged.
    if (std::abs(viewDelta.x) < 1e-5f && std::abs(viewDelta.y) < 1e-5f) return false;
    RectTransform* c = content();
    const glm::vec2 viewScale = ScreenScale(View().LocalToScreenMatrix());
    Transform* parent = c->transform().parent();
    const glm::vec2 parentScale = parent ? ScreenScale(parent->LocalToWorldMatrix()) : glm::vec2(1.0f);
    if (parentScale.x < 1e-6f || parentScale.y < 1e-6f) return false;
    // View units times viewScale are pixels, and pixels over parentScale are the parent's units: a
    // delta of 10 with scales 2 and 1 moves the content by 20.
    c->SetAnchoredPosition(c->anchoredPosition() + viewDelta * viewScale / parentScale);
    onValueChanged.Invoke(normalizedPosition());
    return true;
}

void ScrollRect::Clamp() {
    if (Ready()) MoveContent(ClampOffset());
}

void ScrollRect::OnBeginDrag(glm::vec2 screen) {
    if (!Ready()) return;
    dragging_ = true;
    velocity_ = glm::vec2(0.0f);
    dragStartPointer_ = ViewPoint(screen);
    dragStartContent_ = ContentBounds().min;
    lastContentPosition_ = dragStartContent_;
}

void ScrollRect::OnDrag(glm::vec2 screen) {
    if (!dragging_ || !Ready()) return;
    glm::vec2 delta = ViewPoint(screen) - dragStartPointer_;
    if (!horizontal_) delta.x = 0;
    if (!vertical_) delta.y = 0;
    // The target is counted from the start of the drag, not from the last event, so overshoot is
    // not lost: a pointer pulled 50 units past the edge must come back 50 before the content moves
    // again.
    MoveContent(dragStartContent_ + delta - ContentBounds().min);
    Clamp();
}

void ScrollRect::OnEndDrag(glm::vec2 screen) {
    // The release point counts as a last drag step.
    OnDrag(screen);
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    if (!Ready()) return;
    const float dt = Time::unscaledDeltaTime();
    const glm::vec2 position = ContentBounds().min;
    if (dragging_) {
        if (dt > 0) {
            const glm::vec2 now = (position - lastContentPosition_) / dt;
            // Smooths the measured speed: at dt = 0.02 it moves a fifth of the way to the new
            // sample, and from 0.1 seconds up it takes the sample whole.
            velocity_ += (now - velocity_) * std::min(dt * 10.0f, 1.0f);
        }
    } else if (inertia_ && dt > 0 && glm::length(velocity_) > 0) {
        // The power makes the slowing independent of frame rate: a rate of 0.25 leaves half the
        // speed after half a second, however many frames that took.
        velocity_ *= std::pow(decelerationRate_, dt);
        if (glm::length(velocity_) < 1.0f) velocity_ = glm::vec2(0.0f);
        MoveContent(velocity_ * dt);
        // A non-zero offset means the glide crossed an edge on that axis, so its speed ends there;
        // the Clamp below moves the content back.
        const glm::vec2 pushedBack = ClampOffset();
        if (pushedBack.x != 0) velocity_.x = 0;
        if (pushedBack.y != 0) velocity_.y = 0;
    } else if (!inertia_) {
        velocity_ = glm::vec2(0.0f);
    }
    // Also keeps the content in place when rows are added or removed.
    if (!dragging_) Clamp();
    lastContentPosition_ = ContentBounds().min;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = glm::vec2(0.0f);
}

float ScrollRect::NormalizedPosition(int axis) const {
    // With nothing to scroll the answer is top or left, matching where AxisOffset rests short
    // content.
    if (!Ready()) return axis == 1 ? 1.0f : 0.0f;
    const Bounds c = ContentBounds(), v = ViewBounds();
    const float hidden = (c.max[axis] - c.min[axis]) - (v.max[axis] - v.min[axis]);
    if (hidden <= 1e-4f) return axis == 1 ? 1.0f : 0.0f;
    // Example: content 500 tall in a view of 200 hides 300; with its lower edge 150 below the
    // view's, the position is 0.5.
    return std::clamp((v.min[axis] - c.min[axis]) / hidden, 0.0f, 1.0f);
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
    if (!Ready()) return;
    value = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    const Bounds c = ContentBounds(), v = ViewBounds();
    const float hidden = (c.max[axis] - c.min[axis]) - (v.max[axis] - v.min[axis]);
    if (hidden <= 0) return;
    glm::vec2 delta(0.0f);
    // The inverse of NormalizedPosition: for 0.25 with 300 hidden, the content's lower edge goes
    // 75 below the view's.
    delta[axis] = (v.min[axis] - value * hidden) - c.min[axis];
    MoveContent(delta);
    velocity_[axis] = 0;
}

}  // namespace Engine

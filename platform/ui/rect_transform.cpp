/*
 * Turns anchors, pivot, offset and size into a local rectangle and a pivot position, and converts
 * between that local space and screen pixels. rect() works its way up the parents on each call and
 * caches nothing. LocalToScreenMatrix first lays out the chain from the root down, since a child's
 * container depends on its parent's rectangle, and the corner, bounds and hit-test queries all
 * build on that matrix. Setters go through Set, which tells the Transform what kind of change
 * happened.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/application.h"
#include "platform/game_object.h"
#include "platform/tween_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/live_registry.h"

namespace Engine {
namespace {

LiveRegistry<RectTransform>& Registry() {
    static LiveRegistry<RectTransform> registry;
    return registry;
}

Rect ScreenRectInPixels() {
    return Rect{{0.0f, 0.0f}, {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}};
}

Canvas* OwnRootCanvas(const GameObject& object) {
    auto* c = static_cast<Canvas*>(object.ComponentInUiRole(UiRole::Canvas));
    return c && c->isRootCanvas() ? c : nullptr;
}

RectTransform* RectTransformOf(const GameObject& object) {
    return static_cast<RectTransform*>(object.ComponentInUiRole(UiRole::RectTransform));
}

// The rectangle the children of `t` are laid out in.
Rect ContainerRectOf(const Transform* t) {
    for (; t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        if (Canvas* c = OwnRootCanvas(go)) return c->rect();
        // rect() asks for its own parent's rectangle in turn, so this climbs until a root canvas
        // or the screen ends it.
        if (auto* rt = RectTransformOf(go)) return rt->rect();
    }
    return ScreenRectInPixels();
}

// Lays out `t` and everything above it, top down, and returns the rectangle the children of `t`
// are laid out in. Recursion rather than a list of the chain: a scroll view asks several times a
// frame, and this allocates nothing.
Rect LayOutDownTo(Transform* t) {
    if (!t) return ScreenRectInPixels();
    const Rect container = LayOutDownTo(t->parent());
    GameObject& go = t->gameObject();
    if (Canvas* c = OwnRootCanvas(go)) {
        c->SyncTransform();
        return c->rect();
    }
    if (auto* rt = RectTransformOf(go)) {
        const RectTransform::Layout l = rt->LayoutIn(container);
        // Layout decides x and y only; the z already on the Transform is kept.
        t->SetLayoutPosition({l.position, t->LocalPosition().z});
        return l.rect;
    }
    return container;
}

}  // namespace

glm::vec2 RectTransform::Finite(glm::vec2 v, glm::vec2 fallback) {
    return {std::isfinite(v.x) ? v.x : fallback.x, std::isfinite(v.y) ? v.y : fallback.y};
}

RectTransform::Layout RectTransform::LayoutIn(const Rect& parent) const {
    if (Canvas* c = OwnRootCanvas(gameObject())) return {{0.0f, 0.0f}, c->rect()};
    // Example: a parent at (-200, -100) sized 400 x 200, anchors (0, 1) to (1, 1), pivot (0.5, 1),
    // sizeDelta (-40, 50) and offset (0, -30). The size is 360 x 50, the pivot lands at (0, 70) in
    // the parent's space, and the local rect starts at (-180, -50).
    const glm::vec2 size = parent.size * (anchorMax_ - anchorMin_) + sizeDelta_;
    const glm::vec2 anchorAtPivot = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    Layout l;
    l.position = parent.position + parent.size * anchorAtPivot + anchoredPosition_;
    l.rect = Rect{-pivot_ * size, size};
    return l;
}

void RectTransform::Set(glm::vec2& field, glm::vec2 v, bool rect) {
    // A NaN or infinite component keeps its old value while the other component still applies.
    const glm::vec2 next = Finite(v, field);
    // Must come before the notifications: SafeArea sets the same values every frame and relies on
    // this to cause no new layout.
    if (next == field) return;
    field = next;
    if (rect)
        transform().NoteUiLayoutChange();
    else
        transform().NoteUiPlacementChange();
}

Rect RectTransform::ParentRect() const { return ContainerRectOf(transform().parent()); }

Rect RectTransform::rect() const { return LayoutIn(ParentRect()).rect; }

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    if (!std::isfinite(size)) return;
    const int i = static_cast<int>(axis);
    const float spread = ParentRect().size[i] * (anchorMax_[i] - anchorMin_[i]);
    glm::vec2 next = sizeDelta_;
    // The anchors already supply the spread, so only the rest is stored: in a parent 400 wide with
    // anchors 0 and 1, asking for 300 stores -100.
    next[i] = size - spread;
    Set(sizeDelta_, next, true);
}

void RectTransform::ApplyLayout() const { LayOutDownTo(&transform()); }

glm::mat4 RectTransform::LocalToScreenMatrix() const {
    ApplyLayout();
    return transform().LocalToWorldMatrix();
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    const glm::mat4 m = LocalToScreenMatrix();
    const Rect r = rect();
    const glm::vec2 lo = r.min(), hi = r.max();
    auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {at(lo.x, lo.y), at(lo.x, hi.y), at(hi.x, hi.y), at(hi.x, lo.y)};
}

Rect RectTransform::ScreenRect() const {
    const auto corners = GetWorldCorners();
    glm::vec2 lo(corners[0]), hi(corners[0]);
    // With rotation or a negative scale any corner can be the extreme one, so all four are
    // compared.
    for (const auto& c : corners) {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    return Rect{lo, hi - lo};
}

std::optional<glm::vec2> RectTransform::ScreenPointToLocalPoint(glm::vec2 screen) const {
    // UI turns only about the view axis, so the 2D part of the matrix is all there is to undo.
    const glm::mat4 m = LocalToScreenMatrix();
    // glm indexes by column first, so screen x = a * x + b * y and screen y = c * x + d * y, plus
    // the translation in m[3].
    const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    const float det = a * d - b * c;
    // Written as a negated comparison so that a NaN determinant is turned away along with a
    // near-zero one.
    if (!(std::abs(det) > 1e-12f)) return std::nullopt;
    const glm::vec2 p = screen - glm::vec2(m[3][0], m[3][1]);
    return glm::vec2((d * p.x - b * p.y) / det, (-c * p.x + a * p.y) / det);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    const auto local = ScreenPointToLocalPoint(screen);
    return local && rect().Contains(*local);
}

Canvas* RectTransform::canvas() const { return Canvas::RootCanvasOf(gameObject()); }

RectTransform::RectTransform() : Component(UiRole::RectTransform), id_(Registry().Add(this)) {}

RectTransform::~RectTransform() {
    Registry().Remove(id_);
    Tweens::Kill(this);
}

// Id 0 stands for "none"; the registry hands out ids from 1.
RectTransform* RectTransform::Find(uint64_t id) { return id ? Registry().Find(id) : nullptr; }

}  // namespace Engine

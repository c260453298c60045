/*
 * Computes where a UI element lies from its anchors, pivot, offset and size, and converts between
 * its local space and the screen. A rect is found by asking upwards through the parents, while
 * ApplyLayout works down from the root and writes each pivot into its Transform. Corners, bounds
 * and point conversions go through LocalToScreenMatrix, which applies the layout first, so they
 * reflect the current settings. A registry ties ids to live elements for holders that may outlast
 * them.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/application.h"
#include "platform/game_object.h"
#include "platform/tween_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/live_registry.h"

namespace Engine {
namespace {

// Built on first use, so it exists before the first element registers, whatever the order of
// static initialisation.
LiveRegistry<RectTransform>& Registry() {
    static LiveRegistry<RectTransform> registry;
    return registry;
}

Rect ScreenRectInPixels() {
    return Rect{{0.0f, 0.0f}, {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}};
}

Canvas* OwnRootCanvas(const GameObject& object) {
    Canvas* c = object.GetComponent<Canvas>();
    return c && c->isRootCanvas() ? c : nullptr;
}

// The rectangle the children of `t` are laid out in.
Rect ContainerRectOf(const Transform* t) {
    for (; t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        if (Canvas* c = OwnRootCanvas(go)) return c->rect();
        if (auto* rt = go.GetComponent<RectTransform>()) return rt->rect();
    }
    return ScreenRectInPixels();
}

}  // namespace

glm::vec2 RectTransform::Finite(glm::vec2 v, glm::vec2 fallback) {
    return {std::isfinite(v.x) ? v.x : fallback.x, std::isfinite(v.y) ? v.y : fallback.y};
}

RectTransform::Layout RectTransform::LayoutIn(const Rect& parent) const {
    // A root canvas ignores its own anchors and size; the Canvas supplies the rect.
    if (Canvas* c = OwnRootCanvas(gameObject())) return {{0.0f, 0.0f}, c->rect()};
    // In a parent 1000 wide, anchors 0 to 1 with sizeDelta -40 give 1000 - 40 = 960; pivot 0.5
    // then makes the rect run from -480 to 480.
    const glm::vec2 size = parent.size * (anchorMax_ - anchorMin_) + sizeDelta_;
    const glm::vec2 anchorAtPivot = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    Layout l;
    // parent.position is the parent's lower-left corner in its own local space, so the sum is in
    // that space too and can serve as a local position.
    l.position = parent.position + parent.size * anchorAtPivot + anchoredPosition_;
    l.rect = Rect{-pivot_ * size, size};
    return l;
}

Rect RectTransform::ParentRect() const { return ContainerRectOf(transform().parent()); }

Rect RectTransform::rect() const { return LayoutIn(ParentRect()).rect; }

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    if (!std::isfinite(size)) return;
    const int i = static_cast<int>(axis);
    // Solves LayoutIn's size formula for sizeDelta: a 1000-wide parent, anchors 0 to 0.5 and size
    // 300 give 300 - 500 = -200.
    const float spread = ParentRect().size[i] * (anchorMax_[i] - anchorMin_[i]);
    sizeDelta_[i] = size - spread;
}

void RectTransform::ApplyLayout() const {
    // Gathered from the element upwards and walked in reverse, because each layout needs the rect
    // of the container above it.
    std::vector<Transform*> chain;
    for (Transform* t = &transform(); t; t = t->parent()) chain.push_back(t);
    Rect container = ScreenRectInPixels();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        Transform* t = *it;
        GameObject& go = t->gameObject();
        if (Canvas* c = OwnRootCanvas(go)) {
            c->SyncTransform();
            container = c->rect();
        } else if (auto* rt = go.GetComponent<RectTransform>()) {
            const Layout l = rt->LayoutIn(container);
            t->SetLocalPosition({l.position, t->LocalPosition().z});
            container = l.rect;
        }
    }
}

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

// Takes the extremes over all four corners, since rotation can make a different corner the lowest
// or the furthest left.
Rect RectTransform::ScreenRect() const {
    const auto corners = GetWorldCorners();
    glm::vec2 lo(corners[0]), hi(corners[0]);
    for (const auto& c : corners) {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    return Rect{lo, hi - lo};
}

std::optional<glm::vec2> RectTransform::ScreenPointToLocalPoint(glm::vec2 screen) const {
    // UI turns only about the view axis, so the 2D part of the matrix is all there is to undo.
    const glm::mat4 m = LocalToScreenMatrix();
    // glm indexes the column first, so m[1][0] is how far the local y axis reaches along screen x.
    const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    const float det = a * d - b * c;
    // Written as a negated comparison so that a determinant that is not a number also gives no
    // point.
    if (!(std::abs(det) > 1e-12f)) return std::nullopt;
    const glm::vec2 p = screen - glm::vec2(m[3][0], m[3][1]);
    return glm::vec2((d * p.x - b * p.y) / det, (-c * p.x + a * p.y) / det);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    const auto local = ScreenPointToLocalPoint(screen);
    return local && rect().Contains(*local);
}

Canvas* RectTransform::canvas() const { return Canvas::RootCanvasOf(gameObject()); }

RectTransform::RectTransform() : id_(Registry().Add(this)) {}

RectTransform::~RectTransform() {
    Registry().Remove(id_);
    Tweens::Kill(this);
}

// Ids start at 1, which leaves 0 free to mean no element.
RectTransform* RectTransform::Find(uint64_t id) { return id ? Registry().Find(id) : nullptr; }

}  // namespace Engine

#include "platform/ui/event_system.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <utility>

#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/process_state.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_system.h"

namespace Engine {
namespace {

// The press and drag targets are ids, not pointers, because either may be destroyed while the
// pointer is held; 0 means none.
struct PointerState {
    // The frame last processed. The frame count starts over when the runtime is reset, the scene
    // object never comes back at the same address while the last one is remembered, so the pair
    // names one frame of one session.
    std::pair<long, const void*> processed{-1, nullptr};
    uint64_t press = 0;  // button id
    uint64_t drag = 0;   // scroll rect id
    glm::vec2 pressPosition{0.0f};
    bool dragging = false;
};

PointerState& S() {
    static PointerState s;
    return s;
}
// A new run of the app starts with no button pressed and no drag.
const ResetHook kForgetPointer{"pointer state", [] { S() = PointerState{}; }};

bool InsideClip(const UiSystem::Visit& v, glm::vec2 p) { return !v.clipped || v.clip.Contains(p); }

bool Hits(const UiSystem::Visit& v, glm::vec2 p) {
    if (!v.graphic->raycastTarget() || !InsideClip(v, p)) return false;
    const glm::mat4& m = v.toScreen;
    const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    const float det = a * d - b * c;
    // Written as a negated test so that NaN is rejected too, along with a graphic scaled to
    // nothing, which has no inverse.
    if (!(std::abs(det) > 1e-12f)) return false;
    const glm::vec2 q = p - glm::vec2(m[3][0], m[3][1]);
    // Undoes the 2D part of toScreen to compare in the graphic's own units. With scale 2 and
    // offset (100, 50), the point (140, 70) gives q = (40, 20) and local (20, 10).
    const glm::vec2 local((d * q.x - b * q.y) / det, (-c * q.x + a * q.y) / det);
    return v.rect.Contains(local);
}

template <typename T>
T* HandlerFor(GameObject* hit) {
    // Disabled handlers are passed over, so an enabled one further up can still take the press.
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (auto* h = t->gameObject().GetComponent<T>(); h && h->isActiveAndEnabled()) return h;
    return nullptr;
}

// The last hit of the walk is the topmost; found without a list, since a tap on the board asks too.
GameObject* TopmostAt(glm::vec2 p) {
    struct Found {
        glm::vec2 point;
        GameObject* top = nullptr;
    } found{p};
    UiSystem::ForEachGraphicInSight([f = &found](const UiSystem::Visit& v) {
        if (Hits(v, f->point)) f->top = &v.graphic->gameObject();
    });
    return found.top;
}

}  // namespace

std::vector<GameObject*> EventSystem::RaycastAll(glm::vec2 screenPoint) {
    std::vector<GameObject*> hits;
    UiSystem::ForEachGraphicInSight([&](const UiSystem::Visit& v) {
        if (Hits(v, screenPoint)) hits.push_back(&v.graphic->gameObject());
    });
    std::reverse(hits.begin(), hits.end());
    // An object with both an image and a label is one hit, at its topmost place.
    std::vector<GameObject*> unique;
    for (GameObject* g : hits)
        if (std::find(unique.begin(), unique.end(), g) == unique.end()) unique.push_back(g);
    return unique;
}

bool EventSystem::IsPointerOverGameObject() {
    const glm::vec3 p = Input::mousePosition();
    return TopmostAt({p.x, p.y}) != nullptr;
}

Button* EventSystem::PressedButton() {
    const PointerState& s = S();
    return s.dragging ? nullptr : Button::Find(s.press);
}

ScrollRect* EventSystem::DraggedScrollRect() {
    const PointerState& s = S();
    return s.dragging ? ScrollRect::Find(s.drag) : nullptr;
}

void EventSystem::Process() {
    PointerState& s = S();
    const std::pair<long, const void*> now{Time::frameCount(), &Runtime::Get().ActiveScene()};
    if (s.processed == now) return;
    s.processed = now;
    const uint64_t pressedBefore = s.dragging ? 0 : s.press;
    // The buttons show a press that starts, moves to a drag or ends, in the frame it happens.
    struct Show {
        PointerState& s;
        uint64_t before;
        ~Show() {
            const uint64_t after = s.dragging ? 0 : s.press;
            if (after == before) return;
            if (Button* b = Button::Find(before)) b->Refresh();
            if (Button* b = Button::Find(after)) b->Refresh();
        }
    } show{s, pressedBefore};

    const glm::vec3 p3 = Input::mousePosition();
    const glm::vec2 p(p3.x, p3.y);
    if (Input::GetMouseButtonDown(0)) {
        GameObject* top = TopmostAt(p);
        Button* b = HandlerFor<Button>(top);
        ScrollRect* sr = HandlerFor<ScrollRect>(top);
        s.press = b ? b->uiId() : 0;
        s.drag = sr ? sr->uiId() : 0;
        s.pressPosition = p;
        s.dragging = false;
    }
    if (ScrollRect* sr = ScrollRect::Find(s.drag)) {
        if (!s.dragging && (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0)) &&
            glm::distance(p, s.pressPosition) >= dragThreshold_) {
            s.dragging = true;
            s.press = 0;
            sr->OnBeginDrag(s.pressPosition);
        }
        if (s.dragging) sr->OnDrag(p);
    }
    if (Input::GetMouseButtonUp(0)) {
        if (s.dragging) {
            if (ScrollRect* sr = ScrollRect::Find(s.drag)) sr->OnEndDrag(p);
        } else if (Button* pressed = Button::Find(s.press)) {
            if (HandlerFor<Button>(TopmostAt(p)) == pressed) pressed->Click();
        }
        s.press = s.drag = 0;
        s.dragging = false;
    }
}

}  // namespace Engine

/*
 * Works out how many screen pixels a canvas unit covers, and derives the canvas size, rectangle
 * and transform scale from that. Nothing is cached: scaleFactor reads the screen on each call, so
 * the results follow a resize when next asked for. The constructor and destructor keep the shared
 * list of live canvases.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/application.h"
#include "platform/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace Engine {
namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
uint64_t NextSeq() {
    static uint64_t seq = 0;
    return ++seq;
}
}  // namespace

Canvas::Canvas() : Component(UiRole::Canvas), seq_(NextSeq()) { Registry().push_back(this); }

// std::erase keeps the order of the rest, so the list stays sorted by rising seq_.
Canvas::~Canvas() { std::erase(Registry(), this); }

void Canvas::Awake() { UiSystem::Install(); }

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

void Canvas::SetReferenceResolution(glm::vec2 resolution) {
    // A zero or negative reference would make the scale infinite; one pixel is the smallest sane one.
    referenceResolution_ = {std::isfinite(resolution.x) ? std::max(resolution.x, 1.0f) : 1080.0f,
                            std::isfinite(resolution.y) ? std::max(resolution.y, 1.0f) : 1920.0f};
    NoteUiChange();
}

void Canvas::SetMatchWidthOrHeight(float match) {
    // std::clamp would pass a NaN through, so it is caught first; infinities also become 0.
    match_ = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.0f;
    NoteUiChange();
}

float Canvas::ExpandScale(glm::vec2 screen, glm::vec2 reference) {
    // The smaller ratio lets both sides fit: a 1080x1920 reference on 1620x1920 gives min(1.5, 1)
    // = 1.
    return std::min(screen.x / std::max(reference.x, 1.0f), screen.y / std::max(reference.y, 1.0f));
}

float Canvas::scaleFactor() const {
    // The whole reference fits the safe area, so a layout drawn for it under a SafeArea keeps
    // clear of a notch; the canvas itself still spans the screen.
    if (mode_ == ScreenMatchMode::Expand) {
        const PixelRect safe = Screen::safeArea();
        return ExpandScale({static_cast<float>(safe.width), static_cast<float>(safe.height)}, referenceResolution_);
    }
    const float w = std::log2(static_cast<float>(Screen::width()) / referenceResolution_.x);
    const float h = std::log2(static_cast<float>(Screen::height()) / referenceResolution_.y);
    // In log space opposite ratios cancel: twice the reference width and half its height give w =
    // 1, h = -1, so match_ 0.5 yields exp2(0) = 1.
    return std::exp2(w + (h - w) * match_);
}

glm::vec2 Canvas::size() const {
    return glm::vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / scaleFactor();
}

Rect Canvas::rect() const { return Rect{{0.0f, 0.0f}, size()}; }

bool Canvas::isRootCanvas() const {
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (p->gameObject().ComponentInUiRole(UiRole::Canvas)) return false;
    return true;
}

Canvas* Canvas::RootCanvasOf(const GameObject& object) {
    Canvas* found = nullptr;
    // Doesn't stop at the first canvas: each higher one replaces it, which leaves the topmost.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (auto* c = t->gameObject().ComponentInUiRole(UiRole::Canvas)) found = static_cast<Canvas*>(c);
    return found;
}

void Canvas::SyncTransform() {
    Transform& t = transform();
    const float s = scaleFactor();
    t.SetPosition({0.0f, 0.0f, 0.0f});
    t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    const glm::vec3 parentScale = t.parent() ? t.parent()->LossyScale() : glm::vec3(1.0f);
    // Dividing by the parent's scale cancels it: s = 2 under a parent scaled 4 gives 0.5. A parent
    // scale near zero counts as 1 to keep the division finite.
    auto safe = [](float v) { return std::abs(v) > 1e-6f ? v : 1.0f; };
    t.SetLocalScale({s / safe(parentScale.x), s / safe(parentScale.y), 1.0f / safe(parentScale.z)});
}

}  // namespace Engine

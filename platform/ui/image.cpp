/*
 * Keeps an image's fill and border settings in range and works out the size and place of its
 * sprite. Setters correct bad input rather than reject it.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "platform/game_object.h"

namespace Engine {
namespace {
int OriginCount(FillMethod m) { return m == FillMethod::Radial360 ? 4 : 2; }
}  // namespace

void Image::SetFillMethod(FillMethod m) {
    fillMethod_ = m;
    // Origin 3 exists only for Radial360, so a switch to Horizontal resets it. Set the method
    // before the origin, which is checked against the current method.
    if (fillOrigin_ >= OriginCount(m)) fillOrigin_ = 0;
    NoteUiChange();
}

void Image::SetFillOrigin(int origin) {
    fillOrigin_ = origin >= 0 && origin < OriginCount(fillMethod_) ? origin : 0;
    NoteUiChange();
}

void Image::SetFillAmount(float amount) {
    const float next = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    if (next == fillAmount_) return;
    fillAmount_ = next;
    NoteUiChange();
}

void Image::SetBorder(glm::vec4 pixels) {
    border_ = glm::max(pixels, glm::vec4(0.0f));
    NoteUiChange();
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const float ppu = sprite_->pixelsPerUnit > 0 ? sprite_->pixelsPerUnit : 100.0f;
    // A 200x100 sprite at 200 pixels per unit becomes 100x50.
    const glm::vec2 size =
        glm::vec2(static_cast<float>(sprite_->width), static_cast<float>(sprite_->height)) * (100.0f / ppu);
    // With both anchors at one point, the parent's size adds nothing to the size delta.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(size);
}

Rect Image::DrawRect(const Rect& rect, glm::vec2 pivot) const {
    if (!preserveAspect_ || !sprite_ || sprite_->width <= 0 || sprite_->height <= 0 || rect.size.y <= 0 ||
        rect.size.x <= 0)
        return rect;
    const float spriteRatio = static_cast<float>(sprite_->width) / static_cast<float>(sprite_->height);
    Rect r = rect;
    // A square sprite in a 200x100 rect: 2 > 1, so the width becomes 100, and pivot.x 0.5 shifts
    // it right by 50.
    if (rect.size.x / rect.size.y > spriteRatio) {
        r.size.x = rect.size.y * spriteRatio;
        r.position.x += (rect.size.x - r.size.x) * pivot.x;
    } else {
        r.size.y = rect.size.x / spriteRatio;
        r.position.y += (rect.size.y - r.size.y) * pivot.y;
    }
    return r;
}

}  // namespace Engine

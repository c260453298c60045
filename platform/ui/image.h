#pragma once
// A sprite (or, without one, a plain rectangle) filling its RectTransform. A filled image shows
// only fillAmount of itself, cut horizontally, vertically or as a clock hand sweeping round:
//
//   bar.SetType(ImageType::Filled);
//   bar.SetFillMethod(FillMethod::Horizontal);   // grows from the left (fillOrigin 0)
//   bar.SetFillAmount(0.25f);
#include "platform/sprite.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace Engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    Image() = default;
    explicit Image(SpritePtr sprite) : sprite_(std::move(sprite)) {}

    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }

    ImageType type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m);
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; not-a-number counts as 0.
    void SetFillAmount(float amount);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool on) { fillClockwise_ = on; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

    // Sizes the element to the sprite's pixels, scaled by 100 / the sprite's pixels per unit (a
    // 200-ppu sprite drawn at half its pixel size), and collapses the anchors to a point so the
    // size is exactly that. Without a sprite nothing changes.
    void SetNativeSize();

    // Where the sprite is drawn inside `rect` (local units): all of it, or with preserveAspect the
    // largest part with the sprite's aspect, placed by the pivot.
    Rect DrawRect(const Rect& rect, glm::vec2 pivot) const;

private:
    SpritePtr sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

}  // namespace Engine

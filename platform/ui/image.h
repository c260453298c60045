#pragma once
// A sprite (or, without one, a plain rectangle) filling its RectTransform. A filled image shows
// only fillAmount of itself, cut horizontally, vertically or as a clock hand sweeping round. A sliced
// image keeps its corners at their size and stretches only its edges and middle (a 9-slice frame):
//
//   bar.SetType(ImageType::Filled);
//   bar.SetFillMethod(FillMethod::Horizontal);   // grows from the left (fillOrigin 0)
//   bar.SetFillAmount(0.25f);
//
//   frame.SetType(ImageType::Sliced);
//   frame.SetBorder({88, 88, 88, 88});   // sprite pixels kept whole: left, bottom, right, top
#include <glm/vec4.hpp>

#include "platform/sprite.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace Engine {

enum class ImageType { Simple, Filled, Sliced };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    Image() : Graphic(UiRole::Image) {}
    explicit Image(SpritePtr sprite) : Graphic(UiRole::Image), sprite_(std::move(sprite)) {}

    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite) {
        if (sprite == sprite_) return;
        sprite_ = std::move(sprite);
        NoteUiChange();
    }

    ImageType type() const { return type_; }
    void SetType(ImageType t) {
        type_ = t;
        NoteUiChange();
    }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m);
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; not-a-number counts as 0.
    void SetFillAmount(float amount);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool on) {
        fillClockwise_ = on;
        NoteUiChange();
    }
    // Sliced: the sprite's unstretched margins in its pixels (left, bottom, right, top), drawn at
    // `borderScale` UI units a pixel. Where the element is too small for both margins they shrink
    // together, so the corners never overlap. Negative values count as 0.
    glm::vec4 border() const { return border_; }
    void SetBorder(glm::vec4 pixels);
    float borderScale() const { return borderScale_; }
    void SetBorderScale(float unitsPerPixel) {
        borderScale_ = unitsPerPixel > 0.0f ? unitsPerPixel : 1.0f;
        NoteUiChange();
    }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) {
        preserveAspect_ = on;
        NoteUiChange();
    }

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
    glm::vec4 border_{0.0f};
    float borderScale_ = 1.0f;
};

}  // namespace Engine

/*
 * Each builder hands Tweens::To a getter and a setter that capture a pointer to the component or
 * its transform, so a tween reads and writes the live value through the ordinary accessors. The
 * tween is then tagged with the component as target and its game object as link, and the handle
 * goes back to the caller for further chaining. The closures hold plain pointers, so the link is
 * what ties a tween's life to the object they point into.
 */
#include "platform/ui/ui_tweens.h"

#include <functional>

#include "platform/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace Engine {

// The vec4 carries alpha as well, so this and a Fade on the same graphic both write the alpha
// while they overlap.
Tween UiTweens::Color(Graphic& g, glm::vec4 to, float duration) {
    Graphic* p = &g;
    return Tweens::To(std::function<glm::vec4()>([p] { return p->color(); }),
                      std::function<void(glm::vec4)>([p](glm::vec4 v) { p->SetColor(v); }), to, duration)
        .SetTarget(p)
        .SetLink(&g.gameObject());
}

Tween UiTweens::Fade(Graphic& g, float alpha, float duration) {
    // Only the alpha moves: a colour change made while the fade runs is kept.
    Graphic* p = &g;
    return Tweens::To(std::function<float()>([p] { return p->color().a; }),
                      std::function<void(float)>([p](float a) { p->SetAlpha(a); }), alpha, duration)
        .SetTarget(p)
        .SetLink(&g.gameObject());
}

Tween UiTweens::AnchorPos(RectTransform& rt, glm::vec2 to, float duration) {
    RectTransform* p = &rt;
    return Tweens::To(std::function<glm::vec2()>([p] { return p->anchoredPosition(); }),
                      std::function<void(glm::vec2)>([p](glm::vec2 v) { p->SetAnchoredPosition(v); }), to, duration)
        .SetTarget(p)
        .SetLink(&rt.gameObject());
}

Tween UiTweens::AnchorPosX(RectTransform& rt, float to, float duration) {
    RectTransform* p = &rt;
    return Tweens::To(std::function<float()>([p] { return p->anchoredPosition().x; }),
                      std::function<void(float)>([p](float x) {
                          // The y is read again at each step instead of being captured at the
                          // start, so an AnchorPosY tween running at the same time is not
                          // overwritten.
                          p->SetAnchoredPosition({x, p->anchoredPosition().y});
                      }),
                      to, duration)
        .SetTarget(p)
        .SetLink(&rt.gameObject());
}

Tween UiTweens::AnchorPosY(RectTransform& rt, float to, float duration) {
    RectTransform* p = &rt;
    return Tweens::To(std::function<float()>([p] { return p->anchoredPosition().y; }),
                      std::function<void(float)>([p](float y) {
                          // With x at 40 and the tween at 150, this writes {40, 150}.
                          p->SetAnchoredPosition({p->anchoredPosition().x, y});
                      }),
                      to, duration)
        .SetTarget(p)
        .SetLink(&rt.gameObject());
}

Tween UiTweens::SizeDelta(RectTransform& rt, glm::vec2 to, float duration) {
    RectTransform* p = &rt;
    return Tweens::To(std::function<glm::vec2()>([p] { return p->sizeDelta(); }),
                      std::function<void(glm::vec2)>([p](glm::vec2 v) { p->SetSizeDelta(v); }), to, duration)
        .SetTarget(p)
        .SetLink(&rt.gameObject());
}

Tween UiTweens::FillAmount(Image& image, float to, float duration) {
    Image* p = &image;
    return Tweens::To(std::function<float()>([p] { return p->fillAmount(); }),
                      std::function<void(float)>([p](float v) { p->SetFillAmount(v); }), to, duration)
        .SetTarget(p)
        .SetLink(&image.gameObject());
}

Tween UiTweens::Scale(RectTransform& rt, glm::vec3 to, float duration) {
    // The closures drive the Transform, but the target below is the RectTransform, so a kill by
    // &rt also finds the scale tween.
    Transform* t = &rt.transform();
    return Tweens::To(std::function<glm::vec3()>([t] { return t->LocalScale(); }),
                      std::function<void(glm::vec3)>([t](glm::vec3 v) { t->SetLocalScale(v); }), to, duration)
        .SetTarget(&rt)
        .SetLink(&rt.gameObject());
}

}  // namespace Engine

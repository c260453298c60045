#pragma once
// Tweens of UI values, with the component as target (Tweens::Kill(&image) stops them) and its
// object as link (they die with it).
//
//   UiTweens::AnchorPosY(arrow, 150.0f, 0.5f).SetLoops(-1, LoopType::Yoyo);
//   UiTweens::Fade(label, 0.0f, 0.3f).OnComplete([&] { ... });
//   UiTweens::FillAmount(bar, 1.0f, 2.0f).SetEase(Ease::Linear);
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/tween_manager.h"

namespace Engine {

class Graphic;
class Image;
class RectTransform;

class UiTweens {
public:
    // Colour and alpha of an Image or a Text.
    static Tween Color(Graphic& g, glm::vec4 to, float duration);
    static Tween Fade(Graphic& g, float alpha, float duration);
    static Tween AnchorPos(RectTransform& rt, glm::vec2 to, float duration);
    static Tween AnchorPosX(RectTransform& rt, float to, float duration);
    static Tween AnchorPosY(RectTransform& rt, float to, float duration);
    static Tween SizeDelta(RectTransform& rt, glm::vec2 to, float duration);
    static Tween FillAmount(Image& image, float to, float duration);
    // The local scale of the element's transform, about its pivot.
    static Tween Scale(RectTransform& rt, glm::vec3 to, float duration);
};

}  // namespace Engine

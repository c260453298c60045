#pragma once
// Tweens and delayed calls. A tween animates one value from where it is when the tween starts to a
// target over a duration, with an ease, loops (a count or endless, restart or yoyo), an optional
// delay, and either scaled game time or real time ("ignore time scale").
//
//   Tweens::Move(transform, {0, 3, 0}, 0.4f).SetEase(Ease::OutQuad);
//   Tweens::Color(renderer, {1, 1, 1, 0}, 0.7f).SetDelay(0.3f).OnComplete([&] { ... });
//   Tweens::DelayedCall(0.5f, [&] { ... }, /*ignoreTimeScale*/ true, &gameObject());
//
// Tweens made through the component helpers are linked to the component's object and die with it;
// a delayed call that captures an object should be given that object as its link.
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace Engine {

class GameObject;
class Transform;
class SpriteRenderer;

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};
enum class LoopType { Restart, Yoyo };

// Eased progress for t in [0, 1].
float Evaluate(Ease ease, float t);

// A handle to a tween; stays valid (and harmless) after the tween has ended.
class Tween {
public:
    Tween() = default;
    explicit Tween(uint64_t id) : id_(id) {}

    Tween& SetEase(Ease ease);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: endless
    Tween& SetDelay(float seconds);
    Tween& SetUpdate(bool ignoreTimeScale);
    Tween& SetLink(GameObject* object);
    Tween& SetTarget(const void* target);
    Tween& OnComplete(std::function<void()> fn);
    void Kill(bool complete = false);
    bool IsActive() const;
    uint64_t id() const { return id_; }

private:
    uint64_t id_ = 0;
};

class Tweens {
public:
    // Generic tweens of any value reachable through a getter and a setter.
    static Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration);
    static Tween To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 to, float duration);
    static Tween To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 to, float duration);
    static Tween To(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 to, float duration);

    // Helpers for the engine's own objects (target and link set).
    static Tween Move(Transform& t, glm::vec3 to, float duration);
    static Tween LocalMove(Transform& t, glm::vec3 to, float duration);
    static Tween Scale(Transform& t, glm::vec3 to, float duration);
    static Tween Color(SpriteRenderer& r, glm::vec4 to, float duration);
    static Tween Fade(SpriteRenderer& r, float alpha, float duration);

    static Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = false,
                             GameObject* link = nullptr);

    // Kills every tween whose target is `target`; with complete, each jumps to its end first.
    static int Kill(const void* target, bool complete = false);
    static void KillLinkedTo(const GameObject* object);
    static void KillAll();
    static int ActiveCount();

    // Runtime: one step of the tween phase.
    static void Update(float scaledDt, float unscaledDt);
};

}  // namespace Engine

#pragma once
// The short celebration of a completed bottle: a flare of light round it, a trail of sparks
// running up out of the neck and a burst of stars above it, drawn over the whole board (orders 81, 83, 85, ... of the
// "Front" layer, one pair per effect so a later one lies over an earlier one).
//
//   FullBottleEffects& effects = sceneObject.AddComponent<FullBottleEffects>();
//   effects.Create(bottle.transform().Position());   // all the game screen has to call
//
// The game screen (Game::UIManager) answers the bottle's completion seam and calls Create.
#include <glm/vec3.hpp>
#include <vector>

#include "platform/component.h"

namespace Engine {
class ParticleSystem;
class SpriteRenderer;
class Transform;
}  // namespace Engine

namespace Vialora {

// One effect. It hides itself timeActive seconds of real time after it becomes active; it is
// deactivated, never destroyed.
class FullBottleEffect : public Engine::Component {
public:
    float timeActive = 1.0f;
    Engine::ParticleSystem* particleTrail = nullptr;
    Engine::ParticleSystem* particleFirework = nullptr;
    // A soft light round the closed bottle that flares up and fades within half a second.
    Engine::SpriteRenderer* glow = nullptr;
    static constexpr float kGlowRise = 0.1f, kGlowFade = 0.4f, kGlowAlpha = 0.9f;

    void SorttingLayerId(int countLayerIdFull);

protected:
    void OnEnable() override;
};

// The effect template: built inactive under `parent`.
FullBottleEffect& BuildFullBottleEffect(Engine::Transform* parent);

// The effects of one game scene. Create places an effect at a bottle's position with the template's
// turn, numbers it for its sorting orders (0 for the first of the scene) and shows it. Effects that
// have hidden themselves are shown again rather than built anew, so a completion costs no memory;
// a few are built when the component wakes.
class FullBottleEffects : public Engine::Component {
public:
    static constexpr int kPrebuilt = 4;
    // The turn about the x axis every effect is created with; the template's emitters carry the
    // opposite turn, so on a flat board they face the camera.
    static constexpr float kTiltDegrees = -130.297f;

    FullBottleEffect& Create(glm::vec3 position);
    int Created() const { return count_; }
    const std::vector<FullBottleEffect*>& Effects() const { return effects_; }

protected:
    void Awake() override;

private:
    std::vector<FullBottleEffect*> effects_;
    int count_ = 0;
};

}  // namespace Vialora

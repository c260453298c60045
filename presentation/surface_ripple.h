#pragma once
// The small waves on the top edge of a filling layer. A stream that has landed keeps them up; once
// it stops they die away within a third of a second and the surface lies flat again.
#include "platform/component.h"

namespace Engine {
class SpriteRenderer;
}

namespace Vialora {

class Holder;

class SurfaceRipple : public Engine::Component {
public:
    static constexpr float kWavelength = 0.25f;  // crest to crest in the ripple image, world units
    static constexpr float kSpeed = 0.5f;        // how fast the crests travel, units per second
    static constexpr float kRiseTime = 0.2f;
    static constexpr float kDecayTime = 0.1f;  // e-folding time once the stream has stopped

    Engine::SpriteRenderer* _wave = nullptr;  // set by the bottle template

    // A stream landed on this bottle's liquid this frame, at world x, carrying `flow` units a second.
    void Excite(float landingX, float flow);
    // Places the waves on `bottle`'s liquid for this frame, or hides them once they have died away.
    void Lay(const Holder& bottle);
    float Amplitude() const { return _amplitude; }

private:
    long _excitedFrame = -10;
    float _landingX = 0.0f;
    float _strength = 1.0f;
    float _amplitude = 0.0f;
    float _phase = 0.0f;
};

}  // namespace Vialora

#pragma once
// Pins a particle effect to the top-right corner of the main camera's view (viewport point 1, 1,
// depth 10). The game scene's builder sets a delay of half a second (its board fits the camera
// first) and holds the effect until then; elsewhere it is placed at once. Not placed again when
// the screen changes.
#include "platform/component.h"

class ParticlePosition : public Engine::Component {
public:
    static constexpr float kDelayInGame = 0.5f;
    float delay = 0.0f;  // seconds after creation

protected:
    void Start() override;
    void Update() override;

private:
    void Place();
    float waited_ = 0.0f;
    bool placed_ = false;
    bool held_ = false;  // its particle system was stopped until it is placed
};

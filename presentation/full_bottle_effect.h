#pragma once
#include "platform/component.h"

namespace Engine {
class ParticleSystem;
}

namespace Vialora {

// The short celebration of a completed bottle. It hides itself timeActive seconds of real time
// after it becomes active; it is deactivated, never destroyed.
class FullBottleEffect : public Engine::Component {
public:
    float timeActive = 1.0f;
    Engine::ParticleSystem* particleTrail = nullptr;
    Engine::ParticleSystem* particleFirework = nullptr;

    void SorttingLayerId(int countLayerIdFull);

protected:
    void OnEnable() override;
};

}  // namespace Vialora

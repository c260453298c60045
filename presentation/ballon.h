#pragma once
#include <string>

#include "platform/component.h"

namespace Engine {
class ParticleSystem;
}

namespace Vialora {

// Bubbles rising in a bottle.
class Ballon : public Engine::Component {
public:
    static constexpr float kLifetimePerFullBottle = 8.0f;
    Engine::ParticleSystem* _particleSystem = nullptr;

    void SetActive(bool isActive);
    bool IsActive() const;
    void SetTime(float value);  // start lifetime = value × 8 s
    void sortingOrder(int idLayer);
    void sortingLayerName(const std::string& nameLayer);
};

}  // namespace Vialora

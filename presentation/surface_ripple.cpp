#include "presentation/surface_ripple.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "core/holder.h"
#include "core/liquid.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"
#include "presentation/pour_stream.h"

namespace Vialora {

void SurfaceRipple::Excite(float landingX, float flow) {
    _excitedFrame = Engine::Time::frameCount();
    _landingX = landingX;
    _strength = std::clamp(std::sqrt(std::max(flow, 0.0f)), 0.5f, 1.0f);
}

void SurfaceRipple::Lay(const Holder& bottle) {
    if (!_wave) return;
    const bool excited = Engine::Time::frameCount() - _excitedFrame <= 1;
    if (!excited && _amplitude == 0.0f) return;  // flat, and hidden when it became so
    const float dt = Engine::Time::deltaTime();
    const Liquid* top = bottle.TopLiquid();
    const glm::quat q = bottle.transform().Rotation();
    // A bottle picked up and turned has no level top edge to ride on; its waves are gone.
    const bool upright = std::fabs(q.z) < 0.005f;
    if (excited)
        _amplitude = std::min(_strength, _amplitude + _strength * dt / kRiseTime);
    else
        _amplitude *= std::exp(-dt / kDecayTime);
    if (!top || !top->Renderer() || !upright || (!excited && _amplitude < 0.03f)) {
        _amplitude = 0.0f;
        if (_wave->gameObject().activeSelf()) _wave->gameObject().SetActive(false);
        return;
    }
    _phase = std::fmod(_phase + dt * kSpeed, kWavelength);
    const glm::vec3 at = bottle.transform().Position();
    // The crests run away from where the stream comes down.
    const float away = _landingX >= at.x ? -1.0f : 1.0f;
    if (!_wave->gameObject().activeSelf()) _wave->gameObject().SetActive(true);
    _wave->transform().SetPosition({at.x + away * _phase, PourStream::ShownSurfaceY(bottle), 0.0f});
    _wave->transform().SetLocalScale({1.0f, _amplitude, 1.0f});
    _wave->SetColor(top->Renderer()->color());
    _wave->SetSortingLayerName(top->Renderer()->sortingLayerName());
    _wave->SetSortingOrder(bottle.liquidSortingOrderID());
}

}  // namespace Vialora

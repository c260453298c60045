#include "presentation/full_bottle_effect.h"

#include "platform/game_object.h"
#include "platform/particle_system.h"
#include "platform/tween_manager.h"

namespace Vialora {

void FullBottleEffect::SorttingLayerId(int countLayerIdFull) {
    const int order = 2 * countLayerIdFull + 81;
    if (particleTrail) particleTrail->SetSortingOrder(order);
    if (particleFirework) particleFirework->SetSortingOrder(order);
}

void FullBottleEffect::OnEnable() {
    Engine::GameObject* self = &gameObject();
    Engine::Tweens::DelayedCall(
        timeActive, [self] { self->SetActive(false); }, true, self);
}

}  // namespace Vialora

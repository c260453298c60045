/*
 * Forwards a bottle's bubble settings to one particle system; with none assigned, the setters do
 * nothing and IsActive is false.
 */
#include "presentation/ballon.h"

#include "platform/game_object.h"
#include "platform/particle_system.h"

namespace Vialora {

void Ballon::SetActive(bool isActive) {
    if (_particleSystem) _particleSystem->gameObject().SetActive(isActive);
}

bool Ballon::IsActive() const { return _particleSystem && _particleSystem->gameObject().activeSelf(); }

void Ballon::SetTime(float value) {
    // Half a bottle, 0.5, gives each new bubble 4 seconds.
    if (_particleSystem) _particleSystem->startLifetime = value * kLifetimePerFullBottle;
}

void Ballon::sortingOrder(int idLayer) {
    if (_particleSystem) _particleSystem->SetSortingOrder(idLayer);
}

void Ballon::sortingLayerName(const std::string& nameLayer) {
    if (_particleSystem) _particleSystem->SetSortingLayerName(nameLayer);
}

}  // namespace Vialora

#include "presentation/surface.h"

#include "core/resource_manager.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"

namespace Vialora {

void Surface::SetSprite(Engine::SpritePtr sprite) {
    if (_surface) _surface->SetSprite(sprite);
    if (_anphaSurface) _anphaSurface->SetSprite(std::move(sprite));
}

void Surface::SetColor(int idColor) {
    if (_surface) _surface->SetColor(ResourceManager::ColorOf(idColor));
}

void Surface::SetActive(bool isActive) {
    if (_surface) _surface->gameObject().SetActive(isActive);
}

bool Surface::IsActive() const { return _surface && _surface->gameObject().activeSelf(); }

void Surface::sortingOrder(int idLayerSurface, int idAnphaLayerSurface) {
    if (_surface) _surface->SetSortingOrder(idLayerSurface);
    if (_anphaSurface) _anphaSurface->SetSortingOrder(idAnphaLayerSurface);
}

void Surface::sortingLayerName(const std::string& nameLayer) {
    if (_surface) _surface->SetSortingLayerName(nameLayer);
    if (_anphaSurface) _anphaSurface->SetSortingLayerName(nameLayer);
}

void Surface::SetPosition(glm::vec2 position) {
    if (_surface) _surface->transform().SetPosition({position.x, position.y, 0.0f});
}

}  // namespace Vialora

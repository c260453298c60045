// How a layer looks: its colour, its idle surface, and which of its blocks shows while it pours.
#include "core/level_manager.h"
#include "core/liquid.h"
#include "core/resource_manager.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"

namespace Vialora {

void Liquid::UpdateColor() {
    const glm::vec4 c = ResourceManager::ColorOf(_groupId);
    for (Engine::SpriteRenderer* r : {_renderer, _surfaceRenderer, _surfaceDeepRenderer, _surfaceIdle})
        if (r) r->SetColor(c);
}

void Liquid::UpdateSurfaceIdlePosition(float surfaceIdleLocalPosY) {
    if (_surfaceIdleTransform) _surfaceIdleTransform->SetLocalPosition({0.0f, surfaceIdleLocalPosY, -1.0f});
}

void Liquid::UpdateSurfaceIdleSprite(int id) {
    if (id <= 0 || !_surfaceIdle) return;
    LevelManager* lm = LevelManager::Instance();
    if (!lm || id - 1 >= static_cast<int>(lm->arraySurface.size())) return;
    _surfaceIdle->SetSprite(lm->arraySurface[static_cast<size_t>(id - 1)]);
}

void Liquid::ActiveEffectFour(bool isActive, bool isReceiver) {
    if (_surfaceRenderer && _surfaceDeepRenderer) {
        glm::vec3 s = _surfaceDeepRenderer->transform().LocalScale();
        s.y = 0.0f;
        _surfaceRenderer->transform().SetLocalScale(s);
    }
    if (_renderer) _renderer->gameObject().SetActive(!isActive);
    if (_surfaceIdle) _surfaceIdle->gameObject().SetActive(!isActive || isReceiver);
    if (_surfaceRenderer) _surfaceRenderer->gameObject().SetActive(isActive && isReceiver);
    if (_surfaceDeepRenderer) _surfaceDeepRenderer->gameObject().SetActive(isActive && !isReceiver);
}

void Liquid::sortingOrder(int idLayer) {
    for (Engine::SpriteRenderer* r : {_renderer, _surfaceRenderer, _surfaceDeepRenderer, _surfaceIdle})
        if (r) r->SetSortingOrder(idLayer);
}

void Liquid::sortingLayerName(const std::string& nameLayer) {
    for (Engine::SpriteRenderer* r : {_renderer, _surfaceRenderer, _surfaceDeepRenderer, _surfaceIdle})
        if (r) r->SetSortingLayerName(nameLayer);
}

}  // namespace Vialora

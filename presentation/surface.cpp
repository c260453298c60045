/*
 * Drives the two renderers of a liquid's top edge and the short grow that brings it in. GrowIn
 * sets _grow back to 0, Update moves it on each frame and ApplyGrow turns it into alpha and width;
 * at 1 the surface is at rest. Either renderer may be null and is then skipped.
 */
#include "presentation/surface.h"

#include <algorithm>

#include "core/resource_manager.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"

namespace Vialora {

void Surface::SetSprite(Engine::SpritePtr sprite) {
    if (_surface) _surface->SetSprite(sprite);
    if (_anphaSurface) _anphaSurface->SetSprite(std::move(sprite));
}

void Surface::SetColor(int idColor) {
    _colour = ResourceManager::ColorOf(idColor);
    if (_surface) _surface->SetColor(_colour);
    // The full colour was just set above; in mid-grow it would flash at full strength, so the
    // faded share is put back at once.
    if (IsGrowing()) ApplyGrow();
}

void Surface::SetActive(bool isActive) {
    if (_surface) _surface->gameObject().SetActive(isActive);
    // Hidden mid-grow, it shows whole the next time anyone shows it directly.
    if (!isActive && IsGrowing()) {
        _grow = 1.0f;
        ApplyGrow();
    }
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

void Surface::GrowIn() {
    // Taken only at rest: during a grow the renderer holds a faded alpha, which a restart would
    // keep as the final colour.
    if (!IsGrowing() && _anphaSurface) _alphaColour = _anphaSurface->color();
    _grow = 0.0f;
    // Comes before activation, so the surface does not appear whole first.
    ApplyGrow();
    SetActive(true);
}

void Surface::Update() {
    if (!IsGrowing()) return;
    _grow = std::min(1.0f, _grow + Engine::Time::deltaTime() / kGrowTime);
    ApplyGrow();
}

void Surface::ApplyGrow() {
    // Eased, and exactly the asked-for colour and scale once done, so a surface at rest is drawn
    // the same whether or not it grew in.
    const float t = _grow * _grow * (3.0f - 2.0f * _grow);
    // Halfway, t is 0.5: half the alpha and a width of 0.6 + 0.2 = 0.8.
    if (_surface) {
        glm::vec4 c = _colour;
        c.a *= t;
        _surface->SetColor(_grow >= 1.0f ? _colour : c);
        _surface->transform().SetLocalScale({_grow >= 1.0f ? 1.0f : 0.6f + 0.4f * t, 1.0f, 1.0f});
    }
    if (_anphaSurface) {
        glm::vec4 c = _alphaColour;
        c.a *= t;
        _anphaSurface->SetColor(_grow >= 1.0f ? _alphaColour : c);
    }
}

}  // namespace Vialora

// How a layer looks: its colour, its idle surface, and which of its blocks shows while it pours.
#include <algorithm>
#include <charconv>
#include <string>

#include "core/level_manager.h"
#include "core/liquid.h"
#include "core/resource_manager.h"
#include "economy/game_config.h"
#include "platform/game_object.h"
#include "platform/resource_store.h"
#include "platform/sprite_renderer.h"

namespace Vialora {

// Tints the body and the three surface sprites. The symbol keeps its own colours but is refreshed
// too, since its picture depends on the same _groupId.
void Liquid::UpdateColor() {
    const glm::vec4 c = ResourceManager::ColorOf(_groupId);
    for (Engine::SpriteRenderer* r : {_renderer, _surfaceRenderer, _surfaceDeepRenderer, _surfaceIdle})
        if (r) r->SetColor(c);
    UpdateSymbol();
}

// Loads a picture only when the group differs from _symbolGroup, but works out visibility,
// position and scale on each call, because the shown height can change while the group stays the
// same.
void Liquid::UpdateSymbol() {
    if (!_symbol) return;
    if (_symbolGroup != _groupId) {
        _symbolGroup = _groupId;
        // One path buffer for every layer: a layer that changes colour mid-game allocates nothing.
        static std::string path;
        path.assign("Images/Symbols/");
        // Twelve characters hold a 32-bit int, whose longest text is 11 with the sign.
        // std::to_chars writes no terminator, so its end pointer bounds the append.
        char digits[12];
        path.append(digits, std::to_chars(digits, digits + sizeof digits, _groupId).ptr);
        _symbol->SetSprite(Engine::ResourceStore::Instance().LoadSprite(path));
    }
    // While the layer is in the pour display its visible height follows ValueRenderer.
    const bool pouring = _renderer && !_renderer->gameObject().activeSelf();
    const float shown = (pouring ? _valueRenderer : static_cast<float>(_valueReal)) * _unitSize;
    const bool visible = GameConfig::BLIND_MODE() && shown > 0.05f && _symbol->sprite();
    _symbol->SetEnabled(visible);
    if (!visible) return;
    // The content node is widened and squashed while its bottle tilts; undo that for the symbol.
    const Engine::Transform* content = transform().parent();
    const glm::vec3 cs = content ? content->LocalScale() : glm::vec3(1.0f);
    // The symbol takes 70% of the layer's height, up to 0.7 units: shown 0.5 gives 0.35, shown 2
    // gives 0.7. Dividing by the sprite's own height turns that into a scale.
    const float size = std::min(0.7f, shown * 0.7f) / _symbol->sprite()->WorldSize().y;
    _symbol->transform().SetLocalPosition({0.0f, shown * 0.5f, 0.0f});
    _symbol->transform().SetLocalScale(
        {size / (cs.x != 0.0f ? cs.x : 1.0f), size / (cs.y != 0.0f ? cs.y : 1.0f), 1.0f});
}

void Liquid::UpdateSurfaceIdlePosition(float surfaceIdleLocalPosY) {
    if (_surfaceIdleTransform) _surfaceIdleTransform->SetLocalPosition({0.0f, surfaceIdleLocalPosY, -1.0f});
}

void Liquid::UpdateSurfaceIdleSprite(int id) {
    // Ids count from 1, so id 1 takes arraySurface[0]; zero, negative or too large ids keep the
    // current sprite.
    if (id <= 0 || !_surfaceIdle) return;
    LevelManager* lm = LevelManager::Instance();
    if (!lm || id - 1 >= static_cast<int>(lm->arraySurface.size())) return;
    _surfaceIdle->SetSprite(lm->arraySurface[static_cast<size_t>(id - 1)]);
}

// Inactive shows the body and the idle surface. Active hides the body: a receiver then shows
// _surfaceRenderer with the idle surface, any other layer _surfaceDeepRenderer alone.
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
    // Must follow the SetActive calls: UpdateSymbol reads the body's activeSelf() to choose
    // between _valueRenderer and _valueReal.
    UpdateSymbol();
}

void Liquid::sortingOrder(int idLayer) {
    for (Engine::SpriteRenderer* r : {_renderer, _surfaceRenderer, _surfaceDeepRenderer, _surfaceIdle, _symbol})
        if (r) r->SetSortingOrder(idLayer);
}

void Liquid::sortingLayerName(const std::string& nameLayer) {
    for (Engine::SpriteRenderer* r : {_renderer, _surfaceRenderer, _surfaceDeepRenderer, _surfaceIdle, _symbol})
        if (r) r->SetSortingLayerName(nameLayer);
}

}  // namespace Vialora

/*
 * Keeps a layer's amounts in step with its drawn blocks, whose height is units times unit size.
 * The resting block follows the whole amount, the two surface blocks the fractional one. Changing
 * the unit size goes through SetValueReal, which redraws only the resting block.
 */
#include "core/liquid.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/sprite_renderer.h"

namespace Vialora {

void Liquid::SetGroupId(int id) {
    _groupId = id;
    UpdateColor();
}

void Liquid::SetValueReal(int v) {
    if (_renderer) {
        Engine::Transform& t = _renderer->transform();
        t.SetLocalPosition({0.0f, 0.0f, 0.0f});
        glm::vec3 s = t.LocalScale();
        s.y = _unitSize * static_cast<float>(v);
        t.SetLocalScale(s);
    }
    _valueReal = v;
    UpdateSymbol();
}

void Liquid::SetValueRenderer(float v) {
    for (Engine::SpriteRenderer* r : {_surfaceRenderer, _surfaceDeepRenderer}) {
        if (!r) continue;
        Engine::Transform& t = r->transform();
        t.SetLocalPosition({0.0f, -0.01f, 0.0f});
        glm::vec3 s = t.LocalScale();
        s.y = _unitSize * v;
        t.SetLocalScale(s);
    }
    _valueRenderer = v;
    UpdateSymbol();
}

void Liquid::SetIsBottomLiquid(bool v) {
    _isBottomLiquid = v;
    SetValueReal(_valueReal);
}

void Liquid::SetUnitSize(float newSize) {
    _unitSize = newSize;
    SetValueReal(_valueReal);
}

// The size is stored first because SetValueReal scales by it. Fractions are dropped: 2.9 gives 2
// units.
void Liquid::SetValue(float newValue, float newSize) {
    _unitSize = newSize;
    SetValueReal(static_cast<int>(std::trunc(newValue)));
}

}  // namespace Vialora

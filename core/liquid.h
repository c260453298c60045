#pragma once
// One coloured layer of a bottle. The amounts are the model; setting them also resizes the drawn
// blocks (the drawing half of this class lives in presentation/liquid_drawing.cpp).
#include <string>

#include "platform/component.h"
#include "platform/sprite.h"

namespace Engine {
class SpriteRenderer;
class Transform;
}  // namespace Engine

namespace Vialora {

class Liquid : public Engine::Component {
public:
    // Template parts, set by the builder.
    Engine::SpriteRenderer* _renderer = nullptr;             // the block at rest
    Engine::SpriteRenderer* _surfaceRenderer = nullptr;      // shown while receiving a pour
    Engine::SpriteRenderer* _surfaceDeepRenderer = nullptr;  // shown while being poured out
    Engine::SpriteRenderer* _surfaceIdle = nullptr;          // the boundary surface at the layer's base
    Engine::Transform* _surfaceIdleTransform = nullptr;
    Engine::SpriteRenderer* _symbol = nullptr;  // the colour's symbol, shown in colour-blind mode
    int idTest = 0;

    // Model.
    int ValueTarget = 0;
    int GroupId() const { return _groupId; }
    void SetGroupId(int id);
    int ValueReal() const { return _valueReal; }
    void SetValueReal(int v);
    float ValueRenderer() const { return _valueRenderer; }
    void SetValueRenderer(float v);
    bool IsBottomLiquid() const { return _isBottomLiquid; }
    void SetIsBottomLiquid(bool v);
    float Size() const { return _unitSize * static_cast<float>(_valueReal); }
    float SizeRender() const { return _valueRenderer * _unitSize; }
    float UnitSize() const { return _unitSize; }
    Engine::SpriteRenderer* Renderer() const { return _renderer; }

    void SetUnitSize(float newSize);
    void SetValue(float newValue, float newSize);
    void UpdateValueNotUpdateSuface(int value) { _valueReal += value; }

    // Drawing.
    void UpdateColor();
    void UpdateSurfaceIdlePosition(float surfaceIdleLocalPosY);
    void UpdateSurfaceIdleSprite(int id);
    void ActiveEffectFour(bool isActive, bool isReceiver);
    // Centres the symbol on the amount shown now, sized to the layer's height, and shows it only in
    // colour-blind mode. Cheap enough to run every frame of a pour.
    void UpdateSymbol();
    void sortingOrder(int idLayer);
    void sortingLayerName(const std::string& nameLayer);

private:
    int _groupId = 0;
    int _valueReal = 0;
    float _valueRenderer = 0.0f;
    float _unitSize = 1.0f;
    bool _isBottomLiquid = false;
    int _symbolGroup = -1;
};

}  // namespace Vialora

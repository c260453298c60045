#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "platform/component.h"
#include "platform/sprite.h"

namespace Engine {
class SpriteRenderer;
}

namespace Vialora {

// The visible top of a bottle's liquid. `_anphaSurface` is a child of `_surface`, so it follows its
// position and visibility; only its image and sorting are set from here.
class Surface : public Engine::Component {
public:
    Engine::SpriteRenderer* _surface = nullptr;
    Engine::SpriteRenderer* _anphaSurface = nullptr;

    void SetSprite(Engine::SpritePtr sprite);
    void SetColor(int idColor);
    void SetActive(bool isActive);
    bool IsActive() const;
    void sortingOrder(int idLayerSurface, int idAnphaLayerSurface);
    void sortingLayerName(const std::string& nameLayer);
    void SetPosition(glm::vec2 position);
    // Shows the surface by letting it fade in and spread to its width over `kGrowTime`, instead of
    // appearing whole in one frame (a bottle home from pouring, a layer that has just landed).
    void GrowIn();
    bool IsGrowing() const { return _grow < 1.0f; }

    static constexpr float kGrowTime = 0.25f;

protected:
    void Update() override;

private:
    void ApplyGrow();

    glm::vec4 _colour{1.0f};       // the colour asked for; what is drawn while growing is a share of it
    glm::vec4 _alphaColour{1.0f};  // `_anphaSurface`'s own colour, taken when a grow starts
    float _grow = 1.0f;
};

}  // namespace Vialora

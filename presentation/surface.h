#pragma once
#include <glm/vec2.hpp>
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
};

}  // namespace Vialora

#pragma once
// The scene's background follows the chosen background: set when the object wakes, and again at
// every skins-panel close while it is enabled. It drives a screen-space Image (menus) or a world
// SpriteRenderer (the board), whichever it is given or finds on its own object.
#include "platform/component.h"
#include "platform/event.h"

namespace Engine {
class Image;
class SpriteRenderer;
}  // namespace Engine

namespace Vialora {

class UIBackGround : public Engine::Component {
public:
    Engine::Image* image = nullptr;
    Engine::SpriteRenderer* spriteRenderer = nullptr;

    void SkinsPanel_OnUpdateSkin();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Subscription update_, arrived_;
};

// A decoration drawn only over the default background: its object is active exactly while
// background 0 is chosen. It keeps listening while inactive, so it comes back with background 0.
class DecorateBackGround : public Engine::Component {
public:
    void SkinsPanel_OnUpdateSkin();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Subscription update_;
};

}  // namespace Vialora

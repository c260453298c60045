#pragma once
// A button that switches sound effects on and off and shows which it is: sprite 0 for on,
// sprite 1 for off. It follows the setting while enabled, whoever changes it.
#include <array>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/sprite.h"

namespace Engine {
class Button;
class Image;
}  // namespace Engine

namespace Vialora {

class SoundButton : public Engine::Component {
public:
    // Scene-set. Left empty, the button and image are the ones on this object.
    Engine::Button* _button = nullptr;
    Engine::Image* _image = nullptr;
    std::array<Engine::SpritePtr, 2> _soundEnableAndDisableSprites;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void Hook();
    void ShowState(bool soundOn);
    void OnClick();

    Engine::Subscription stateSubscription_;
    Engine::Subscription clickSubscription_;
    Engine::Button* hookedButton_ = nullptr;
};

}  // namespace Vialora

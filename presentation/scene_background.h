#pragma once
// The backdrop of the menu and the board: the chosen background, scaled to cover what the camera
// shows. While the chosen one is still on its way (the browser fetches all but the default after
// the first board) the default stands in, and the chosen one takes its place when it arrives.
#include "platform/component.h"
#include "platform/event.h"

namespace Engine {
class Camera;
}

namespace Vialora {

class SceneBackground : public Engine::Component {
public:
    Engine::Camera* camera = nullptr;  // scene-set

    // Shows the chosen background (or its stand-in) and covers the camera's view with it.
    void Show();
    // Scales the background to cover the camera's view once the board has been fitted.
    void Cover();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Subscription arrived_;
};

}  // namespace Vialora

#pragma once
// The start-up scene's last object: once the managers and the shared panels exist, it opens the menu
// behind the loading panel.
#include "platform/component.h"

namespace Vialora {

class Splash : public Engine::Component {
protected:
    void Start() override;
};

}  // namespace Vialora

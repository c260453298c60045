#pragma once
// The bobbing arrow beside the expand button.
#include "platform/component.h"

namespace Engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Vialora {

class ArrowAnimation : public Engine::Component {
public:
    float amplitude = 4.5f;  // how far it rises above where it stands, in its parent's units
    float period = 0.5f;     // seconds up (and as many down)

protected:
    void Start() override;
};

}  // namespace Vialora

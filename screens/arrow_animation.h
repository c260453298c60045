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
protected:
    void Start() override;
};

}  // namespace Vialora

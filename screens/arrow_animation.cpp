#include "screens/arrow_animation.h"

#include "platform/game_object.h"
#include "platform/tween_manager.h"

namespace Vialora {

void ArrowAnimation::Start() {
    const float from = transform().LocalPosition().y;
    Engine::Tweens::To([t = &transform()] { return t->LocalPosition().y; },
                       [t = &transform()](float y) {
                           glm::vec3 p = t->LocalPosition();
                           p.y = y;
                           t->SetLocalPosition(p);
                       },
                       from + amplitude, period)
        .SetLoops(-1, Engine::LoopType::Yoyo)
        .SetLink(&gameObject());
}

}  // namespace Vialora

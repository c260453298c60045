/*
 * Swings the object's local y between its starting value and 4.5 without end, half a second each
 * way; the setter rereads the position, so x and z are left alone.
 */
#include "screens/arrow_animation.h"

#include "platform/game_object.h"
#include "platform/tween_manager.h"

namespace Vialora {

void ArrowAnimation::Start() {
    Engine::Tweens::To([t = &transform()] { return t->LocalPosition().y; },
                       [t = &transform()](float y) {
                           glm::vec3 p = t->LocalPosition();
                           p.y = y;
                           t->SetLocalPosition(p);
                       },
                       4.5f, 0.5f)
        .SetLoops(-1, Engine::LoopType::Yoyo)
        .SetLink(&gameObject());
}

}  // namespace Vialora

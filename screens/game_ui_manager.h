#pragma once
// The game scene's root: the end of a won level (the win effect, then the level-complete panel) and
// which level comes next.
#include <functional>
#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/frame_task.h"

namespace Engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Vialora {

class FullBottleEffect;
class LevelCompletePanel;

namespace Game {

class UIManager : public Engine::Component {
public:
    static UIManager* Instance() { return instance_; }

    LevelCompletePanel* _levelCompletePanel = nullptr;
    std::function<Engine::GameObject&(glm::vec3 position)> _winEffect;
    std::function<FullBottleEffect&(glm::vec3 position)> _fullBottleEffect;
    int countLayerIdFull = 0;

    void CreateFullBottleEffect(glm::vec3 position);
    void LoadNextLevel();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::FrameTask EndOfLevel();
    static inline UIManager* instance_ = nullptr;
    Engine::Subscription completed_, effectSeam_;
};

}  // namespace Game

}  // namespace Vialora

#pragma once
// The menu scene "MainMenu": its root (MainMenu::UIManager) and its builder; the button bar, the
// mode picker and the level list have files of their own.
#include "platform/component.h"

namespace Engine {
class Button;
class Image;
class Text;
class RectTransform;
}  // namespace Engine

namespace Vialora {

class GameModePanel;
class LevelsPanel;

namespace MainMenu {

class UIManager : public Engine::Component {
public:
    static UIManager* Instance() { return instance_; }

    Vialora::LevelsPanel* _levelsPanel = nullptr;
    Vialora::GameModePanel* _gameModePanel = nullptr;
    Engine::GameObject* _challengePanel = nullptr;  // the daily challenge's pop-up, when its floor provides one
    Engine::Image* effectLoadIn = nullptr;

    Vialora::LevelsPanel* LevelsPanel() const { return _levelsPanel; }
    Vialora::GameModePanel* GameModePanel() const { return _gameModePanel; }
    void ShowChallengePopup();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline UIManager* instance_ = nullptr;
};

}  // namespace MainMenu

// The scene builder of "MainMenu".
void BuildMenuScene();

}  // namespace Vialora

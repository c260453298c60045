#pragma once
// The gameplay screen over the board: level label, restart, skip, menu and the tutorial's hints.
#include "platform/event.h"
#include "platform/ui/show_hidable.h"
#include "presentation/rewarded_gate.h"
#include "screens/screen_actions.h"

namespace Engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Vialora {

class GamePlayPanel : public Engine::ShowHidable {
public:
    Engine::Text* _lvlTxt = nullptr;
    Engine::Text* txtTutorial = nullptr;
    Engine::GameObject* tutorialObject = nullptr;
    Engine::GameObject* bottomObject = nullptr;
    Engine::GameObject* btnSkip = nullptr;
    Engine::Image* tutorialObjectColor = nullptr;

    void OnClickRestart();
    // The message over a level that has no board (its file missing or refused).
    void ShowNoBoard();
    void OnClickSkip();
    void OnClickMenu();
    void OnClickUndo();

protected:
    void Start() override;

private:
    void OnUserTapHolder();
    void FadeTutorial(bool show);
    void SkipLevel();
    Engine::Subscription tap_;
    bool skipping_ = false;
    RewardedGate skipGate_{Screens::NoticeWhenNoVideo()};
};

}  // namespace Vialora

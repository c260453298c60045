#pragma once
// The menu scene "MainMenu": its root (MainMenu::UIManager), the button bar (MenuPanel), the mode
// picker and the level list with its tiles.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/sprite.h"
#include "platform/ui/show_hidable.h"
#include "platform/wall_clock.h"
#include "puzzle/level.h"

namespace Engine {
class Button;
class Image;
class Text;
class RectTransform;
}  // namespace Engine

namespace Vialora {

class LevelTileUI : public Engine::Component {
public:
    struct ViewModel {
        int levelId = 0;
        bool Locked = false;
        bool Completed = false;
    };
    Engine::Event<LevelTileUI*> Clicked;
    Engine::Text* _txt = nullptr;
    Engine::GameObject* _completeMark = nullptr;
    Engine::GameObject* _lockMark = nullptr;
    Engine::Image* _fillImg = nullptr;
    // The tile's face for each state; without them a locked tile's face is hidden instead.
    Engine::SpritePtr spriteOpen, spriteCurrent, spriteLocked, spriteCompleted;

    const ViewModel& MViewModel() const { return _mViewModel; }
    void SetMViewModel(const ViewModel& model);

protected:
    void Awake() override;

private:
    ViewModel _mViewModel;
    Engine::Subscription click_;
};

class LevelsPanel : public Engine::ShowHidable {
public:
    // Builds one tile under the content; the layout sets it.
    std::function<LevelTileUI&(Engine::Transform& content, int index)> tileTemplate;
    Engine::RectTransform* _content = nullptr;

    Vialora::GameMode GameMode() const { return _gameMode; }
    void SetGameMode(Vialora::GameMode mode);
    const std::vector<LevelTileUI*>& Tiles() const { return _tiles; }

private:
    void OnTileClicked(LevelTileUI* tile);
    std::vector<LevelTileUI*> _tiles;
    std::vector<Engine::Subscription> tileClicks_;
    Vialora::GameMode _gameMode = Vialora::GameMode::Undefined;
};

class GameModePanel : public Engine::ShowHidable {
public:
    void OnClickButton(int mode);
};

class MenuPanel : public Engine::Component {
public:
    Engine::Button* btnPlay = nullptr;
    Engine::Button* btnLevels = nullptr;
    Engine::Button* btnDailyChallenge = nullptr;
    Engine::Button* btnSkin = nullptr;
    Engine::Button* btnRate = nullptr;
    Engine::Button* btnShare = nullptr;
    Engine::Button* btnTestLevels = nullptr;
    Engine::Text* txtCurrentDay = nullptr;
    bool isActiveTestButton = true;
    Engine::LocalDateTime currentDate;

    void OnClickPlay();
    void OnClickLevels();
    void OnClickDailyChallenge();
    void OnClickSkin();
    void OnClickRate();
    void OnClickShare();
    void OnClickTestLevels();

    // "{0}.{1}": the invariant abbreviated month and the day without a leading zero ("Mar.5").
    static std::string DayLabel(const Engine::LocalDateTime& date);

protected:
    void Awake() override;
    void Start() override;

private:
    std::vector<Engine::Subscription> clicks_;
};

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

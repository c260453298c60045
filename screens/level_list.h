#pragma once
// The level list: one tile per level of a mode, locked, open, current or completed.
#include <functional>
#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/sprite.h"
#include "platform/ui/show_hidable.h"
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

}  // namespace Vialora

/*
 * Fills a scrolling grid from a reusable pool of level tiles and starts the level whose tile is
 * tapped. SetGameMode reads the mode's level count and progress, grows the pool where it is short
 * and hands each tile in use a model. The tile draws that model and raises Clicked, which the
 * panel turns into a game load for the mode last set.
 */
#include "screens/level_list.h"

#include "core/game_manager.h"
#include "core/resource_manager.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/screen_actions.h"

namespace Vialora {

void LevelTileUI::Awake() {
    if (auto* b = gameObject().GetComponent<Engine::Button>())
        click_ = b->onClick.Subscribe([this] { Clicked.Invoke(this); });
}

// The model is kept as well as drawn, because a later click reads the level number and the lock
// back from it.
void LevelTileUI::SetMViewModel(const ViewModel& model) {
    _mViewModel = model;
    if (_txt) _txt->SetText(std::to_string(model.levelId));
    if (_fillImg && spriteOpen && spriteCurrent && spriteLocked && spriteCompleted) {
        _fillImg->SetSprite(model.Locked ? spriteLocked : model.Completed ? spriteCompleted : spriteCurrent);
    } else if (_fillImg) {
        glm::vec4 c = _fillImg->color();
        c.a = model.Locked ? 0.0f : 1.0f;
        _fillImg->SetColor(c);
    }
    if (_completeMark) _completeMark->SetActive(model.Completed);
    if (_lockMark) _lockMark->SetActive(model.Locked);
    gameObject().SetName("Level " + std::to_string(model.levelId));
}

void LevelsPanel::SetGameMode(Vialora::GameMode mode) {
    _gameMode = mode;
    const int count = ResourceManager::GetLevelCount(mode);
    const int completed = ResourceManager::GetCompletedLevel(mode);
    const bool test = GameManager::IsTestMode();
    for (int n = 1; n <= count; ++n) {
        if (static_cast<int>(_tiles.size()) < n) {
            if (!tileTemplate || !_content) break;
            LevelTileUI& tile = tileTemplate(_content->transform(), n - 1);
            tileClicks_.push_back(tile.Clicked.Subscribe([this](LevelTileUI* t) { OnTileClicked(t); }));
            _tiles.push_back(&tile);
        }
        LevelTileUI* tile = _tiles[static_cast<size_t>(n - 1)];
        // The tile may have been hidden by an earlier mode with fewer levels.
        tile->gameObject().SetActive(true);
        // With 3 levels completed, tiles 1 to 3 are completed, 4 is playable and 5 onwards are
        // locked; test mode locks none.
        tile->SetMViewModel({n, !test && n > completed + 1, n <= completed});
    }
    // A mode with fewer levels leaves the rest of the pool hidden, never destroyed.
    for (size_t i = static_cast<size_t>(std::max(count, 0)); i < _tiles.size(); ++i)
        _tiles[i]->gameObject().SetActive(false);
    if (_content) {
        // Rounds up to whole rows of five, matching BuildTile's grid: 12 levels give 3 rows and a
        // height of 630.
        const int rows = (count + 4) / 5;
        _content->SetSizeDelta({0.0f, 60.0f + rows * 190.0f});
    }
}

void LevelsPanel::OnTileClicked(LevelTileUI* tile) {
    if (!tile || tile->MViewModel().Locked) return;
    GameManager::LoadGame({_gameMode, ResourceManager::GetLevel(_gameMode, tile->MViewModel().levelId)}, true, 1.0f);
    Screens::Click();
}

}  // namespace Vialora

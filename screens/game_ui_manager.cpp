/*
 * Plays out the end of a won level and chooses what is loaded after it. The completion event
 * starts a timed task that throws confetti, plays the finish sound and brings up the complete
 * panel. That panel's Next button comes back in through Instance() to LoadNextLevel, which
 * branches on whether the level came from a file, the daily challenge or the ordinary sequence.
 */
#include "screens/game_ui_manager.h"

#include "core/game_manager.h"
#include "core/game_seams.h"
#include "core/holder.h"
#include "core/level_manager.h"
#include "core/resource_manager.h"
#include "core/scene_names.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "presentation/bottle_template.h"
#include "presentation/full_bottle_effect.h"
#include "screens/level_complete_panel.h"
#include "screens/level_in_play.h"
#include "screens/shared_ui_manager.h"

namespace Vialora {

using Screens::Sound;

namespace Game {

void UIManager::Awake() {
    instance_ = this;
    // Lets other code ask for the effect through the seam without knowing this class. The callback
    // holds this, so it must not be called after the manager is gone.
    effectSeam_ = GameSeams::CreateFullBottleEffect.Install([this](glm::vec3 p) { CreateFullBottleEffect(p); });
}
void UIManager::OnDestroy() {
    // Clears the pointer only if it is still this manager's, because a newer one may have
    // registered in its Awake before this one is destroyed.
    if (instance_ == this) instance_ = nullptr;
}
void UIManager::OnEnable() {
    // Held only while enabled, so a disabled manager starts no end-of-level task.
    completed_ = LevelManager::LevelCompleted.Subscribe([this] { StartTask(EndOfLevel()); });
}
void UIManager::OnDisable() { completed_.Reset(); }

void UIManager::CreateFullBottleEffect(glm::vec3 position) {
    if (!_fullBottleEffect) return;
    FullBottleEffect& effect = _fullBottleEffect(position);
    effect.transform().SetRotation(glm::angleAxis(glm::radians(-130.297f), glm::vec3(1.0f, 0.0f, 0.0f)));
    effect.SorttingLayerId(countLayerIdFull);
    ++countLayerIdFull;
}

// Runs across frames: 0.2 s after the bottles' confetti comes the middle burst, and 0.5 s later
// the sound and the panel, about 0.7 s in all.
Engine::FrameTask UIManager::EndOfLevel() {
    // Every completed bottle throws its confetti at once, so the whole board cheers in the time
    // before the panel comes up; the burst over the middle of the screen follows.
    if (_winEffect)
        if (LevelManager* lm = LevelManager::Instance())
            for (const Holder* h : lm->Holders())
                if (h && h->IsFinish()) {
                    // The lip's height is a local offset, so it is turned into a world point to
                    // follow the bottle wherever it stands. Its depth is then set to 0, as for the
                    // middle burst.
                    glm::vec3 neck = h->transform().TransformPoint({0.0f, BottleGeometry::kLipHeight, 0.0f});
                    neck.z = 0.0f;
                    _winEffect(neck);
                }
    co_await Engine::Seconds{0.2f};
    if (_winEffect) {
        // Looked up again after the wait rather than kept from before it, as the level manager may
        // be gone by now. The main camera stands in when the level has none.
        LevelManager* lm = LevelManager::Instance();
        Engine::Camera* cam = lm && lm->_camera ? lm->_camera : Engine::Camera::main();
        glm::vec3 p(0.0f);
        if (cam) p = cam->ScreenToWorldPoint({Engine::Screen::width() / 2.0f, Engine::Screen::height() / 2.0f, 0.0f});
        p.z = 0.0f;
        _winEffect(p);
    }
    co_await Engine::Seconds{0.5f};
    Sound(AUDIO_KEY::SOUND_GAME_FINISH);
    // The check keeps a panel that is already up from being shown a second time.
    if (_levelCompletePanel && !_levelCompletePanel->Showing()) _levelCompletePanel->Show(true, nullptr);
}

void UIManager::LoadNextLevel() {
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return;
    // A level from a file has no next one in the game's sequence, and must not move the player's.
    if (lm->FromFile()) {
        GameManager::LoadScene(kMenuScene, true, 5.0f);
        return;
    }
    if (lm->GameMode == GameMode::DailyChallenge) {
        // The fifth challenge is the last, so winning it leads back to the normal mode instead of
        // to a sixth.
        if (GameSeams::DailyLevelInOrder() >= 5) {
            Engine::Debug::Log("Complete 5 level challenge => normal!");
            const Level next = ResourceManager::GetMaxCompletedLevel(GameMode::Undefined);
            GameManager::LoadGame({GameMode::Undefined, ResourceManager::GetLevel(GameMode::Undefined, next.no)}, true,
                                  1.0f);
            return;
        }
        // Must come before the order is read again: completing the part moves the day on, and the
        // new order picks the level to load. After winning 2 of 5, the log reads 3/5 and level 3
        // loads.
        GameSeams::DailyCompletePartOfChallenge();
        const int order = GameSeams::DailyLevelInOrder();
        Engine::Debug::Log(std::to_string(order) + "/5");
        GameManager::LoadGame({GameMode::DailyChallenge, ResourceManager::GetLevel(GameMode::DailyChallenge, order)},
                              true, 1.0f);
        return;
    }
    const GameMode mode = lm->GameMode;
    // Winning level 7 asks for level 8 of the same mode. If there is none, the player gets a
    // message and then the menu, or the menu at once when no pop-up is available.
    const int number = lm->Level.no + 1;
    if (!ResourceManager::HasLevel(mode, number)) {
        if (Engine::PopUpPanel* popUp = SharedUIManager::PopUpPanel())
            popUp->ShowAsInfo("Congratulations!", "You have successfully completed this Game Mode",
                              [] { GameManager::LoadScene(kMenuScene, true, 5.0f); });
        else
            GameManager::LoadScene(kMenuScene, true, 5.0f);
        return;
    }
    GameManager::LoadGame({mode, ResourceManager::GetLevel(mode, number)}, true, 1.0f);
}

}  // namespace Game

}  // namespace Vialora

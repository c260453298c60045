/*
 * Drives the gameplay screen: its level label, its tutorial box, and the restart, skip, menu and
 * undo taps. Start fills the screen from the level manager and subscribes to bottle taps, which
 * then move the tutorial on. Restart loads the same level again, while skip records it as complete
 * and goes on to the next one. Both share skipping_, so whichever comes first blocks the other.
 */
#include "screens/game_play_panel.h"

#include "core/game_manager.h"
#include "core/game_seams.h"
#include "core/level_manager.h"
#include "core/resource_manager.h"
#include "core/scene_names.h"
#include "economy/ads_seam.h"
#include "platform/alive.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/tween_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "screens/game_ui_manager.h"
#include "screens/level_in_play.h"
#include "screens/pause_panel.h"
#include "screens/screen_actions.h"
#include "screens/shared_ui_manager.h"

namespace Vialora {

using Screens::FromFile;
using Screens::IsDaily;
using Screens::LevelNo;
using Screens::Sound;
using Screens::TutorialLevelNo;

void GamePlayPanel::Start() {
    LevelManager* lm = LevelManager::Instance();
    const int no = LevelNo();
    if (IsDaily()) {
        if (_lvlTxt) _lvlTxt->SetText(std::to_string(GameSeams::DailyLevelInOrder()) + "/5");
    } else {
        // Hidden on levels 1 and 2, shown from level 3 and in every level from a file; daily
        // levels leave it as the scene has it.
        if (bottomObject) bottomObject->SetActive(FromFile() || no > 2);
        if (_lvlTxt) _lvlTxt->SetText("Level: " + std::to_string(no));
    }
    const int tutorialNo = TutorialLevelNo();
    if (txtTutorial) {
        if (tutorialNo == 1)
            txtTutorial->SetText("Tap to the bottle and pour water <color=#33D9F1>of the same color</color>");
        else if (tutorialNo == 2)
            txtTutorial->SetText("Only liquids of the same color can be poured into the top of the bottle!");
        else
            txtTutorial->SetText("The top color is the same, you can pour!");
    }
    // Skipping records the level as won; a level from a file records nothing.
    if (btnSkip) btnSkip->SetActive(GameManager::CountRestart > 1 && !FromFile());
    if (lm) tap_ = lm->OnUserTapHolder.Subscribe([this] { OnUserTapHolder(); });
    // Start carries on after this, so the later steps must cope with a level that has no map.
    if (lm && !lm->Level.map) ShowNoBoard();
    Sound(AUDIO_KEY::SOUND_GAME_START);
    if (tutorialObject) {
        // The tutorial box belongs to levels 1 to 5 of the normal sequence. Among those, a map of
        // more than 6 entries fades the box out after 2 seconds, without waiting for a tap.
        if (IsDaily() || FromFile() || no >= 6) {
            tutorialObject->SetActive(false);
        } else if (lm && lm->Level.map && lm->Level.map->size() > 6) {
            Invoke(
                "HideTutorial", [this] { FadeTutorial(false); }, 2.0f);
        }
    }
}

void GamePlayPanel::ShowNoBoard() {
    // A level the game cannot load leaves an empty screen; the player is told, and sent back.
    std::string why = ResourceManager::LevelProblem();
    if (why.empty()) why = "its file cannot be read";
    const std::string what = IsDaily() ? "This daily level" : "Level " + std::to_string(LevelNo());
    Engine::Debug::LogError(what + " cannot be played: " + why);
    if (Engine::PopUpPanel* popUp = SharedUIManager::PopUpPanel())
        popUp->ShowAsInfo("Level unavailable", what + " cannot be played: " + why + ".",
                          [] { GameManager::LoadScene(kMenuScene, true, 5.0f); });
}

void GamePlayPanel::FadeTutorial(bool show) {
    // An inactive box is left alone, so a call with show true cannot bring a hidden box back;
    // OnUserTapHolder activates it directly instead.
    if (!tutorialObject || !tutorialObject->activeInHierarchy()) return;
    Engine::GameObject* box = tutorialObject;
    if (tutorialObjectColor)
        Engine::UiTweens::Color(*tutorialObjectColor, {0.0f, 0.0f, 0.0f, show ? 204.0f / 255.0f : 0.0f}, 0.5f)
            .OnComplete([box, show] { box->SetActive(show); });
    if (txtTutorial) Engine::UiTweens::Color(*txtTutorial, {1.0f, 1.0f, 1.0f, show ? 1.0f : 0.0f}, 0.5f);
}

// Steps the tutorial by the level manager's tap count. Level 1 hides the box at tap 2. Level 2
// changes the text at tap 1, hides the box at 2, shows it with a new text at 3, hides it at 5,
// shows it again at 6 and hides it for good at 8. On other levels any tap fades it out.
void GamePlayPanel::OnUserTapHolder() {
    LevelManager* lm = LevelManager::Instance();
    if (!lm || !tutorialObject) return;
    const int no = TutorialLevelNo();
    const int count = lm->countTutorial;
    if (no == 1) {
        Engine::Debug::Log(std::to_string(count));
        if (count == 2) tutorialObject->SetActive(false);
    } else if (no == 2) {
        if (count == 1 && txtTutorial) txtTutorial->SetText("Any color can be poured into an empty bottle");
        if (count == 2 || count == 5 || count == 8) tutorialObject->SetActive(false);
        if (count == 3 || count == 6) {
            tutorialObject->SetActive(true);
            if (txtTutorial)
                txtTutorial->SetText(count == 3 ? "The <color=#C74DC4>top color is the same</color>, you can pour!"
                                                : "The <color=#33D9F1>top color is the same</color>, you can pour!");
        }
    } else {
        FadeTutorial(false);
    }
}

void GamePlayPanel::OnClickRestart() {
    LevelManager* lm = LevelManager::Instance();
    if (!lm || skipping_) return;
    skipping_ = true;  // one restart per screen: the scene reloads
    lm->CurrentState = LevelManager::State::None;
    lm->DeleteSaveGame();
    // An ad comes on every second restart, when CountRestart is odd (1, 3, 5), and only from level
    // 4 on; test mode and levels from a file have none.
    if (GameManager::CountRestart % 2 == 1 && LevelNo() > 3 && !GameManager::IsTestMode() && !lm->FromFile())
        AdsSeam::ShowInterstitial();
    if (lm->FromFile()) {
        // The level as it was read from the designer's file, not the shipped level of that number.
        const LoadGameData again = GameManager::LoadGameData;
        GameManager::RestartGame(again, false, 1.0f);
    } else {
        // A daily level is looked up by its place in the day's order, any other by its mode and
        // number.
        const Level level = IsDaily()
                                ? ResourceManager::GetLevel(GameMode::DailyChallenge, GameSeams::DailyLevelInOrder())
                                : ResourceManager::GetLevel(lm->GameMode, lm->Level.no);
        GameManager::RestartGame({lm->GameMode, level}, false, 1.0f);
    }
    Sound(AUDIO_KEY::SOUND_GAME_REFRESH);
}

void GamePlayPanel::SkipLevel() {
    LevelManager* lm = LevelManager::Instance();
    // Checked again although OnClickSkip already did: a restart may have begun while the dialog or
    // the video was up.
    if (!lm || skipping_ || lm->FromFile()) return;
    skipping_ = true;
    lm->DeleteSaveGame();
    ResourceManager::CompleteLevel(lm->GameMode, lm->Level.no);
    if (Game::UIManager* ui = Game::UIManager::Instance()) ui->LoadNextLevel();
}

void GamePlayPanel::OnClickSkip() {
    Screens::Click();
    if (skipping_) return;
    if (GameManager::IsTestMode()) {
        SkipLevel();
        return;
    }
    // Asked before the dialog opens, so the player is not offered a video that is not ready.
    if (!skipGate_.Ready()) return;
    Engine::PopUpPanel* popUp = SharedUIManager::PopUpPanel();
    if (!popUp) return;
    // The answer and the video's end both come later, so each callback is tied to this panel being
    // alive.
    popUp->ShowAsConfirmation("Skip Level", "Do you want watch Video ads to skip this level",
                              Engine::WhileAlive(this, [this](bool yes) {
                                  if (yes) skipGate_.Request(Engine::WhileAlive(this, [this] { SkipLevel(); }));
                              }));
}

void GamePlayPanel::OnClickMenu() {
    // Once the level is won the level-complete panel takes over: there is nothing left to pause.
    if (LevelManager* lm = LevelManager::Instance(); lm && lm->CurrentState == LevelManager::State::Over) return;
    Screens::Click();
    if (PausePanel* pause = SharedUIManager::PausePanel(); pause && !pause->Showing()) pause->Show(true, nullptr);
}

// Goes directly to the level manager: no booster count is read or spent on this path.
void GamePlayPanel::OnClickUndo() {
    if (LevelManager* lm = LevelManager::Instance()) lm->OnClickUndo();
    Screens::Click();
}

}  // namespace Vialora

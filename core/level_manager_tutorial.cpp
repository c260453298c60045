// The scripted tutorial of levels 1 and 2: which bottle the hand points at, which tap is accepted,
// and what a finished scripted pour does.
#include "core/holder.h"
#include "core/level_manager.h"
#include "platform/game_object.h"

namespace Vialora {
namespace {

bool IsTutorialLevel(const LevelManager& lm) {
    return lm.GameMode != GameMode::DailyChallenge && (lm.Level.no == 1 || lm.Level.no == 2);
}

// The bottle the script accepts at this count, or -1 when every tap is refused.
int ExpectedBottle(int level, int count) {
    if (level == 1) {
        static const int script[] = {1, 0};
        return count >= 0 && count < 2 ? script[count] : -1;
    }
    static const int script[] = {0, 2, -1, 1, 0, -1, 1, 2, -1};
    return count >= 0 && count < 9 ? script[count] : -1;
}

}  // namespace

void LevelManager::ShowTutorialHand(int bottle) {
    if (!tutorialObject || bottle < 0 || bottle >= static_cast<int>(_holders.size())) return;
    tutorialObject->SetActive(true);
    tutorialObject->transform().SetPosition(_holders[static_cast<size_t>(bottle)]->OriginalPoint);
}

void LevelManager::ShowTutorialArrow(int bottle) {
    if (!arrowTutorialObject || bottle < 0 || bottle >= static_cast<int>(_holders.size())) return;
    arrowTutorialObject->SetActive(true);
    arrowTutorialObject->transform().SetPosition(_holders[static_cast<size_t>(bottle)]->OriginalPoint);
}

void LevelManager::HideTutorialHand() {
    if (tutorialObject) tutorialObject->SetActive(false);
}

void LevelManager::HideTutorialArrow() {
    if (arrowTutorialObject) arrowTutorialObject->SetActive(false);
}

void LevelManager::SetTutorial() {
    if (!IsTutorialLevel(*this)) {
        HideTutorialHand();
        HideTutorialArrow();
        return;
    }
    if (Level.no == 1) {
        switch (countTutorial) {
            case 0: ShowTutorialHand(1); break;
            case 1:
                ShowTutorialHand(0);
                ShowTutorialArrow(0);
                break;
            default: HideTutorialHand(); break;
        }
        return;
    }
    switch (countTutorial) {
        case 0: ShowTutorialHand(0); break;
        case 1:
            ShowTutorialHand(2);
            ShowTutorialArrow(2);
            break;
        case 2: HideTutorialHand(); break;
        case 3: ShowTutorialHand(1); break;
        case 4:
            ShowTutorialHand(0);
            ShowTutorialArrow(0);
            break;
        case 5: HideTutorialHand(); break;
        case 6: ShowTutorialHand(1); break;
        case 7:
            ShowTutorialHand(2);
            ShowTutorialArrow(2);
            break;
        case 8: HideTutorialHand(); break;
        default: break;
    }
}

bool LevelManager::SetInforTutorial(Holder* holder, int index) {
    if (IndexOf(holder) != index) return false;
    ++countTutorial;
    SetTutorial();
    return true;
}

bool LevelManager::TutorialAllowsTap(Holder* holder) {
    if (!IsTutorialLevel(*this)) return true;
    const int expected = ExpectedBottle(Level.no, countTutorial);
    if (expected < 0) return false;
    return SetInforTutorial(holder, expected);
}

void LevelManager::TutorialPourStep() {
    if (!IsTutorialLevel(*this)) return;
    if (Level.no == 1) {
        HideTutorialArrow();
        return;
    }
    switch (countTutorial) {
        case 2:
        case 5:
            HideTutorialArrow();
            ++countTutorial;
            SetTutorial();
            OnUserTapHolder.Invoke();
            break;
        case 8: HideTutorialArrow(); break;
        default: break;
    }
}

}  // namespace Vialora

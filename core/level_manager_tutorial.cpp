// The scripted tutorial of levels 1 and 2: which bottle the hand points at, which tap is accepted,
// and what a finished scripted pour does.
#include "core/holder.h"
#include "core/level_manager.h"
#include "platform/game_object.h"

namespace Vialora {
namespace {

bool IsTutorialLevel(const LevelManager& lm) {
    return lm.GameMode != GameMode::DailyChallenge && !lm.FromFile() && (lm.Level.no == 1 || lm.Level.no == 2);
}

// One row per value of countTutorial: the bottle whose tap is accepted, where the hand points and
// where the arrow points. kNone accepts no tap, hides the hand, or leaves the arrow as it is.
constexpr int kNone = -1;
struct Step {
    int accept, hand, arrow;
};
constexpr Step kLevelOne[] = {{1, 1, kNone}, {0, 0, 0}};
constexpr Step kLevelTwo[] = {{0, 0, kNone}, {2, 2, 2}, {kNone, kNone, kNone},
                              {1, 1, kNone}, {0, 0, 0}, {kNone, kNone, kNone},
                              {1, 1, kNone}, {2, 2, 2}, {kNone, kNone, kNone}};

// The row for this count, or nothing past the end of the script.
const Step* ScriptStep(int level, int count) {
    if (count < 0) return nullptr;
    if (level == 1) return count < 2 ? &kLevelOne[count] : nullptr;
    return count < 9 ? &kLevelTwo[count] : nullptr;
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
    const Step* step = ScriptStep(Level.no, countTutorial);
    if (!step) {
        // Level 1 puts the hand away once its pour is under way; level 2 changes nothing past its end.
        if (Level.no == 1) HideTutorialHand();
        return;
    }
    if (step->hand == kNone)
        HideTutorialHand();
    else
        ShowTutorialHand(step->hand);
    if (step->arrow != kNone) ShowTutorialArrow(step->arrow);
}

bool LevelManager::SetInforTutorial(Holder* holder, int index) {
    if (IndexOf(holder) != index) return false;
    ++countTutorial;
    SetTutorial();
    return true;
}

bool LevelManager::TutorialAllowsTap(Holder* holder) {
    if (!IsTutorialLevel(*this)) return true;
    const Step* step = ScriptStep(Level.no, countTutorial);
    if (!step || step->accept == kNone) return false;
    return SetInforTutorial(holder, step->accept);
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

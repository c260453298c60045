/*
 * Runs the booster buttons as one shared tap path with a different action for each. A tap must
 * pass PreCheck and find the level in play; it then goes straight to UseItem if the player owns an
 * item or the level comes from a file, and otherwise to the rewarded gate, whose callbacks add
 * items first. Each UseItem calls the level manager, then Spend and UpdateUIItem. Counts are kept
 * outside the button and looked up by kind, so kind must be right before a count is read.
 */
#include "screens/booster_buttons.h"

#include <stdexcept>
#include <string>

#include "core/level_manager.h"
#include "economy/boosters.h"
#include "platform/alive.h"
#include "platform/game_object.h"
#include "platform/tween_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "screens/level_in_play.h"
#include "screens/screen_actions.h"

namespace Vialora {

using Screens::IsDaily;
using Screens::LevelNo;

LevelManager* UIButtonBooster::Level() const { return LevelManager::Instance(); }
int UIButtonBooster::Count() const { return BoosterCount(kind); }
void UIButtonBooster::SetCount(int n) { SetBoosterCount(kind, n); }

void UIButtonBooster::Start() {
    if (!button) button = gameObject().GetComponent<Engine::Button>();
    if (button && !click_.Active()) click_ = button->onClick.Subscribe([this] { OnClick(); });
    // Each holder change re-runs the button's own enable rule. Without a level manager at this
    // point the button does not hear those changes.
    if (LevelManager* lm = Level()) holderState_ = lm->OnChangeHolderState.Subscribe([this] { RefreshEnabled(); });
    UpdateUIItem();
}

void UIButtonBooster::OnDestroy() {
    click_.Reset();
    holderState_.Reset();
}

// With 3 items the count shows and objAds hides; with 0 they swap. In a level from a file, 0 items
// shows neither, since the use is free there.
void UIButtonBooster::UpdateUIItem() {
    const int n = Count();
    LevelManager* lm = Level();
    const bool free = lm && lm->FromFile();
    if (objAds) objAds->SetActive(n <= 0 && !free);
    if (objCount) objCount->SetActive(n > 0);
    if (txtCountItem) txtCountItem->SetText(std::to_string(n));
}

void UIButtonBooster::Spend() {
    LevelManager* lm = Level();
    if (lm && lm->FromFile()) return;
    SetCount(Count() - 1);
}

void UIButtonBooster::SetEnabled(bool enabled) {
    if (button) button->SetInteractable(enabled);
    if (icon) {
        glm::vec4 c = icon->color();
        c.a = enabled ? 1.0f : 0.5f;
        icon->SetColor(c);
    }
}

// SoundBeforePreCheck only moves the click sound: where it is false, as for the hint, a refused
// tap stays silent; otherwise it clicks and then stops.
void UIButtonBooster::OnClick() {
    if (!SoundBeforePreCheck()) {
        if (!PreCheck()) return;
        Screens::Click();
    } else {
        Screens::Click();
        if (!PreCheck()) return;
    }
    LevelManager* lm = Level();
    if (!lm || lm->CurrentState != LevelManager::State::Playing) return;
    // A level from a file leaves the player's items alone: every booster is there, and costs none.
    if (Count() > 0 || lm->FromFile()) {
        UseItem();
        return;
    }
    gate_.Request(Engine::WhileAlive(this,
                                     [this] {
                                         // With the hint's reward of 5, a count of 0 becomes 5 and
                                         // the use below leaves 4. The label is refreshed first,
                                         // so it is right even when no use follows.
                                         SetCount(Count() + numberItemReward);
                                         UpdateUIItem();
                                         // The board may have moved on while the video played: the
                                         // item is kept when it cannot be used.
                                         LevelManager* l = Level();
                                         if (l && l->CurrentState == LevelManager::State::Playing && PreCheck())
                                             UseItem();
                                     }),
                  [this] {
                      // One item goes in for UseItem to take out, so a use that succeeds leaves
                      // the count unchanged.
                      SetCount(Count() + 1);
                      UseItem();
                  });
}

void UIButtonUndo::Start() {
    UIButtonBooster::Start();
    CheckUndoEnable();
}
void UIButtonUndo::CheckUndoEnable() {
    LevelManager* lm = Level();
    SetEnabled(lm && lm->HaveUndo());
}
bool UIButtonUndo::PreCheck() {
    LevelManager* lm = Level();
    return lm && lm->HaveUndo();
}
void UIButtonUndo::UseItem() {
    LevelManager* lm = Level();
    if (!lm || !lm->HaveUndo()) return;
    lm->Help_Undo();
    // Asked again because the undo just made may have been the last one available.
    CheckUndoEnable();
    Spend();
    UpdateUIItem();
}

bool UIButtonHint::PreCheck() { return IsDaily() || Screens::FromFile() || LevelNo() >= 3; }
void UIButtonHint::RefreshEnabled() {
    LevelManager* lm = Level();
    SetEnabled(lm && !lm->IsHavePouring());
}
void UIButtonHint::UseItem() {
    LevelManager* lm = Level();
    if (!lm || !lm->Help_Hint()) return;  // a hint that finds nothing costs nothing
    Spend();
    UpdateUIItem();
}

void UIButtonExpand::Start() {
    UIButtonBooster::Start();
    if (LevelManager* lm = Level()) move_ = lm->OnNotificationMove.Subscribe([this](bool m) { OnNotificationMove(m); });
}
void UIButtonExpand::RefreshEnabled() {
    LevelManager* lm = Level();
    const bool enabled = lm && !lm->IsHavePouring();
    SetEnabled(enabled);
    if (enabled) {
        if (txtCountItem) txtCountItem->SetText(std::to_string(Count()));
        UpdateUIItem();
        // The scale is the record of use: UseItem sets it to 0, so later refreshes read isExpand
        // as false and the button stays used up.
        isExpand = transform().LocalScale().x > 0.0f;
    }
}
void UIButtonExpand::UseItem() {
    LevelManager* lm = Level();
    if (!lm || !isExpand || !lm->canExpand) return;
    // Flag and scale change before Help_Expand, so a refresh raised during that call cannot set
    // isExpand back to true.
    isExpand = false;
    transform().SetLocalScale(glm::vec3(0.0f));
    lm->Help_Expand();
    Spend();
    UpdateUIItem();
}
void UIButtonExpand::OnNotificationMove(bool isMove) {
    if (!arrow) return;
    if (!isMove) {
        if (!isExpand) return;  // nothing to point at once the bottle was added
        arrow->gameObject().SetActive(true);
        Engine::UiTweens::AnchorPosY(*arrow->gameObject().GetComponent<Engine::RectTransform>(), 150.0f, 0.5f)
            .SetLoops(-1, Engine::LoopType::Yoyo);
    } else {
        // The bobbing loops without end, so it is stopped before the arrow is hidden.
        Engine::Tweens::Kill(arrow->gameObject().GetComponent<Engine::RectTransform>());
        arrow->gameObject().SetActive(false);
        transform().SetLocalScale(glm::vec3(isExpand ? 1.0f : 0.0f));
    }
}

bool UIButtonBottom::PreCheck() {
    LevelManager* lm = Level();
    if (lm && lm->isActiveBottom) {
        Screens::Notice("Item is using!");
        return false;
    }
    return true;
}
void UIButtonBottom::RefreshEnabled() {
    LevelManager* lm = Level();
    SetEnabled(lm && !lm->IsHavePouring());
}
void UIButtonBottom::UseItem() {
    LevelManager* lm = Level();
    if (!lm || lm->isActiveBottom) return;
    lm->Help_Bottom();
    Spend();
    UpdateUIItem();
}

namespace {
// Replaces the default kind, HINT; without this every button would count and spend hints.
UIButtonBooster& Kind(UIButtonBooster& booster, ItemType kind) {
    booster.kind = kind;
    return booster;
}
}  // namespace

UIButtonBooster& AddBoosterButton(ItemType kind, Engine::GameObject& button) {
    switch (kind) {
        case ItemType::UNDO: return Kind(button.AddComponent<UIButtonUndo>(), kind);
        case ItemType::HINT: return Kind(button.AddComponent<UIButtonHint>(), kind);
        case ItemType::EXPAND: return Kind(button.AddComponent<UIButtonExpand>(), kind);
        case ItemType::BOTTOM: return Kind(button.AddComponent<UIButtonBottom>(), kind);
    }
    throw std::invalid_argument("no booster button for item type " + std::to_string(static_cast<int>(kind)));
}

}  // namespace Vialora

#pragma once
// The four booster buttons of the gameplay screen (undo, hint, expand, bottom): a count or a video.
#include "economy/item_type.h"
#include "platform/component.h"
#include "platform/event.h"
#include "presentation/rewarded_gate.h"
#include "screens/screen_actions.h"

namespace Engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Vialora {

class LevelManager;

// The common half of the four booster buttons.
class UIButtonBooster : public Engine::Component {
public:
    ItemType kind = ItemType::HINT;  // set by AddBoosterButton
    int numberItemReward = 5;
    Engine::GameObject* objCount = nullptr;
    Engine::Text* txtCountItem = nullptr;
    Engine::GameObject* objAds = nullptr;
    Engine::Image* icon = nullptr;
    Engine::Button* button = nullptr;

    void UpdateUIItem();
    void OnClick();

protected:
    void Start() override;
    void OnDestroy() override;

    // The player's count of this button's booster (its row of economy/boosters.h).
    int Count() const;
    void SetCount(int n);
    // Whether a tap may go on at all (after the click sound where the design says so).
    virtual bool PreCheck() { return true; }
    virtual void UseItem() = 0;
    // Takes one item for a use, except in a level from a file, which uses none.
    void Spend();
    virtual void RefreshEnabled() = 0;
    virtual bool SoundBeforePreCheck() const { return true; }
    // Bottom: the design checks a ready video before the "Notice".
    void SetEnabled(bool enabled);
    LevelManager* Level() const;

private:
    Engine::Subscription click_, holderState_;
    RewardedGate gate_{Screens::NoticeWhenNoVideo()};
    friend class UIButtonExpand;
};

class UIButtonUndo : public UIButtonBooster {
public:
    UIButtonUndo() { numberItemReward = 5; }
    Engine::Button*& undoButton = button;
    void CheckUndoEnable();

protected:
    void Start() override;
    bool PreCheck() override;
    void UseItem() override;
    void RefreshEnabled() override { CheckUndoEnable(); }
};

class UIButtonHint : public UIButtonBooster {
public:
    UIButtonHint() { numberItemReward = 5; }

protected:
    bool PreCheck() override;
    bool SoundBeforePreCheck() const override { return false; }
    void UseItem() override;
    void RefreshEnabled() override;
};

class UIButtonExpand : public UIButtonBooster {
public:
    UIButtonExpand() { numberItemReward = 1; }
    Engine::Image* arrow = nullptr;
    bool isExpand = true;

protected:
    void Start() override;
    void UseItem() override;
    void RefreshEnabled() override;

private:
    void OnNotificationMove(bool isMove);
    Engine::Subscription move_;
};

class UIButtonBottom : public UIButtonBooster {
public:
    UIButtonBottom() { numberItemReward = 1; }

protected:
    bool PreCheck() override;
    void UseItem() override;
    void RefreshEnabled() override;
};

// The button component of a booster kind: its action and its enable rule.
UIButtonBooster& AddBoosterButton(ItemType kind, Engine::GameObject& button);

}  // namespace Vialora

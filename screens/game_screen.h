/*
 * Declares the pieces that surround a level in play, wired from outside through public pointers
 * and factories that start out null or empty. The booster buttons share one base class: its tap
 * flow calls virtual hooks, and each button fills in its stock, its checks and its effect. The
 * manager answers a level's completion and picks what follows, while the complete panel holds the
 * pending rewards and pays them before it asks the manager to move on.
 */
#pragma once
// The game scene "Main" around the board: its root Game::UIManager (the end of a won level and what
// comes next), the gameplay screen with its four booster buttons, and the level-complete panel.
#include <functional>
#include <map>
#include <vector>

#include "economy/item_type.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/sprite.h"
#include "platform/ui/show_hidable.h"
#include "puzzle/level.h"

namespace Engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Vialora {

// Only pointers and references to these appear before their definitions, so forward declarations
// are enough; a source file that calls into them needs their own headers.
class FullBottleEffect;
class LevelCompletePanel;
class LevelManager;

namespace Game {

class UIManager : public Engine::Component {
public:
    // Null until Awake has run and again once the registered manager is destroyed, so callers test
    // the result before using it.
    static UIManager* Instance() { return instance_; }

    LevelCompletePanel* _levelCompletePanel = nullptr;
    // Makes the confetti at a world position. It may stay empty, which switches the effect off,
    // but once set it must produce an object, as it returns a reference.
    std::function<Engine::GameObject&(glm::vec3 position)> _winEffect;
    std::function<FullBottleEffect&(glm::vec3 position)> _fullBottleEffect;
    // The sorting layer id for the next full-bottle effect. It goes up by one with each effect, so
    // the first gets 0 and the second 1, and no two effects of one manager share an id.
    int countLayerIdFull = 0;

    void CreateFullBottleEffect(glm::vec3 position);
    // Does nothing without a LevelManager. Pending rewards must be paid before this call, since it
    // starts loading another scene or level.
    void LoadNextLevel();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::FrameTask EndOfLevel();
    static inline UIManager* instance_ = nullptr;
    // The first is held from OnEnable to OnDisable; the second is installed in Awake and stays
    // across disabling.
    Engine::Subscription completed_, effectSeam_;
};

}  // namespace Game

class GamePlayPanel : public Engine::ShowHidable {
public:
    Engine::Text* _lvlTxt = nullptr;
    Engine::Text* txtTutorial = nullptr;
    Engine::GameObject* tutorialObject = nullptr;
    Engine::GameObject* bottomObject = nullptr;
    Engine::GameObject* btnSkip = nullptr;
    Engine::Image* tutorialObjectColor = nullptr;

    void OnClickRestart();
    void OnClickSkip();
    void OnClickMenu();
    void OnClickUndo();
    void OnClickTestOverGame();

protected:
    void Start() override;

private:
    void OnUserTapHolder();
    void FadeTutorial(bool show);
    void SkipLevel();
    Engine::Subscription tap_;
    bool skipping_ = false;
};

class TutorialPanel : public Engine::ShowHidable {};

// The common half of the four booster buttons.
class UIButtonBooster : public Engine::Component {
public:
    // Set again by each booster's constructor: 5 for undo and hint, 1 for expand and bottom.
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

    // With its setter, this lets the base class read and change the stock without knowing which
    // booster it is.
    virtual int Count() const = 0;
    virtual void SetCount(int n) = 0;
    // Whether a tap may go on at all (after the click sound where the design says so).
    virtual bool PreCheck() { return true; }
    virtual void UseItem() = 0;
    virtual void RefreshEnabled() = 0;
    virtual bool SoundBeforePreCheck() const { return true; }
    // Bottom: the design checks a ready video before the "Notice".
    void SetEnabled(bool enabled);
    LevelManager* Level() const;

private:
    Engine::Subscription click_, holderState_;
    bool waitingForVideo_ = false;
    // Opens the private members, such as waitingForVideo_, to this one subclass; the other
    // boosters reach just the public and protected ones.
    friend class UIButtonExpand;
};

class UIButtonUndo : public UIButtonBooster {
public:
    UIButtonUndo() { numberItemReward = 5; }
    // Another name for the base's button, not a second pointer: assigning through either changes
    // the same field. A reference member also rules out the implicit copy assignment.
    Engine::Button*& undoButton = button;
    void CheckUndoEnable();

protected:
    void Start() override;
    int Count() const override;
    void SetCount(int n) override;
    bool PreCheck() override;
    void UseItem() override;
    // Forwards to the public method, so outside code and the base class's hook run the same
    // refresh.
    void RefreshEnabled() override { CheckUndoEnable(); }
};

class UIButtonHint : public UIButtonBooster {
public:
    UIButtonHint() { numberItemReward = 5; }

protected:
    int Count() const override;
    void SetCount(int n) override;
    bool PreCheck() override;
    // The one booster here that turns the default round, so a tap's check comes before its click
    // sound.
    bool SoundBeforePreCheck() const override { return false; }
    void UseItem() override;
    void RefreshEnabled() override;
};

// Has no PreCheck of its own, so the base's plain true applies and that hook never stops a tap.
class UIButtonExpand : public UIButtonBooster {
public:
    UIButtonExpand() { numberItemReward = 1; }
    Engine::Image* arrow = nullptr;
    bool isExpand = true;

protected:
    void Start() override;
    int Count() const override;
    void SetCount(int n) override;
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
    int Count() const override;
    void SetCount(int n) override;
    bool PreCheck() override;
    void UseItem() override;
    void RefreshEnabled() override;
};

class ArrowAnimation : public Engine::Component {
protected:
    void Start() override;
};

class LevelCompletePanel : public Engine::ShowHidable {
public:
    Engine::Text* _levelTxt = nullptr;
    Engine::GameObject* nomalContent = nullptr;
    Engine::GameObject* rewardContent = nullptr;
    Engine::GameObject* progressReward = nullptr;
    Engine::RectTransform* imgProgress = nullptr;
    Engine::GameObject* itemReward = nullptr;
    Engine::GameObject* objBonusItem = nullptr;
    // Slots matched to itemRewards by index: slot 0 shows the first reward, and slots past the end
    // of the list are hidden.
    std::vector<Engine::GameObject*> bonusItems;
    // Indexed by the numeric value of ItemType, so the order of the sprites must follow the order
    // of that enum.
    std::vector<Engine::SpritePtr> spriteItems;
    // The rewards still to be paid, as kind and amount. Doubling changes the amounts here, and the
    // player's stock changes when the list is paid.
    std::vector<std::pair<ItemType, int>> itemRewards;  // insertion order
    // True once the list has been paid, which makes a second payment do nothing.
    bool isGotItem = false;
    bool isHaveX2 = false;
    Engine::Button* btnDoubleReward = nullptr;
    Engine::Button* btnViewAds = nullptr;
    Engine::Button* btnNextLevelSpecial = nullptr;
    Engine::Button* btnNextLevel = nullptr;
    Engine::Button* btnHome = nullptr;
    Engine::Button* btnRate = nullptr;
    Engine::Button* btnShare = nullptr;
    Engine::GameObject* gift = nullptr;
    int currentLevel = 0;
    // Static, so the count outlives the panel and goes on from one level's scene to the next.
    static inline int countWinGame = 0;

    void OnClick_NextLevel();
    void OnClick_ViewAds_GetX2Reward_Nomal();
    void OnClick_ViewAds_GetX2Reward_Challege();
    void OnClick_Home();
    void OnClick_Rate();
    void OnClick_Share();
    void GetRewardItem();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void ShowChallengeView(int levelInOrder);
    void ShowMainView();
    void DoubleNormal();
    void DoubleChallenge();
    std::vector<Engine::Subscription> clicks_;
    Engine::Subscription giftDone_;
    bool leaving_ = false;  // Next, Skip-like moves and Home run once per panel
    bool doubling_ = false;
};

}  // namespace Vialora

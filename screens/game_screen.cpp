/*
 * Runs the gameplay scene's interface: tutorial texts, restart and skip, the booster buttons, and
 * the way from a won board to the next level. A win event from LevelManager starts EndOfLevel,
 * which plays the effect and shows LevelCompletePanel; its Next button pays the reward and calls
 * LoadNextLevel. Boosters keep their stock in GameStatics, act through LevelManager and offer a
 * rewarded video when the stock is empty. Leaving actions are guarded by flags set before any
 * work, since taps and video callbacks can arrive late. Daily levels are counted by their place
 * out of five, not by `Level.no`.
 */
#include "screens/game_screen.h"

#include <cstdio>

#include "audio/sound_controller.h"
#include "core/game_manager.h"
#include "core/game_seams.h"
#include "core/level_manager.h"
#include "core/resource_manager.h"
#include "economy/ads_seam.h"
#include "economy/game_config.h"
#include "economy/game_statics.h"
#include "platform/alive.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "platform/debug.h"
#include "platform/subscriptions.h"
#include "platform/tween_manager.h"
#include "platform/ui/keyframe_animation.h"
#include "platform/ui/toast.h"
#include "platform/ui/ui_tweens.h"
#include "presentation/full_bottle_effect.h"
#include "screens/pause_panel.h"
#include "screens/scene_pieces.h"
#include "screens/screen_actions.h"
#include "screens/shared_ui_manager.h"
#include "screens/ui_kit.h"

namespace Vialora {

namespace {
// Silent when no sound controller exists, so callers need no check of their own.
void Sound(AUDIO_KEY key) {
    if (SoundController* sc = SoundController::Instance()) sc->PlaySound(key, 1.0f);
}
bool IsDaily() {
    LevelManager* lm = LevelManager::Instance();
    return lm && lm->GameMode == GameMode::DailyChallenge;
}
// Without a level manager the answer is 0, which stays below every level threshold used here.
int LevelNo() {
    LevelManager* lm = LevelManager::Instance();
    return lm ? lm->Level.no : 0;
}
}  // namespace

// --- Game::UIManager ------------------------------------------------------------------------------

namespace Game {

void UIManager::Awake() {
    instance_ = this;
    // Code that only knows the seam reaches this manager's effect through the installed handler;
    // `effectSeam_` holds the installation.
    effectSeam_ = GameSeams::CreateFullBottleEffect.Install([this](glm::vec3 p) { CreateFullBottleEffect(p); });
}
void UIManager::OnDestroy() {
    // Clears the pointer only if it is still ours: another manager may have run Awake before this
    // one is destroyed.
    if (instance_ == this) instance_ = nullptr;
}
void UIManager::OnEnable() {
    // LevelCompleted belongs to the class, not to one level manager, so the subscription is tied
    // to enable and disable; a disabled manager must not start EndOfLevel.
    completed_ = LevelManager::LevelCompleted.Subscribe([this] { StartTask(EndOfLevel()); });
}
void UIManager::OnDisable() { completed_.Reset(); }

void UIManager::CreateFullBottleEffect(glm::vec3 position) {
    if (!_fullBottleEffect) return;
    FullBottleEffect& effect = _fullBottleEffect(position);
    effect.transform().SetRotation(glm::angleAxis(glm::radians(-130.297f), glm::vec3(1.0f, 0.0f, 0.0f)));
    // Every effect takes a layer id one above the last, so bottles completed close together do not
    // share one.
    effect.SorttingLayerId(countLayerIdFull);
    ++countLayerIdFull;
}

// Timed from the win: the burst comes at 0.2 s, the sound and the panel at 0.7 s.
Engine::FrameTask UIManager::EndOfLevel() {
    co_await Engine::Seconds{0.2f};
    if (_winEffect) {
        LevelManager* lm = LevelManager::Instance();
        // The level's own camera is preferred, then the main one; with neither, the burst plays at
        // the world origin.
        Engine::Camera* cam = lm && lm->_camera ? lm->_camera : Engine::Camera::main();
        glm::vec3 p(0.0f);
        if (cam) p = cam->ScreenToWorldPoint({Engine::Screen::width() / 2.0f, Engine::Screen::height() / 2.0f, 0.0f});
        // The conversion can return the camera's depth, so z is set to 0.
        p.z = 0.0f;
        _winEffect(p);
    }
    co_await Engine::Seconds{0.5f};
    Sound(AUDIO_KEY::SOUND_GAME_FINISH);
    // The check keeps a second completion event from showing an open panel again.
    if (_levelCompletePanel && !_levelCompletePanel->Showing()) _levelCompletePanel->Show(true, nullptr);
}

// Called by both Next and SkipLevel. It picks one of three ways: the next daily part, the numbered
// levels once the daily is through, or the next number in the current mode.
void UIManager::LoadNextLevel() {
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return;
    if (lm->GameMode == GameMode::DailyChallenge) {
        // At place 5 no daily level is left, so play moves to the Undefined mode, at the number
        // GetMaxCompletedLevel gives.
        if (GameSeams::DailyLevelInOrder() >= 5) {
            Engine::Debug::Log("Complete 5 level challenge => normal!");
            const Level next = ResourceManager::GetMaxCompletedLevel(GameMode::Undefined);
            GameManager::LoadGame({GameMode::Undefined, ResourceManager::GetLevel(GameMode::Undefined, next.no)}, true,
                                  1.0f);
            return;
        }
        GameSeams::DailyCompletePartOfChallenge();
        // Read after DailyCompletePartOfChallenge, because that call may move the place; a value
        // taken earlier could load the level just played.
        const int order = GameSeams::DailyLevelInOrder();
        Engine::Debug::Log(std::to_string(order) + "/5");
        GameManager::LoadGame({GameMode::DailyChallenge, ResourceManager::GetLevel(GameMode::DailyChallenge, order)},
                              true, 1.0f);
        return;
    }
    const GameMode mode = lm->GameMode;
    const int number = lm->Level.no + 1;
    // After level 12 this asks for 13. When the mode has no such level, the player goes to the
    // main menu, by way of the pop-up if there is one and directly if not.
    if (!ResourceManager::HasLevel(mode, number)) {
        if (Engine::PopUpPanel* popUp = SharedUIManager::PopUpPanel())
            popUp->ShowAsInfo("Congratulations!", "You have successfully completed this Game Mode",
                              [] { GameManager::LoadScene("MainMenu", true, 5.0f); });
        else
            GameManager::LoadScene("MainMenu", true, 5.0f);
        return;
    }
    GameManager::LoadGame({mode, ResourceManager::GetLevel(mode, number)}, true, 1.0f);
}

}  // namespace Game

// --- gameplay screen ------------------------------------------------------------------------------

void GamePlayPanel::Start() {
    LevelManager* lm = LevelManager::Instance();
    const int no = LevelNo();
    if (IsDaily()) {
        if (_lvlTxt) _lvlTxt->SetText(std::to_string(GameSeams::DailyLevelInOrder()) + "/5");
    } else {
        // In numbered levels this object appears from level 3 on; in a daily it keeps the state
        // the scene gave it.
        if (bottomObject) bottomObject->SetActive(no > 2);
        if (_lvlTxt) _lvlTxt->SetText("Level: " + std::to_string(no));
    }
    // The level-number rules of the tutorial apply to the numbered levels only: a daily `no` is a file number.
    const int tutorialNo = IsDaily() ? 0 : no;
    if (txtTutorial) {
        if (tutorialNo == 1)
            txtTutorial->SetText("Tap to the bottle and pour water <color=#33D9F1>of the same color</color>");
        else if (tutorialNo == 2)
            txtTutorial->SetText("Only liquids of the same color can be poured into the top of the bottle!");
        else
            txtTutorial->SetText("The top color is the same, you can pour!");
    }
    // Skip is offered only once the restart count has reached 2.
    if (btnSkip) btnSkip->SetActive(GameManager::CountRestart > 1);
    if (lm) tap_ = lm->OnUserTapHolder.Subscribe([this] { OnUserTapHolder(); });
    Sound(AUDIO_KEY::SOUND_GAME_START);
    if (tutorialObject) {
        // The tutorial box stays for numbered levels up to 5. Of those, a map with more than six
        // entries has it fade after two seconds even without a tap.
        if (IsDaily() || no >= 6) {
            tutorialObject->SetActive(false);
        } else if (lm && lm->Level.map && lm->Level.map->size() > 6) {
            Invoke(
                "HideTutorial", [this] { FadeTutorial(false); }, 2.0f);
        }
    }
}

// Fades the background and the text over half a second. A box that is already hidden is left
// alone, so later taps start no new tween.
void GamePlayPanel::FadeTutorial(bool show) {
    if (!tutorialObject || !tutorialObject->activeInHierarchy()) return;
    Engine::GameObject* box = tutorialObject;
    // The box is switched off only when the background's fade ends, otherwise the fade would not
    // be seen. Full strength is 204/255, an alpha of 0.8.
    if (tutorialObjectColor)
        Engine::UiTweens::Color(*tutorialObjectColor, {0.0f, 0.0f, 0.0f, show ? 204.0f / 255.0f : 0.0f}, 0.5f)
            .OnComplete([box, show] { box->SetActive(show); });
    if (txtTutorial) Engine::UiTweens::Color(*txtTutorial, {1.0f, 1.0f, 1.0f, show ? 1.0f : 0.0f}, 0.5f);
}

// Steps the tutorial by LevelManager's tap count. Level 1 hides the box at 2. Level 2 changes the
// text at 1, hides at 2, 5 and 8, and shows a new text at 3 and 6. Other levels fade it out on a
// tap.
void GamePlayPanel::OnUserTapHolder() {
    LevelManager* lm = LevelManager::Instance();
    if (!lm || !tutorialObject) return;
    // A daily counts as 0 here, so a file number of 1 or 2 cannot start the scripted steps.
    const int no = IsDaily() ? 0 : LevelNo();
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

// Shares `skipping_` with SkipLevel, so a restart and a skip cannot both load a scene from one
// screen.
void GamePlayPanel::OnClickRestart() {
    LevelManager* lm = LevelManager::Instance();
    if (!lm || skipping_) return;
    skipping_ = true;  // one restart per screen: the scene reloads
    lm->CurrentState = LevelManager::State::None;
    lm->DeleteSaveGame();
    // The ad comes at odd restart counts, such as 1 and 3, and only above level 3. For a daily,
    // LevelNo is the file number, so this limit does not follow its place.
    if (GameManager::CountRestart % 2 == 1 && LevelNo() > 3 && !GameManager::IsTestMode()) AdsSeam::ShowInterstitial();
    // A daily is looked up by its place in the challenge, a numbered level by its own number.
    const Level level = IsDaily() ? ResourceManager::GetLevel(GameMode::DailyChallenge, GameSeams::DailyLevelInOrder())
                                  : ResourceManager::GetLevel(lm->GameMode, lm->Level.no);
    GameManager::RestartGame({lm->GameMode, level}, false, 1.0f);
    Sound(AUDIO_KEY::SOUND_GAME_REFRESH);
}

void GamePlayPanel::SkipLevel() {
    LevelManager* lm = LevelManager::Instance();
    if (!lm || skipping_) return;
    skipping_ = true;
    lm->DeleteSaveGame();
    // Completion is recorded before LoadNextLevel, which may read the highest completed level.
    ResourceManager::CompleteLevel(lm->GameMode, lm->Level.no);
    if (Game::UIManager* ui = Game::UIManager::Instance()) ui->LoadNextLevel();
}

// Outside test mode a skip costs a rewarded video: one must be loaded, the player confirms, and
// only an earned reward leads to SkipLevel.
void GamePlayPanel::OnClickSkip() {
    Screens::Click();
    if (skipping_) return;
    if (GameManager::IsTestMode()) {
        SkipLevel();
        return;
    }
    if (!AdsSeam::IsLoadedVideoReward()) {
        Screens::Notice(Screens::kNoVideo);
        return;
    }
    Engine::PopUpPanel* popUp = SharedUIManager::PopUpPanel();
    if (!popUp) return;
    // Both callbacks are bound to this screen with WhileAlive, as the scene can change while the
    // question or the video is open. SkipLevel checks `skipping_` again, so a reward arriving
    // after a restart does nothing.
    popUp->ShowAsConfirmation("Skip Level", "Do you want watch Video ads to skip this level",
                              Engine::WhileAlive(this, [this](bool yes) {
                                  if (!yes) return;
                                  AdsSeam::ShowVideoReward(Engine::WhileAlive(this, [this](bool earned) {
                                      if (earned) SkipLevel();
                                  }));
                              }));
}

void GamePlayPanel::OnClickMenu() {
    Screens::Click();
    // An open pause panel is not shown a second time.
    if (PausePanel* pause = SharedUIManager::PausePanel(); pause && !pause->Showing()) pause->Show(true, nullptr);
}

void GamePlayPanel::OnClickUndo() {
    if (LevelManager* lm = LevelManager::Instance()) lm->OnClickUndo();
    Screens::Click();
}

void GamePlayPanel::OnClickTestOverGame() {
    if (LevelManager* lm = LevelManager::Instance()) lm->OverTheGame();
}

// --- booster buttons ------------------------------------------------------------------------------

LevelManager* UIButtonBooster::Level() const { return LevelManager::Instance(); }

// Derived Start methods call this first. It takes the object's own Button when none was assigned,
// and the Active check prevents a second subscription, which would use two items per tap.
void UIButtonBooster::Start() {
    if (!button) button = gameObject().GetComponent<Engine::Button>();
    if (button && !click_.Active()) click_ = button->onClick.Subscribe([this] { OnClick(); });
    if (LevelManager* lm = Level()) holderState_ = lm->OnChangeHolderState.Subscribe([this] { RefreshEnabled(); });
    UpdateUIItem();
}

void UIButtonBooster::OnDestroy() {
    click_.Reset();
    holderState_.Reset();
}

// Must follow every change of the stock. At 0 or less the ad badge replaces the count.
void UIButtonBooster::UpdateUIItem() {
    const int n = Count();
    if (objAds) objAds->SetActive(n <= 0);
    if (objCount) objCount->SetActive(n > 0);
    if (txtCountItem) txtCountItem->SetText(std::to_string(n));
}

// Only the alpha changes, to 1 or 0.5, so the icon keeps its tint.
void UIButtonBooster::SetEnabled(bool enabled) {
    if (button) button->SetInteractable(enabled);
    if (icon) {
        glm::vec4 c = icon->color();
        c.a = enabled ? 1.0f : 0.5f;
        icon->SetColor(c);
    }
}

// Common path of all boosters: check, play state, stock, then video. Derived classes supply
// PreCheck, UseItem and the stock, and UseItem itself takes one off, so nothing is subtracted
// here.
void UIButtonBooster::OnClick() {
    // The order decides what a refused tap sounds like: with the check first it makes no click,
    // with the click first it does.
    if (!SoundBeforePreCheck()) {
        if (!PreCheck()) return;
        Screens::Click();
    } else {
        Screens::Click();
        if (!PreCheck()) return;
    }
    LevelManager* lm = Level();
    if (!lm || lm->CurrentState != LevelManager::State::Playing) return;
    if (Count() > 0) {
        UseItem();
        return;
    }
    if (GameManager::IsTestMode()) {
        // Test mode lends one item, so a successful use takes the stock from 0 to 1 and back to 0.
        SetCount(Count() + 1);
        UseItem();
        return;
    }
    if (waitingForVideo_) return;
    if (!AdsSeam::IsLoadedVideoReward()) {
        Screens::Notice(Screens::kNoVideo);
        return;
    }
    // Set before the call, because the callback may run before ShowVideoReward returns; setting it
    // afterwards could leave the button blocked.
    waitingForVideo_ = true;
    const bool shown = AdsSeam::ShowVideoReward(Engine::WhileAlive(this, [this](bool earned) {
        waitingForVideo_ = false;
        if (!earned) return;
        // The reward is added to the stock as read now, since it may have changed during the
        // video.
        SetCount(Count() + numberItemReward);
        UpdateUIItem();
        // The board may have moved on while the video played: the item is kept when it cannot be used.
        LevelManager* l = Level();
        if (l && l->CurrentState == LevelManager::State::Playing && PreCheck()) UseItem();
    }));
    // A video that was not shown must release the flag too, or later taps would end at the check
    // above.
    if (!shown) waitingForVideo_ = false;
}

int UIButtonUndo::Count() const { return GameStatics::ITEM_UNDO(); }
void UIButtonUndo::SetCount(int n) { GameStatics::SetITEM_UNDO(n); }
void UIButtonUndo::Start() {
    UIButtonBooster::Start();
    // The base sets only the count display, so the first enabled state is set here.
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
// HaveUndo is tested again before anything is spent. The undo runs before CheckUndoEnable, so
// taking back the last move disables the button at once.
void UIButtonUndo::UseItem() {
    LevelManager* lm = Level();
    if (!lm || !lm->HaveUndo()) return;
    lm->Help_Undo();
    CheckUndoEnable();
    SetCount(Count() - 1);
    UpdateUIItem();
}

int UIButtonHint::Count() const { return GameStatics::ITEM_HINT(); }
void UIButtonHint::SetCount(int n) { GameStatics::SetITEM_HINT(n); }
// Hints start at level 3. Dailies pass at once because their number is a file number and says
// nothing about progress.
bool UIButtonHint::PreCheck() { return IsDaily() || LevelNo() >= 3; }
// Runs when a holder changes state and blocks the button while a pour is under way.
void UIButtonHint::RefreshEnabled() {
    LevelManager* lm = Level();
    SetEnabled(lm && !lm->IsHavePouring());
}
void UIButtonHint::UseItem() {
    LevelManager* lm = Level();
    if (!lm || !lm->Help_Hint()) return;  // a hint that finds nothing costs nothing
    // Reached only when Help_Hint reports success.
    SetCount(Count() - 1);
    UpdateUIItem();
}

int UIButtonExpand::Count() const { return GameStatics::ITEM_EXPAND(); }
void UIButtonExpand::SetCount(int n) { GameStatics::SetITEM_EXPAND(n); }
void UIButtonExpand::Start() {
    UIButtonBooster::Start();
    // Besides the holder state heard by the base, this button follows move notifications, which
    // drive its arrow.
    if (LevelManager* lm = Level()) move_ = lm->OnNotificationMove.Subscribe([this](bool m) { OnNotificationMove(m); });
}
void UIButtonExpand::RefreshEnabled() {
    LevelManager* lm = Level();
    const bool enabled = lm && !lm->IsHavePouring();
    SetEnabled(enabled);
    if (enabled) {
        if (txtCountItem) txtCountItem->SetText(std::to_string(Count()));
        UpdateUIItem();
        // The scale is the lasting mark of use: UseItem sets it to 0, so a refresh after the next
        // pour still reads the button as spent.
        isExpand = transform().LocalScale().x > 0.0f;
    }
}
void UIButtonExpand::UseItem() {
    LevelManager* lm = Level();
    if (!lm || !isExpand || !lm->canExpand) return;
    // Flag and scale change before Help_Expand, so any handler it sets off already finds the
    // button used. If `canExpand` is false, the method has returned and the stock is untouched.
    isExpand = false;
    transform().SetLocalScale(glm::vec3(0.0f));
    lm->Help_Expand();
    SetCount(Count() - 1);
    UpdateUIItem();
}
// `false` shows the arrow and swings it without end; `true` stops and hides it, and sets the
// button's scale to match `isExpand`.
void UIButtonExpand::OnNotificationMove(bool isMove) {
    if (!arrow) return;
    if (!isMove) {
        if (!isExpand) return;  // nothing to point at once the bottle was added
        arrow->gameObject().SetActive(true);
        Engine::UiTweens::AnchorPosY(*arrow->gameObject().GetComponent<Engine::RectTransform>(), 150.0f, 0.5f)
            .SetLoops(-1, Engine::LoopType::Yoyo);
    } else {
        // The swing loops forever, so it has to be stopped here; hiding the arrow is no substitute
        // for ending the tween.
        Engine::Tweens::Kill(arrow->gameObject().GetComponent<Engine::RectTransform>());
        arrow->gameObject().SetActive(false);
        transform().SetLocalScale(glm::vec3(isExpand ? 1.0f : 0.0f));
    }
}

int UIButtonBottom::Count() const { return GameStatics::ITEM_BOTTOM(); }
void UIButtonBottom::SetCount(int n) { GameStatics::SetITEM_BOTTOM(n); }
// Refuses with a notice while the item is active, and does so before the video offer, so nobody
// watches one for an item that cannot be used now.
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
    // Repeats the test without a notice, so a direct call cannot spend a second item.
    if (!lm || lm->isActiveBottom) return;
    lm->Help_Bottom();
    SetCount(Count() - 1);
    UpdateUIItem();
}

// Moves the object between its starting height and 4.5, half a second each way. Only y is written,
// so x and z stay free for others, and the link ends the endless tween with its object.
void ArrowAnimation::Start() {
    Engine::Tweens::To([t = &transform()] { return t->LocalPosition().y; },
                       [t = &transform()](float y) {
                           glm::vec3 p = t->LocalPosition();
                           p.y = y;
                           t->SetLocalPosition(p);
                       },
                       4.5f, 0.5f)
        .SetLoops(-1, Engine::LoopType::Yoyo)
        .SetLink(&gameObject());
}

// --- level complete -------------------------------------------------------------------------------

namespace {
// Changes the same GameStatics stock the booster buttons read, so a reward counts there without a
// further step.
int& Counter(ItemType t, int delta) {
    static int none = 0;
    switch (t) {
        case ItemType::HINT: GameStatics::SetITEM_HINT(GameStatics::ITEM_HINT() + delta); break;
        case ItemType::UNDO: GameStatics::SetITEM_UNDO(GameStatics::ITEM_UNDO() + delta); break;
        case ItemType::BOTTOM: GameStatics::SetITEM_BOTTOM(GameStatics::ITEM_BOTTOM() + delta); break;
        case ItemType::EXPAND: GameStatics::SetITEM_EXPAND(GameStatics::ITEM_EXPAND() + delta); break;
    }
    return none;
}
// Searches direct children only and stops at the first with that name; deeper objects are not
// found. Callers must expect null.
Engine::Text* ChildText(Engine::GameObject* o, const char* name) {
    if (!o) return nullptr;
    for (Engine::Transform* c : o->transform().children())
        if (c->gameObject().name() == name) return c->gameObject().GetComponent<Engine::Text>();
    return nullptr;
}
Engine::Image* ChildImage(Engine::GameObject* o, const char* name) {
    if (!o) return nullptr;
    for (Engine::Transform* c : o->transform().children())
        if (c->gameObject().name() == name) return c->gameObject().GetComponent<Engine::Image>();
    return nullptr;
}
// Maps 0 to 10 steps onto a bar 492 wide that slides in from the left: 0 gives -492, 5 gives -246
// and 10 gives 0.
float BarX(int v) { return v / 10.0f * 492.0f - 492.0f; }
}  // namespace

void LevelCompletePanel::Awake() {
    ShowHidable::Awake();
    // Buttons the scene leaves out are skipped. `clicks_` holds the subscriptions, and both Next
    // buttons share one handler.
    auto hook = [this](Engine::Button* b, void (LevelCompletePanel::*fn)()) {
        if (b) clicks_.push_back(b->onClick.Subscribe([this, fn] { (this->*fn)(); }));
    };
    hook(btnNextLevel, &LevelCompletePanel::OnClick_NextLevel);
    hook(btnNextLevelSpecial, &LevelCompletePanel::OnClick_NextLevel);
    hook(btnViewAds, &LevelCompletePanel::OnClick_ViewAds_GetX2Reward_Nomal);
    hook(btnDoubleReward, &LevelCompletePanel::OnClick_ViewAds_GetX2Reward_Challege);
    hook(btnHome, &LevelCompletePanel::OnClick_Home);
    hook(btnRate, &LevelCompletePanel::OnClick_Rate);
    hook(btnShare, &LevelCompletePanel::OnClick_Share);
}

// `currentLevel` is stored first because ShowMainView and the ad rule in OnClick_NextLevel use it.
// Each enabling counts as one win.
void LevelCompletePanel::OnEnable() {
    ShowHidable::OnEnable();
    currentLevel = LevelNo();
    ++countWinGame;
    if (IsDaily())
        ShowChallengeView(GameSeams::DailyLevelInOrder());
    else
        ShowMainView();
    // The two buttons exclude each other: Rate until the game is rated, Share from then on.
    if (btnRate) btnRate->gameObject().SetActive(!GameConfig::Rated());
    if (btnShare) btnShare->gameObject().SetActive(GameConfig::Rated());
    AdsSeam::ReloadAllAds();
}

// Sets up the reward but pays nothing; GetRewardItem does that when the player goes on. Clearing
// both flags makes this reward payable and doublable once.
void LevelCompletePanel::ShowChallengeView(int levelInOrder) {
    if (nomalContent) nomalContent->SetActive(true);
    if (rewardContent) rewardContent->SetActive(false);
    if (_levelTxt) _levelTxt->SetText("Challenge " + std::to_string(levelInOrder) + "/5");
    if (progressReward) progressReward->SetActive(false);
    if (btnViewAds) btnViewAds->gameObject().SetActive(false);
    if (objBonusItem) objBonusItem->SetActive(true);
    if (btnDoubleReward) btnDoubleReward->gameObject().SetActive(true);
    itemRewards.clear();
    isGotItem = isHaveX2 = false;
    // Place 5 gives three EXPAND; places 1 to 4 give one HINT and one UNDO.
    if (levelInOrder > 4)
        itemRewards = {{ItemType::EXPAND, 3}};
    else
        itemRewards = {{ItemType::HINT, 1}, {ItemType::UNDO, 1}};
    for (size_t i = 0; i < bonusItems.size(); ++i) {
        Engine::GameObject* slot = bonusItems[i];
        if (!slot) continue;
        // Slots beyond the rewards are hidden: at place 5 only slot 0 stays.
        slot->SetActive(i < itemRewards.size());
        if (i >= itemRewards.size()) continue;
        if (Engine::Text* t = ChildText(slot, "txtItem")) t->SetText("+" + std::to_string(itemRewards[i].second));
        // The enum value is the index into `spriteItems`, so the sprites must be listed in
        // ItemType's order.
        const auto kind = static_cast<size_t>(itemRewards[i].first);
        if (Engine::Image* icon = ChildImage(slot, "iconItem"); icon && kind < spriteItems.size()) {
            icon->SetSprite(spriteItems[kind]);
            icon->SetNativeSize();
        }
    }
}

// Shows progress in steps of ten levels, with a gift at each tenth.
void LevelCompletePanel::ShowMainView() {
    if (_levelTxt) _levelTxt->SetText(" Level " + std::to_string(currentLevel));
    if (progressReward) progressReward->SetActive(true);
    if (imgProgress) {
        imgProgress->SetAnchoredPosition({BarX((currentLevel - 1) % 10), 0.0f});
        // Level 7 slides the bar from -196.8 to -147.6. Level 10 must end at 10, not at 10 % 10 =
        // 0, or the full bar would run back to empty.
        const int to = currentLevel % 10 == 0 ? 10 : currentLevel % 10;
        Engine::UiTweens::AnchorPos(*imgProgress, {BarX(to), 0.0f}, 1.0f).SetUpdate(true);
    }
    if (currentLevel % 10 != 0) {
        if (nomalContent) nomalContent->SetActive(true);
        if (rewardContent) rewardContent->SetActive(false);
    } else {
        isGotItem = isHaveX2 = false;
        itemRewards = {{ItemType::EXPAND, 1}};
        if (btnViewAds) btnViewAds->gameObject().SetActive(true);
        if (itemReward) itemReward->SetActive(true);
        if (nomalContent) nomalContent->SetActive(false);
        if (rewardContent) rewardContent->SetActive(true);
        if (gift) {
            if (auto* anim = gift->GetComponent<Engine::KeyframeAnimation>()) {
                // Subscribed before "open" starts, so its end cannot be missed. The name check
                // keeps other animations from starting "idle" again.
                giftDone_ = anim->onComplete.Subscribe([anim](const std::string& name) {
                    if (name == "open") anim->SetAnimation("idle", true);
                });
                anim->SetAnimation("open", false);
            }
        }
    }
    // These two belong to the challenge view, so both branches hide them.
    if (objBonusItem) objBonusItem->SetActive(false);
    if (btnDoubleReward) btnDoubleReward->gameObject().SetActive(false);
}

// Pays once, however often it is called. Doubling changes `itemRewards`, not the stock, so it has
// to come before this.
void LevelCompletePanel::GetRewardItem() {
    if (isGotItem) return;
    for (const auto& [kind, amount] : itemRewards) Counter(kind, amount);
    isGotItem = true;
}

void LevelCompletePanel::OnClick_NextLevel() {
    if (leaving_) return;  // Next runs once per panel: later taps and late callbacks do nothing
    leaving_ = true;
    // Paid before the ad and the scene load, so the items are in stock when the next level reads
    // them.
    GetRewardItem();
    // An ad comes at every second win, from level 4 on: a win count of 2 or 4 shows one, 3 does
    // not.
    if (countWinGame % 2 == 0 && currentLevel >= 4) AdsSeam::ShowInterstitial();
    if (Game::UIManager* ui = Game::UIManager::Instance()) ui->LoadNextLevel();
    Screens::Click();
}

// Turns the gift of 1 into 2 and rewrites its label; the stock is still unchanged.
void LevelCompletePanel::DoubleNormal() {
    if (isHaveX2) return;
    for (auto& entry : itemRewards) entry.second *= 2;
    if (Engine::Text* t = ChildText(itemReward, "txtItem"); t && !itemRewards.empty())
        t->SetText("+" + std::to_string(itemRewards.front().second));
    if (btnViewAds) btnViewAds->gameObject().SetActive(false);
    isHaveX2 = true;
}

// Doubles each entry and its slot's text: +1 and +1 become +2 and +2, and the last place's +3
// becomes +6.
void LevelCompletePanel::DoubleChallenge() {
    if (isHaveX2) return;
    for (size_t i = 0; i < itemRewards.size(); ++i) {
        itemRewards[i].second *= 2;
        if (i < bonusItems.size())
            if (Engine::Text* t = ChildText(bonusItems[i], "txtItem"))
                t->SetText("+" + std::to_string(itemRewards[i].second));
    }
    if (btnDoubleReward) btnDoubleReward->gameObject().SetActive(false);
    isHaveX2 = true;
}

// After doubling, this version goes straight on to the next level, which also pays the reward.
void LevelCompletePanel::OnClick_ViewAds_GetX2Reward_Nomal() {
    if (!leaving_ && !doubling_ && !isHaveX2) {
        if (GameManager::IsTestMode()) {
            DoubleNormal();
            OnClick_NextLevel();
        } else if (AdsSeam::IsLoadedVideoReward()) {
            doubling_ = true;
            const bool shown = AdsSeam::ShowVideoReward(Engine::WhileAlive(this, [this](bool earned) {
                doubling_ = false;
                // If the player left during the video, the reward is already paid, so doubling it
                // now would change nothing.
                if (!earned || leaving_) return;
                DoubleNormal();
                OnClick_NextLevel();
            }));
            if (!shown) doubling_ = false;
        } else {
            Engine::Toast::ShowShortText("Rewarded video is not ready!");
        }
    }
    Screens::Click();
}

// Unlike the normal version, the panel stays open so the doubled amounts can be seen; they are
// paid at Next.
void LevelCompletePanel::OnClick_ViewAds_GetX2Reward_Challege() {
    if (!leaving_ && !doubling_ && !isHaveX2) {
        if (GameManager::IsTestMode()) {
            DoubleChallenge();
        } else if (AdsSeam::IsLoadedVideoReward()) {
            doubling_ = true;
            const bool shown = AdsSeam::ShowVideoReward(Engine::WhileAlive(this, [this](bool earned) {
                doubling_ = false;
                if (earned && !leaving_) DoubleChallenge();
            }));
            if (!shown) doubling_ = false;
        } else {
            Engine::Toast::ShowShortText("Rewarded video is not ready!");
        }
    }
    Screens::Click();
}

void LevelCompletePanel::OnClick_Home() {
    // Shares `leaving_` with Next, so only the first of the two taps loads a scene.
    if (leaving_) return;
    leaving_ = true;
    GameManager::LoadScene("MainMenu", true, 5.0f);
    Screens::Click();
}

void LevelCompletePanel::OnClick_Rate() {
    Screens::Rate();
    Screens::Click();
}
void LevelCompletePanel::OnClick_Share() {
    Screens::Share();
    Screens::Click();
}

}  // namespace Vialora

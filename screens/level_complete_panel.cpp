/*
 * Shows the result of a won level, holds its rewards and lets the player leave once. On enabling,
 * the panel picks one of three views: a level from a file, a daily challenge or the main sequence.
 * The challenge and gift views fill a list of pending rewards, which a watched video can double
 * before Next pays it and has the game scene's manager load what follows. Three flags keep the
 * order straight: one for leaving, one for paid rewards and one for doubled rewards.
 */
#include "screens/level_complete_panel.h"

#include "core/game_manager.h"
#include "core/game_seams.h"
#include "core/scene_names.h"
#include "economy/ads_seam.h"
#include "economy/boosters.h"
#include "economy/game_config.h"
#include "platform/alive.h"
#include "platform/game_object.h"
#include "platform/process_state.h"
#include "platform/tween_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/keyframe_animation.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "presentation/ui_kit.h"
#include "screens/after_level_offers.h"
#include "screens/game_ui_manager.h"
#include "screens/level_in_play.h"
#include "screens/screen_actions.h"

namespace Vialora {

using Screens::IsDaily;
using Screens::LevelNo;

namespace {
// The interstitials' cadence counts the wins of this run of the app.
const Engine::ResetHook kForgetWins{"level complete win count", [] { LevelCompletePanel::countWinGame = 0; }};

// Looks through direct children only, and the first one with the name decides. The result is null
// for a null object or when no child has the name, so callers test it.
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
// Maps progress of 0 to 10 onto the bar's x, from -492 (empty) to 0 (full). A value of 3 gives
// 147.6 - 492 = -344.4.
float BarX(int v) { return v / 10.0f * 492.0f - 492.0f; }
}  // namespace

// Both Next buttons go to the same handler, so the plain view and the gift view leave by one path
// with the same guard.
void LevelCompletePanel::Awake() {
    ShowHidable::Awake();
    Ui::BindClicks(*this, clicks_,
                   {{btnNextLevel, &LevelCompletePanel::OnClick_NextLevel},
                    {btnNextLevelSpecial, &LevelCompletePanel::OnClick_NextLevel},
                    {btnViewAds, &LevelCompletePanel::OnClick_ViewAds_GetX2Reward_Nomal},
                    {btnDoubleReward, &LevelCompletePanel::OnClick_ViewAds_GetX2Reward_Challege},
                    {btnHome, &LevelCompletePanel::OnClick_Home},
                    {btnRate, &LevelCompletePanel::OnClick_Rate},
                    {btnShare, &LevelCompletePanel::OnClick_Share}});
}

// Gives "1 move" or "12 moves", and with a known best "12 moves · best 9". Without a best the
// second half is left out.
std::string LevelCompletePanel::MovesText(int moves, std::optional<int> best) {
    std::string text = std::to_string(moves) + (moves == 1 ? " move" : " moves");
    if (best) text += " \u00B7 best " + std::to_string(*best);
    return text;
}

// Each star grows from nothing past its size and settles, a little after the one before it, on
// real time (the game's time may be stopped under the panel).
void LevelCompletePanel::PopStars() {
    for (size_t i = 0; i < stars.size(); ++i) {
        Engine::Transform* star = stars[i];
        if (!star) continue;
        // Ends a pop still running from an earlier showing, which would pull against the new one.
        // It finds that tween by the star, which is set as its target below.
        Engine::Tweens::Kill(star);
        // Only width and height start at nothing; depth stays at 1 throughout.
        star->SetLocalScale(glm::vec3(0.0f, 0.0f, 1.0f));
        Engine::Tweens::Scale(*star, glm::vec3(1.0f), kStarPopTime)
            .SetEase(Engine::Ease::OutBack)
            .SetDelay(kStarPopDelay + kStarPopStep * static_cast<float>(i))
            .SetUpdate(true)
            .SetTarget(star)
            .SetLink(&star->gameObject());
    }
}

// The level number is read first because the main and file views print it, and the win is counted
// here so that Next later tests a count that includes this level.
void LevelCompletePanel::OnEnable() {
    ShowHidable::OnEnable();
    currentLevel = LevelNo();
    // The interstitials' cadence counts the player's wins; a designer's level is none of them.
    if (!Screens::FromFile()) ++countWinGame;
    if (txtMoves) {
        LevelManager* lm = LevelManager::Instance();
        txtMoves->SetText(lm ? MovesText(lm->Moves(), lm->FewestPours()) : std::string());
    }
    // The file test comes before the daily one, because a level from a file can also be a daily
    // one and must still get the view without rewards.
    if (Screens::FromFile())
        ShowFileView();
    else if (IsDaily())
        ShowChallengeView(GameSeams::DailyLevelInOrder());
    else
        ShowMainView();
    PopStars();
    // Rate and Share take turns: Rate shows until the player has rated, Share from then on.
    if (btnRate) btnRate->gameObject().SetActive(!GameConfig::Rated());
    if (btnShare) btnShare->gameObject().SetActive(GameConfig::Rated());
    AdsSeam::ReloadAllAds();
}

namespace {
// The challenge view offers its video beside Next: Next takes the other half of the video's row,
// its size and its caption's room.
void BesideTheVideo(Engine::Button& next, const Engine::Button& video) {
    auto* n = next.gameObject().GetComponent<Engine::RectTransform>();
    const auto* v = video.gameObject().GetComponent<Engine::RectTransform>();
    if (!n || !v) return;
    // Mirrors the video button across the middle: a video at x 185 puts Next at x -185 on the same
    // height.
    n->SetAnchoredPosition({-v->anchoredPosition().x, v->anchoredPosition().y});
    n->SetSizeDelta(v->sizeDelta());
    // The caption's box follows the button's new size less 56 in width and 16 in height, so a 350
    // by 130 button leaves 294 by 114 for the text.
    if (Engine::Text* caption = next.gameObject().GetComponentInChildren<Engine::Text>())
        if (auto* c = caption->gameObject().GetComponent<Engine::RectTransform>())
            c->SetSizeDelta(v->sizeDelta() - glm::vec2(56.0f, 16.0f));
}
}  // namespace

// Builds the daily view with its rewards on show from the start and the doubling video offered
// beside Next. Nothing is paid here; the list waits for GetRewardItem.
void LevelCompletePanel::ShowChallengeView(int levelInOrder) {
    if (nomalContent) nomalContent->SetActive(true);
    if (rewardContent) rewardContent->SetActive(false);
    if (_levelTxt) _levelTxt->SetText("Challenge " + std::to_string(levelInOrder) + "/5");
    if (progressReward) progressReward->SetActive(false);
    if (btnViewAds) btnViewAds->gameObject().SetActive(false);
    if (btnNextLevel) btnNextLevel->gameObject().SetActive(true);
    if (btnNextLevelSpecial) btnNextLevelSpecial->gameObject().SetActive(false);
    if (objBonusItem) objBonusItem->SetActive(true);
    if (btnDoubleReward) btnDoubleReward->gameObject().SetActive(true);
    if (btnNextLevel && btnDoubleReward) BesideTheVideo(*btnNextLevel, *btnDoubleReward);
    itemRewards.clear();
    // Both flags open again with the fresh list, otherwise an earlier payment or doubling would
    // block this one.
    isGotItem = isHaveX2 = false;
    // The fifth and last level gives three expands; levels 1 to 4 give one hint and one undo.
    if (levelInOrder > 4)
        itemRewards = {{ItemType::EXPAND, 3}};
    else
        itemRewards = {{ItemType::HINT, 1}, {ItemType::UNDO, 1}};
    for (size_t i = 0; i < bonusItems.size(); ++i) {
        Engine::GameObject* slot = bonusItems[i];
        if (!slot) continue;
        // Hides slots that have no reward: with two rewards and three slots, the third goes dark.
        // The next line then keeps the loop from reading past the list.
        slot->SetActive(i < itemRewards.size());
        if (i >= itemRewards.size()) continue;
        if (Engine::Text* t = ChildText(slot, "txtItem")) t->SetText("+" + std::to_string(itemRewards[i].second));
        const auto kind = static_cast<size_t>(itemRewards[i].first);
        // A kind without a sprite leaves the icon as it was instead of reading past the vector.
        // The native size is set after the sprite because it is taken from it.
        if (Engine::Image* icon = ChildImage(slot, "iconItem"); icon && kind < spriteItems.size()) {
            icon->SetSprite(spriteItems[kind]);
            icon->SetNativeSize();
        }
    }
}

// Shows the progress towards every tenth level, then either the plain view or the gift view. Only
// the gift view puts a reward in the list.
void LevelCompletePanel::ShowMainView() {
    if (_levelTxt) _levelTxt->SetText(" Level " + std::to_string(currentLevel));
    if (progressReward) progressReward->SetActive(true);
    if (imgProgress) {
        // Starts the bar where the previous level left it: level 13 starts at 2 of 10, x -393.6,
        // and slides to 3 of 10, x -344.4.
        imgProgress->SetAnchoredPosition({BarX((currentLevel - 1) % 10), 0.0f});
        // A multiple of ten must end on a full bar. Level 20 slides from 9 to 10; the bare
        // remainder of 0 would send it back to empty.
        const int to = currentLevel % 10 == 0 ? 10 : currentLevel % 10;
        Engine::UiTweens::AnchorPos(*imgProgress, {BarX(to), 0.0f}, 1.0f).SetUpdate(true);
    }
    // The gift view has its own way on beside the video, "No, thanks", in place of the big Next.
    const bool giftView = AfterLevelOffers::Due("gift", {currentLevel, false, false});
    // Exactly one of the two Next buttons is shown, so the player has a way on in either view.
    if (btnNextLevel) btnNextLevel->gameObject().SetActive(!giftView);
    if (btnNextLevelSpecial) btnNextLevelSpecial->gameObject().SetActive(giftView);
    if (!giftView) {
        if (nomalContent) nomalContent->SetActive(true);
        if (rewardContent) rewardContent->SetActive(false);
    } else {
        // Clears the flags along with the new list, so the single expand can be both doubled and
        // paid.
        isGotItem = isHaveX2 = false;
        itemRewards = {{ItemType::EXPAND, 1}};
        if (btnViewAds) btnViewAds->gameObject().SetActive(true);
        if (itemReward) itemReward->SetActive(true);
        if (nomalContent) nomalContent->SetActive(false);
        if (rewardContent) rewardContent->SetActive(true);
        if (gift) {
            if (auto* anim = gift->GetComponent<Engine::KeyframeAnimation>()) {
                // Subscribed before "open" starts, so its end cannot be missed. The name check
                // lets only that end switch the gift to "idle".
                giftDone_ = anim->onComplete.Subscribe([anim](const std::string& name) {
                    if (name == "open") anim->SetAnimation("idle", true);
                });
                anim->SetAnimation("open", false);
            }
        }
    }
    // These belong to the challenge view, so they are hidden for the plain and the gift view
    // alike.
    if (objBonusItem) objBonusItem->SetActive(false);
    if (btnDoubleReward) btnDoubleReward->gameObject().SetActive(false);
}

void LevelCompletePanel::ShowFileView() {
    // A designer's level earns nothing and is no step towards a reward: the plain view, no items.
    if (_levelTxt) _levelTxt->SetText(" Level " + std::to_string(currentLevel));
    if (nomalContent) nomalContent->SetActive(true);
    if (rewardContent) rewardContent->SetActive(false);
    if (progressReward) progressReward->SetActive(false);
    if (btnViewAds) btnViewAds->gameObject().SetActive(false);
    if (objBonusItem) objBonusItem->SetActive(false);
    if (btnDoubleReward) btnDoubleReward->gameObject().SetActive(false);
    itemRewards.clear();
    // Marking the reward as taken and doubled shuts both paths: GetRewardItem returns at once, and
    // the video handlers make no request.
    isGotItem = true;
    isHaveX2 = true;
}

// Adds the list to the player's stock, so 4 hints and a reward of 1 make 5. The flag set at the
// end turns later calls into no-ops.
void LevelCompletePanel::GetRewardItem() {
    if (isGotItem || Screens::FromFile()) return;
    for (const auto& [kind, amount] : itemRewards) SetBoosterCount(kind, BoosterCount(kind) + amount);
    isGotItem = true;
}

void LevelCompletePanel::OnClick_NextLevel() {
    if (leaving_) return;  // Next runs once per panel: later taps and late callbacks do nothing
    leaving_ = true;
    // Paid before the interstitial and the load, so the reward does not depend on what happens
    // after them.
    GetRewardItem();
    // Asks for an ad on every second counted win from level 4 on: the fourth win at level 4
    // qualifies, the fifth at level 5 does not.
    if (countWinGame % 2 == 0 && currentLevel >= 4 && !Screens::FromFile()) AdsSeam::ShowInterstitial();
    if (Game::UIManager* ui = Game::UIManager::Instance()) ui->LoadNextLevel();
    Screens::Click();
}

// Doubles the pending amounts and the label, 1 expand becoming 2, without touching the stock.
// Payment is left to the Next handler that its caller runs straight after.
void LevelCompletePanel::DoubleNormal() {
    if (isHaveX2) return;
    for (auto& entry : itemRewards) entry.second *= 2;
    if (Engine::Text* t = ChildText(itemReward, "txtItem"); t && !itemRewards.empty())
        t->SetText("+" + std::to_string(itemRewards.front().second));
    if (btnViewAds) btnViewAds->gameObject().SetActive(false);
    isHaveX2 = true;
}

// Doubles each reward and rewrites the label in the slot of the same index, so +1 and +1 become +2
// and +2. The player stays on the panel, and Next pays the new amounts.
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

void LevelCompletePanel::OnClick_ViewAds_GetX2Reward_Nomal() {
    if (!leaving_ && !isHaveX2) {
        // The answer may come late. A panel that no longer exists is left alone, and leaving_ is
        // tested again because the player may have tapped Next or Home in the meantime.
        doubleGate_.Request(Engine::WhileAlive(this, [this] {
            if (leaving_) return;
            DoubleNormal();
            // Has to follow the doubling, since it pays the list as it stands and then leaves.
            OnClick_NextLevel();
        }));
    }
    Screens::Click();
}

void LevelCompletePanel::OnClick_ViewAds_GetX2Reward_Challege() {
    if (!leaving_ && !isHaveX2) {
        // Unlike the gift view's video, this one does not move on by itself; the player still has
        // to tap Next to be paid.
        doubleGate_.Request(Engine::WhileAlive(this, [this] {
            if (!leaving_) DoubleChallenge();
        }));
    }
    Screens::Click();
}

// Shares its guard with Next, so whichever is tapped first wins and the other does nothing.
void LevelCompletePanel::OnClick_Home() {
    if (leaving_) return;
    leaving_ = true;
    // The win counts however the player leaves it: the day goes on at its next level next time (the
    // fifth level's win already completed the day). No reward is paid, as Next would.
    // A designer's daily level from a file is no day of the player's.
    if (IsDaily() && !Screens::FromFile() && GameSeams::DailyLevelInOrder() < 5)
        GameSeams::DailyCompletePartOfChallenge();
    GameManager::LoadScene(kMenuScene, true, 5.0f);
    Screens::Click();
}

void LevelCompletePanel::OnClick_Rate() { Screens::Rate(); }
void LevelCompletePanel::OnClick_Share() { Screens::Share(); }

}  // namespace Vialora

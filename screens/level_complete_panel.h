#pragma once
// The panel after a won level: the reward, the tenth-level progress bar, the doubling video and the
// way on (next level, home, rate, share).
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "economy/item_type.h"
#include "platform/event.h"
#include "platform/sprite.h"
#include "platform/ui/show_hidable.h"
#include "presentation/rewarded_gate.h"

namespace Engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Vialora {

class LevelCompletePanel : public Engine::ShowHidable {
public:
    Engine::Text* _levelTxt = nullptr;
    Engine::GameObject* nomalContent = nullptr;
    Engine::GameObject* rewardContent = nullptr;
    Engine::GameObject* progressReward = nullptr;
    Engine::RectTransform* imgProgress = nullptr;
    Engine::GameObject* itemReward = nullptr;
    Engine::GameObject* objBonusItem = nullptr;
    std::vector<Engine::GameObject*> bonusItems;
    std::vector<Engine::SpritePtr> spriteItems;
    std::vector<std::pair<ItemType, int>> itemRewards;  // insertion order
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
    static inline int countWinGame = 0;
    // "12 moves · best 9": the pours the player took and the fewest that solve the level (left out
    // where the level does not know them).
    Engine::Text* txtMoves = nullptr;
    // The three stars over the title: they pop in one after another as the panel opens.
    std::array<Engine::Transform*, 3> stars{};
    static constexpr float kStarPopDelay = 0.25f, kStarPopStep = 0.18f, kStarPopTime = 0.35f;
    static std::string MovesText(int moves, std::optional<int> best);

    void OnClick_NextLevel();
    void PopStars();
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
    // The view after a level from a file: its number, no rewards.
    void ShowFileView();
    void DoubleNormal();
    void DoubleChallenge();
    std::vector<Engine::Subscription> clicks_;
    Engine::Subscription giftDone_;
    bool leaving_ = false;  // Next, Skip-like moves and Home run once per panel
    RewardedGate doubleGate_;
};

}  // namespace Vialora

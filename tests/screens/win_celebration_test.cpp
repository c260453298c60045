// The win, as the player sees it: confetti from every completed bottle and over the middle of the
// screen before the level-complete panel opens, then the panel's three stars popping in one after
// another.
#include <array>

#include "platform/game_object.h"
#include "platform/runtime.h"
#include "platform/transform.h"
#include "screens/game_ui_manager.h"
#include "screens/level_complete_panel.h"
#include "tests/support/scenario_fixture.h"

namespace Vialora::Testing {
namespace {

using WinCelebration = Scenario;

int ShownWinEffects() {
    int shown = 0;
    for (const auto& root : Engine::Runtime::Get().ActiveScene().roots())
        shown += root->name() == "WinEffect" && root->activeInHierarchy();
    return shown;
}

TEST_F(WinCelebration, EveryCompletedBottleThrowsConfettiThenTheStarsPopInOneByOne) {
    // Bottle 0 completes bottle 1 and wins: bottles 1, 2 and 3 stand completed.
    Play(MakeLevel(60, 4, {{1}, {1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}}));
    Tap(0);
    Tap(1);
    Game::UIManager* ui = Game::UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    LevelCompletePanel* panel = ui->_levelCompletePanel;
    ASSERT_NE(panel, nullptr);
    int most = 0;
    const int opened = FramesUntil([&] {
        most = std::max(most, ShownWinEffects());
        return panel->gameObject().activeInHierarchy();
    });
    ASSERT_GT(opened, 0) << "the panel never opened";
    // One burst from each completed bottle and one over the middle, all before the panel.
    EXPECT_EQ(most, 3 + 1);

    // Each star starts from nothing and reaches its size a little after the one before it.
    std::array<int, 3> grown{-1, -1, -1};
    for (size_t i = 0; i < panel->stars.size(); ++i) {
        ASSERT_NE(panel->stars[i], nullptr);
        EXPECT_LT(panel->stars[i]->LocalScale().x, 0.1f) << i;
    }
    for (int frame = 0; frame < 120; ++frame) {
        sim->Frame();
        for (size_t i = 0; i < panel->stars.size(); ++i)
            if (grown[i] < 0 && panel->stars[i]->LocalScale().x > 0.9f) grown[i] = frame;
    }
    for (size_t i = 0; i < grown.size(); ++i) {
        ASSERT_GE(grown[i], 0) << "star " << i << " never popped";
        EXPECT_NEAR(panel->stars[i]->LocalScale().x, 1.0f, 1e-3f) << i;
    }
    EXPECT_LT(grown[0], grown[1]);
    EXPECT_LT(grown[1], grown[2]);
}

}  // namespace
}  // namespace Vialora::Testing

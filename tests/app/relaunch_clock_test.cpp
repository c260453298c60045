// The app's life as a whole: closing it keeps the level in progress, a relaunch starts from
// nothing but the data folder, and the wall clock runs with simulated time.
#include <sstream>

#include "core/game_manager.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/runtime.h"
#include "platform/wall_clock.h"
#include "presentation/game_scenes.h"
#include "screens/level_complete_panel.h"
#include "screens/scene_pieces.h"
#include "tests/support/scenario_fixture.h"

namespace Vialora::Testing {
namespace {

using AppLife = Scenario;

TEST_F(AppLife, RelaunchAfterAPourResumesTheBoardThroughTheQuitSave) {
    Script(*sim, "play Undefined 3\ntap 0\ntap 2\nsettle\n");
    ASSERT_EQ(Layers(&bottle(2)), (L{{5, 1}}));
    GameManager::CountRestart = 3;  // process state that a new process would not have
    sim->Relaunch();
    EXPECT_EQ(GameManager::CountRestart, 0);
    EXPECT_EQ(Engine::Runtime::Get().ActiveSceneName(), kMenuScene);  // started again, up to the menu
    Script(*sim, "play Undefined 3\n");
    EXPECT_EQ(Layers(&bottle(2)), (L{{5, 1}}));
    EXPECT_EQ(Layers(&bottle(0)), (L{{9, 1}, {5, 1}, {9, 1}}));
    EXPECT_EQ(sim->EventCounters().changeHolderState, 0);  // counters describe the new scene
}

TEST_F(AppLife, ARelaunchCountsWinsFromNothingAsANewProcessDoes) {
    // Every second win from level 4 asks for an interstitial, counting the process's wins.
    auto winAndGoOn = [&](int level) {
        Script(*sim, "play Undefined " + std::to_string(level) + "\n");
        lm().OverTheGame();
        sim->Wait(1.5f);
        const int before = sim->Backend().AdNetwork().Shown(Engine::AdKind::Interstitial);
        Script(*sim, "button btnNextLevel\nwait 0.5\n");
        return sim->Backend().AdNetwork().Shown(Engine::AdKind::Interstitial) - before;
    };
    EXPECT_EQ(winAndGoOn(5), 0) << "the first win of a process";
    sim->Relaunch();
    EXPECT_EQ(LevelCompletePanel::countWinGame, 0);
    EXPECT_EQ(winAndGoOn(6), 0) << "the first win of the relaunched app";
    Script(*sim, "button btnAdClose\nwait 6\nbutton btnAdClose\n");
    EXPECT_EQ(winAndGoOn(7), 1) << "its second";
}

TEST_F(AppLife, WallClockStartsAtNowAdvancesWithWaitsAndCanBeMoved) {
    Sim::Options o;
    o.now = Engine::LocalDateTime::ParseIso("2026-12-31T23:59:30");
    Start(o);
    EXPECT_EQ(Engine::WallClock::Now(), (Engine::LocalDateTime{2026, 12, 31, 23, 59, 30}));
    Script(*sim, "wait 45\n");
    EXPECT_EQ(Engine::WallClock::Now(), (Engine::LocalDateTime{2027, 1, 1, 0, 0, 15}));
    Script(*sim, "clock 2021-11-01T08:00:00\nrelaunch\nwait 1\n");
    EXPECT_EQ(Engine::WallClock::Now(), (Engine::LocalDateTime{2021, 11, 1, 8, 0, 1}));

    ExpectMalformed({"clock 2021-11-31T08:00:00", "clock", "relaunch now"});
    std::string error;
    EXPECT_FALSE(Sim::ParseOptions({"--now", "2026-12-31"}, &error));
    EXPECT_NE(error.find("--now"), std::string::npos);
}

}  // namespace
}  // namespace Vialora::Testing

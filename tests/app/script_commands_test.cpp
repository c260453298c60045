// The commands the window program's picture options are spelled in (app/game/script_run.h):
// `frames`, `open`, `shot`, a tap of several bottles in one frame and a level file's name with
// spaces; what each refuses.
#include <fstream>
#include <sstream>

#include "core/level_manager.h"
#include "platform/time.h"
#include "screens/level_list.h"
#include "screens/main_menu.h"
#include "screens/pause_panel.h"
#include "screens/shared_ui_manager.h"
#include "tests/support/scenario_fixture.h"

namespace Vialora::Testing {
namespace {

using ScriptCommands = Scenario;

TEST_F(ScriptCommands, FramesStepsExactlyThatManyAndTheLevelFileMayHaveSpacesInItsName) {
    const std::filesystem::path file = sim->DataFolder() / "a level.json";
    std::ofstream(file) << R"({"no": 900, "maxWaterInTube": 4, "map": [{"values": [0, 0, 1, 1]},
        {"values": [1, 1, 0, 0]}, {"values": []}]})";
    Execute("play Undefined " + file.string());
    ASSERT_NE(sim->Level(), nullptr);
    EXPECT_EQ(lm().Level.no, 900);
    const long before = Engine::Time::frameCount();
    Execute("frames 7");
    EXPECT_EQ(Engine::Time::frameCount() - before, 7);
    Execute("frames 0");
    EXPECT_EQ(Engine::Time::frameCount() - before, 7);
}

TEST_F(ScriptCommands, BottlesTappedInOneFramePourAsTwoTapsDo) {
    Execute("play Undefined 3");
    const long before = Engine::Time::frameCount();
    Execute("tap 0 2");
    EXPECT_EQ(Engine::Time::frameCount() - before, 1);
    Settle();
    EXPECT_EQ(Layers(&bottle(2)), (L{{5, 1}}));
}

TEST_F(ScriptCommands, OpenWaitsForWhatTheScreenSitsOn) {
    // Asked for at the menu, the pause panel opens once a level is in play.
    Execute("open pause");
    if (PausePanel* pause = SharedUIManager::PausePanel()) {
        EXPECT_EQ(pause->CurrentShowState(), Engine::ShowState::Hide);
    }
    Execute("play Undefined 3");
    ASSERT_NE(SharedUIManager::PausePanel(), nullptr);
    EXPECT_NE(SharedUIManager::PausePanel()->CurrentShowState(), Engine::ShowState::Hide);
    // "complete" wins the level at once.
    Execute("open complete");
    EXPECT_NE(lm().CurrentState, LevelManager::State::Playing);
}

TEST_F(ScriptCommands, OpenAtTheMenuShowsTheLevelList) {
    AnswerConsent();
    Execute("open levels");
    MainMenu::UIManager* menu = MainMenu::UIManager::Instance();
    ASSERT_TRUE(menu && menu->LevelsPanel());
    EXPECT_NE(menu->LevelsPanel()->CurrentShowState(), Engine::ShowState::Hide);
}

TEST_F(ScriptCommands, WhatTheyRefuse) {
    ExpectMalformed({"frames", "frames -1", "frames x", "frames 100000001", "frames 1 2", "open", "open settings",
                     "open levels now", "shot", "tap", "tap 0 x", "play Undefined 3 4"});
    // Headless there is no picture to take: the script goes on.
    std::string err;
    int status = -1;
    Script(*sim, "shot out.png\n", &status, &err);
    EXPECT_EQ(status, 0);
    EXPECT_NE(err.find("vialora --script"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("out.png"));
}

}  // namespace
}  // namespace Vialora::Testing

// Taps, selection and the pour rules, played through the real pointer → camera → collider path.
#include <fstream>

#include "core/resource_manager.h"
#include "economy/pref_manager.h"
#include "tests/support/scenario_fixture.h"

namespace Vialora::Testing {
namespace {

using PourRules = Scenario;

TEST_F(PourRules, PartialPourMovesOnlyTheFreeSpace) {
    Play(MakeLevel(5, 4, {{1, 2, 2, 2}, {3, 2}, {1, 1, 3, 3}}));
    Tap(0);
    Tap(1);
    Settle();
    EXPECT_EQ(Layers(&bottle(0)), (L{{1, 1}, {2, 1}}));
    EXPECT_EQ(Layers(&bottle(1)), (L{{3, 1}, {2, 3}}));
}

TEST_F(PourRules, SelectionMovesWhenTheTopColoursDiffer) {
    Play(MakeLevel(5, 4, {{1, 2}, {3, 4}, {2, 2}, {}}));
    Tap(0);
    EXPECT_TRUE(bottle(0).IsPending);
    Tap(1);
    EXPECT_FALSE(bottle(0).IsPending);
    EXPECT_TRUE(bottle(1).IsPending);
    EXPECT_TRUE(lm().HoldersTransferList().empty());
    Tap(1);  // the same bottle again puts it down
    EXPECT_FALSE(bottle(1).IsPending);
}

TEST_F(PourRules, CompleteAndEmptyBottlesRefuseTaps) {
    Play(MakeLevel(5, 4, {{2, 2, 2, 2}, {}, {1, 1, 3}, {3, 1, 1}}));
    Tap(0);  // complete: ignored even as a source
    EXPECT_FALSE(bottle(0).IsPending);
    Tap(1);  // empty with nothing selected: ignored
    EXPECT_FALSE(bottle(1).IsPending);
    Tap(2);
    Tap(0);  // complete: ignored as a target, the selection stays
    EXPECT_TRUE(bottle(2).IsPending);
    Tap(1);  // the empty bottle takes the top layer
    Settle();
    EXPECT_EQ(Layers(&bottle(1)), (L{{3, 1}}));
}

TEST_F(PourRules, PourFromBottomOnlyWhenArmedAndTheTopPourIsImpossible) {
    // Source: blue (5) at the bottom, red (1) on top.
    Play(MakeLevel(5, 4, {{5, 5, 1}, {5}, {1}, {2, 2, 2, 3}}));
    lm().Help_Bottom();
    Tap(0);
    Tap(2);  // top red onto red: a pour from the top, even though bottom pouring is armed
    Settle();
    EXPECT_EQ(Layers(&bottle(2)), (L{{1, 2}}));
    EXPECT_TRUE(lm().isActiveBottom);  // a pour from the top does not disarm it
    Tap(0);
    Tap(1);  // top is now blue → plain pour
    Settle();
    EXPECT_EQ(Layers(&bottle(1)), (L{{5, 3}}));

    Play(MakeLevel(5, 4, {{5, 5, 1}, {5}, {2, 2, 2, 3}, {}}));
    lm().Help_Bottom();
    Tap(0);
    Tap(1);                             // top red cannot go onto blue; the blue bottom layer can
    EXPECT_TRUE(bottle(1).IsTransfer);  // the receiver of a bottom pour is marked moving too
    Settle();
    EXPECT_EQ(Layers(&bottle(0)), (L{{1, 1}}));
    EXPECT_TRUE(bottle(0).Liquids()[0]->IsBottomLiquid());
    EXPECT_EQ(Layers(&bottle(1)), (L{{5, 3}}));
    EXPECT_FALSE(lm().isActiveBottom);  // a finished bottom pour disarms it
    EXPECT_FALSE(bottle(1).IsTransfer);
}

TEST_F(PourRules, WinIsDetectedOnceAndAnnouncedHalfASecondLater) {
    Play(MakeLevel(5, 4, {{1, 1, 1}, {1}, {2, 2, 2, 2}}));
    Tap(1);
    Tap(0);
    const int landed = FramesUntil([&] { return lm().CurrentState == LevelManager::State::Over; });
    ASSERT_GT(landed, 0);
    EXPECT_EQ(sim->EventCounters().levelCompleted, 0);
    const int announced = FramesUntil([&] { return sim->EventCounters().levelCompleted > 0; });
    EXPECT_NEAR(announced, 30, 1);
    EXPECT_TRUE(lm().UndoStack().empty());
    Settle();
    sim->Wait(1.0f);
    Tap(0);
    EXPECT_FALSE(bottle(0).IsPending);  // taps do nothing once the level is over
    EXPECT_EQ(sim->EventCounters().levelCompleted, 1);
    EXPECT_EQ(ResourceManager::GetCompletedLevel(GameMode::Undefined), 5);
    EXPECT_NE(sim->StateJson().find("SOUND_GAME_VICTORY"), std::string::npos);
}

// The record is compared with itself, so neither an earlier level nor a missing next level file
// (past the shipped ones) can lower it.
TEST_F(PourRules, TheCompletionRecordNeverGoesDown) {
    ResourceManager::Instance()->TotalLevel = 400;
    struct Case {
        int record, won, after;
    };
    for (const Case& c : {Case{9, 7, 9}, Case{6, 7, 7}, Case{350, 5, 350}, Case{350, 351, 351}}) {
        PrefManager::SetInt(ResourceManager::CompletionKey(GameMode::Undefined), c.record);
        Play(MakeLevel(c.won, 4, {{1, 1, 1}, {1}}));
        Tap(1);
        Tap(0);
        Settle();
        ASSERT_EQ(lm().CurrentState, LevelManager::State::Over);
        EXPECT_EQ(ResourceManager::GetCompletedLevel(GameMode::Undefined), c.after) << c.record << " " << c.won;
    }
}

// A second play of a level builds a new level controller, maybe where the old one stood in memory:
// the counters and sounds of the state line describe the new game only.
TEST_F(PourRules, SimCountersStartAgainWithEveryPlay) {
    const Level level = MakeLevel(5, 4, {{1, 2}, {2, 1}, {}});
    Play(level);
    Tap(0);
    ASSERT_EQ(sim->EventCounters().userTapHolder, 1);
    for (int again = 0; again < 3; ++again) {
        Play(level);
        EXPECT_EQ(sim->EventCounters().userTapHolder, 0);
        // Only this scene's sounds: the gameplay screen's start, nothing of the level before.
        EXPECT_NE(sim->StateJson().find("\"sounds\":[[\"SOUND_GAME_START\",1.0]]"), std::string::npos)
            << sim->StateJson();
        Tap(1);
        EXPECT_EQ(sim->EventCounters().userTapHolder, 1);
    }
}

TEST_F(PourRules, TwoBottlesOfOneColourOrAMixedBottleAreNotAWin) {
    Play(MakeLevel(5, 4, {{1, 1}, {1, 1, 2}, {2, 2}, {2}}));
    Tap(1);
    Tap(3);  // now [1,1] [1,1] [2,2] [2,2]: every bottle single-coloured, but colours repeat
    Settle();
    EXPECT_EQ(lm().CurrentState, LevelManager::State::Playing);
    EXPECT_EQ(sim->EventCounters().notificationMove.back(), true);
}

TEST_F(PourRules, OnlyPartialPoursLeftReportsNoMove) {
    Play(MakeLevel(5, 4, {{1, 1, 2, 2}, {3, 3, 2}, {3, 1, 1, 3}}));
    sim->Wait(1.05f);  // the start-up check runs one second in
    ASSERT_EQ(sim->EventCounters().notificationMove, std::vector<bool>{false});
    Tap(0);
    Tap(1);  // the partial pour is still allowed: one unit moves
    Settle();
    EXPECT_EQ(Layers(&bottle(1)), (L{{3, 2}, {2, 2}}));
    EXPECT_EQ(sim->EventCounters().notificationMove, (std::vector<bool>{false, false}));
}

TEST_F(PourRules, TapsOnAReceivingBottleCannotSelectItButCanTargetIt) {
    Play(MakeLevel(5, 4, {{1}, {1}, {1}, {2, 2, 2, 2}, {}}));
    Tap(0);
    Tap(4);
    EXPECT_TRUE(bottle(4).IsReceiving());
    Tap(4);  // receiving: cannot become the selection through a plain tap
    EXPECT_FALSE(bottle(4).IsPending);
    Tap(1);
    Tap(4);  // but it can take another pour while the first is in flight
    Settle();
    EXPECT_EQ(Layers(&bottle(4)), (L{{1, 2}}));
}

TEST_F(PourRules, OverlappingPoursNeverOverfillNorMixColours) {
    // Three reds of two units each race into an empty bottle of capacity 4; then a blue races in.
    Play(MakeLevel(5, 4, {{1, 1}, {1, 1}, {1, 1}, {}, {2}}));
    Tap(0);
    Tap(3);
    Tap(1);
    Tap(3);
    Tap(2);
    Tap(3);
    Settle();
    EXPECT_EQ(Layers(&bottle(3)), (L{{1, 4}}));
    EXPECT_EQ(bottle(0).CurrentTotal() + bottle(1).CurrentTotal() + bottle(2).CurrentTotal(), 2);

    Play(MakeLevel(5, 4, {{1, 1}, {2, 2}, {}, {3, 3, 3, 3}}));
    Tap(0);
    Tap(2);
    Tap(1);
    Tap(2);  // accepted against the landed state (empty), refused when its amount is settled
    Settle();
    EXPECT_EQ(Layers(&bottle(2)), (L{{1, 2}}));
    EXPECT_EQ(Layers(&bottle(1)), (L{{2, 2}}));
    EXPECT_NEAR(bottle(1).transform().Position().y, bottle(1).OriginalPoint.y, 1e-5);
}

TEST_F(PourRules, RefusedLevelFileChangesNothing) {
    namespace fs = std::filesystem;
    const fs::path dir = sim->DataFolder();
    for (const char* bad : {"{not json", R"({"no":1,"maxWaterInTube":4,"map":[{"values":[11]}]})",
                            R"({"no":1,"maxWaterInTube":-2,"map":[]})", R"({"no":1,"maxWaterInTube":40,"map":[]})",
                            R"({"no":1,"maxWaterInTube":3,"map":[{"values":[1,1,1,1]}]})"}) {
        const fs::path file = dir / "bad.json";
        { std::ofstream(file) << bad; }
        EXPECT_FALSE(sim->Play(GameMode::Undefined, file.string())) << bad;
        EXPECT_TRUE(LogContains(file.string())) << bad;
        EXPECT_EQ(sim->Level(), nullptr);
    }
}

TEST_F(PourRules, LevelWithoutABoardBuildsNoBottles) {
    Level empty;  // what a missing level file gives
    Play(empty);
    EXPECT_TRUE(lm().Holders().empty());
    EXPECT_TRUE(LogContains("no board"));
    Tap(0);
    lm().Help_Hint();
    lm().Help_Undo();
    sim->Frames(90);  // the start-up move check runs on an empty board without trouble
}

}  // namespace
}  // namespace Vialora::Testing

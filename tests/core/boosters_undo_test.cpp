// Undo history, hint, extra bottle, saved game and the skin try-out.
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>

#include "core/resource_manager.h"
#include "economy/game_config.h"
#include "economy/game_statics.h"
#include "platform/runtime.h"
#include "tests/support/scenario_fixture.h"

namespace Vialora::Testing {
namespace {

using Boosters = Scenario;

TEST_F(Boosters, UndoRestoresNewestFirst) {
    Play(MakeLevel(5, 5, {{1, 1}, {2, 1}, {3, 1}, {2, 3}}));
    Tap(0);
    Tap(1);
    Settle();
    Tap(2);
    Tap(1);
    Settle();
    EXPECT_EQ(Layers(&bottle(1)), (L{{2, 1}, {1, 4}}));
    lm().Help_Undo();
    EXPECT_EQ(Layers(&bottle(1)), (L{{2, 1}, {1, 3}}));
    EXPECT_EQ(Layers(&bottle(2)), (L{{3, 1}, {1, 1}}));
    lm().Help_Undo();
    EXPECT_EQ(Layers(&bottle(0)), (L{{1, 2}}));
    EXPECT_EQ(Layers(&bottle(1)), (L{{2, 1}, {1, 1}}));
    lm().Help_Undo();  // empty history: refused
    EXPECT_EQ(Layers(&bottle(0)), (L{{1, 2}}));
}

TEST_F(Boosters, UndoIsRefusedUntilTheSourceIsBackHome) {
    Play(MakeLevel(5, 4, {{1, 1}, {1}, {2, 2, 2, 2}, {3}, {3, 3, 3}}));
    Tap(0);
    Tap(1);
    ASSERT_GT(FramesUntil([&] { return bottle(1).CurrentTotal() == 3; }), 0);  // landed, still returning
    ASSERT_FALSE(lm().HoldersTransferList().empty());
    lm().Help_Undo();
    EXPECT_EQ(bottle(1).CurrentTotal(), 3);
    Settle();
    lm().Help_Undo();
    EXPECT_EQ(bottle(1).CurrentTotal(), 1);
}

// Blue races red into the empty bottle 2 and bounces. While it travels home it stays moving; the
// pours that follow are each taken back exactly, and no liquid is lost.
TEST_F(Boosters, UndoAfterABouncedPourKeepsEveryUnit) {
    Play(MakeLevel(5, 4, {{1, 1}, {2, 2}, {}, {2}, {2}, {3, 3, 4, 4}}));
    Tap(0);
    Tap(2);
    Tap(1);
    Tap(2);
    sim->Frames(8);
    ASSERT_EQ(Layers(&bottle(1)), (L{{2, 2}}));  // bounced: red reserved bottle 2 first
    EXPECT_TRUE(bottle(1).IsTransfer);           // on its way home: not tappable
    Tap(1);
    EXPECT_FALSE(bottle(1).IsPending);
    Tap(3);
    sim->Wait(0.3f);
    Tap(4);
    Tap(3);
    Settle();
    lm().Help_Undo();
    int blue = 0;
    for (const Holder* h : lm().Holders())
        for (const auto& [colour, units] : Layers(h)) blue += colour == 2 ? units : 0;
    EXPECT_EQ(blue, 4) << sim->StateJson();
}

// A pour that moves nothing costs nothing: no undo record, and an armed pour from the bottom stays
// armed when its pour bounces.
TEST_F(Boosters, ABouncedPourLeavesNoRecordAndKeepsBottomPouringArmed) {
    Play(MakeLevel(5, 4, {{5, 5, 1}, {5, 5}, {5, 5}, {}}));
    lm().Help_Bottom();
    Tap(2);
    Tap(1);  // blue onto blue: fills bottle 1 once it lands
    ASSERT_GT(FramesUntil([&] { return bottle(1).IsFourFull(); }), 0);
    Tap(0);
    Tap(1);  // red cannot go onto blue; the blue bottom layer could, but the room is claimed
    Settle();
    EXPECT_EQ(Layers(&bottle(0)), (L{{5, 2}, {1, 1}}));
    EXPECT_TRUE(lm().isActiveBottom);
    ASSERT_EQ(lm().UndoStack().size(), 1u);
    lm().Help_Undo();  // takes back the pour that landed
    EXPECT_EQ(Layers(&bottle(1)), (L{{5, 2}}));
    EXPECT_EQ(Layers(&bottle(2)), (L{{5, 2}}));
}

TEST_F(Boosters, UndoReopensACompletedBottleWhichCelebratesAgain) {
    Play(MakeLevel(5, 4, {{1, 1}, {1, 1}, {2, 2}, {2, 2}}));
    auto completions = [&] {
        int n = 0;
        std::string s = sim->StateJson();
        for (size_t p = 0; (p = s.find("SOUND_BOTTLE_COMPLETE", p)) != std::string::npos; ++p) ++n;
        return n;
    };
    Tap(0);
    Tap(1);
    Settle();
    EXPECT_TRUE(bottle(1).IsFinish());
    EXPECT_EQ(completions(), 1);
    const auto closed = bottle(1).skinRenderer->sprite();
    lm().Help_Undo();
    EXPECT_FALSE(bottle(1).IsFinish());
    EXPECT_NE(bottle(1).skinRenderer->sprite(), closed);  // the open glass is back
    Tap(0);
    Tap(1);
    Settle();
    EXPECT_EQ(completions(), 2);
    EXPECT_EQ(bottle(1).skinRenderer->sprite(), closed);
}

TEST_F(Boosters, HintPrefersSameColourAndRefusesPartialPours) {
    for (int round = 0; round < 5; ++round) {
        Play(MakeLevel(5, 4, {{2, 1}, {3, 1}, {}, {3, 2, 3}}));
        ASSERT_TRUE(lm().Help_Hint());
        EXPECT_EQ(lm().UndoStack().size(), 1u);
        Settle();
        EXPECT_TRUE(bottle(2).Liquids().empty());  // never into the empty bottle while a same-colour pour exists
    }
    Play(MakeLevel(5, 4, {{1, 1, 2, 2}, {3, 3, 2}, {3, 1, 1, 3}}));
    EXPECT_FALSE(lm().Help_Hint());
    EXPECT_TRUE(lm().UndoStack().empty());
}

TEST_F(Boosters, HintDisarmsBottomPouringAndCanBeUndone) {
    Play(MakeLevel(5, 4, {{1, 1}, {1, 2}, {2, 2, 2}}));
    lm().Help_Bottom();
    ASSERT_TRUE(lm().Help_Hint());
    EXPECT_FALSE(lm().Help_Hint());  // refused while a pour is in flight
    Settle();
    EXPECT_FALSE(lm().isActiveBottom);
    lm().Help_Undo();
    EXPECT_EQ(Layers(&bottle(0)), (L{{1, 2}}));
}

TEST_F(Boosters, ExpandAddsOneEmptyBottleOnceAndRelaysTheBoard) {
    Play(MakeLevel(5, 4, {{1, 2}, {2, 1}, {3}, {3}, {4, 4, 4}, {4}}));
    Tap(0);  // a selected bottle stays selected at its new place
    sim->Frames(20);
    lm().Help_Expand();
    ASSERT_EQ(lm().Holders().size(), 7u);
    EXPECT_TRUE(bottle(6).Liquids().empty());
    EXPECT_EQ(bottle(6).ID, 6);
    EXPECT_EQ(bottle(6).MAXValue, 4);
    EXPECT_TRUE(bottle(0).IsPending);
    // Two rows of 4 and 3; the new bottle is the last one of the lower row.
    EXPECT_FLOAT_EQ(bottle(6).OriginalPoint.y, -3.5f);
    EXPECT_FLOAT_EQ(bottle(3).OriginalPoint.y, 1.5f);
    EXPECT_FALSE(lm().canExpand);
    lm().Help_Expand();
    EXPECT_EQ(lm().Holders().size(), 7u);
    EXPECT_NE(sim->TakeLogJson().find("Can't expand"), std::string::npos);
    // Undo records made before the expansion still point at the right bottles.
    Tap(1);
    Tap(6);
    Settle();
    lm().Help_Undo();
    EXPECT_EQ(Layers(&bottle(1)), (L{{2, 1}, {1, 1}}));
    EXPECT_TRUE(bottle(6).Liquids().empty());
}

// The extra bottle re-spaces the board while bottles are on the move; each still ends at its new
// slot (a selected bottle lifted above it).
TEST_F(Boosters, ExpandWhileBottlesMoveLeavesEachAtItsNewSlot) {
    struct Case {
        const char* what;
        std::function<void()> before;
    };
    const std::vector<Case> cases = {
        {"lifting", [this] { Tap(0); }},
        {"dropping",
         [this] {
             Tap(0);
             sim->Frames(20);
             Tap(0);
         }},
        {"carried by a pour",
         [this] {
             Tap(0);
             Tap(2);
             sim->Frames(10);
         }},
        {"returning from a pour",
         [this] {
             Tap(0);
             Tap(2);
             while (bottle(2).CurrentTotal() == 1) sim->Frame();
             // Tilted back upright: the trip home begins in the same frame.
             while (std::fabs(bottle(0).transform().Rotation().z) > 1e-6f) sim->Frame();
         }},
        {"returning from a bounced pour",
         [this] {
             Tap(1);
             Tap(3);
             Tap(0);
             Tap(3);
             sim->Frames(12);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play(MakeLevel(5, 4, {{1, 2}, {2, 1}, {2}, {}, {4, 4, 4}, {4}}));
        c.before();
        sim->Frame();
        lm().Help_Expand();
        Settle();
        for (const Holder* h : lm().Holders()) {
            const glm::vec3 slot = h->IsPending ? glm::vec3(h->PendingPoint, 0.0f) : h->OriginalPoint;
            EXPECT_NEAR(glm::distance(h->transform().Position(), slot), 0.0f, 1e-4f) << "bottle " << h->ID;
        }
    }
}

TEST_F(Boosters, HintAndExpandDoNothingOnceTheLevelIsWon) {
    Play(MakeLevel(5, 4, {{1, 1}, {1}, {}, {2}}));
    Tap(1);
    Tap(0);
    Settle();
    ASSERT_EQ(lm().CurrentState, LevelManager::State::Over);
    EXPECT_FALSE(lm().Help_Hint());  // [1,1,1] could still go into an empty bottle
    lm().Help_Expand();
    Settle();
    EXPECT_EQ(lm().Holders().size(), 4u);
    EXPECT_TRUE(lm().UndoStack().empty());
    EXPECT_EQ(Layers(&bottle(0)), (L{{1, 3}}));
}

TEST_F(Boosters, SavedGameRoundTripAndWhenItIsWritten) {
    Play(MakeLevel(2, 4, {{1, 1, 2}, {}}));
    Engine::Runtime::Get().SetApplicationPaused(true);
    Engine::Runtime::Get().SetApplicationPaused(false);
    EXPECT_EQ(GameStatics::DATA_NOMAL_LEVEL(), "");  // tutorial levels are never saved

    Play(MakeLevel(3, 0, {{1, 1, 2}, {}, {2, 2, 2, 1}}));
    Tap(0);
    Tap(1);
    Settle();
    lm().Help_Expand();
    Engine::Runtime::Get().SetApplicationPaused(true);
    Engine::Runtime::Get().SetApplicationPaused(false);
    const std::string saved = GameStatics::DATA_NOMAL_LEVEL();
    ASSERT_TRUE(ResourceManager::IsHaveData(saved));
    EXPECT_EQ(GameStatics::DATA_DAILY_LEVEL(), "");
    // The saved board resumes its own level; any other opens as shipped.
    EXPECT_EQ(ResourceManager::GetLevel(GameMode::Undefined, 77).no, 77);
    const Level resumed = ResourceManager::GetLevel(GameMode::Undefined, 3);
    EXPECT_EQ(resumed.no, 3);
    EXPECT_EQ(resumed.maxWaterInTube, 0);
    ASSERT_EQ(resumed.map->size(), 4u);
    EXPECT_EQ((*resumed.map)[0].values, (std::vector<int>{1, 1}));
    EXPECT_EQ((*resumed.map)[1].values, (std::vector<int>{2}));
    EXPECT_TRUE((*resumed.map)[3].values.empty());

    Play(resumed);
    EXPECT_EQ(lm().Holders().size(), 4u);
    EXPECT_TRUE(lm().canExpand);  // the extra bottle is an ordinary bottle of the resumed level
}

TEST_F(Boosters, WinDeletesTheSavedGameAndPauseAfterWinWritesNothing) {
    Play(MakeLevel(4, 4, {{1, 1, 1}, {1}, {}}));
    Engine::Runtime::Get().SetApplicationPaused(true);
    Engine::Runtime::Get().SetApplicationPaused(false);
    ASSERT_TRUE(ResourceManager::IsHaveData(GameStatics::DATA_NOMAL_LEVEL()));
    Tap(1);
    Tap(0);
    Settle();
    EXPECT_EQ(lm().CurrentState, LevelManager::State::Over);
    EXPECT_EQ(GameStatics::DATA_NOMAL_LEVEL(), "");
    Engine::Runtime::Get().SetApplicationPaused(true);
    EXPECT_EQ(GameStatics::DATA_NOMAL_LEVEL(), "");
}

TEST_F(Boosters, DailySaveLeavesTheMainSaveAlone) {
    GameStatics::SetDATA_NOMAL_LEVEL("");
    Play(MakeLevel(1, 4, {{1, 2}, {2, 1}, {}}), GameMode::DailyChallenge);
    EXPECT_EQ(lm().countTutorial, 0);
    Tap(0);  // level number 1 in the daily challenge: no tutorial gate
    EXPECT_TRUE(bottle(0).IsPending);
    Engine::Runtime::Get().SetApplicationPaused(true);
    EXPECT_TRUE(ResourceManager::IsHaveData(GameStatics::DATA_DAILY_LEVEL()));
    EXPECT_EQ(GameStatics::DATA_NOMAL_LEVEL(), "");
}

TEST_F(Boosters, SkinTryOutOffersTheFirstLockedSkinOnEveryThirdTenthLevel) {
    GameConfig::Unlock(true, 1);
    Play(MakeLevel(12, 4, {{1, 2}, {2, 1}, {}}));
    EXPECT_EQ(GameConfig::ID_BOTTLE_SELECT, 2);
    EXPECT_TRUE(GameConfig::IsRequestBottle(2));
    EXPECT_TRUE(GameConfig::IsRequestLevel(12));
    Play(MakeLevel(22, 4, {{1, 2}, {2, 1}, {}}));
    EXPECT_EQ(GameConfig::ID_BOTTLE_SELECT, 3);
    Play(MakeLevel(21, 4, {{1, 2}, {2, 1}, {}}));  // tried but not offered
    EXPECT_EQ(GameConfig::ID_BOTTLE_SELECT, 4);
    EXPECT_FALSE(GameConfig::IsRequestBottle(4));
    Play(MakeLevel(13, 4, {{1, 2}, {2, 1}, {}}));
    EXPECT_EQ(GameConfig::ID_BOTTLE_SELECT, GameConfig::ID_BOTTLE());
    Play(MakeLevel(12, 4, {{1, 2}, {2, 1}, {}}), GameMode::DailyChallenge);
    EXPECT_EQ(GameConfig::ID_BOTTLE_SELECT, GameConfig::ID_BOTTLE());
}

// What the level's start offers above it (the get-skin pop-up) is the skin the try-out marked
// offered on that start, and nothing on the starts that only try a skin or none.
TEST_F(Boosters, TheLevelStartReportsTheSkinItsTryOutOffered) {
    GameConfig::Unlock(true, 1);
    int started = 0, offeredAtStart = -2;
    const Engine::Subscription sub = LevelManager::LevelStarted.Subscribe([&] {
        ++started;
        offeredAtStart = LevelManager::Instance()->SkinOffered();
    });
    const struct {
        int no;
        GameMode mode;
        int offered;
    } cases[] = {{12, GameMode::Undefined, 2},
                 {21, GameMode::Undefined, -1},
                 {22, GameMode::Undefined, 3},
                 {13, GameMode::Undefined, -1},
                 {32, GameMode::DailyChallenge, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.no);
        const int before = started;
        Play(MakeLevel(c.no, 4, {{1, 2}, {2, 1}, {}}), c.mode);
        EXPECT_EQ(started, before + 1);
        EXPECT_EQ(offeredAtStart, c.offered);
        EXPECT_EQ(lm().SkinOffered(), c.offered);
    }
}

}  // namespace
}  // namespace Vialora::Testing

// The editor's solver panel, its shortest-solution replay and its Play control, through the script
// driver as a designer would use them.
#include <set>

#include "editor/level_play.h"
#include "platform/preferences_store.h"
#include "tests/editor/editor_fixture.h"

namespace Vialora::Testing {
namespace {

namespace fs = std::filesystem;

class LevelPlayAndSolver : public EditorScenario {
protected:
    // Two bottles of two colours, swapped halves, and an empty one: three pours.
    void TwoColours() {
        Do({"editor add", "editor add", "editor add"});
        Fill(0, {1, 1, 2, 2});
        Fill(1, {2, 2, 1, 1});
    }
};

TEST_F(LevelPlayAndSolver, FiguresForASolvableAndAnUnsolvableBoardAndNoneForNone) {
    auto solver = [&] { return State()["solver"]; };
    EXPECT_TRUE(solver()["solvable"].is_null());  // no bottles
    EXPECT_EQ(solver()["states"], 0);
    TwoColours();
    auto s = solver();
    EXPECT_EQ(s["solvable"], true);
    EXPECT_EQ(s["best"], 3);
    EXPECT_GT(s["states"].get<int>(), 0);
    EXPECT_EQ(s["difficulty"], 5.0);  // 3 pours, 1 of them planning (into the empty bottle): 3 + 2 × 1
    // Without the empty bottle nothing can move: every state is searched, none wins.
    Do({"editor tap 2", "editor remove"});
    s = solver();
    EXPECT_EQ(s["solvable"], false);
    EXPECT_TRUE(s["best"].is_null());
    EXPECT_TRUE(s["difficulty"].is_null());
    EXPECT_EQ(s["states"], 1);
}

TEST_F(LevelPlayAndSolver, TheSolutionReplayWinsOnTheBoardThenPutsTheLevelBack) {
    TwoColours();
    const auto before = Values();
    std::ostringstream out;
    std::string error;
    ASSERT_EQ(sim->Execute("editor solution", out, &error), Sim::SimDriver::Status::Ok) << error;
    const auto last = nlohmann::json::parse(out.str());
    EXPECT_EQ(last["replay"]["step"], 3);
    EXPECT_EQ(last["replay"]["of"], 3);
    EXPECT_EQ(last["replay"]["won"], true);
    std::set<std::vector<int>> bottles;
    for (const auto& b : last["bottles"]) bottles.insert(b["values"].get<std::vector<int>>());
    EXPECT_EQ(bottles, (std::set<std::vector<int>>{{}, {1, 1, 1, 1}, {2, 2, 2, 2}}));
    Do({"wait 3"});
    EXPECT_TRUE(State()["replay"].is_null());
    EXPECT_EQ(Values(), before);
    // An unsolvable board has no solution to play: the designer is told so.
    Do({"editor tap 2", "editor remove", "editor solution"});
    EXPECT_EQ(PopupKind(), "notification");
    EXPECT_TRUE(State()["replay"].is_null());
}

TEST_F(LevelPlayAndSolver, PlayOpensTheLevelOnScratchDataAndComesBackWhenWonLeavingThePlayersDataAsItWas) {
    TwoColours();
    Do({"editor save 4"});
    Do({"editor ok"});
    Engine::PreferencesStore::Instance().SetInt("COIN", 77);  // the designer's own progress
    const std::string prefsBefore = sim->PrefsJson();
    const std::string fileBefore = FileText(4);
    const fs::path designerData = sim->DataFolder();

    Do({"editor play"});
    ASSERT_TRUE(LevelEditor::LevelPlay::Active());
    const fs::path scratch = LevelEditor::LevelPlay::ScratchFolder();
    EXPECT_NE(scratch, designerData);
    EXPECT_EQ(sim->DataFolder(), scratch);
    std::ostringstream out;
    std::string error;
    sim->Execute("state", out, &error);
    auto game = nlohmann::json::parse(out.str());
    EXPECT_EQ(game["scene"], "Main");
    EXPECT_EQ(game["no"], 4);
    EXPECT_EQ(game["best"], 3);
    EXPECT_EQ(game["coins"], 0);  // the scratch folder's, not the designer's 77
    // The shortest solution, played as taps in the game.
    Do({"tap 0", "tap 2", "settle", "tap 1", "tap 0", "settle", "tap 1", "tap 2", "settle"});
    out.str("");
    sim->Execute("state", out, &error);
    game = nlohmann::json::parse(out.str());
    EXPECT_EQ(game["state"], "Over");
    EXPECT_EQ(game["moves"], 3);
    Do({"wait 4"});

    ASSERT_FALSE(LevelEditor::LevelPlay::Active());
    ASSERT_NE(Sim::Editor(), nullptr) << "back in the editor";
    EXPECT_FALSE(fs::exists(scratch));
    EXPECT_EQ(sim->DataFolder(), designerData);
    const auto back = State();
    EXPECT_EQ(back["level"], 4);
    EXPECT_EQ(Values(), (nlohmann::json{{1, 1, 2, 2}, {2, 2, 1, 1}, nlohmann::json::array()}));
    // The win, its completion record, its best moves and its coins stayed in the scratch folder.
    EXPECT_EQ(sim->PrefsJson(), prefsBefore);
    EXPECT_EQ(FileText(4), fileBefore);
}

TEST_F(LevelPlayAndSolver, LeavingTheGameForTheMenuOrByBackReturnsToo) {
    TwoColours();
    const std::string prefsBefore = sim->PrefsJson();
    Do({"editor play", "tap 0", "tap 2", "settle"});
    ASSERT_TRUE(LevelEditor::LevelPlay::Active());
    Do({"editor back"});
    ASSERT_NE(Sim::Editor(), nullptr);
    EXPECT_EQ(Values(), (nlohmann::json{{1, 1, 2, 2}, {2, 2, 1, 1}, nlohmann::json::array()}));
    EXPECT_TRUE(State()["level"].is_null());
    EXPECT_EQ(sim->PrefsJson(), prefsBefore);

    // The game's own way out, to the menu.
    Do({"editor play", "button btnMenu", "wait 1", "button btnMenuButton", "wait 3"});
    EXPECT_FALSE(LevelEditor::LevelPlay::Active());
    ASSERT_NE(Sim::Editor(), nullptr);
    EXPECT_EQ(sim->PrefsJson(), prefsBefore);

    // A level the game would refuse is not opened.
    Do({"editor reset"});
    Do({"editor play"});
    EXPECT_FALSE(LevelEditor::LevelPlay::Active());
    EXPECT_EQ(PopupKind(), "notification");
}

}  // namespace
}  // namespace Vialora::Testing

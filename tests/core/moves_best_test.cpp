// The pours a player takes and the fewest that solve the level, through the script driver: the
// count, undo, a saved game, the player's own best and the level-complete panel's line.
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/resource_manager.h"
#include "economy/best_moves.h"
#include "platform/runtime.h"
#include "puzzle/board.h"
#include "puzzle/solver.h"
#include "tests/support/scenario_fixture.h"

namespace Vialora::Testing {
namespace {

class MovesAndBest : public Scenario {
protected:
    nlohmann::json State() { return nlohmann::json::parse(Execute("state")); }
    void Pour(int from, int to) {
        Execute("tap " + std::to_string(from));
        Execute("tap " + std::to_string(to));
        Execute("settle");
    }
    // Level 5 played to its end along the solver's shortest path from the board as it stands.
    // Returns the pours it took.
    int FinishByTheShortestPath() {
        Board board = Board::FromLevel(MakeLevel(5, 4, Columns()));
        const SolveResult solved = Solve(board);
        EXPECT_EQ(solved.status, SolveStatus::Solved);
        for (const auto& p : solved.path) Pour(p.from, p.to);
        return static_cast<int>(solved.path.size());
    }
    std::vector<std::vector<int>> Columns() {
        std::vector<std::vector<int>> columns;
        const nlohmann::json state = State();
        for (const auto& bottle : state["bottles"]) {
            std::vector<int> column;
            for (const auto& layer : bottle["layers"])
                column.insert(column.end(), layer[1].get<int>(), layer[0].get<int>());
            columns.push_back(column);
        }
        return columns;
    }
    std::string PanelLine() {
        Execute("wait 3");
        return nlohmann::json::parse(Execute("screen"))["texts"].value("txtMoves", std::string("(none)"));
    }
};

TEST_F(MovesAndBest, CountedPerLandedPourUndoneByUndoAndShownWithTheFewestOnTheWinPanel) {
    Execute("play Undefined 5");
    auto s = State();
    EXPECT_EQ(s["moves"], 0);
    EXPECT_EQ(s["best"], 6);  // shipped with the level, proven by the solver
    EXPECT_TRUE(s["ownBest"].is_null());
    Pour(0, 2);
    Pour(2, 3);
    EXPECT_EQ(State()["moves"], 2);
    Pour(0, 0);  // the same bottle twice puts it down: no pour
    EXPECT_EQ(State()["moves"], 2);
    Execute("undo");
    EXPECT_EQ(State()["moves"], 1);
    Execute("undo");
    EXPECT_EQ(State()["moves"], 0);
    FinishByTheShortestPath();
    s = State();
    EXPECT_EQ(s["state"], "Over");
    EXPECT_EQ(s["moves"], 6);
    EXPECT_EQ(s["ownBest"], 6);
    EXPECT_EQ(PanelLine(), "6 moves \u00B7 best 6");

    // A longer win keeps the player's best.
    Execute("play Undefined 5");
    Pour(0, 2);
    Pour(2, 3);
    Pour(3, 2);
    const int moves = 3 + FinishByTheShortestPath();
    ASSERT_GT(moves, 6);
    EXPECT_EQ(State()["moves"], moves);
    EXPECT_EQ(State()["ownBest"], 6);
    EXPECT_EQ(PanelLine(), std::to_string(moves) + " moves \u00B7 best 6");
    EXPECT_EQ(BestMoves::Get(5), 6);
}

TEST_F(MovesAndBest, ASavedGameResumesWithItsMovesAndBest) {
    Execute("play Undefined 5");
    Pour(0, 2);
    Pour(1, 3);
    Engine::Runtime::Get().SetApplicationPaused(true);
    Engine::Runtime::Get().SetApplicationPaused(false);
    Execute("relaunch");
    Execute("play Undefined 5");
    auto s = State();
    EXPECT_EQ(s["moves"], 2);
    EXPECT_EQ(s["best"], 6);
    const int moves = 2 + FinishByTheShortestPath();
    EXPECT_EQ(State()["state"], "Over");
    EXPECT_EQ(State()["moves"], moves);
    EXPECT_EQ(State()["ownBest"], State()["moves"]);
}

TEST_F(MovesAndBest, ALevelWithoutTheFigureShowsMovesAlone) {
    Play(MakeLevel(9, 4, {{1, 1, 1}, {1}, {}}));
    EXPECT_TRUE(State()["best"].is_null());
    Pour(1, 0);
    EXPECT_EQ(State()["state"], "Over");
    EXPECT_EQ(PanelLine(), "1 move");
    EXPECT_EQ(BestMoves::Get(9), 1);
}

}  // namespace
}  // namespace Vialora::Testing

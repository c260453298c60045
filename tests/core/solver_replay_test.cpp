// The content tools judge levels by the pour rule the game plays: a shipped level's solver
// solution, played as vialora-sim taps, lands every pour as the tools predicted and wins the level.
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/resource_manager.h"
#include "platform/runtime.h"
#include "puzzle/board.h"
#include "puzzle/solver.h"
#include "tests/support/scenario_fixture.h"

namespace Vialora::Testing {
namespace {

// The bottles of the state line, as the tools' columns (one colour id per unit, bottom first).
std::vector<std::vector<int>> Columns(const std::string& state) {
    std::vector<std::vector<int>> columns;
    const auto parsed = nlohmann::json::parse(state);
    for (const auto& bottle : parsed["bottles"]) {
        std::vector<int> column;
        for (const auto& layer : bottle["layers"])
            column.insert(column.end(), layer[1].get<int>(), layer[0].get<int>());
        columns.push_back(std::move(column));
    }
    return columns;
}

class SolverReplay : public Scenario, public ::testing::WithParamInterface<const char*> {};

TEST_P(SolverReplay, ShippedLevelIsWonByTheSolversPours) {
    Engine::Runtime::Get().SetRenderer(nullptr);  // nobody looks at the pictures here
    const std::string file = std::string(VIALORA_ASSETS_DIR) + "/" + GetParam() + ".json";
    const Level level = ResourceManager::GetLevel(GetParam());
    Board board = Board::FromLevel(level);
    const SolveResult solved = Solve(board);
    ASSERT_EQ(solved.status, SolveStatus::Solved) << Describe(solved);

    auto run = [&](const std::string& line) {
        std::ostringstream out;
        std::string error;
        EXPECT_EQ(sim->Execute(line, out, &error), Sim::SimDriver::Status::Ok) << line << ": " << error;
        return out.str();
    };
    // A daily folder's level is played as a daily level, so its number (1 or 2 as well) brings no
    // tutorial gate.
    const bool daily = std::string(GetParam()).rfind("Levels/", 0) != 0;
    run(std::string("play ") + (daily ? "DailyChallenge " : "Undefined ") + file);
    for (size_t i = 0; i < solved.path.size(); ++i) {
        const Pour& pour = solved.path[i];
        run("tap " + std::to_string(pour.from));
        run("tap " + std::to_string(pour.to));
        run("settle");
        board.Apply(pour.from, pour.to);
        ASSERT_EQ(Columns(run("state")), board.Bottles()) << "after pour " << i + 1 << " of " << solved.path.size();
    }
    const auto state = nlohmann::json::parse(run("state"));
    EXPECT_EQ(state["state"], "Over");
    run("wait 1");
    EXPECT_EQ(nlohmann::json::parse(run("state"))["events"]["LevelCompleted"], 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, SolverReplay,
                         ::testing::Values("Levels/lv3", "Levels/lv40", "Levels/lv150", "Levels/lv300", "level1/lv7",
                                           "level3/lv20", "level4/lv30"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '/') c = '_';
                             return name;
                         });

}  // namespace
}  // namespace Vialora::Testing

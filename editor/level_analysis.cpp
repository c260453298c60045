#include "editor/level_analysis.h"

#include <chrono>

#include "content/level_generator.h"
#include "puzzle/solver.h"

namespace LevelEditor {

using namespace Vialora;

SolverFigures AnalyseLevel(const Level& level, std::size_t maxStates) {
    SolverFigures f;
    const Board board = Board::FromLevel(level);
    if (board.BottleCount() == 0 || !board.Problem().empty()) return f;
    SolverOptions options;
    options.maxStates = maxStates;
    options.greedyFallback = false;  // a solution not proven shortest tells the designer nothing here
    const SolveResult result = Solve(board, options);
    f.states = result.states;
    if (result.status == SolveStatus::Unsolvable) f.solvable = false;
    if (result.status != SolveStatus::Solved) return f;
    f.solvable = true;
    f.path = result.path;
    if (!result.minimal) return f;
    f.best = result.pours;
    f.difficulty = Content::MetricsOf(board, result).score;
    return f;
}

LevelAnalysis::~LevelAnalysis() {
    if (job_.valid()) job_.wait();
}

void LevelAnalysis::Request(const Level& level) {
    std::vector<std::vector<int>> columns;
    if (level.map)
        for (const auto& c : *level.map) columns.push_back(c.values);
    wanted_ = std::move(columns);
    wantedCapacity_ = level.Capacity();
    StartIfNeeded();
}

void LevelAnalysis::StartIfNeeded() {
    if (job_.valid() || !wanted_) return;
    if (judged_ == wanted_ && judgedCapacity_ == wantedCapacity_) return;
    running_ = wanted_;
    runningCapacity_ = wantedCapacity_;
    Level level;
    level.maxWaterInTube = runningCapacity_;
    level.map.emplace();
    for (const auto& c : *running_) level.map->push_back({c});
    job_ = std::async(std::launch::async, [level] { return AnalyseLevel(level); });
}

void LevelAnalysis::Poll() {
    if (job_.valid() && job_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        figures_ = job_.get();
        judged_ = running_;
        judgedCapacity_ = runningCapacity_;
    }
    StartIfNeeded();
}

void LevelAnalysis::Wait() {
    while (job_.valid()) {
        job_.wait();
        Poll();
    }
}

}  // namespace LevelEditor

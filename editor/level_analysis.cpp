/*
 * Judges a board with the solver on a worker thread and keeps the last result. Request stores the
 * wanted board, StartIfNeeded launches a search on a copy of it, and Poll or Wait collects the
 * figures on the calling thread. Only one search runs at a time, so a board requested meanwhile
 * waits for the next Poll.
 */
#include "editor/level_analysis.h"

#include <chrono>

#include "content/level_generator.h"
#include "puzzle/solver.h"

namespace LevelEditor {

using namespace Vialora;

namespace {

// A board the solver cannot take (no bottles, colour ids outside its range) has no figures.
SolverFigures Analyse(const Board& board) {
    SolverFigures f;
    if (board.BottleCount() == 0 || !board.Problem().empty()) return f;
    SolverOptions options;
    options.maxStates = kEditorMaxStates;
    options.greedyFallback = false;  // a solution not proven shortest tells the designer nothing here
    const SolveResult result = Solve(board, options);
    f.states = result.states;
    // A search that was cut short leaves solvable unset, which is different from a proven false.
    if (result.status == SolveStatus::Unsolvable) f.solvable = false;
    if (result.status != SolveStatus::Solved) return f;
    f.solvable = true;
    f.path = result.path;
    if (!result.minimal) return f;
    f.best = result.pours;
    f.difficulty = Content::MetricsOf(board, result).score;
    return f;
}

}  // namespace

LevelAnalysis::~LevelAnalysis() {
    if (job_.valid()) job_.wait();
}

void LevelAnalysis::Request(const Level& level) {
    wanted_ = Board::FromLevel(level);
    StartIfNeeded();
}

void LevelAnalysis::StartIfNeeded() {
    if (job_.valid() || !wanted_ || judged_ == wanted_) return;
    running_ = wanted_;
    job_ = std::async(std::launch::async, [board = *running_] { return Analyse(board); });
}

void LevelAnalysis::Poll() {
    if (job_.valid() && job_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        figures_ = job_.get();
        judged_ = running_;
    }
    StartIfNeeded();
}

void LevelAnalysis::Wait() {
    // Loops because Poll may at once start another search, for a board requested during the one
    // just finished.
    while (job_.valid()) {
        job_.wait();
        Poll();
    }
}

}  // namespace LevelEditor

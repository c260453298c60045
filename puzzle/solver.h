#pragma once
// Exact solver for boards under the game's pour rules (see board.h).
//
//   SolveResult r = Solve(board);
//   if (r.status == SolveStatus::Solved && r.minimal) ... r.pours is the least number of pours ...
//
// The search is A* over board states with bottle order factored out (two boards that differ only
// in the order of their bottles are one state). Its lower bound counts the layers that still have
// to merge: every colour must end as one layer, and a pour merges at most one layer into another,
// so layers − colours pours are always still needed (also layers − non-empty bottles, since every
// non-empty bottle must end as one layer). The bound never drops by more than one per pour, so the
// first solution found is a shortest one.
//
// A board whose exact search would outgrow SolverOptions::maxStates is handed to a greedy search
// that finds some solution without proving it shortest; the result then says minimal = false.
// Only an exhausted search proves a board unsolvable.
#include <cstddef>
#include <string>
#include <vector>

#include "puzzle/board.h"

namespace Vialora {

enum class SolveStatus {
    Solved,      // a solution was found (see minimal)
    Unsolvable,  // every reachable state was visited: no solution exists
    Unknown,     // the state limit stopped both searches before an answer
};

struct SolverOptions {
    // Distinct states either search may store; about 80 bytes each on a 14-bottle board.
    std::size_t maxStates = 3'000'000;
    // Memory either search may take at its peak, counted with StateBytes; whichever of the two
    // limits is lower stops it. Keeps a 60-bottle board near 0.5 GB instead of several.
    std::size_t maxMemoryBytes = std::size_t{512} << 20;
    // Run the greedy search when the exact one hits the limit.
    bool greedyFallback = true;
};

struct SolveResult {
    SolveStatus status = SolveStatus::Unknown;
    bool minimal = false;     // pours is proven to be the least possible
    bool hitLimit = false;    // some search stopped at maxStates
    int pours = -1;           // length of the solution found, -1 without one
    std::vector<Pour> path;   // the solution, in the board's own bottle indices
    std::size_t states = 0;   // distinct states reached, over both searches
    double milliseconds = 0;  // wall time of the whole call
};

// Throws std::invalid_argument when board.Problem() is not empty.
SolveResult Solve(const Board& board, const SolverOptions& options = {});

// What one stored state may cost at the search's peak, growing vectors included, on a board of
// this many bottles and this capacity.
std::size_t StateBytes(int bottles, int capacity);

// Lower bound on the pours left (0 exactly when the board is won).
int PourLowerBound(const Board& board);

// "solvable, 12 pours, 340 states, 0.4 ms" and the like, for tool output.
std::string Describe(const SolveResult& result);

}  // namespace Vialora

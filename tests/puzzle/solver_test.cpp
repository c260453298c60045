/*
 * Checks Solve against an independent breadth-first search and replays the paths it returns on a
 * copy of the board. Small boards, hand-made and shuffled, are solved both ways and must agree on
 * the minimum number of pours or on there being no solution. The boards of 14 and 31 bottles get
 * no second answer from that search; they are checked through the lower bound, the replay or the
 * limits on states and memory. The remaining tests cover the empty board, refused input and the
 * text of Describe.
 */
#include "puzzle/solver.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <stdexcept>
#include <vector>

#include "content/level_generator.h"
#include "content/random.h"

namespace Vialora {
namespace {

// The harder boards come from the content tools' generator.
using namespace Vialora::Content;

using Bottles = std::vector<std::vector<int>>;

// Breadth-first search over raw boards with every legal pour: slow, but shares nothing with the
// solver's encoding, ordering or pruning. -1 when no won board is reachable.
int BruteForceMinimum(const Board& start) {
    // The map is both the visited set and the distance table, keyed by the exact bottle contents,
    // so boards that differ only in bottle order count as different.
    std::map<Bottles, int> depth{{start.Bottles(), 0}};
    std::deque<Board> queue{start};
    while (!queue.empty()) {
        Board board = queue.front();
        queue.pop_front();
        int d = depth[board.Bottles()];
        // The queue hands out boards in order of depth, so the first won board taken from it has
        // the minimum number of pours.
        if (board.IsWon()) return d;
        for (const Pour& pour : board.LegalPours()) {
            Board next = board;
            next.Apply(pour.from, pour.to);
            // The emplace fails for a board already seen, which keeps its earlier, shorter depth
            // and makes the search end even though pours can lead back to old boards.
            if (depth.emplace(next.Bottles(), d + 1).second) queue.push_back(next);
        }
    }
    return -1;
}

// Replays the path pour by pour, comparing the units that really move with the units the solver
// recorded. A failed ASSERT_TRUE leaves only this helper, so the calling test carries on.
void ExpectPathWins(const Board& board, const SolveResult& result) {
    Board walk = board;
    for (const Pour& pour : result.path) {
        ASSERT_TRUE(walk.CanPour(pour.from, pour.to));
        EXPECT_EQ(walk.Apply(pour.from, pour.to).units, pour.units);
    }
    EXPECT_TRUE(walk.IsWon());
    EXPECT_EQ(static_cast<int>(result.path.size()), result.pours);
}

TEST(Solver, FindsKnownMinimumsOnTinyBoards) {
    struct Case {
        const char* what;
        int capacity;
        Bottles bottles;
        int pours;  // -1: unsolvable
    };
    // In the swap case the 1 goes from the first bottle to the empty one, the 0 from the second
    // onto the first, then the 1 onto the second: 3 pours. A colour too big for one bottle is
    // unsolvable because 3 units of colour 0 cannot share a bottle of 2.
    const std::vector<Case> cases = {
        {"already won", 4, {{1, 1, 1, 1}, {}}, 0},
        {"two halves meet", 4, {{3, 3}, {3, 3}}, 1},
        {"swap through the empty bottle", 2, {{0, 1}, {1, 0}, {}}, 3},
        {"the second tutorial", 4, {{5, 5, 1, 1}, {1, 1, 5, 5}, {}}, 3},
        {"no free space at all", 2, {{0, 1}, {1, 0}}, -1},
        {"a colour too big for one bottle", 2, {{0, 1}, {1, 0}, {0}}, -1},
        // Without pours that leave part of a layer behind this board cannot be won at all.
        {"needs partial pours", 4, {{0, 0, 1, 2}, {0, 0, 1, 2}, {2, 1, 1, 2}, {}}, 9},
        {"ids beyond the palette", 4, {{31, 20}, {20, 31}, {}}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Board board(c.capacity, c.bottles);
        SolveResult result = Solve(board);
        // The expected number is checked against the brute-force search as well, so a wrong entry
        // in the table shows up apart from a wrong solver.
        EXPECT_EQ(BruteForceMinimum(board), c.pours);
        if (c.pours < 0) {
            EXPECT_EQ(result.status, SolveStatus::Unsolvable);
            EXPECT_EQ(result.pours, -1);
            continue;
        }
        ASSERT_EQ(result.status, SolveStatus::Solved);
        EXPECT_TRUE(result.minimal);
        EXPECT_EQ(result.pours, c.pours);
        ExpectPathWins(board, result);
    }
}

TEST(Solver, AgreesWithBreadthFirstSearchOnShuffledSmallBoards) {
    struct Shape {
        int colours, empties, capacity;
    };
    int solvable = 0, unsolvable = 0;
    for (const Shape& shape : {Shape{3, 1, 3}, Shape{3, 2, 3}, Shape{3, 1, 4}, Shape{4, 1, 3}, Shape{2, 1, 4}}) {
        for (int seed = 0; seed < 12; ++seed) {
            // Seed, colours and empties are packed into one number: seed 2 with 3 colours and 1
            // empty bottle gives 231. The capacity is left out, so the shapes 3, 1, 3 and 3, 1, 4
            // draw from equal seeds.
            Random random(MixSeed(77, seed * 100 + shape.colours * 10 + shape.empties));
            std::vector<int> ids;
            // The ids are 0, 3, 6 and so on, so the solver must cope with gaps between colour ids.
            for (int i = 0; i < shape.colours; ++i) ids.push_back(i * 3);
            Board board = ShuffledBoard(random, ids, shape.empties, shape.capacity);
            SCOPED_TRACE(::testing::Message() << "colours " << shape.colours << " empties " << shape.empties
                                              << " capacity " << shape.capacity << " seed " << seed);
            int expected = BruteForceMinimum(board);
            SolveResult result = Solve(board);
            if (expected < 0) {
                ++unsolvable;
                EXPECT_EQ(result.status, SolveStatus::Unsolvable);
                continue;
            }
            ++solvable;
            ASSERT_EQ(result.status, SolveStatus::Solved);
            EXPECT_TRUE(result.minimal);
            EXPECT_EQ(result.pours, expected);
            // The pours equal the true minimum here, so a lower bound that overestimates is
            // caught.
            EXPECT_GE(result.pours, PourLowerBound(board));
            ExpectPathWins(board, result);
        }
    }
    // The sample must exercise both answers, or it proves little.
    EXPECT_GT(solvable, 10);
    EXPECT_GT(unsolvable, 5);
}

// Colours 0..colours-1 shuffled into full bottles of 4, plus 2 empty ones.
Board FullBoard(std::uint64_t seed, int colours) {
    Random random(MixSeed(2024, seed));
    std::vector<int> ids;
    for (int i = 0; i < colours; ++i) ids.push_back(i);
    return ShuffledBoard(random, ids, 2, 4);
}

// Twelve full bottles and two empty ones. With no breadth-first answer to compare, the test relies
// on the minimal flag, the lower bound and the replayed path.
TEST(Solver, SolvesTheLargestBoardsExactly) {
    Board board = FullBoard(1, 12);
    ASSERT_EQ(board.BottleCount(), 14);
    SolveResult result = Solve(board);
    ASSERT_EQ(result.status, SolveStatus::Solved);
    EXPECT_TRUE(result.minimal);
    EXPECT_FALSE(result.hitLimit);
    EXPECT_GE(result.pours, PourLowerBound(board));
    ExpectPathWins(board, result);
}

TEST(Solver, SaysHonestlyWhenTheStateLimitStoppedIt) {
    Board board = FullBoard(2, 12);
    SolverOptions small;
    small.maxStates = 20;  // far below what this 14-bottle board needs

    SolveResult greedy = Solve(board, small);
    EXPECT_TRUE(greedy.hitLimit);
    // The greedy fallback may fail to find a win, so a solution is not required; if there is one,
    // it must replay correctly and must not be called minimal.
    if (greedy.status == SolveStatus::Solved) {
        EXPECT_FALSE(greedy.minimal);
        ExpectPathWins(board, greedy);
        EXPECT_NE(Describe(greedy).find("not proven minimal"), std::string::npos);
    }

    small.greedyFallback = false;
    SolveResult stopped = Solve(board, small);
    EXPECT_EQ(stopped.status, SolveStatus::Unknown);
    EXPECT_TRUE(stopped.path.empty());
    // A result of 0 from rfind with start position 0 means the text begins with that word.
    EXPECT_EQ(Describe(stopped).rfind("unknown", 0), 0u);
}

// With no bottles there is nothing left to sort, so the answer is solved with an empty path, not
// unsolvable.
TEST(Solver, AnEmptyBoardIsWonAsItStands) {
    SolveResult result = Solve(Board(4, {}));
    EXPECT_EQ(result.status, SolveStatus::Solved);
    EXPECT_TRUE(result.minimal);
    EXPECT_EQ(result.pours, 0);
    EXPECT_TRUE(result.path.empty());
}

TEST(Solver, AMemoryBudgetLimitsTheStatesOfLargeBoards) {
    Board board = FullBoard(3, 29);
    ASSERT_EQ(board.BottleCount(), 31);
    SolverOptions options;
    // The budget is the cost of exactly 500 states of this board, which is why the count below may
    // not exceed 500.
    options.maxMemoryBytes = StateBytes(board.BottleCount(), board.Capacity()) * 500;
    options.greedyFallback = false;
    SolveResult result = Solve(board, options);
    EXPECT_TRUE(result.hitLimit);
    EXPECT_LE(result.states, 500u);
    // The bigger the board, the fewer states the same budget holds.
    EXPECT_GT(StateBytes(60, 4), 2 * StateBytes(14, 4));
}

// The cases are 5 units at capacity 4, colour id 32 (31 is accepted above), and capacities 0 and
// 17. Each Board is built inside EXPECT_THROW, so a throw from its constructor would satisfy the
// check too.
TEST(Solver, RefusesBoardsItCannotEncode) {
    EXPECT_THROW(Solve(Board(4, {{1, 1, 1, 1, 1}})), std::invalid_argument);
    EXPECT_THROW(Solve(Board(4, {{32}})), std::invalid_argument);
    EXPECT_THROW(Solve(Board(0, {{}})), std::invalid_argument);
    EXPECT_THROW(Solve(Board(17, {{}})), std::invalid_argument);
}

TEST(Solver, DescribesResultsInTheToolsLineFormat) {
    SolveResult solved = Solve(Board(4, {{3, 3}, {3, 3}}));
    EXPECT_EQ(Describe(solved).rfind("solvable, 1 pours, ", 0), 0u) << Describe(solved);
    // Both bottles are full and neither can pour, so the starting board is the single state
    // counted.
    SolveResult stuck = Solve(Board(2, {{0, 1}, {1, 0}}));
    EXPECT_EQ(Describe(stuck).rfind("unsolvable, 1 states, ", 0), 0u) << Describe(stuck);
    // The elapsed time varies between runs, so only its unit is checked.
    EXPECT_NE(Describe(stuck).find(" ms"), std::string::npos);
}

}  // namespace
}  // namespace Vialora

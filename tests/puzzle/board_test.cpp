/*
 * Checks the pouring rules on small boards written out by hand, then replays the scripted pours of
 * two tutorial levels. Bottles are listed bottom first, so the last number is the unit that pours
 * next. PourAmount only answers how much would move, while Apply changes the board, so the tests
 * ask first and then expect Apply to move the same amount or to throw.
 */
#include "puzzle/board.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "content/level_generator.h"

namespace Vialora {
namespace {

// The harder boards come from the content tools' generator.
using namespace Vialora::Content;

using Bottles = std::vector<std::vector<int>>;

TEST(BoardRules, PourMovesTheTopLayerAsFarAsItFits) {
    struct Case {
        const char* what;
        Bottles bottles;
        int from, to;
        int units;  // 0: refused
    };
    // A pour moves the smaller of the top layer and the free space. In the partial case three
    // units of 3 lie on top, but the receiver has 4 - 2 = 2 places left, so 2 move. A bottle
    // already full of one colour is refused as a source even when an empty one stands by.
    const std::vector<Case> cases = {
        {"into an empty bottle", {{1, 2, 2}, {}}, 0, 1, 2},
        {"onto the same colour", {{2, 3}, {1, 3}}, 0, 1, 1},
        {"partial: only the free space", {{4, 3, 3, 3}, {3, 3}}, 0, 1, 2},
        {"onto another colour", {{1, 2}, {2, 1}}, 0, 1, 0},
        {"onto a full bottle", {{1}, {2, 2, 2, 1}}, 0, 1, 0},
        {"from a complete bottle", {{5, 5, 5, 5}, {}}, 0, 1, 0},
        {"onto a complete bottle", {{5}, {5, 5, 5, 5}}, 0, 1, 0},
        {"from an empty bottle", {{}, {1}}, 0, 1, 0},
        {"into itself", {{1}, {}}, 0, 0, 0},
        {"full but mixed bottle may pour", {{1, 2, 2, 2}, {}}, 0, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Board board(4, c.bottles);
        EXPECT_EQ(board.PourAmount(c.from, c.to), c.units);
        if (c.units == 0) {
            EXPECT_THROW(board.Apply(c.from, c.to), std::invalid_argument);
            // A refused pour must leave the board as it was, so it is compared with a fresh one.
            EXPECT_EQ(board, Board(4, c.bottles));
            continue;
        }
        // Colour and unit count are taken before Apply, which changes both bottles.
        int colour = board.TopColour(c.from);
        std::size_t before = board.Bottle(c.from).size() + board.Bottle(c.to).size();
        EXPECT_EQ(board.Apply(c.from, c.to).units, c.units);
        EXPECT_EQ(board.Bottle(c.from).size() + board.Bottle(c.to).size(), before);
        EXPECT_EQ(board.TopColour(c.to), colour);
    }
}

TEST(BoardRules, WonWhenEveryBottleHoldsOneLayerAndNoColourTwice) {
    struct Case {
        const char* what;
        Bottles bottles;
        bool won;
    };
    // Three units of two colours in {1, 1} and {2} already win at capacity 4, while two full
    // bottles of the same colour would not be needed to lose: {1, 1} twice is enough.
    const std::vector<Case> cases = {
        {"sorted with spare empties", {{1, 1, 1, 1}, {2, 2, 2, 2}, {}, {}}, true},
        {"fullness is not asked for", {{1, 1}, {2}}, true},
        {"one colour in two bottles", {{1, 1}, {1, 1}}, false},
        {"one bottle with two layers", {{1, 1, 1, 1}, {2, 3}}, false},
        {"no bottles", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Board(4, c.bottles).IsWon(), c.won);
    }
}

TEST(BoardRules, CapacityZeroInALevelMeansFour) {
    Level level = LevelFormat::Parse(R"({"maxWaterInTube":0,"map":[{"values":[1,1,1]},{"values":[1]}]})");
    Board board = Board::FromLevel(level);
    EXPECT_EQ(board.Capacity(), 4);
    // Bottle 0 holds 3 units, so exactly one place is free if the capacity is 4.
    EXPECT_EQ(board.PourAmount(1, 0), 1);
}

// Levels 1 and 2 are played under a tutorial that only lets these taps through; the level is
// over when the last scripted pour lands, so each pour must be legal and only the last may win.
TEST(TutorialLevels, ScriptedPoursAreLegalAndOnlyTheLastWins) {
    struct Script {
        int no;
        std::vector<std::pair<int, int>> pours;
    };
    for (const Script& script : {Script{1, {{1, 0}}}, Script{2, {{0, 2}, {1, 0}, {1, 2}}}}) {
        SCOPED_TRACE(script.no);
        Level level = TutorialLevel(script.no);
        EXPECT_EQ(level.no, script.no);
        EXPECT_EQ(LevelLimitProblem(level), "");
        Board board = Board::FromLevel(level);
        // Each colour must fill a whole number of bottles.
        for (int total : board.ColourTotals()) EXPECT_EQ(total % board.Capacity(), 0);
        ASSERT_FALSE(board.IsWon());
        for (std::size_t i = 0; i < script.pours.size(); ++i) {
            auto [from, to] = script.pours[i];
            // Stops the test here, since Apply throws on a pour that is not allowed.
            ASSERT_TRUE(board.CanPour(from, to)) << "pour " << i;
            board.Apply(from, to);
            EXPECT_EQ(board.IsWon(), i + 1 == script.pours.size()) << "after pour " << i;
        }
    }
}

}  // namespace
}  // namespace Vialora

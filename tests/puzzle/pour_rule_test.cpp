// The one pour rule, on plain colour columns: the cases the game and the tools must agree on.
#include "puzzle/pour_rule.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vialora {
namespace {

// Columns are listed bottom first: {3, 3, 7, 3} reads as layers of 2, 1 and 1 units, so the bottom
// layer is {3, 2} and the top {3, 1}, and the 7 keeps the two layers of colour 3 apart. Four units
// at capacity 4 make the bottle full, but it is complete only when a single layer fills it, as {5,
// 5, 5} does at capacity 3.
TEST(PourRule, AColumnIsReadAsItsOuterLayers) {
    const PourBottle b = PourBottle::FromColumn({3, 3, 7, 3}, 4);
    EXPECT_EQ(b.units, 4);
    EXPECT_EQ(b.layers, 3);
    EXPECT_EQ(b.bottom, (PourLayer{3, 2}));
    EXPECT_EQ(b.top, (PourLayer{3, 1}));
    EXPECT_TRUE(b.IsFull());
    EXPECT_FALSE(b.IsComplete());
    EXPECT_TRUE(PourBottle::FromColumn({5, 5, 5}, 3).IsComplete());
    const PourBottle empty = PourBottle::FromColumn({}, 4);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.top, PourLayer{});
}

// The amount is the smaller of the source layer's units and the target's free space, or 0 when the
// target's top is another colour or the source is already complete. {4, 3, 3, 3} into {3, 3}
// offers 3 units to 2 free places, so 2 move and the layer is split. A pour of 0 is not reported
// as a whole layer.
TEST(PourRule, HowMuchLandsFromTheTopAndFromTheBottom) {
    struct Case {
        const char* what;
        std::vector<int> from, to;
        PourFrom side;
        int amount;
        bool whole;
    };
    const std::vector<Case> cases = {
        {"into an empty bottle", {1, 2, 2}, {}, PourFrom::Top, 2, true},
        {"onto its own colour", {2, 3}, {1, 3}, PourFrom::Top, 1, true},
        {"only the free space", {4, 3, 3, 3}, {3, 3}, PourFrom::Top, 2, false},
        {"onto another colour", {1, 2}, {2, 1}, PourFrom::Top, 0, false},
        {"into a full bottle", {1}, {2, 2, 2, 1}, PourFrom::Top, 0, false},
        {"from a complete bottle", {5, 5, 5, 5}, {}, PourFrom::Top, 0, false},
        {"from an empty bottle", {}, {}, PourFrom::Top, 0, false},
        {"a full mixed bottle may pour", {1, 2, 2, 2}, {}, PourFrom::Top, 3, true},
        {"the bottom layer onto its colour", {5, 5, 1}, {5}, PourFrom::Bottom, 2, true},
        {"the bottom layer, partly", {5, 5, 5, 1}, {5, 5}, PourFrom::Bottom, 2, false},
        {"the bottom layer onto another colour", {5, 1}, {1}, PourFrom::Bottom, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PourBottle from = PourBottle::FromColumn(c.from, 4), to = PourBottle::FromColumn(c.to, 4);
        EXPECT_EQ(PourAmount(from, to, c.side), c.amount);
        EXPECT_EQ(PoursWholeLayer(from, to, c.side), c.whole);
    }
}

// A pour in flight into an empty bottle has put a layer of 0 landed units there and reserved its
// amount: the rule sees the reservation, so a second pour neither mixes colours nor overfills.
TEST(PourRule, AReservedLayerCountsAsTheColourAndUnitsItWillHold) {
    PourBottle reserved;
    reserved.capacity = 4;
    reserved.AddLayer({1, 3});
    EXPECT_EQ(PourAmount(PourBottle::FromColumn({2, 2}, 4), reserved), 0);
    // Three of the four places are reserved, so only one of the two offered units fits.
    EXPECT_EQ(PourAmount(PourBottle::FromColumn({1, 1}, 4), reserved), 1);
    PourBottle landed;
    landed.capacity = 4;
    landed.AddLayer({1, 0});
    // A layer of 0 units still makes the bottle non-empty, so emptiness cannot be judged by the
    // unit count. Its colour 1 refuses colour 2 although all four places are free.
    EXPECT_FALSE(landed.IsEmpty());
    EXPECT_EQ(PourAmount(PourBottle::FromColumn({2, 2}, 4), landed), 0);
}

// A won board may hold part-filled bottles, such as {2, 2} at capacity 4. The two duplicate-colour
// cases place the pair apart and at the very end, so a check that compares only neighbours, or
// stops before the last bottle, fails one of them.
TEST(PourRule, ABoardIsWonWhenEachColourIsInOneBottleOfOneLayer) {
    auto board = [](std::initializer_list<std::vector<int>> columns) {
        std::vector<PourBottle> bottles;
        for (const std::vector<int>& c : columns) bottles.push_back(PourBottle::FromColumn(c, 4));
        return bottles;
    };
    const struct {
        const char* name;
        std::vector<PourBottle> bottles;
        bool won;
    } cases[] = {
        {"no bottles", {}, true},
        {"sorted, fullness not asked", board({{1, 1, 1, 1}, {}, {2, 2}}), true},
        {"a bottle of two layers", board({{1, 1, 1, 1}, {2, 1}}), false},
        {"one colour in two bottles, apart", board({{1, 1}, {2, 2, 2, 2}, {}, {1, 1}}), false},
        {"one colour in the last two bottles", board({{3}, {2, 2}, {1}, {1}}), false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsBoardWon(c.bottles), c.won) << c.name;
}

}  // namespace
}  // namespace Vialora

#pragma once
// A board as the solver and the content tools see it: bottles of colour units, bottom first. Which
// pours it offers and when it is won are the game's own rules (pour_rule.h), so the solver and the
// generator judge levels exactly as the game plays them. Boosters play no part.
#include <string>
#include <vector>

#include "puzzle/level.h"
#include "puzzle/pour_rule.h"

namespace Vialora {

// Colour ids the tools accept. The game's palettes stop at 11 colours, but boards used to measure
// the solver go beyond that, so the tools only need ids to fit their 8-bit encodings.
inline constexpr int kMaxToolColour = 31;

struct Pour {
    int from = 0;
    int to = 0;
    int units = 0;  // filled in by Board::Apply; ignored when comparing moves
    bool operator==(const Pour& other) const { return from == other.from && to == other.to; }
};

class Board {
public:
    Board() = default;
    Board(int capacity, std::vector<std::vector<int>> bottles);

    // Capacity 0 in a level file means the game's default of 4.
    static Board FromLevel(const Level& level);
    Level ToLevel(int no) const;

    int Capacity() const { return _capacity; }
    int BottleCount() const { return static_cast<int>(_bottles.size()); }
    const std::vector<int>& Bottle(int i) const { return _bottles[i]; }
    const std::vector<std::vector<int>>& Bottles() const { return _bottles; }

    // Bottle i as the pour rule sees it.
    PourBottle Shape(int i) const { return PourBottle::FromColumn(_bottles[i], _capacity); }
    int LayerCount(int i) const { return Shape(i).layers; }
    int TopColour(int i) const { return Shape(i).top.colour; }  // -1 for an empty bottle
    int TopRun(int i) const { return Shape(i).top.units; }      // units in the top layer
    bool IsFull(int i) const { return Shape(i).IsFull(); }
    // Full and a single layer: the game ignores taps on it, as a source and as a target.
    bool IsComplete(int i) const { return Shape(i).IsComplete(); }

    bool CanPour(int from, int to) const;
    // Units a legal pour would move (0 when the pour is not legal).
    int PourAmount(int from, int to) const;
    // Performs a legal pour and returns it with its unit count; throws std::invalid_argument otherwise.
    Pour Apply(int from, int to);
    std::vector<Pour> LegalPours() const;

    bool IsWon() const;
    // Units of each colour id, indexed by id (size = largest id + 1).
    std::vector<int> ColourTotals() const;
    int DistinctColours() const;

    // Empty when the tools can work with the board; otherwise the reason.
    std::string Problem() const;

    bool operator==(const Board&) const = default;

private:
    int _capacity = kDefaultCapacity;
    std::vector<std::vector<int>> _bottles;
};

}  // namespace Vialora

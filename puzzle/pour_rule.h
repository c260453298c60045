#pragma once
// The one pour rule of the puzzle, on plain values with no engine behind them: the game's taps, its
// dead-end check, the hint and the pour tasks ask it, and so do the content tools' solver and
// generator, so the rule the levels are made with is the rule they are played with.
//
//   PourBottle from = PourBottle::FromColumn({3, 3, 7}, 4);  // colour ids, bottom unit first
//   PourBottle to = PourBottle::FromColumn({7}, 4);
//   PourAmount(from, to) == 1;                                // the 7 on top moves onto the 7
#include <algorithm>
#include <initializer_list>
#include <span>
#include <vector>

namespace Vialora {

// One layer: a colour id and its units. An absent layer has colour -1 and 0 units.
struct PourLayer {
    int colour = -1;
    int units = 0;

    bool operator==(const PourLayer&) const = default;
};

// A bottle as the rule sees it: its capacity, what it holds and its outer layers.
struct PourBottle {
    int capacity = 0;
    int units = 0;
    int layers = 0;
    PourLayer top;
    PourLayer bottom;

    // A column of colour ids, one per unit, bottom first (the level file's "values").
    static PourBottle FromColumn(std::span<const int> column, int capacity);
    static PourBottle FromColumn(std::initializer_list<int> column, int capacity) {
        return FromColumn(std::span<const int>(column.begin(), column.size()), capacity);
    }
    // Adds a layer on top; a layer of the top's colour merges into it, a layer of 0 units still
    // counts (a receiving layer that a pour in flight has only reserved).
    void AddLayer(PourLayer layer) {
        units += layer.units;
        if (layers > 0 && top.colour == layer.colour) {
            top.units += layer.units;
        } else {
            top = layer;
            ++layers;
        }
        if (layers == 1) bottom = top;
    }

    bool IsEmpty() const { return layers == 0; }
    bool IsFull() const { return units >= capacity; }
    // Full and a single colour: the player can neither pour from it nor into it.
    bool IsComplete() const { return IsFull() && layers == 1; }

    bool operator==(const PourBottle&) const = default;
};

enum class PourFrom { Top, Bottom };

// A bottle that can give liquid to some bottle: not empty and not complete.
inline bool CanPourFrom(const PourBottle& source) { return !source.IsEmpty() && !source.IsComplete(); }

// How many units land when `source` pours its top layer (or its bottom layer, while pouring from
// the bottom is armed) into `target`; 0 when that pour is not allowed. Liquid goes only into an
// empty bottle or onto its own colour, never into a full bottle, never from or into a complete
// one, and only as much as fits: the rest of the layer stays where it was.
// Inline: the solver asks it for every pair of bottles of every state it visits.
inline int PourAmount(const PourBottle& source, const PourBottle& target, PourFrom from = PourFrom::Top) {
    const PourLayer& layer = from == PourFrom::Top ? source.top : source.bottom;
    // Most pairs fail on the target's colour, so that is asked first.
    if (!target.IsEmpty() && target.top.colour != layer.colour) return 0;
    if (target.IsFull() || !CanPourFrom(source)) return 0;
    return std::max(0, std::min(layer.units, target.capacity - target.units));
}

// A pour that moves the whole layer. The dead-end check and the hint count only these: a board
// that offers nothing but partial pours has no move left.
bool PoursWholeLayer(const PourBottle& source, const PourBottle& target, PourFrom from = PourFrom::Top);

// The level is won when every bottle holds at most one layer and no two bottles share a colour.
// Fullness is not asked for. Allocates nothing.
bool IsBoardWon(std::span<const PourBottle> bottles);

}  // namespace Vialora

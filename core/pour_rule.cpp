/*
 * Builds bottles from colour columns and answers whole-board and whole-layer questions about them.
 */
#include "core/pour_rule.h"

#include <algorithm>

namespace Vialora {

PourBottle PourBottle::FromColumn(std::span<const int> column, int capacity) {
    PourBottle bottle;
    bottle.capacity = capacity;
    for (int colour : column) bottle.AddLayer({colour, 1});
    return bottle;
}

bool PoursWholeLayer(const PourBottle& source, const PourBottle& target, PourFrom from) {
    const int amount = PourAmount(source, target, from);
    // With a 3-unit layer, an amount of 2 gives false; the zero test stops a refused pour matching
    // a layer of no units.
    return amount > 0 && amount == (from == PourFrom::Top ? source.top : source.bottom).units;
}

bool IsBoardWon(std::span<const PourBottle> bottles) {
    std::vector<int> colours;
    for (const PourBottle& b : bottles) {
        if (b.layers > 1) return false;
        if (b.IsEmpty()) continue;
        // A colour split between two bottles is not won.
        if (std::find(colours.begin(), colours.end(), b.top.colour) != colours.end()) return false;
        colours.push_back(b.top.colour);
    }
    return true;
}

}  // namespace Vialora

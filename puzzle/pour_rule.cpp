#include "puzzle/pour_rule.h"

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
    return amount > 0 && amount == (from == PourFrom::Top ? source.top : source.bottom).units;
}

// Each bottle's colour is looked for among the bottles before it rather than in a set: the game asks
// this at every landing and must not allocate, and a board has at most a few dozen bottles.
bool IsBoardWon(std::span<const PourBottle> bottles) {
    for (size_t i = 0; i < bottles.size(); ++i) {
        const PourBottle& b = bottles[i];
        if (b.layers > 1) return false;
        if (b.IsEmpty()) continue;
        for (size_t j = 0; j < i; ++j)
            if (!bottles[j].IsEmpty() && bottles[j].top.colour == b.top.colour) return false;
    }
    return true;
}

}  // namespace Vialora

#pragma once
#include <utility>
#include <vector>

namespace Vialora {

// One undo record: the two bottles of a pour and the layers each had just before it, bottom first.
struct MoveData {
    int idFromHolder = 0;
    std::vector<std::pair<int, float>> listLiquidFromHolder;
    int idToHolder = 0;
    std::vector<std::pair<int, float>> listLiquidToHolder;
};

}  // namespace Vialora

/*
 * Turns a level record into bottles that can be poured, lists and performs the pours, and reports
 * on the result. Move checks go through PourAmount, which filters out bad indices before handing
 * two bottle shapes to the shared pour rule; CanPour, Apply and LegalPours all rest on its answer.
 * Apply is the one method here that changes the bottles.
 */
#include "puzzle/board.h"

#include <algorithm>
#include <stdexcept>

namespace Vialora {

Board::Board(int capacity, std::vector<std::vector<int>> bottles) : _capacity(capacity), _bottles(std::move(bottles)) {}

Board Board::FromLevel(const Level& level) {
    std::vector<std::vector<int>> bottles;
    if (level.map) {
        for (const auto& column : *level.map) bottles.push_back(column.values);
    }
    // Capacity() has already turned a stored 0 into the default, so ToLevel later writes 4 where
    // the record had 0.
    return Board(level.Capacity(), std::move(bottles));
}

Level Board::ToLevel(int no) const {
    Level level;
    level.no = no;
    level.maxWaterInTube = _capacity;
    level.map.emplace();
    for (const auto& bottle : _bottles) level.map->push_back(LevelColumn{bottle});
    return level;
}

bool Board::CanPour(int from, int to) const { return PourAmount(from, to) > 0; }

int Board::PourAmount(int from, int to) const {
    // Shape indexes the bottles without a bounds check, so the range tests have to come first.
    if (from == to || from < 0 || to < 0 || from >= BottleCount() || to >= BottleCount()) return 0;
    return Vialora::PourAmount(Shape(from), Shape(to));
}

Pour Board::Apply(int from, int to) {
    int units = PourAmount(from, to);
    if (units <= 0) {
        throw std::invalid_argument("bottle " + std::to_string(from) + " cannot pour into bottle " +
                                    std::to_string(to));
    }
    // Read before the source shrinks: once {1, 2, 2} has lost its two top units, TopColour would
    // answer 1 instead of 2.
    int colour = TopColour(from);
    _bottles[from].resize(_bottles[from].size() - units);
    _bottles[to].insert(_bottles[to].end(), units, colour);
    return Pour{from, to, units};
}

std::vector<Pour> Board::LegalPours() const {
    std::vector<Pour> pours;
    for (int from = 0; from < BottleCount(); ++from) {
        for (int to = 0; to < BottleCount(); ++to) {
            if (int units = PourAmount(from, to); units > 0) pours.push_back({from, to, units});
        }
    }
    return pours;
}

bool Board::IsWon() const {
    std::vector<PourBottle> shapes;
    shapes.reserve(_bottles.size());
    for (int i = 0; i < BottleCount(); ++i) shapes.push_back(Shape(i));
    return IsBoardWon(shapes);
}

std::vector<int> Board::ColourTotals() const {
    std::vector<int> totals;
    for (const auto& bottle : _bottles) {
        for (int id : bottle) {
            if (id < 0) continue;
            // Ids missing below the largest keep a 0: {0, 2, 2} gives {1, 0, 2}, so
            // DistinctColours counts the entries above 0, here 2, not the size.
            if (id >= static_cast<int>(totals.size())) totals.resize(id + 1, 0);
            ++totals[id];
        }
    }
    return totals;
}

int Board::DistinctColours() const {
    auto totals = ColourTotals();
    return static_cast<int>(std::count_if(totals.begin(), totals.end(), [](int n) { return n > 0; }));
}

std::string Board::Problem() const {
    // Checked first because the bottle sizes below are measured against it; the first problem
    // found is the one returned.
    if (_capacity < 1 || _capacity > kMaxLevelCapacity) {
        return "capacity " + std::to_string(_capacity) + " is outside 1.." + std::to_string(kMaxLevelCapacity);
    }
    for (int i = 0; i < BottleCount(); ++i) {
        if (static_cast<int>(_bottles[i].size()) > _capacity) {
            return "bottle " + std::to_string(i) + " holds " + std::to_string(_bottles[i].size()) +
                   " units, more than the capacity " + std::to_string(_capacity);
        }
        for (int id : _bottles[i]) {
            if (id < 0 || id > kMaxToolColour) {
                return "colour id " + std::to_string(id) + " in bottle " + std::to_string(i) + " is outside 0.." +
                       std::to_string(kMaxToolColour);
            }
        }
    }
    return {};
}

}  // namespace Vialora

/*
 * Checks a level against the game's limits and finds colours that cannot fill whole bottles. The
 * limit checks return a reason as text, and an empty string means the value passed.
 * LevelLimitProblem chains them over a whole level and stops at the first reason. The colour
 * totals are a separate question: a level can be within the limits and still have unfilled
 * colours.
 */
#include "puzzle/level_limits.h"

#include <algorithm>

#include "puzzle/level.h"

namespace Vialora {

std::string CapacityProblem(long long capacity) {
    // Capacity 0 passes, since a level file uses it for the default.
    if (capacity < 0) return "capacity " + std::to_string(capacity) + " is below 0";
    if (capacity > kMaxLevelCapacity)
        return "capacity " + std::to_string(capacity) + " is above " + std::to_string(kMaxLevelCapacity);
    return {};
}

std::string BottleCountProblem(std::size_t bottles, int maxBottles) {
    if (bottles == 0) return "the level has no bottles";
    if (bottles > static_cast<std::size_t>(maxBottles)) {
        return "the level has " + std::to_string(bottles) + " bottles, more than the " + std::to_string(maxBottles) +
               " a screen can show";
    }
    return {};
}

std::string ColourIdProblem(long long id) {
    if (id >= 0 && id < kColourCount) return {};
    return "colour id " + std::to_string(id) + " is outside 0.." + std::to_string(kColourCount - 1);
}

std::string LevelLimitProblem(const Level& level, int maxBottles) {
    if (auto problem = CapacityProblem(level.maxWaterInTube); !problem.empty()) return problem;
    // This has to come before the map is dereferenced for its size.
    if (!level.map) return "the level has no map";
    if (auto problem = BottleCountProblem(level.map->size(), maxBottles); !problem.empty()) return problem;
    // Columns are measured against Capacity() rather than the raw field, which may be 0 here.
    const int capacity = level.Capacity();
    for (std::size_t i = 0; i < level.map->size(); ++i) {
        const auto& values = (*level.map)[i].values;
        for (int id : values) {
            // The check only decides; the text is rebuilt to name the column, counted from 0. Ids
            // come before the column's size, so a column wrong in both ways is reported for its
            // colour.
            if (!ColourIdProblem(id).empty()) {
                return "colour id " + std::to_string(id) + " in column " + std::to_string(i) + " is outside 0.." +
                       std::to_string(kColourCount - 1);
            }
        }
        if (values.size() > static_cast<std::size_t>(capacity)) {
            return "column " + std::to_string(i) + " holds " + std::to_string(values.size()) +
                   " units, more than the capacity " + std::to_string(capacity);
        }
    }
    return {};
}

std::vector<ColourTotal> UnfilledColours(const std::vector<std::vector<int>>& columns, int capacity) {
    std::vector<ColourTotal> totals;  // first-met order; a level has a handful of colours
    for (const auto& column : columns) {
        for (int id : column) {
            auto it = std::find_if(totals.begin(), totals.end(), [&](const ColourTotal& t) { return t.colour == id; });
            // insert returns the new entry's position, so the increment below serves new and known
            // colours alike.
            if (it == totals.end()) it = totals.insert(totals.end(), ColourTotal{id, 0});
            ++it->units;
        }
    }
    // Testing capacity first avoids a division by zero and keeps every colour when it is 0 or
    // below. At capacity 4, a colour with 8 units is dropped and one with 6 stays.
    std::erase_if(totals, [&](const ColourTotal& t) { return capacity > 0 && t.units % capacity == 0; });
    return totals;
}

// A level without a map gives an empty list, the same as one whose colours all fit.
std::vector<ColourTotal> UnfilledColours(const Level& level) {
    std::vector<std::vector<int>> columns;
    if (level.map) {
        columns.reserve(level.map->size());
        for (const auto& column : *level.map) columns.push_back(column.values);
    }
    return UnfilledColours(columns, level.Capacity());
}

// With no map and a positive capacity this is true; refusing such a level is left to
// LevelLimitProblem.
bool ColoursFillWholeBottles(const Level& level) { return level.Capacity() > 0 && UnfilledColours(level).empty(); }

std::string Describe(const ColourTotal& unfilled, int capacity) {
    return "colour " + std::to_string(unfilled.colour) + " has " + std::to_string(unfilled.units) +
           " units, not a multiple of the capacity " + std::to_string(capacity);
}

}  // namespace Vialora

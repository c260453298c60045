#pragma once
// What the game can show, and the one rule that colours fill whole bottles. The game's level
// loader, its saved-game reader, the editor's save warning, vialora-tools' check-levels and
// convert, and the content validator all ask these, so a level one of them passes the others pass.
//
//   std::string why = LevelLimitProblem(level);   // "capacity 20 is above 16", or empty
//   UnfilledColours(level);                        // {{3, 6}}: colour 3's 6 units fill no whole bottles
//
// The single checks are exposed too, so a reader can refuse a value the moment it meets it, before
// it builds anything that would cost more than the value's own size.
#include <cstddef>
#include <string>
#include <vector>

namespace Vialora {

struct Level;

// The capacity of a level whose file says 0.
inline constexpr int kDefaultCapacity = 4;
// Largest capacity the game accepts in a level file; larger values are refused as absurd.
inline constexpr int kMaxLevelCapacity = 16;
// Most bottles a level file may have: beyond this the bottles are too small to tap on any screen.
inline constexpr int kMaxLevelBottles = 64;
// A saved game also holds the extra bottle when it was added.
inline constexpr int kMaxSavedBottles = kMaxLevelBottles + 1;
// Colour ids index the 11-colour palettes.
inline constexpr int kColourCount = 11;

// The capacity as a level file writes it (0 meaning the default); empty when the game takes it.
std::string CapacityProblem(long long capacity);
// A level of this many bottles; empty when the game takes it.
std::string BottleCountProblem(std::size_t bottles, int maxBottles = kMaxLevelBottles);
// A colour id; empty when some palette has it.
std::string ColourIdProblem(long long id);

// Why the game would refuse the level, in one line: a capacity outside 0..16, no bottles or more
// than maxBottles, a colour id outside 0..10, a column holding more units than the capacity.
// Empty when it is within every limit. A record without a map (one that could not be loaded) has
// nothing to show and is refused too.
std::string LevelLimitProblem(const Level& level, int maxBottles = kMaxLevelBottles);

struct ColourTotal {
    int colour = 0;
    long long units = 0;
    bool operator==(const ColourTotal&) const = default;
};

// The colours whose units do not fill whole bottles of `capacity`, in first-met order (bottom of
// the first bottle first). A capacity of 0 or below fills no bottle, so every colour is listed.
std::vector<ColourTotal> UnfilledColours(const std::vector<std::vector<int>>& columns, int capacity);
std::vector<ColourTotal> UnfilledColours(const Level& level);  // at level.Capacity()
// True when every colour fills whole bottles; never for a capacity below 1, even with no colours,
// since such a level cannot be played at all.
bool ColoursFillWholeBottles(const Level& level);
// "colour 3 has 6 units, not a multiple of the capacity 4"
std::string Describe(const ColourTotal& unfilled, int capacity);

}  // namespace Vialora

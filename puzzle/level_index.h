#pragma once
// levels_index.json, the counts of a level set, read by one rule wherever it is read (the game at
// start-up, vialora-tools check-levels, the content validator and plot):
//
//   {"TotalLevel": 300, "TotalChallenge": [31, 31, 31, 31]}
//
// TotalLevel main levels Levels/lv1 … lv<TotalLevel>; one TotalChallenge entry per daily folder
// level<k>/, from which the game draws lv<r> with 1 ≤ r < TotalChallenge[k-1].
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vialora {

// The most levels one count may name; anything larger is a typo, not a level set.
inline constexpr int kMaxIndexCount = 100000;

struct LevelIndex {
    int totalLevel = 300;
    std::vector<int> totalChallenge{31, 31, 31, 31};  // at least four entries

    bool operator==(const LevelIndex&) const = default;
};

// The counts, or nothing with *error set to a one-line reason: not a JSON object, "TotalLevel"
// absent or not an integer from 0 to 100000, "TotalChallenge" not an array of at least four
// integers from 2 to 100000 (a folder needs one file the draw 1 ≤ r < n can reach).
std::optional<LevelIndex> ParseLevelIndex(std::string_view text, std::string* error);

// Pretty-printed, "TotalLevel" first.
std::string SerializeLevelIndex(const LevelIndex& index);

}  // namespace Vialora

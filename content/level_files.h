#pragma once
// Where the shipped levels live under the assets folder and how the counts are recorded.
//
//   Levels/lv<n>.json           main sequence, n = 1 … TotalLevel
//   level<k>/lv<r>.json         daily folders k = 1 … 4; the game draws 1 ≤ r < TotalChallenge[k-1]
//   levels_index.json           {"TotalLevel": 300, "TotalChallenge": [31, 31, 31, 31]}
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/level_index.h"

namespace Vialora::Content {

inline constexpr const char* kMainFolder = "Levels";
inline constexpr const char* kIndexFile = "levels_index.json";

std::string DailyFolder(int k);  // "level1" for k = 1
std::filesystem::path LevelPath(const std::filesystem::path& dir, const std::string& folder, int number);

// levels_index.json under dir, by the game's rule (puzzle/level_index.h); nothing, with *error set,
// when the file is missing, unreadable or malformed.
std::optional<LevelIndex> ReadLevelIndex(const std::filesystem::path& dir, std::string* error);

// The number n of a file named lv<n>.json (plain decimal, no leading zeros), else nothing.
std::optional<int> LevelFileNumber(const std::string& fileName);

std::optional<std::string> ReadTextFile(const std::filesystem::path& path);
// Writes beside the target and renames into place; throws std::runtime_error on failure.
void WriteFileAtomically(const std::filesystem::path& path, const std::string& text);

}  // namespace Vialora::Content

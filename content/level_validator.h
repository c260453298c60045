#pragma once
// Checks every level file a build ships (Levels/ and level1 … level4/ under the assets folder):
//
//   ValidationReport report = ValidateLevels("assets");
//   for (auto& p : report.problems) std::puts(p.c_str());   // "Levels/lv7.json: unsolvable"
//
// A level passes when it reads cleanly, every colour fills whole bottles, it is not won before
// the first pour, the solver finds a solution, no other shipped level is alike to it (bottle order
// and colour renaming aside), and a main level's "no" equals its file number. The folders must
// hold every file levels_index.json says the game can ask for.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "puzzle/level.h"
#include "puzzle/level_limits.h"

namespace Vialora::Content {

struct ValidationReport {
    std::size_t levelsChecked = 0;
    std::vector<std::string> problems;  // one line each, naming the file
    bool Passed() const { return problems.empty(); }
    std::string Summary() const;
};

struct ValidateOptions {
    std::size_t maxStates = 2'000'000;  // per level, for the solver
    int threads = 0;                    // 0: the machine's cores, at most 8
    std::function<void(std::size_t, std::size_t)> progress;
};

ValidationReport ValidateLevels(const std::filesystem::path& assetsDir, const ValidateOptions& options = {});

}  // namespace Vialora::Content

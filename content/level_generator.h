#pragma once
// The shipped level set: the main sequence Levels/lv1 … lv300 and the four daily-challenge folders
// level1 … level4, generated from fixed seeds so every run writes the same bytes.
//
//   LevelSet set = GenerateLevels({});      // the full set, a minute or so on 8 cores
//   WriteLevelSet(set, "assets");           // lv*.json files and levels_index.json
//
// Difficulty is what the solver measures (see LevelMetrics). Each level asks for a colour count
// and a target difficulty from a smooth curve; the generator shuffles candidate boards of that
// colour count and keeps the one whose measured difficulty is closest to the target, skipping
// boards alike to one already kept (see board_identity.h) and boards a single pour would win.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "content/random.h"
#include "puzzle/board.h"
#include "puzzle/level.h"
#include "puzzle/solver.h"

namespace Vialora::Content {

inline constexpr int kTotalLevel = 300;
// Daily files per folder; the game draws r with 1 ≤ r < TotalChallenge[k] (see README.md).
inline constexpr std::array<int, 4> kTotalChallenge = {31, 31, 31, 31};
inline constexpr int kMaxBottles = 14;

struct LevelMetrics {
    int colours = 0;
    int bottles = 0;
    int emptyBottles = 0;
    int capacity = 0;
    int minPours = 0;      // shortest solution, proven by the solver
    int lowerBound = 0;    // pours that merge layers; minPours − lowerBound are planning pours
    double branching = 0;  // legal pours on offer per step of the shortest solution
    std::size_t states = 0;
    double score = 0;  // minPours + 2 × planning pours
};

// Solves the board and fills every field; solved = false when no proven shortest solution exists
// within maxStates.
LevelMetrics Measure(const Board& board, bool* solved = nullptr, std::size_t maxStates = 400'000);
// The same figures from a search already made on `board` (the level editor keeps its path too);
// minPours and score stay 0 unless `result` is a proven shortest solution.
LevelMetrics MetricsOf(const Board& board, const SolveResult& result);

struct GeneratedLevel {
    std::string folder;  // "Levels" or "level1" … "level4"
    int number = 0;      // file lv<number>.json; the main sequence also stores it as "no"
    Level level;
    LevelMetrics metrics;
};

struct GenerateOptions {
    int mainLevels = kTotalLevel;  // fewer writes a prefix of the full sequence (same levels)
    std::array<int, 4> totalChallenge = kTotalChallenge;
    int threads = 0;  // 0: the machine's cores, at most 8
    // Called on the calling thread with candidates measured so far and in all.
    std::function<void(std::size_t done, std::size_t total)> progress;
};

struct LevelSet {
    int totalLevel = 0;
    std::array<int, 4> totalChallenge{};
    std::vector<GeneratedLevel> levels;  // main sequence first, then the folders in order
};

LevelSet GenerateLevels(const GenerateOptions& options);

// Writes every level and levels_index.json under dir, creating folders as needed. Each file is
// written beside its final name and renamed into place, so an interrupted run leaves whole files.
void WriteLevelSet(const LevelSet& set, const std::filesystem::path& dir);

// The hand-made tutorial boards (no = 1 or 2) that fit the scripted taps.
Level TutorialLevel(int no);

// A board of the given colours, capacity units each, shuffled into colours.size() full bottles
// followed by `empties` empty ones.
Board ShuffledBoard(Random& random, const std::vector<int>& colourIds, int empties, int capacity);

}  // namespace Vialora::Content

#pragma once
// The difficulty curve of the main sequence as an SVG picture: min pours on top, colours and
// bottles below, both against the level number.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "content/level_generator.h"

namespace Vialora::Content {

// Metrics of Levels/lv1 … lvN under assetsDir (N from levels_index.json). Throws
// std::runtime_error naming the first file that is missing or fails to read.
std::vector<LevelMetrics> MeasureMainLevels(const std::filesystem::path& assetsDir, int threads = 0,
                                            const std::function<void(std::size_t, std::size_t)>& progress = {});

// levels[i] belongs to level i + 1.
std::string DifficultyPlotSvg(const std::vector<LevelMetrics>& levels);

}  // namespace Vialora::Content

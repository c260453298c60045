#pragma once
// The level subcommands of vialora-tools: solve, generate, validate and plot.
#include <filesystem>
#include <string>
#include <vector>

namespace Vialora::Content {

struct ToolPaths {
    std::filesystem::path assetsDir;  // where the game loads levels from
    std::filesystem::path sourceDir;  // the repository, for files written next to the code
};

// Exit status of the command; -1 when `command` is not a level command.
int RunLevelCommand(const std::string& command, const std::vector<std::string>& args, const ToolPaths& paths);

// One line per level command, for the tool's usage text.
const std::vector<std::string>& LevelCommandUsage();

}  // namespace Vialora::Content

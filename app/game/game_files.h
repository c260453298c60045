#pragma once
// Where the window program finds its assets and fonts: the folder of --assets, else what was
// installed beside the program, else the build tree's (the browser's are in its own file system).
#include <filesystem>

#include "app/game/game_options.h"

namespace Vialora::Desktop {

std::filesystem::path AssetsFolder(const GameOptions& options);
// The game's two faces ship in the assets (vialora-tools fonts); the display face draws the titles
// and big numbers.
std::filesystem::path FontFile(const GameOptions& options, const char* face = "text");

}  // namespace Vialora::Desktop

#pragma once
// Asset commands of vialora-tools:
//   art [--out DIR]                 every image the game loads (bottles, surfaces, icons, backgrounds...)
//   sounds [--out DIR]              the sound effects, the music loop and sound_config.json
//   tuning [--out DIR]              dataPour.json and surfaceIdleDatas.json, from the bottle shapes
//   palettes [--out DIR] [--report] palettes.json; --report prints the colour-difference table
//   assets [--out DIR]              all four
//   app-icons [--out DIR]           the installed web app's icons (DIR defaults to web/icons)
// DIR defaults to the repository's assets/ folder, except for app-icons. The output is the same bytes on every run.
#include <filesystem>
#include <string>
#include <vector>

namespace Vialora::Content {

// As below, writing to `defaultOut` unless --out says otherwise.
int RunAssetCommand(const std::string& command, const std::vector<std::string>& args,
                    const std::filesystem::path& defaultOut);
// Where app-icons writes without --out, below the repository's root.
inline const char* kAppIconsFolder = "web/icons";

// Runs one asset command with its arguments (after the command name). Returns the process exit
// code, or -1 when `command` is not an asset command. Inline so that the program's own
// VIALORA_ASSETS_DIR decides the default folder.
inline int RunAssetCommand(const std::string& command, const std::vector<std::string>& args) {
#ifdef VIALORA_ASSETS_DIR
    return RunAssetCommand(command, args, VIALORA_ASSETS_DIR);
#else
    return RunAssetCommand(command, args, "assets");
#endif
}

}  // namespace Vialora::Content

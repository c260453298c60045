// vialora-tools: batch jobs over the game's content. Level commands live in content/level_commands,
// asset commands in content/asset_tools; this file only routes a command to whichever knows it.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tools/authoring_commands.h"
#include "content/asset_tools.h"
#include "content/level_commands.h"

#ifndef VIALORA_ASSETS_DIR
// Fallback for a build that does not define the folder: a relative path, so it is resolved against
// the directory the tool is started from.
#define VIALORA_ASSETS_DIR "assets"
#endif
#ifndef VIALORA_SOURCE_DIR
#define VIALORA_SOURCE_DIR "."
#endif

namespace {

// Writes to stderr even for a plain help request, so stdout carries no usage text.
void PrintUsage() {
    std::fprintf(stderr, "usage: vialora-tools COMMAND [ARGS...]\nlevel commands:\n");
    for (const auto& line : Vialora::Content::LevelCommandUsage()) std::fprintf(stderr, "  %s\n", line.c_str());
    std::fprintf(stderr,
                 "asset commands: art, fonts, sounds, tuning, palettes, assets, app-icons\n"
                 "level designers' commands:\n");
    for (const auto& line : Vialora::Tools::AuthoringCommandUsage()) std::fprintf(stderr, "  %s\n", line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage();
        return 2;
    }
    const std::string command = argv[1];
    if (command == "help" || command == "--help" || command == "-h") {
        PrintUsage();
        return 0;
    }
    // With no further arguments argc is 2, both pointers are equal and args is empty.
    const std::vector<std::string> args(argv + 2, argv + argc);
    const Vialora::Content::ToolPaths paths{VIALORA_ASSETS_DIR, VIALORA_SOURCE_DIR};
    // A negative status means the command is not one of this group's, so the next group is tried;
    // zero or more is the final exit status. For check-levels without arguments, a negative answer
    // here and from RunAssetCommand lets RunAuthoringCommand decide.
    if (int status = Vialora::Content::RunLevelCommand(command, args, paths); status >= 0) return status;
    // Caught before the general asset call because it needs its own folder, below the source
    // directory, as third argument.
    if (command == "app-icons")
        return Vialora::Content::RunAssetCommand(
            command, args, std::filesystem::path(VIALORA_SOURCE_DIR) / Vialora::Content::kAppIconsFolder);
    if (int status = Vialora::Content::RunAssetCommand(command, args); status >= 0) return status;
    if (int status = Vialora::Tools::RunAuthoringCommand(command, args, VIALORA_ASSETS_DIR); status >= 0) return status;
    std::fprintf(stderr, "vialora-tools: unknown command \"%s\"\n", command.c_str());
    PrintUsage();
    return 2;
}

/*
 * Resolves the assets folder and the font files in it: outside the browser --assets is taken as
 * given, otherwise a folder beside the executable is preferred to the compiled-in path.
 */
#include "app/game/game_files.h"

#include <string>

#ifndef VIALORA_ASSETS_DIR
#define VIALORA_ASSETS_DIR "assets"
#endif

namespace Vialora::Desktop {

namespace fs = std::filesystem;

#ifndef __EMSCRIPTEN__
namespace {

fs::path ProgramFolder() {
    // A failed read gives an empty path, which Beside takes as no folder to look in.
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

// What was installed beside the program wins over the paths of the build tree.
fs::path Beside(const fs::path& relative, const fs::path& builtIn) {
    const fs::path folder = ProgramFolder();
    std::error_code ec;
    // With the error_code a failed check counts as absent instead of throwing.
    if (!folder.empty() && fs::exists(folder / relative, ec)) return folder / relative;
    return builtIn;
}

}  // namespace
#endif

fs::path AssetsFolder(const GameOptions& options) {
#ifdef __EMSCRIPTEN__
    (void)options;
    return "/assets";
#else
    return options.assets.empty() ? Beside("assets", VIALORA_ASSETS_DIR) : options.assets;
#endif
}

fs::path FontFile(const GameOptions& options, const char* face) {
    return AssetsFolder(options) / "Fonts" / (std::string(face) + ".ttf");
}

}  // namespace Vialora::Desktop

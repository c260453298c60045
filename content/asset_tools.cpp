/*
 * Turns a command name and its arguments into generated asset files under one output folder.
 * RunAssetCommand checks the name, reads the options, then runs the matching writers in a fixed
 * order, printing where the results went. The name "assets" switches on the five writers in turn,
 * while app-icons runs alone. The return value is the process exit code: 0 done, 1 a writer threw,
 * 2 wrong options, -1 not an asset command.
 */
#include "content/asset_tools.h"

#include <iostream>

#include "content/art.h"
#include "content/font_subset.h"
#include "content/palette.h"
#include "content/sound_synth.h"
#include "content/tuning.h"

namespace Vialora::Content {

namespace {

int Usage(const std::string& command) {
    std::cerr << "usage: vialora-tools " << command << " [--out DIR]" << (command == "palettes" ? " [--report]" : "")
              << "\n";
    return 2;
}

// Writes the tuning files first, then recomputes the pour of each skin only to print it, so the
// printed lines have no effect on the files.
void Tuning(const std::filesystem::path& out) {
    WriteTuning(out);
    for (int skin = 0; skin < kSkinCount; ++skin) {
        const HolderPour p = ComputeHolderPour(skin);
        std::cout << "skin " << skin << " (" << Skin(skin).Shape().name << "): contentPoin " << p.contentPoin
                  << ", spout (" << p.rightSpout.x << ", " << p.rightSpout.y << "), spout while pouring "
                  << p.spoutHeight << " above the receiver\n";
    }
    const Point near = SuggestedTransferNearOffset();
    std::cout << "a _transferNearOffset that keeps every tilt clear of the receiver: (" << near.x << ", " << near.y
              << ")\n";
}

}  // namespace

int RunAssetCommand(const std::string& command, const std::vector<std::string>& args,
                    const std::filesystem::path& defaultOut) {
    // Tested before the options are read, so a foreign command gets -1 and no usage message. A new
    // command must be added here as well as below.
    if (command != "art" && command != "sounds" && command != "tuning" && command != "palettes" && command != "fonts" &&
        command != "assets" && command != "app-icons")
        return -1;
    std::filesystem::path out = defaultOut;
    bool report = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A trailing --out without a folder fails this test and ends in the usage message; if
        // --out is repeated, the last one wins.
        if (args[i] == "--out" && i + 1 < args.size())
            out = args[++i];
        else if (args[i] == "--report" && command == "palettes")
            report = true;
        else
            return Usage(command);
    }
    try {
        if (command == "app-icons") {
            WriteAppIcons(out);
            std::cout << "app icons: " << out.string() << "\n";
            return 0;
        }
        const bool all = command == "assets";
        if (all || command == "palettes") {
            WritePalettes(out);
            if (report) std::cout << PaletteReport() << BackgroundContrastReport(out);
            std::cout << "palettes: " << (out / "palettes.json").string() << "\n";
        }
        if (all || command == "tuning") {
            Tuning(out);
            std::cout << "tuning: " << (out / "dataPour.json").string() << ", "
                      << (out / "surfaceIdleDatas.json").string() << "\n";
        }
        if (all || command == "sounds") {
            WriteSounds(out);
            std::cout << "sounds: " << (out / "Sounds").string() << ", " << (out / "sound_config.json").string()
                      << "\n";
        }
        if (all || command == "fonts") {
            WriteFonts(out);
            std::cout << "fonts: " << (out / "Fonts").string() << "\n";
        }
        if (all || command == "art") {
            WriteArt(out);
            std::cout << "art: " << (out / "Images").string() << "\n";
        }
    } catch (const std::exception& e) {
        // The first failure stops the run, and files written by earlier steps stay on disk.
        std::cerr << command << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace Vialora::Content

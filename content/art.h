#pragma once
// Generators for every image the game loads. Each writes its files under `assetsDir`, the folder
// the resource store reads ("Images/Bottle/bottle-1_front" is assetsDir/Images/Bottle/bottle-1_front.png).
// Output is the same bytes on every run.
#include <filesystem>

#include "content/image_canvas.h"

namespace Vialora::Content {

struct BottleImages {
    Canvas front, back, mask, close;
};

// The four images of one bottle skin (0 .. 5), all on the shared 260 x 920 canvas and pivot.
BottleImages DrawBottle(int skin);
// The bottle with three layers of liquid behind its front, on the bottle's own canvas: the skins
// screen's tile and the app's icon.
Canvas DrawBottleWithLiquid(const BottleImages& images, int skin);
// Surface image `units` of a bottle of `capacity`: a white ellipse as wide as the cavity at that height.
Canvas DrawSurface(int skin, int capacity, int units);
// Vertical offset of a surface image's rim line from its pivot; what the idle surfaces correct for.
float SurfaceRimOffset(int skin, int capacity, int units);

void WriteBottleArt(const std::filesystem::path& assetsDir);       // bottles, icons, surfaces, liquid, marker
void WriteInterfaceArt(const std::filesystem::path& assetsDir);    // the three below
void WriteInterfaceIcons(const std::filesystem::path& assetsDir);  // boosters, lock, tick, coin, tutorial
void WriteTitleArt(const std::filesystem::path& assetsDir);        // the game's name, in the display face
void WriteScreenArt(const std::filesystem::path& assetsDir);  // frames, buttons, badges, bar, tiles, icons, confetti
void WriteRewardArt(const std::filesystem::path& assetsDir);  // gift box frames, trophies, day cells
void WriteSymbolArt(const std::filesystem::path& assetsDir);  // colour-blind symbols
void WriteBackgroundArt(const std::filesystem::path& assetsDir);  // backgrounds and their icons, as JPEG
void WriteArt(const std::filesystem::path& assetsDir);            // all of the above
// The installed web app's icons (not game assets): icon-192.png, icon-512.png and the full-bleed
// icon-maskable-512.png that launchers crop to their own shape, under `webIconsDir`.
void WriteAppIcons(const std::filesystem::path& webIconsDir);

}  // namespace Vialora::Content

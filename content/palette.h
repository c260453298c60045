#pragma once
// The two liquid palettes and the colour science used to choose and check them: CIELAB, the
// CIEDE2000 colour difference and colour-vision-deficiency simulation (Machado, Oliveira and
// Fernandes 2009, severity 1.0, applied to linear sRGB).
#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace Vialora::Content {

using Colour = std::array<float, 4>;  // sRGB-encoded RGBA, 0..1

struct Lab {
    double L = 0, a = 0, b = 0;
};

enum class Vision { Normal = 0, Protanopia = 1, Deuteranopia = 2, Tritanopia = 3 };
inline constexpr int kVisionCount = 4;
const char* VisionName(Vision vision);

Lab SrgbToLab(double r, double g, double b);  // D65 white
// Converts back; false when the colour lies outside the sRGB gamut (the result is then clamped).
bool LabToSrgb(const Lab& lab, double rgb[3]);
double Ciede2000(const Lab& x, const Lab& y);
// What a viewer with the given vision sees, as sRGB.
std::array<double, 3> Simulate(Vision vision, double r, double g, double b);

struct PaletteFigures {
    double minDelta[kVisionCount] = {};  // smallest pairwise CIEDE2000 under each vision
    int closest[kVisionCount][2] = {};   // the colour ids of that pair
};
PaletteFigures MeasurePalette(const std::vector<Colour>& palette);

// `_normalColors`: vivid and distinct for ordinary vision. Colour id = index.
const std::vector<Colour>& NormalPalette();
// The search behind BlindPalette, run afresh (about a second).
std::vector<Colour> SearchBlindPalette();
// `_blindColors`: chosen by a deterministic search that maximises the smallest difference seen
// under the three simulations (and normal vision), then ordered so that each id stays as close as
// it can to its normal colour. Computed once per process.
const std::vector<Colour>& BlindPalette();

std::string PalettesJson();   // {"normal": [[r,g,b,a], ...], "blind": [...]}
std::string PaletteReport();  // the table printed by `palettes --report`
void WritePalettes(const std::filesystem::path& assetsDir);

// Each liquid against each shipped background (Images/Background/bg N.jpg under `assetsDir`): the
// smallest CIEDE2000 difference to the mean colour of the band the board stands in, for the normal
// palette under normal vision and for the colour-blind palette under every simulated vision.
struct ContrastPair {
    double delta = 1e9;
    int colour = -1, background = -1;
};
struct BackgroundContrast {
    ContrastPair smallest[2];  // [0] normal palette, [1] colour-blind palette
};
BackgroundContrast MeasureBackgroundContrast(const std::filesystem::path& assetsDir);
std::string BackgroundContrastReport(const std::filesystem::path& assetsDir);

}  // namespace Vialora::Content

// How well each liquid stands out from each background: the CIEDE2000 difference between a
// palette colour and the background where the bottles stand (the mean colour of the band across the
// middle of the picture, what the eye sees round a bottle; a star or a cloud's pixel is not the
// background), under normal vision for the normal palette and under every simulated vision for
// the colour-blind one.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "content/palette.h"
#include "content/stb_content.h"

namespace Vialora::Content {

BackgroundContrast MeasureBackgroundContrast(const std::filesystem::path& assetsDir) {
    BackgroundContrast out;
    for (int bg = 1; bg <= 10; ++bg) {
        const std::filesystem::path file = assetsDir / "Images" / "Background" / ("bg " + std::to_string(bg) + ".jpg");
        std::ifstream in(file, std::ios::binary);
        const DecodedImage image = DecodeImage({std::istreambuf_iterator<char>(in), {}});
        if (image.rgba.empty()) continue;
        // The band the board stands in: the middle 70% across, from a third to two thirds down.
        std::array<double, 3> sum{};
        int count = 0;
        for (int y = image.height / 3; y < image.height * 2 / 3; y += 4)
            for (int x = image.width * 15 / 100; x < image.width * 85 / 100; x += 4, ++count) {
                const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
                for (int k = 0; k < 3; ++k) sum[k] += p[k] / 255.0;
            }
        // The band's mean colour as each vision sees it.
        Lab band[kVisionCount];
        for (int v = 0; v < kVisionCount; ++v) {
            const auto s = Simulate(static_cast<Vision>(v), sum[0] / count, sum[1] / count, sum[2] / count);
            band[v] = SrgbToLab(s[0], s[1], s[2]);
        }
        for (int blind = 0; blind < 2; ++blind) {
            const std::vector<Colour>& palette = blind ? BlindPalette() : NormalPalette();
            for (std::size_t id = 0; id < palette.size(); ++id) {
                double least = 1e9;
                for (int v = 0; v < (blind ? kVisionCount : 1); ++v) {
                    const auto c = Simulate(static_cast<Vision>(v), palette[id][0], palette[id][1], palette[id][2]);
                    least = std::min(least, Ciede2000(SrgbToLab(c[0], c[1], c[2]), band[v]));
                }
                ContrastPair& worst = out.smallest[blind];
                if (least < worst.delta) worst = {least, static_cast<int>(id), bg};
            }
        }
    }
    return out;
}

std::string BackgroundContrastReport(const std::filesystem::path& assetsDir) {
    const BackgroundContrast c = MeasureBackgroundContrast(assetsDir);
    char line[256];
    std::string out = "Smallest CIEDE2000 difference between a liquid and the background behind the board\n";
    for (int blind = 0; blind < 2; ++blind) {
        std::snprintf(line, sizeof line, "%-8s %6.2f (colour %d on bg %d)\n", blind ? "blind" : "normal",
                      c.smallest[blind].delta, c.smallest[blind].colour, c.smallest[blind].background);
        out += line;
    }
    return out;
}

}  // namespace Vialora::Content

// The game's name as the menu shows it: the display face's letters filled with a warm gradient and
// a glossy upper half, inside a thick deep-violet outline, over a soft shadow that lifts it off the
// background.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "content/art.h"
#include "content/image_canvas.h"
#include "content/stb_content.h"

namespace Vialora::Content {
namespace fs = std::filesystem;
namespace {

std::vector<std::uint8_t> DisplayFace(const fs::path& dir) {
    // The face the game ships (vialora-tools fonts), else Debian's original of it.
    for (const fs::path& file :
         {dir / "Fonts" / "display.ttf", fs::path("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf")}) {
        std::ifstream in(file, std::ios::binary);
        if (in) return {std::istreambuf_iterator<char>(in), {}};
    }
    throw std::runtime_error("no display face for the title: run vialora-tools fonts (package fonts-comfortaa)");
}

// Coverage grown by `radius` pixels in every direction (a round pen around the letters).
std::vector<float> Grow(const std::vector<float>& a, int w, int h, int radius) {
    std::vector<float> out(a.size(), 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float best = 0.0f;
            for (int dy = -radius; dy <= radius && best < 1.0f; ++dy) {
                const int yy = y + dy;
                if (yy < 0 || yy >= h) continue;
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int xx = x + dx;
                    if (xx < 0 || xx >= w) continue;
                    // The pen's edge is soft over its last pixel, so the outline stays smooth.
                    const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    const float pen = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
                    best = std::max(best, a[static_cast<std::size_t>(yy) * w + xx] * pen);
                }
            }
            out[static_cast<std::size_t>(y) * w + x] = best;
        }
    return out;
}

std::vector<float> Blur(std::vector<float> a, int w, int h, int radius) {
    std::vector<float> t(a.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float sum = 0.0f;
                for (int d = -radius; d <= radius; ++d) {
                    const int xx = std::clamp(pass == 0 ? x + d : x, 0, w - 1);
                    const int yy = std::clamp(pass == 0 ? y : y + d, 0, h - 1);
                    sum += a[static_cast<std::size_t>(yy) * w + xx];
                }
                t[static_cast<std::size_t>(y) * w + x] = sum / static_cast<float>(2 * radius + 1);
            }
        a.swap(t);
    }
    return a;
}

}  // namespace

Canvas TitleArt(const std::vector<std::uint8_t>& face) {
    constexpr int kOutline = 14, kShadowDrop = 16, kShadowBlur = 10;
    const TextCoverage text = RasterizeText(face, "VIALORA", 230.0f, kOutline + kShadowDrop + 2 * kShadowBlur);
    if (text.coverage.empty()) throw std::runtime_error("the display face cannot draw the title");
    const int w = text.width, h = text.height;
    std::vector<float> letters(text.coverage.size());
    for (std::size_t i = 0; i < letters.size(); ++i) letters[i] = text.coverage[i] / 255.0f;
    const std::vector<float> outline = Grow(letters, w, h, kOutline);
    std::vector<float> shadow(outline.size(), 0.0f);
    for (int y = kShadowDrop; y < h; ++y)
        for (int x = 0; x < w; ++x)
            shadow[static_cast<std::size_t>(y) * w + x] = outline[static_cast<std::size_t>(y - kShadowDrop) * w + x];
    shadow = Blur(shadow, w, h, kShadowBlur);

    // The letters' own height, for the gradient and the gloss line.
    int top = h, bottom = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (letters[static_cast<std::size_t>(y) * w + x] > 0.5f)
                top = std::min(top, y), bottom = std::max(bottom, y);
    const float span = std::max(1, bottom - top);

    const Rgba kShadow = Hex(0x140C3A, 0.55f), kOutlineColour = Hex(0x3A1F78), kTop = Hex(0xFFF4A0),
               kMiddle = Hex(0xFFC738), kBottom = Hex(0xFF8A1F);
    Canvas c(w, h, 1.0f, 0.0f, 0.0f);
    c.Draw(
        c.Bounds(),
        [&](float fx, float fy) {
            const int x = std::clamp(static_cast<int>(fx), 0, w - 1),
                      y = std::clamp(h - 1 - static_cast<int>(fy), 0, h - 1);
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            const float t = std::clamp((y - top) / span, 0.0f, 1.0f);
            Rgba fill = t < 0.5f ? Lerp(kTop, kMiddle, t * 2.0f) : Lerp(kMiddle, kBottom, (t - 0.5f) * 2.0f);
            // A gloss over the upper part of each letter, fading out before its middle.
            if (t < 0.42f) fill = Lerp(fill, Hex(0xFFFFFF), 0.35f * (1.0f - t / 0.42f));
            Rgba out = WithAlpha(kShadow, kShadow.a * shadow[i]);
            out = Over(WithAlpha(kOutlineColour, outline[i]), out);
            out = Over(WithAlpha(fill, letters[i]), out);
            return out;
        },
        1);
    return c;
}

void WriteTitleArt(const fs::path& dir) { ShipSprite(TitleArt(DisplayFace(dir)), dir / "Images" / "UI" / "title.png"); }

}  // namespace Vialora::Content

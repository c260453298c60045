#include <cmath>

#include "content/art.h"
#include "content/art_shapes.h"

namespace Vialora::Content {

namespace fs = std::filesystem;
using namespace Shapes;

namespace {

// The icon is drawn in a unit square (x, y in -0.5 .. 0.5). A launcher that crops a maskable icon
// keeps at least the circle of radius 0.4 around the centre, so the bottle stands inside it.
constexpr float kBottleHeight = 0.64f;

Canvas DrawAppIcon(int size, bool fullBleed) {
    Canvas icon(size, size, static_cast<float>(size));
    const float corner = fullBleed ? 0.0f : 0.2f;
    // The first background's dusk blue, lit behind the bottle so the glass reads on small icons.
    icon.Draw(icon.Bounds(), [&](float x, float y) {
        const float edge = fullBleed ? -1.0f : RoundBox(x, y, 0, 0, 0.5f, 0.5f, corner);
        const float inside = 1 - Smooth(-1.0f / size, 1.0f / size, edge);
        if (inside <= 0) return kClear;
        Rgba col = Lerp(Hex(0x34427E), Hex(0x6A7CC4), y + 0.5f);
        col = Lerp(col, Hex(0xFFFFFF), 0.22f * (1 - Smooth(0.05f, 0.42f, Length(x, y * 0.8f))));
        return WithAlpha(col, inside);
    });

    const BottleImages images = DrawBottle(0);
    const Canvas full = DrawBottleWithLiquid(images, 0);
    const float scale = kBottleHeight * size / full.Height();
    const int w = std::max(1, static_cast<int>(std::lround(full.Width() * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(full.Height() * scale)));
    const Canvas bottle = full.Resized(w, h, full.PixelsPerUnit() * scale);
    // Pixel for pixel: the bottle's canvas centred on the icon's.
    const int left = (size - w) / 2, top = (size - h) / 2;
    icon.Draw(
        icon.Bounds(),
        [&](float x, float y) {
            const int i = static_cast<int>(std::floor((x + 0.5f) * size)) - left;
            const int j = static_cast<int>(std::floor((0.5f - y) * size)) - top;
            if (i < 0 || j < 0 || i >= w || j >= h) return kClear;
            return bottle.Pixel(i, j);
        },
        1);
    return icon;
}

}  // namespace

void WriteAppIcons(const fs::path& dir) {
    // Plain PNGs: no sprite sidecar, the browser reads nothing else.
    WriteFile(dir / "icon-192.png", DrawAppIcon(192, false).EncodePng());
    WriteFile(dir / "icon-512.png", DrawAppIcon(512, false).EncodePng());
    WriteFile(dir / "icon-maskable-512.png", DrawAppIcon(512, true).EncodePng());
}

}  // namespace Vialora::Content

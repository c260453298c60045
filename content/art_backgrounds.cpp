// The ten backgrounds: calm mid-tone gradients with a quiet pattern, dark enough for the glass
// outline and the light liquids to read, never busy behind the bottles.
#include <cmath>
#include <vector>

#include "content/art.h"
#include "content/art_shapes.h"
#include "content/parallel.h"
#include "content/random.h"

namespace Vialora::Content {

namespace {

using namespace Shapes;
namespace fs = std::filesystem;

// Paints ten backgrounds from formulas and writes each as a full-size JPEG and a small icon.
// WriteBackgroundArt picks a painter by index, maps each canvas point to u and v, asks the painter
// for a colour and darkens the edges. Most painters start from a vertical gradient and lighten it
// with a faint pattern, and the random ones use fixed seeds so the picture repeats. The painters
// are plain functions of position, which lets the images be made in parallel.
constexpr int kWidth = 1080, kHeight = 1920;
constexpr float kUnitsX = kWidth / 100.0f, kUnitsY = kHeight / 100.0f;

// The shift keeps the top 24 bits of a 64-bit draw, which a float holds exactly, so the result can
// reach 0 but not 1.
float Uniform(Random& r) { return static_cast<float>(r.Next() >> 40) / static_cast<float>(1 << 24); }

struct Dot {
    float u, v, r, a;
};

std::vector<Dot> Scatter(std::uint64_t seed, int count, float rMin, float rMax, float aMin, float aMax) {
    Random rng(seed);
    std::vector<Dot> dots;
    for (int i = 0; i < count; ++i) {
        // The draws run in a fixed order, u, v, radius, then alpha; changing it would change every
        // picture that uses Scatter.
        const float u = Uniform(rng), v = Uniform(rng), r = rMin + (rMax - rMin) * Uniform(rng);
        dots.push_back({u, v, r, aMin + (aMax - aMin) * Uniform(rng)});
    }
    return dots;
}

constexpr float kCalmAmount = 0.85f, kCalmPull = 0.7f, kCalmGrey = 0.36f;

// u across from the left, v up from the bottom, both 0..1; distances in units of the width.
using Painter = Rgba (*)(float u, float v);

Rgba Vertical(std::uint32_t bottom, std::uint32_t top, float v) { return Lerp(Hex(bottom), Hex(top), v); }
Rgba Lighten(Rgba c, float a) { return Lerp(c, Rgba{1, 1, 1, 1}, a); }

// The aspect factor, 19.2 / 10.8, puts v in widths so dots come out round. Each dot fades across a
// band of `softness` on both sides of its rim, and overlapping dots add up to at most 0.5.
float SoftDots(const std::vector<Dot>& dots, float u, float v, float softness) {
    float a = 0;
    const float aspect = kUnitsY / kUnitsX;
    for (const Dot& d : dots) {
        const float dist = Length(u - d.u, (v - d.v) * aspect) - d.r;
        if (dist < softness) a += d.a * (1 - Smooth(-softness, softness, dist));
    }
    return std::min(a, 0.5f);
}

Rgba Dusk(float u, float v) {
    // Static, so the dots are scattered once and not again for every point painted.
    static const auto dots = Scatter(101, 18, 0.05f, 0.17f, 0.04f, 0.09f);
    return Lighten(Vertical(0x34427E, 0x6A7CC4, v), SoftDots(dots, u, v, 0.012f));
}

Rgba Lagoon(float u, float v) {
    Rgba c = Vertical(0x1B5468, 0x3A9AA0, v);
    // The inner sine bends the bands sideways; only crests above 0.6 are lightened.
    const float wave = std::sin((v * 9 + 0.35f * std::sin(u * 6.2f + v * 3)) * kPi);
    return Lighten(c, 0.05f * Smooth(0.6f, 1.0f, wave));
}

Rgba Sunset(float u, float v) {
    Rgba c = Vertical(0x5E3866, 0xCF8577, v);
    const float sun = Length(u - 0.5f, (v - 0.86f) * kUnitsY / kUnitsX);
    c = Lighten(c, 0.3f * (1 - Smooth(0.0f, 0.45f, sun)));
    return Lighten(c, 0.04f * Smooth(0.7f, 1.0f, std::sin(v * 40)));
}

Rgba Night(float u, float v) {
    // Radii are in widths: 0.0009 to 0.0024 is about 1 to 2.6 pixels at 1080 across.
    static const auto stars = Scatter(104, 160, 0.0009f, 0.0024f, 0.35f, 0.8f);
    Rgba c = Vertical(0x121936, 0x2B366C, v);
    const float moon = Length(u - 0.78f, (v - 0.88f) * kUnitsY / kUnitsX);
    c = Lighten(c, 0.12f * (1 - Smooth(0.02f, 0.3f, moon)));
    return Lighten(c, SoftDots(stars, u, v, 0.0012f));
}

Rgba Lavender(float u, float v) {
    Rgba c = Vertical(0x554684, 0x8B7BBE, v);
    const float stripe = std::sin((u + v * kUnitsY / kUnitsX) * 14);
    return Lighten(c, 0.045f * Smooth(0.3f, 0.9f, stripe));
}

Rgba Sand(float u, float v) {
    Rgba c = Vertical(0x6E5240, 0xAA8566, v);
    // Scaling v by the aspect keeps the cells square, 18 across and 32 up. The distance to the
    // nearest whole grid point then draws a dot there.
    const float gu = u * 18, gv = v * 18 * kUnitsY / kUnitsX;
    const float du = gu - std::round(gu), dv = gv - std::round(gv);
    return Lighten(c, 0.08f * (1 - Smooth(0.08f, 0.12f, Length(du, dv))));
}

Rgba Sky(float u, float v) {
    static const auto clouds = [] {
        std::vector<Dot> all;
        Random rng(107);
        for (int k = 0; k < 5; ++k) {
            const float cu = Uniform(rng), cv = 0.15f + 0.8f * Uniform(rng);
            // Six puffs in a row make one cloud, from 0.15 left of its centre to 0.15 right. The
            // remainders vary height and size without more random draws: radii run 0.05, 0.11,
            // 0.08 and repeat.
            for (int i = 0; i < 6; ++i)
                all.push_back(
                    {cu + (i - 2.5f) * 0.06f, cv + 0.012f * ((i * 7) % 3), 0.05f + 0.03f * ((i * 5) % 3), 0.1f});
        }
        return all;
    }();
    return Lighten(Vertical(0x3F6AA8, 0x86B9E0, v), SoftDots(clouds, u, v, 0.03f));
}

Rgba Forest(float u, float v) {
    Rgba c = Vertical(0x10332F, 0x2C6857, v);
    // The rays fan out from (-0.2, 1.1), outside the top left corner, so their meeting point is
    // never in view.
    const float angle = std::atan2(1.1f - v, u + 0.2f);
    const float rays = Smooth(0.4f, 1.0f, std::sin(angle * 22)) * Smooth(0.0f, 0.9f, v);
    return Lighten(c, 0.05f * rays);
}

Rgba Rose(float u, float v) {
    const float r = Length(u - 0.5f, (v - 0.6f) * kUnitsY / kUnitsX);
    Rgba c = Lerp(Hex(0xA85476), Hex(0x4F2850), Smooth(0.0f, 1.1f, r));
    return Lighten(c, 0.035f * Smooth(0.5f, 1.0f, std::sin(r * 40)));
}

Rgba Slate(float u, float v) {
    Rgba c = Vertical(0x2B3748, 0x53647C, v);
    // A faint triangular lattice: three families of lines sixty degrees apart.
    const float x = u, y = v * kUnitsY / kUnitsX, spacing = 0.11f;
    float line = 1;
    for (int k = 0; k < 3; ++k) {
        const float a = k * kPi / 3;
        const float t = (x * std::cos(a) + y * std::sin(a)) / spacing;
        // The distance to the nearest line of this family, turned back into widths; the minimum
        // keeps the closest of the three.
        line = std::min(line, std::abs(t - std::round(t)) * spacing);
    }
    return Lighten(c, 0.05f * (1 - Smooth(0.0015f, 0.004f, line)));
}

// Behind the board (the middle of the picture) every background turns towards a quiet grey of
// middle-dark lightness: liquids span every lightness and hue, and a saturated blue, teal or violet
// there would hide the liquid of its own colour. Each picture keeps its colour above and below.
Rgba Calmed(Rgba c, float v) {
    const float band = Smooth(0.12f, 0.32f, v) * (1.0f - Smooth(0.68f, 0.9f, v));
    const float grey = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    const Rgba neutral = Lerp(Rgba{grey, grey, grey, 1}, Rgba{kCalmGrey, kCalmGrey, kCalmGrey + 0.02f, 1}, kCalmPull);
    return Lerp(c, neutral, kCalmAmount * band);
}

constexpr int kBackgroundJpegQuality = 90;
// The order sets the file names: entry 0 becomes "bg 1.jpg". Moving an entry changes which picture
// a number shows.
constexpr Painter kBackgrounds[10] = {Dusk, Lagoon, Sunset, Night, Lavender, Sand, Sky, Forest, Rose, Slate};

}  // namespace

void WriteBackgroundArt(const fs::path& dir) {
    ParallelFor(10, 0, [&](std::size_t i) {
        Canvas c(kWidth, kHeight, 100.0f);
        const Painter paint = kBackgrounds[i];
        c.Draw(
            c.Bounds(),
            [&](float x, float y) {
                const float u = x / kUnitsX + 0.5f, v = y / kUnitsY + 0.5f;
                Rgba col = paint(u, v);
                // A light vignette keeps the eye on the middle, where the bottles stand.
                const float edge = Length(u - 0.5f, (v - 0.5f) * 0.7f);
                col = Lerp(col, Hex(0x000000), 0.18f * Smooth(0.35f, 0.8f, edge));
                col = Calmed(col, v);
                col.a = 1;
                return col;
            },
            1);
        // Opaque and photographic: JPEG at quality 90 is a seventh of the PNG's bytes, within three
        // levels of every pixel of the gradients (no banding, the patterns stay crisp).
        const std::string name = "bg " + std::to_string(i + 1) + ".jpg";
        WriteSprite(c, dir / "Images/Background" / name, kBackgroundJpegQuality);
        Canvas icon = c.Downsample(5);
        icon.SetPixelsPerUnit(100.0f);
        WriteSprite(icon, dir / "Images/BackgroundItem" / name, kBackgroundJpegQuality);
    });
}

void WriteArt(const fs::path& dir) {
    WriteBottleArt(dir);
    WriteInterfaceArt(dir);
    WriteSymbolArt(dir);
    WriteBackgroundArt(dir);
}

}  // namespace Vialora::Content

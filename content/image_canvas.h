#pragma once
// A float RGBA canvas addressed in world units, for drawing the game's sprites in code.
//
// Drawing takes a function of a world point returning a straight-alpha colour; it is sampled on an
// ss x ss grid inside every pixel and averaged, which is all the anti-aliasing we need for flat art.
// The world origin sits at the sprite's pivot, so a shape drawn at y = 0 lands on the pivot line
// the game uses to place the sprite.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Vialora::Content {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;  // straight alpha, sRGB-encoded, 0..1
};

inline constexpr Rgba kClear{0, 0, 0, 0};

inline Rgba Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}
inline Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }
inline Rgba Lerp(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Straight-alpha "over": what a flat layer `top` painted on `bottom` looks like.
Rgba Over(Rgba top, Rgba bottom);

struct Box {
    float x0, y0, x1, y1;  // world units
};

class Canvas {
public:
    // pivotX/pivotY: where the world origin sits, as a fraction of the image from the lower left.
    Canvas(int width, int height, float pixelsPerUnit, float pivotX = 0.5f, float pivotY = 0.5f);

    int Width() const { return _width; }
    int Height() const { return _height; }
    float PixelsPerUnit() const { return _ppu; }
    float PivotX() const { return _pivotX; }
    float PivotY() const { return _pivotY; }
    // Moves the world origin without touching the pixels (a sprite reused with another pivot).
    void SetPivot(float pivotX, float pivotY) {
        _pivotX = pivotX;
        _pivotY = pivotY;
    }
    // Same for the scale: art drawn in convenient units, shipped at the ppu the game expects.
    void SetPixelsPerUnit(float pixelsPerUnit) { _ppu = pixelsPerUnit; }
    // The whole image in world units.
    Box Bounds() const;

    // Paints colour(x, y) over the canvas inside `area`, supersampled ss x ss per pixel.
    template <class ColourAt>
    void Draw(const Box& area, ColourAt&& colour, int ss = 4);

    // Paints `inside(x, y) ? colour : nothing`.
    template <class Inside>
    void Fill(const Box& area, Inside&& inside, Rgba colour, int ss = 4) {
        Draw(
            area, [&](float x, float y) { return inside(x, y) ? colour : kClear; }, ss);
    }

    // Composites another canvas of the same size over this one.
    void Over(const Canvas& top);
    // Multiplies every pixel's alpha by `factor`.
    void Fade(float factor);
    // A smaller copy: every factor x factor block of pixels averaged (premultiplied).
    Canvas Downsample(int factor) const;
    // Rescales to any size by area averaging (premultiplied); used for icons of odd sizes.
    Canvas Resized(int width, int height, float pixelsPerUnit) const;

    Rgba Pixel(int x, int y) const;  // y counted from the top row
    std::vector<std::uint8_t> Rgba8() const;
    std::vector<std::uint8_t> EncodePng() const;

private:
    void Blend(int px, int py, float r, float g, float b, float a);  // premultiplied source

    int _width, _height;
    float _ppu, _pivotX, _pivotY;
    std::vector<float> _data;  // premultiplied RGBA, rows from the top
};

template <class ColourAt>
void Canvas::Draw(const Box& area, ColourAt&& colour, int ss) {
    const float ox = _pivotX * _width, oy = _pivotY * _height;
    const int i0 = std::max(0, static_cast<int>(std::floor(area.x0 * _ppu + ox)));
    const int i1 = std::min(_width - 1, static_cast<int>(std::ceil(area.x1 * _ppu + ox)));
    // Rows count down from the top; world y grows up.
    const int j0 = std::max(0, static_cast<int>(std::floor(_height - (area.y1 * _ppu + oy))));
    const int j1 = std::min(_height - 1, static_cast<int>(std::ceil(_height - (area.y0 * _ppu + oy))));
    const float inv = 1.0f / (ss * ss);
    for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int v = 0; v < ss; ++v) {
                const float y = (_height - j - (v + 0.5f) / ss - oy) / _ppu;
                for (int u = 0; u < ss; ++u) {
                    const float x = (i + (u + 0.5f) / ss - ox) / _ppu;
                    const Rgba c = colour(x, y);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            if (a > 0) Blend(i, j, r * inv, g * inv, b * inv, a * inv);
        }
    }
}

// Writes the image in the format its extension names (".png", or ".jpg" at `jpegQuality` for opaque
// pictures), and a "<file>.meta.json" sidecar with its pixels-per-unit and pivot when either
// differs from what the resource store assumes (100 and the centre). Creates missing folders, and
// removes the same sprite in the other format, which would otherwise shadow or outlive it.
void WriteSprite(const Canvas& canvas, const std::filesystem::path& file, int jpegQuality = 90);
// The generated art's way to ship a sprite: at `pixelsPerUnit`, written as above.
inline void ShipSprite(Canvas canvas, const std::filesystem::path& file, float pixelsPerUnit = 100.0f) {
    canvas.SetPixelsPerUnit(pixelsPerUnit);
    WriteSprite(canvas, file);
}
// Same bytes on every run: no time stamps, no unordered containers.
void WriteFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
void WriteFile(const std::filesystem::path& file, const std::string& text);
// The whole file; empty when it cannot be read.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file);

}  // namespace Vialora::Content

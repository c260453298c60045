#pragma once
// The house style of the interface art: flat shapes with a soft gradient, an ink outline, a gloss
// on the upper part and a soft drop shadow. Shapes are drawn in design units of +-1 across the
// image and shipped at the pixels per unit the game expects.
#include "content/art_shapes.h"

namespace Vialora::Content::Style {

using namespace Shapes;

inline const Rgba kInk = Hex(0x2B2F4A);
inline const Rgba kWhite{1, 1, 1, 1};

// A square image spanning +-1 design units, centre pivot.
inline Canvas Square(int pixels) { return Canvas(pixels, pixels, pixels / 2.0f); }
inline Box All(const Canvas& c) { return c.Bounds(); }

template <class Distance>
void Shadow(Canvas& c, Distance&& d, float drop = 0.05f, float softness = 0.07f, float alpha = 0.28f) {
    Glow(
        c, All(c), [&](float x, float y) { return d(x, y + drop); }, Hex(0x10142A, alpha), softness);
}

// Fill with a vertical gradient from `top` (at y = y1) to `bottom` (y = y0), outline, gloss.
template <class Distance>
void Sticker(Canvas& c, Distance&& d, Rgba top, Rgba bottom, float y0, float y1, float outline = 0.045f,
             float gloss = 0.22f) {
    c.Draw(All(c), [&](float x, float y) {
        const float v = d(x, y);
        if (v > 0) return kClear;
        if (v > -outline) return kInk;
        Rgba col = Lerp(bottom, top, Clamp01((y - y0) / (y1 - y0)));
        // The gloss: the upper part of the shape, inset from the outline, lightened.
        const float mid = y0 + (y1 - y0) * 0.55f;
        if (y > mid && v < -outline * 2.2f) col = Lerp(col, kWhite, gloss * Smooth(mid, mid + 0.08f, y));
        return col;
    });
}

}  // namespace Vialora::Content::Style

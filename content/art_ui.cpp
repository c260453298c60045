// The screens' own art: panel frames, buttons, badges, the progress bar, level tiles, the icons on
// the buttons, the gift's ribbon and the win confetti. Same house style as the boosters and the
// gift box: an ink outline, a soft gradient, a gloss on the upper part and a soft drop shadow.
//
// Frames, buttons, the bar and the wells are drawn in pixels (one world unit a pixel) so their
// 9-slice borders are plain pixel counts; the game's style header names the same borders.
// Buttons, badges and the bar's fill are drawn in greys for the game to tint: one image serves
// every button colour, and the tint keeps the colours in one place.
#include <cmath>
#include <iterator>
#include <utility>

#include "content/art.h"
#include "content/art_style.h"
#include "content/parallel.h"

namespace Vialora::Content {

namespace {

using namespace Style;
namespace fs = std::filesystem;

Rgba Grey(float v, float a = 1.0f) { return {v, v, v, a}; }

// A canvas measured in pixels, origin in the centre.
Canvas Pixels(int w, int h) { return Canvas(w, h, 1.0f); }

// The counterpart of Shadow for canvases measured in pixels, where Shadow's defaults of a few
// hundredths would vanish. The colour's own alpha is replaced by the alpha argument.
template <class Distance>
void Drop(Canvas& c, Distance&& d, float drop, float soft, float alpha, Rgba colour = Hex(0x0A0E24)) {
    // Sampling at y + drop moves the shape down by drop pixels, because y points up.
    Glow(
        c, All(c), [&](float x, float y) { return d(x, y + drop); }, WithAlpha(colour, alpha), soft);
}

// --- frames -----------------------------------------------------------------------------------------

// The panel: an ink line, a light periwinkle rim, then deep indigo; 24 px of shadow around it.
Canvas Panel() {
    Canvas c = Pixels(256, 256);
    // The body ends 24 px from the image edge and its corners take another 52, so a slice border
    // needs at least 76 px to keep the curves out of the stretched part.
    auto body = [](float x, float y) { return RoundBox(x, y, 0, 0, 104, 104, 52); };
    Drop(c, body, 10, 22, 0.55f);
    c.Draw(All(c), [&](float x, float y) {
        const float d = body(x, y);
        if (d > 0) return kClear;
        // The bands are told apart by depth and tested from the outside in: 4 px of ink, rim down
        // to 15, a dark line to 18, then the fill. Swapping two tests would let a deeper band's
        // condition swallow a shallower one.
        if (d > -4) return Hex(0x1C2050);
        const float t = Clamp01((y + 104) / 208);
        if (d > -15) {
            Rgba rim = Lerp(Hex(0x5E6FD8), Hex(0xB4C4FF), t);
            // Brightens the outer 3 px of the rim, fading from 18% white at the top to nothing at
            // the bottom.
            if (d > -7) rim = Lerp(rim, kWhite, 0.18f * t);
            return rim;
        }
        if (d > -18) return Hex(0x161B4C);
        Rgba fill = Lerp(Hex(0x1E2664), Hex(0x34418F), t);
        // A faint sheen under the top rim.
        if (y > 60) fill = Lerp(fill, Hex(0x5566C0), 0.35f * Smooth(60, 86, y));
        return fill;
    });
    return c;
}

// A sunken well inside a panel: the level list's viewport, the coin counter, the bar's trough.
Canvas Well() {
    Canvas c = Pixels(128, 128);
    // No shadow is drawn here, so a margin of 4 px is enough; with the corner radius of 28 the
    // curves end 32 px from the image edge.
    auto body = [](float x, float y) { return RoundBox(x, y, 0, 0, 60, 60, 28); };
    c.Draw(All(c), [&](float x, float y) {
        const float d = body(x, y);
        if (d > 0) return kClear;
        if (d > -3) return Hex(0x0C1034, 0.9f);
        // The fill is translucent, so what lies behind the well tints it; the blends below mix the
        // alpha as well as the colour.
        Rgba fill = Hex(0x121A4C, 0.82f);
        // Light from above: the top inner edge is in shadow, the bottom one catches light.
        const float inner = -d - 3;
        // The first factor fades the shadow over 8 px of depth, the second over height, from
        // nothing at y = -20 to full at 20. Two pixels in at y = 40 it is at 75%, and along the
        // sides it dies away downwards.
        if (inner < 8) fill = Lerp(fill, Hex(0x070A26, 0.9f), (1 - inner / 8) * Smooth(-20, 20, y));
        // Smooth is given its edges in reverse on purpose: the divisor is negative, so the weight
        // rises as y falls, from 0 at -10 to 1 at -40.
        if (inner < 3) fill = Lerp(fill, Hex(0x5264C4, 0.9f), (1 - inner / 3) * Smooth(-10, -40, y));
        return fill;
    });
    return c;
}

// --- buttons ------------------------------------------------------------------------------------------

// A raised button face over its darker lip; `pressed` sinks the face onto the lip.
template <class Shape>
Canvas RaisedButton(int w, int h, Shape&& shape, float lip, bool pressed, float gloss = 0.55f) {
    Canvas c = Pixels(w, h);
    // Face and base lie half a lip above and below the centre, so a raised button shows a lip of
    // exactly that height. Pressed, the face drops by a whole lip onto the base. The canvas does
    // not change between the states, so exchanging the two images moves the face alone.
    const float faceY = pressed ? -lip / 2 : lip / 2;
    auto face = [&](float x, float y) { return shape(x, y - faceY); };
    auto base = [&](float x, float y) { return shape(x, y + lip / 2); };
    // The shadow follows the base, which stays put; pressing just makes it shorter and tighter.
    Drop(c, base, pressed ? 3 : 6, pressed ? 8 : 12, 0.45f);
    // A pressed face covers the base exactly, so painting the base would change nothing visible.
    if (!pressed) {
        PaintFlat(c, All(c), base, Grey(0.52f), Grey(0.16f), 4);
    }
    // Extent of the face, for the gradient.
    float top = 0, bottom = 0;
    // Walks down the centre column in whole pixels to the first sample on the face, and the next
    // loop walks up from below. For the raised Button this finds 63 and -53. The shape must cross
    // x = 0; otherwise both stay 0 and the gradient below is prevented from dividing by zero by
    // its lower limit of 1.
    for (float y = h / 2.0f; y > -h / 2.0f; y -= 1)
        if (face(0, y) <= 0) {
            top = y;
            break;
        }
    for (float y = -h / 2.0f; y < h / 2.0f; y += 1)
        if (face(0, y) <= 0) {
            bottom = y;
            break;
        }
    c.Draw(All(c), [&](float x, float y) {
        const float d = face(x, y);
        if (d > 0) return kClear;
        if (d > -4) return Grey(0.16f);
        const float t = Clamp01((y - bottom) / std::max(1.0f, top - bottom));
        Rgba col = Grey(0.74f + 0.22f * t);
        const float mid = bottom + (top - bottom) * 0.52f;
        // The gloss starts 9 px inside the face and the bright line of the next step ends at 7, so
        // a thin strip of plain grey separates them. The line is limited to the upper half, like
        // light from above.
        if (y > mid && d < -9) col = Lerp(col, kWhite, gloss * Smooth(mid, mid + 6, y));
        if (d > -7 && y > mid) col = Lerp(col, kWhite, 0.7f);
        return col;
    });
    return c;
}

Canvas Button(bool pressed) {
    // The face is 168 by 116 px with corners of 36, and a lip of 10 moves it between +5 and -5.
    return RaisedButton(
        192, 160, [](float x, float y) { return RoundBox(x, y, 0, 0, 84, 58, 36); }, 10, pressed);
}

Canvas RoundButton(bool pressed) {
    return RaisedButton(
        160, 160, [](float x, float y) { return Circle(x, y, 0, 0, 62); }, 9, pressed);
}

// A count badge: a tinted disc with a light ring.
Canvas Badge() {
    Canvas c = Pixels(96, 96);
    // The centre is 2 px above the middle, which gives the shadow more room below than above.
    auto disc = [](float x, float y) { return Circle(x, y, 0, 2, 40); };
    Drop(c, disc, 4, 8, 0.4f);
    c.Draw(All(c), [&](float x, float y) {
        const float d = disc(x, y);
        if (d > 0) return kClear;
        if (d > -3) return Grey(0.16f);
        // The light ring lies between 3 and 9 px of depth. The gloss starts at 12, so ring and
        // gloss do not run together.
        if (d > -9) return Grey(0.97f);
        const float t = Clamp01((y + 40) / 80);
        Rgba col = Grey(0.72f + 0.25f * t);
        if (y > 8 && d < -12) col = Lerp(col, kWhite, 0.45f * Smooth(8, 14, y));
        return col;
    });
    return c;
}

// The ribbon the gift's countdown and "FREE" sit on: a red band with folded ends.
Canvas Ribbon() {
    Canvas c = Pixels(256, 80);
    auto band = [](float x, float y) { return RoundBox(x, y, 0, 0, 104, 24, 8); };
    // The middle corner at x = +-112 cuts the notch into each tail. The inner edges at +-96 lie 8
    // px under the band, which ends at +-104, so the band has to be painted after the tails.
    auto tails = [](float x, float y) {
        const float l = Polygon(x, y, {{-124, 18}, {-96, 18}, {-96, -26}, {-124, -26}, {-112, -4}});
        const float r = Polygon(x, y, {{124, 18}, {96, 18}, {96, -26}, {124, -26}, {112, -4}});
        return std::min(l, r);
    };
    // The joint distance gives band and tails a single shadow, with no darker patch where they
    // overlap.
    Drop(
        c, [&](float x, float y) { return std::min(band(x, y), tails(x, y)); }, 4, 8, 0.4f);
    // On a pixel canvas the outline must be passed, as Sticker's default of 0.045 would be a small
    // fraction of a pixel.
    Sticker(c, tails, Hex(0xB8283E), Hex(0x8E1A2E), -26, 18, 3, 0);
    // Sticker ramps its gloss in over 0.08 units, here less than a tenth of a pixel, so the band
    // gets a crisp gloss edge at y = 2.4, which is 55% of the way up.
    Sticker(c, band, Hex(0xFF6B7E), Hex(0xD93250), -24, 24, 3, 0.3f);
    return c;
}

// --- the progress bar -----------------------------------------------------------------------------

// Small corners, so the fill sliding in under a rectangular mask never shows past the trough.
Canvas BarTrack() {
    Canvas c = Pixels(96, 48);
    auto body = [](float x, float y) { return RoundBox(x, y, 0, 0, 44, 20, 10); };
    c.Draw(All(c), [&](float x, float y) {
        const float d = body(x, y);
        if (d > 0) return kClear;
        if (d > -3) return Hex(0x0C1034);
        // Depth counted from the inside of the 3 px outline; the shadow fades over 7 px of it and
        // is confined to the upper part by height.
        const float inner = -d - 3;
        Rgba fill = Hex(0x141C52);
        if (inner < 7) fill = Lerp(fill, Hex(0x060924), (1 - inner / 7) * Smooth(-12, 12, y));
        return fill;
    });
    return c;
}

Canvas BarFill() {
    Canvas c = Pixels(96, 48);
    // As wide as the trough but 3 px lower at top and bottom, which is the thickness of the
    // trough's outline, so that line stays visible above and below the fill.
    auto body = [](float x, float y) { return RoundBox(x, y, 0, 0, 44, 17, 8); };
    c.Draw(All(c), [&](float x, float y) {
        const float d = body(x, y);
        if (d > 0) return kClear;
        if (d > -2) return Grey(0.45f);
        const float t = Clamp01((y + 17) / 34);
        Rgba col = Grey(0.72f + 0.28f * t);
        // A stripe with hard edges between y = 3 and 11, kept 5 px away from the shape's edge.
        if (y > 3 && y < 11 && d < -5) col = Lerp(col, kWhite, 0.5f);
        return col;
    });
    return c;
}

// --- level tiles --------------------------------------------------------------------------------------

struct TileLook {
    // top and bottom are the ends of the face's gradient and lip is the colour of the base below
    // it, written as 0xRRGGBB. The rows in WriteScreenArt fill these fields by position.
    std::uint32_t top, bottom, lip;
    bool glow;
};

Canvas Tile(const TileLook& look) {
    Canvas c = Pixels(160, 160);
    auto shape = [](float x, float y) { return RoundBox(x, y, 0, 0, 64, 60, 26); };
    // The face sits 5 px above the centre and the base 5 below, which shows 10 px of lip. The
    // gradient further down relies on this: the face runs from -55 to 65, hence the 55 and the
    // 120.
    auto face = [&](float x, float y) { return shape(x, y - 5); };
    auto base = [&](float x, float y) { return shape(x, y + 5); };
    // The glow reaches 12 px from the face, up to y = 77 of 80, so it fits the canvas. It is
    // painted first, to stay behind the tile.
    if (look.glow) Glow(c, All(c), face, Hex(0xFFF0A0, 0.9f), 12);
    Drop(c, base, 5, 10, 0.45f);
    PaintFlat(c, All(c), base, Hex(look.lip), kInk, 4);
    c.Draw(All(c), [&](float x, float y) {
        const float d = face(x, y);
        if (d > 0) return kClear;
        if (d > -4) return kInk;
        const float t = Clamp01((y + 55) / 120);
        Rgba col = Lerp(Hex(look.bottom), Hex(look.top), t);
        if (y > 8 && d < -9) col = Lerp(col, kWhite, 0.22f * Smooth(8, 14, y));
        if (d > -7 && y > 8) col = Lerp(col, kWhite, 0.35f);
        return col;
    });
    return c;
}

// --- icons ---------------------------------------------------------------------------------------------

float Rotated(float (*shape)(float, float), float x, float y, float degrees) {
    // Turns the sample backwards, so the shape appears turned counter-clockwise by the given
    // degrees.
    const float a = degrees * kPi / 180, ca = std::cos(a), sa = std::sin(a);
    return shape(x * ca + y * sa, -x * sa + y * ca);
}

float PauseGlyph(float x, float y) {
    return std::min(RoundBox(x, y, -0.26f, 0, 0.15f, 0.56f, 0.08f), RoundBox(x, y, 0.26f, 0, 0.15f, 0.56f, 0.08f));
}

// The upright tooth that GearGlyph repeats. It starts at 0.42, inside the gear's disc of radius
// 0.5, so it stays attached after rotation.
float Tooth(float x, float y) { return RoundBox(x, y, 0, 0.58f, 0.14f, 0.16f, 0.05f); }

float GearGlyph(float x, float y) {
    float d = Circle(x, y, 0, 0, 0.5f);
    for (int i = 0; i < 8; ++i) d = std::min(d, Rotated(Tooth, x, y, 45.0f * i));
    // The hole is cut last, from disc and teeth together.
    return std::max(d, -Circle(x, y, 0, 0, 0.2f));
}

float HomeGlyph(float x, float y) {
    const float roof = Polygon(x, y, {{0, 0.7f}, {0.74f, 0.04f}, {-0.74f, 0.04f}}) - 0.04f;
    const float body = RoundBox(x, y, 0, -0.28f, 0.5f, 0.4f, 0.06f);
    // The door reaches down to -0.7, past the wall's foot at -0.68, so the cut opens through the
    // bottom edge instead of leaving a sliver.
    const float door = RoundBox(x, y, 0, -0.44f, 0.14f, 0.26f, 0.05f);
    return std::max(std::min(roof, body), -door);
}

float RestartGlyph(float x, float y) {
    // Runs counter-clockwise from the left, under the bottom and up to about 77 degrees, which
    // leaves the upper left open for the arrowhead.
    const float arc = Arc(x, y, 0, -0.02f, 0.5f, 0.13f, -kPi, 1.35f);
    const float ex = 0.5f * std::cos(1.35f), ey = -0.02f + 0.5f * std::sin(1.35f);
    // Placed at the arc's end, about (0.11, 0.47), with its tip to the left, the direction in
    // which the arc is travelling. The angle 1.35 appears in the arc and in both coordinates, and
    // the three must agree.
    const float head = Polygon(x, y, {{ex - 0.3f, ey}, {ex + 0.12f, ey + 0.3f}, {ex + 0.12f, ey - 0.3f}}) - 0.02f;
    return std::min(arc, head);
}

float SkipGlyph(float x, float y) {
    // The triangles share x = -0.12, and growing each by 0.04 makes them overlap, so they join
    // into one shape under a single outline.
    const float a = Polygon(x, y, {{-0.62f, 0.48f}, {-0.12f, 0}, {-0.62f, -0.48f}}) - 0.04f;
    const float b = Polygon(x, y, {{-0.12f, 0.48f}, {0.38f, 0}, {-0.12f, -0.48f}}) - 0.04f;
    const float bar = RoundBox(x, y, 0.55f, 0, 0.1f, 0.52f, 0.05f);
    return std::min({a, b, bar});
}

float LevelsGlyph(float x, float y) {
    // Starts further away than any real distance, so the first square always replaces it. A
    // spacing of 0.44 with half sizes of 0.16 leaves gaps of 0.12.
    float d = 1e9f;
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) d = std::min(d, RoundBox(x, y, i * 0.44f, j * 0.44f, 0.16f, 0.16f, 0.06f));
    return d;
}

float ShareGlyph(float x, float y) {
    const float dots =
        std::min({Circle(x, y, 0.42f, 0.46f, 0.2f), Circle(x, y, -0.42f, 0, 0.2f), Circle(x, y, 0.42f, -0.46f, 0.2f)});
    const float links =
        std::min(Segment(x, y, -0.42f, 0, 0.42f, 0.46f, 0.07f), Segment(x, y, -0.42f, 0, 0.42f, -0.46f, 0.07f));
    return std::min(dots, links);
}

float StarGlyph(float x, float y) { return Polygon(x, y, StarPoints(0, -0.04f, 5, 0.74f, 0.33f)) - 0.04f; }

float Speaker(float x, float y) {
    const float box = RoundBox(x, y, -0.5f, 0, 0.16f, 0.2f, 0.04f);
    const float cone = Polygon(x, y, {{-0.42f, 0.2f}, {-0.06f, 0.52f}, {-0.06f, -0.52f}, {-0.42f, -0.2f}}) - 0.03f;
    return std::min(box, cone);
}

float SoundGlyph(float x, float y) {
    // Both waves are centred on the cone's wide edge at x = -0.06 and open about 52 degrees up and
    // down.
    return std::min({Speaker(x, y), Arc(x, y, -0.06f, 0, 0.3f, 0.07f, -0.9f, 0.9f),
                     Arc(x, y, -0.06f, 0, 0.58f, 0.07f, -0.9f, 0.9f)});
}

float MusicGlyph(float x, float y) {
    const float heads =
        std::min(Ellipse(x, y, -0.36f, -0.46f, 0.22f, 0.17f), Ellipse(x, y, 0.4f, -0.34f, 0.22f, 0.17f));
    const float stems =
        std::min(RoundBox(x, y, -0.18f, 0.06f, 0.055f, 0.5f, 0.02f), RoundBox(x, y, 0.58f, 0.18f, 0.055f, 0.5f, 0.02f));
    // The beam's ends at -0.235 and 0.635 are the outer edges of the two stems, so the corners
    // line up; moving a stem means moving the beam too.
    const float beam = Polygon(x, y, {{-0.235f, 0.56f}, {0.635f, 0.68f}, {0.635f, 0.46f}, {-0.235f, 0.34f}});
    return std::min({heads, stems, beam});
}

float VibrationGlyph(float x, float y) {
    const float phone =
        std::max(RoundBox(x, y, 0, 0, 0.28f, 0.52f, 0.1f), -RoundBox(x, y, 0, 0.04f, 0.11f, 0.3f, 0.03f));
    float waves = 1e9f;
    // Mirrors the zigzag by flipping the sign of x alone. Its three strokes share their end
    // points, which gives round joints.
    for (float s : {-1.0f, 1.0f}) {
        waves = std::min(waves, Segment(x, y, s * 0.5f, 0.3f, s * 0.62f, 0.1f, 0.07f));
        waves = std::min(waves, Segment(x, y, s * 0.62f, 0.1f, s * 0.5f, -0.1f, 0.07f));
        waves = std::min(waves, Segment(x, y, s * 0.5f, -0.1f, s * 0.62f, -0.3f, 0.07f));
    }
    return std::min(phone, waves);
}

float EyeGlyph(float x, float y) {
    // The overlap of two large discs shifted up and down: 0.84 - 0.52 gives a half height of 0.32,
    // and the corners lie at about x = +-0.66.
    const float almond = std::max(Circle(x, y, 0, -0.52f, 0.84f), Circle(x, y, 0, 0.52f, 0.84f));
    const float lid = std::max(almond, -std::max(Circle(x, y, 0, -0.6f, 0.7f), Circle(x, y, 0, 0.6f, 0.7f)));
    return std::min(lid, Circle(x, y, 0, 0, 0.27f));
}

float CloseGlyph(float x, float y) {
    return std::min(Segment(x, y, -0.42f, -0.42f, 0.42f, 0.42f, 0.13f),
                    Segment(x, y, -0.42f, 0.42f, 0.42f, -0.42f, 0.13f));
}

float VideoGlyph(float x, float y) {
    const float body = RoundBox(x, y, -0.16f, 0, 0.46f, 0.36f, 0.1f);
    const float lens = Polygon(x, y, {{0.3f, 0}, {0.74f, 0.32f}, {0.74f, -0.32f}}) - 0.03f;
    const float play = Polygon(x, y, {{-0.3f, 0.18f}, {-0.3f, -0.18f}, {0.0f, 0}});
    // The play mark is cut from body and lens together, so it shows whatever is behind the icon.
    return std::max(std::min(body, lens), -play);
}

float CheckGlyph(float x, float y) {
    return std::min(Segment(x, y, -0.5f, 0.02f, -0.14f, -0.36f, 0.13f),
                    Segment(x, y, -0.14f, -0.36f, 0.52f, 0.4f, 0.13f));
}

// A white glyph with an ink line and a cool shade below, so it reads on any button colour.
Canvas WhiteIcon(float (*glyph)(float, float)) {
    // The glyph must be negative inside and should stay within about +-0.7, the range of the
    // gradient; beyond it the end colours simply continue.
    Canvas c = Square(128);
    Shadow(c, glyph, 0.06f, 0.08f, 0.35f);
    Sticker(c, glyph, kWhite, Hex(0xD6DEF5), -0.7f, 0.7f, 0.055f, 0);
    return c;
}

Canvas GoldStar() {
    Canvas c = Square(128);
    // The same shadow as in WhiteIcon, so the star matches its neighbours in weight while keeping
    // its own colours.
    Shadow(c, StarGlyph, 0.06f, 0.08f, 0.35f);
    Sticker(c, StarGlyph, Hex(0xFFF08A), Hex(0xF5A623), -0.7f, 0.7f, 0.07f, 0.25f);
    return c;
}

// --- win particles -------------------------------------------------------------------------------

// White, for the particle colour to tint: a curled paper strip, a square and a four-point glint.
Canvas ConfettiStrip() {
    Canvas c(48, 24, 100);
    c.Draw(All(c), [](float x, float y) {
        // Shifting y by a sine bends the strip: across its width of 0.4 that is about 1.9 waves.
        // The bend adds 0.02 to the half height of 0.07, still inside the canvas at 0.12.
        const float d = RoundBox(x, y + 0.02f * std::sin(x * 30), 0, 0, 0.2f, 0.07f, 0.03f);
        if (d > 0) return kClear;
        return Grey(0.8f + 0.2f * Clamp01((y + 0.07f) / 0.14f));
    });
    return c;
}

Canvas ConfettiSquare() {
    Canvas c(32, 32, 100);
    c.Draw(All(c), [](float x, float y) {
        const float d = RoundBox(x, y, 0, 0, 0.12f, 0.12f, 0.03f);
        if (d > 0) return kClear;
        // Splits the square along its diagonal into a white upper right and a greyer lower left,
        // like a fold; the particle's tint keeps the difference.
        return Grey(x + y > 0 ? 1.0f : 0.82f);
    });
    return c;
}

Canvas Sparkle() {
    Canvas c(64, 64, 100);
    auto glint = [](float x, float y) {
        const float ax = std::abs(x), ay = std::abs(y);
        // Zero on a star with hollow sides: the tips lie 0.3 out on the axes, but on the diagonals
        // it reaches only 0.075. The value is not a distance, so it is tested for its sign with
        // Fill and should not go to Glow or Sticker, which measure widths with it.
        return std::sqrt(ax) + std::sqrt(ay) - std::sqrt(0.3f);
    };
    Glow(
        c, All(c), [](float x, float y) { return Circle(x, y, 0, 0, 0.04f); }, Grey(1.0f, 0.6f), 0.16f);
    c.Fill(
        All(c), [&](float x, float y) { return glint(x, y) <= 0; }, kWhite);
    return c;
}

}  // namespace

void WriteScreenArt(const fs::path& dir) {
    using Maker = Canvas (*)();
    // The plus sign turns a lambda without captures into a plain function pointer, the type of the
    // pair's first member. Such a lambda cannot hold state, so settings like the pressed flag or
    // the tile colours are written into its body.
    const std::pair<Maker, const char*> images[] = {
        {Panel, "UI/panel"},
        {Well, "UI/well"},
        {+[] { return Button(false); }, "UI/button"},
        {+[] { return Button(true); }, "UI/button_pressed"},
        {+[] { return RoundButton(false); }, "UI/button_round"},
        {+[] { return RoundButton(true); }, "UI/button_round_pressed"},
        {Badge, "UI/badge"},
        {Ribbon, "UI/ribbon"},
        {BarTrack, "UI/bar_track"},
        {BarFill, "UI/bar_fill"},
        {+[] {
             return Tile({0x7DB2FF, 0x3D6FE0, 0x24449E, false});
         },
         "UI/tile_open"},
        {+[] {
             return Tile({0xFFE27A, 0xF59A1E, 0xB0600E, true});
         },
         "UI/tile_current"},
        {+[] {
             return Tile({0x6A7396, 0x4A5274, 0x2E3450, false});
         },
         "UI/tile_locked"},
        {+[] {
             return Tile({0x86E07A, 0x34A852, 0x1E6E34, false});
         },
         "UI/tile_done"},
        {+[] { return WhiteIcon(PauseGlyph); }, "UI/icon_pause"},
        {+[] { return WhiteIcon(GearGlyph); }, "UI/icon_settings"},
        {+[] { return WhiteIcon(HomeGlyph); }, "UI/icon_home"},
        {+[] { return WhiteIcon(RestartGlyph); }, "UI/icon_restart"},
        {+[] { return WhiteIcon(SkipGlyph); }, "UI/icon_skip"},
        {+[] { return WhiteIcon(LevelsGlyph); }, "UI/icon_levels"},
        {+[] { return WhiteIcon(ShareGlyph); }, "UI/icon_share"},
        {GoldStar, "UI/icon_rate"},
        {+[] { return WhiteIcon(SoundGlyph); }, "UI/icon_sound"},
        {+[] { return WhiteIcon(MusicGlyph); }, "UI/icon_music"},
        {+[] { return WhiteIcon(VibrationGlyph); }, "UI/icon_vibration"},
        {+[] { return WhiteIcon(EyeGlyph); }, "UI/icon_blind"},
        {+[] { return WhiteIcon(CloseGlyph); }, "UI/icon_close"},
        {+[] { return WhiteIcon(VideoGlyph); }, "UI/icon_video"},
        {+[] { return WhiteIcon(CheckGlyph); }, "UI/icon_check"},
        {ConfettiStrip, "Effect/confetti_strip"},
        {ConfettiSquare, "Effect/confetti_square"},
        {Sparkle, "Effect/sparkle"},
    };
    // The table is only read and each job owns its canvas, so the images can be made in any order.
    // The count comes from the table, so a new image needs just a row with a name not yet in use.
    ParallelFor(std::size(images), 0, [&](std::size_t i) {
        Canvas c = images[i].first();
        // The pixel-drawn pieces ship at the default 100 px per unit like every UI image; the
        // particles are drawn at that already.
        ShipSprite(std::move(c), dir / "Images" / (std::string(images[i].second) + ".png"));
    });
}

}  // namespace Vialora::Content

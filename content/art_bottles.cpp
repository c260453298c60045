// Bottle skins, their surfaces, and the small liquid sprites the bottle template uses.
#include <cmath>
#include <string>

#include "content/art.h"
#include "content/art_geometry.h"
#include "content/art_shapes.h"
#include "content/palette.h"
#include "content/parallel.h"
#include "content/random.h"

namespace Vialora::Content {

namespace {

using namespace Shapes;
namespace fs = std::filesystem;

const Rgba kWhite{1, 1, 1, 1};
const Rgba kOutline = Hex(0x22314A);

// Signed distance to the boundary of {y0 <= y <= y1, |x| <= f(y)}, exact within `band` (beyond it
// only the sign is right). The top edge counts only from |x| = topFrom outwards, which leaves the
// mouth of the bottle open.
template <class HalfWidth>
float ProfileDistance(float x, float y, HalfWidth&& f, float y0, float y1, float band, float topFrom) {
    const float ax = std::abs(x);
    const bool inside = y >= y0 && y <= y1 && ax < f(y);
    const bool closedTop = topFrom < f(y1);
    const bool nearEnds = std::abs(y - y0) < band || (closedTop && std::abs(y - y1) < band);
    // Steep shoulders make the horizontal gap overstate the distance by up to ~3x.
    if (!nearEnds && (y < y0 || y > y1 || std::abs(ax - f(y)) > 3 * band)) return inside ? -band : band;
    float best = band;
    for (float s = std::max(y0, y - band); s <= std::min(y1, y + band); s += 0.0025f)
        best = std::min(best, Length(ax - f(s), y - s));
    best = std::min(best, Length(std::max(0.0f, ax - f(y0)), y - y0));
    if (closedTop) {
        const float dx = ax < topFrom ? topFrom - ax : std::max(0.0f, ax - f(y1));
        best = std::min(best, Length(dx, y - y1));
    }
    return inside ? -best : best;
}

float OuterDistance(const BottleGeometry& g, float x, float y) {
    return ProfileDistance(
        x, y, [&](float s) { return g.OuterHalfWidth(s); }, g.Shape().BottomY(), g.Shape().TopY(), 0.04f,
        g.MouthHalfWidth());
}

float CavityDistance(const BottleGeometry& g, float x, float y) {
    return ProfileDistance(
        x, y, [&](float s) { return g.InnerHalfWidth(s); }, 0.0f, g.Shape().TopY(), 0.04f, 1e9f);
}

Canvas BottleCanvas() {
    return Canvas(kBottleCanvasWidth, kBottleCanvasHeight, kBottlePixelsPerUnit, kBottlePivotX, kBottlePivotY);
}

// Highlights ride on the profile (x measured in cavity half-widths), so they bend round shoulders.
float HighlightAlpha(const BottleGeometry& g, float x, float y) {
    const BottleShape& s = g.Shape();
    const float hw = g.InnerHalfWidth(y);
    if (hw <= 0) return 0;
    const float u = x / hw;
    const float along = Smooth(0.12f, 0.45f, y) * (1 - Smooth(s.rimY - 0.35f, s.rimY - 0.05f, y));
    const float left = 1 - Smooth(0.05f, 0.1f, std::abs(u + 0.66f));
    const float right = 1 - Smooth(0.02f, 0.045f, std::abs(u - 0.6f));
    return along * (0.42f * left + 0.2f * right);
}

Rgba FrontAt(const BottleGeometry& g, float x, float y) {
    const BottleShape& s = g.Shape();
    const float dOut = OuterDistance(g, x, y);
    if (dOut > 0) return kClear;
    const Rgba tint = Hex(s.tint);
    Rgba c = kClear;
    if (!g.InCavity(x, y)) {
        c = WithAlpha(tint, 0.36f);
        if (y >= 0 && CavityDistance(g, x, y) < 0.014f) c = Over(WithAlpha(kWhite, 0.5f), c);
        if (y > s.rimY - s.lipHeight) c = Over(WithAlpha(kWhite, 0.22f), c);
        if (y < 0)
            c = Over(WithAlpha(kWhite, 0.18f * Smooth(0.0f, -0.06f, y) * (1 - Smooth(0.1f, 0.4f, std::abs(x)))), c);
    } else {
        const float hw = std::max(1e-3f, g.InnerHalfWidth(y));
        // Glass seen edge-on near the walls reads a little denser.
        c = WithAlpha(tint, 0.12f * Smooth(0.72f, 1.0f, std::abs(x) / hw));
        c = Over(WithAlpha(kWhite, HighlightAlpha(g, x, y)), c);
    }
    if (dOut > -0.016f) c = Over(WithAlpha(kOutline, 0.55f), c);
    return c;
}

Rgba BackAt(const BottleGeometry& g, float x, float y) {
    if (!g.InCavity(x, y)) return kClear;
    const float hw = std::max(1e-3f, g.InnerHalfWidth(y));
    const float u = std::abs(x) / hw;
    const float backLight = 0.05f * (1 - Smooth(0.03f, 0.09f, std::abs(x / hw - 0.4f)));
    return WithAlpha(Hex(g.Shape().tint), 0.08f + 0.1f * Smooth(0.45f, 1.0f, u) + backLight);
}

// A cylinder lit from the upper left: a colour ramp across its width.
Rgba Cylinder(Rgba base, float u) {  // u from -1 (left) to 1 (right)
    const float light = 1 - Smooth(0.0f, 0.55f, std::abs(u + 0.35f));
    const float dark = Smooth(0.35f, 1.0f, u) * 0.35f + Smooth(0.7f, 1.0f, -u) * 0.2f;
    Rgba c = Lerp(base, kWhite, 0.28f * light);
    return Lerp(c, Hex(0x1A1410), dark);
}

void DrawCork(Canvas& c, const BottleGeometry& g, bool domed) {
    const BottleShape& s = g.Shape();
    const float m = g.MouthHalfWidth();
    const float bottom = s.rimY - 0.16f, top = s.TopY() + 0.2f;
    const float hwTop = m + 0.025f, hwBottom = m - 0.01f;
    const Rgba cork = Hex(0xC9995F);
    Random grain(0xC0C4 + static_cast<std::uint64_t>(m * 1000));
    std::vector<Point> pores;
    for (int i = 0; i < 40; ++i) {
        const float px = (static_cast<float>(grain.Below(1000)) / 500 - 1) * hwTop;
        const float py = bottom + (top - bottom) * static_cast<float>(grain.Below(1000)) / 1000;
        pores.push_back({px, py});
    }
    const float dome = domed ? std::min(0.09f, hwTop * 0.6f) : 0.0f;
    auto inside = [&](float x, float y) {
        if (y < bottom || y > top + dome) return false;
        const float t = (y - bottom) / (top - bottom);
        const float hw = hwBottom + (hwTop - hwBottom) * std::min(1.0f, t);
        if (y > top)
            return std::abs(x) < hwTop * std::sqrt(std::max(0.0f, 1 - ((y - top) / dome) * ((y - top) / dome)));
        const float r = 0.03f;  // rounded upper corners
        if (!domed && y > top - r && std::abs(x) > hw - r) return Length(std::abs(x) - (hw - r), y - (top - r)) < r;
        return std::abs(x) < hw;
    };
    c.Draw(Around(0, (bottom + top) / 2, hwTop + 0.02f, (top - bottom) / 2 + dome + 0.02f), [&](float x, float y) {
        if (!inside(x, y)) return kClear;
        Rgba col = Cylinder(cork, x / hwTop);
        for (const Point& p : pores)
            if (Length((x - p.x) * 1.0f, (y - p.y) * 1.6f) < 0.012f) col = Lerp(col, Hex(0x6E4A2A), 0.55f);
        if (!domed && y > top - 0.035f) col = Lerp(col, kWhite, 0.15f);  // the cut top catches light
        // The line where the cork meets the rim.
        if (std::abs(y - s.TopY()) < 0.008f) col = Lerp(col, Hex(0x3B2A1A), 0.5f);
        return col;
    });
}

void DrawStopper(Canvas& c, const BottleGeometry& g) {
    const BottleShape& s = g.Shape();
    const float m = g.MouthHalfWidth();
    const float bottom = s.rimY - 0.18f, top = s.TopY() + 0.19f;
    const Rgba rubber = Hex(0xE06A5A);
    c.Draw(Around(0, (bottom + top) / 2, m + 0.1f, (top - bottom) / 2 + 0.02f), [&](float x, float y) {
        if (y < bottom || y > top) return kClear;
        const float t = (y - bottom) / (top - bottom);
        const float hw = (m - 0.03f) + 0.09f * t;
        const float r = 0.045f;
        if (y > top - r && std::abs(x) > hw - r && Length(std::abs(x) - (hw - r), y - (top - r)) > r) return kClear;
        if (std::abs(x) > hw) return kClear;
        Rgba col = Cylinder(rubber, x / hw);
        if (std::abs(y - (top - 0.07f)) < 0.006f) col = Lerp(col, Hex(0x7A2A22), 0.35f);
        return col;
    });
}

void DrawScrewLid(Canvas& c, const BottleGeometry& g) {
    const BottleShape& s = g.Shape();
    const float hw = g.OuterHalfWidth(s.rimY) + 0.03f;
    const float bottom = s.rimY - 0.22f, top = s.TopY() + 0.07f;
    const Rgba metal = Hex(0xE2B350);
    c.Draw(Around(0, (bottom + top) / 2, hw + 0.02f, (top - bottom) / 2 + 0.02f), [&](float x, float y) {
        const float d = RoundBox(x, y, 0, (bottom + top) / 2, hw, (top - bottom) / 2, 0.04f);
        if (d > 0) return kClear;
        Rgba col = Cylinder(metal, x / hw);
        // Knurled ridges on the side band.
        const float ridge = std::cos(x / hw * kPi * 9);
        if (y < top - 0.06f) col = Lerp(col, Hex(0x7A5412), 0.12f * (ridge * 0.5f + 0.5f));
        if (y > top - 0.06f) col = Lerp(col, kWhite, 0.18f);
        if (d > -0.012f) col = Lerp(col, Hex(0x5C3F0C), 0.5f);
        return col;
    });
}

void DrawWaxSeal(Canvas& c, const BottleGeometry& g) {
    const BottleShape& s = g.Shape();
    const float rim = g.OuterHalfWidth(s.rimY) + 0.02f, neck = g.MouthHalfWidth() + 0.05f;
    const float bottom = s.rimY - 0.09f, shoulder = s.TopY() + 0.02f, top = s.TopY() + 0.24f;
    const Rgba wax = Hex(0xA2365E);
    // Two drips of different lengths running down from the seal.
    const Point drips[2] = {{-rim * 0.5f, bottom - 0.11f}, {rim * 0.4f, bottom - 0.06f}};
    c.Draw(Around(0, (bottom + top) / 2 - 0.05f, rim + 0.03f, (top - bottom) / 2 + 0.12f), [&](float x, float y) {
        // The wax hugs the cork above the rim and spreads over the rim below.
        const float band = RoundBox(x, y, 0, (bottom + shoulder) / 2, rim, (shoulder - bottom) / 2, 0.04f);
        const float cap = RoundBox(x, y, 0, (shoulder + top) / 2 - 0.02f, neck, (top - shoulder) / 2 + 0.02f, 0.08f);
        float d = std::min(band, cap);
        for (const Point& p : drips) d = std::min(d, Segment(x, y, p.x, bottom, p.x, p.y, 0.026f));
        if (d > 0) return kClear;
        Rgba col = Cylinder(wax, x / rim);
        if (d > -0.01f) col = Lerp(col, Hex(0x4A1028), 0.45f);
        return col;
    });
}

void DrawLiquidPreview(Canvas& c, const BottleGeometry& g, int skin) {
    const auto& palette = NormalPalette();
    const int layers[6][3] = {{5, 7, 2}, {3, 1, 0}, {4, 6, 2}, {0, 2, 3}, {6, 7, 4}, {10, 5, 7}};
    const float unit = kColumnHeight / 4, top = unit * 3;
    auto colour = [&](int i) {
        const auto& p = palette[layers[skin][i]];
        return Rgba{p[0], p[1], p[2], 1};
    };
    const float e = 0.07f;
    c.Draw(Around(0, top / 2, 0.6f, top / 2 + e), [&](float x, float y) {
        if (!g.InCavity(x, y)) return kClear;
        const float hw = g.InnerHalfWidth(top);
        if (Ellipse(x, y, 0, top, hw, e) < 0) return Lerp(colour(2), kWhite, 0.3f);
        if (y > top) return kClear;
        const int i = std::min(2, static_cast<int>(y / unit));
        Rgba col = colour(i);
        return Lerp(col, Hex(0x000000), 0.12f * Smooth(0.5f, 1.0f, std::abs(x) / g.InnerHalfWidth(y)));
    });
}

}  // namespace

BottleImages DrawBottle(int skin) {
    const BottleGeometry& g = Skin(skin);
    BottleImages out{BottleCanvas(), BottleCanvas(), BottleCanvas(), BottleCanvas()};
    const Box all = out.front.Bounds();
    out.front.Draw(all, [&](float x, float y) { return FrontAt(g, x, y); });
    out.back.Draw(all, [&](float x, float y) { return BackAt(g, x, y); });
    out.mask.Fill(
        all, [&](float x, float y) { return g.InCavity(x, y); }, kWhite);
    switch (g.Shape().cap) {
        case CapStyle::Cork:
        case CapStyle::RoundCork:
        case CapStyle::SealedCork:
            // A cork sits inside the neck, so the glass is drawn over it.
            DrawCork(out.close, g, g.Shape().cap == CapStyle::RoundCork);
            out.close.Over(out.front);
            if (g.Shape().cap == CapStyle::SealedCork) DrawWaxSeal(out.close, g);
            break;
        case CapStyle::Stopper:
            DrawStopper(out.close, g);
            out.close.Over(out.front);
            break;
        case CapStyle::ScrewLid:
            out.close.Over(out.front);
            DrawScrewLid(out.close, g);
            break;
    }
    return out;
}

namespace {
// The rim line (the ellipse's widest row) sits on the pivot: a surface placed at a height meets the
// glass exactly there.
constexpr float kSurfaceRimY = 0.0f;

float SurfaceHalfHeight(float halfWidth) { return 0.07f * halfWidth / 0.45f; }
}  // namespace

Canvas DrawSurface(int skin, int capacity, int units) {
    const BottleGeometry& g = Skin(skin);
    // A hair wider than the cavity; the mask trims it, and no gap opens at the wall.
    const float hw = g.InnerHalfWidth(units * kColumnHeight / capacity) + 0.006f;
    const float hh = SurfaceHalfHeight(hw);
    auto even = [](float units) { return 2 * static_cast<int>(std::ceil(units * kBottlePixelsPerUnit / 2)) + 4; };
    Canvas c(even(2 * hw), even(2 * hh), kBottlePixelsPerUnit, 0.5f, 0.5f);
    c.Fill(
        c.Bounds(), [&](float x, float y) { return Ellipse(x, y, 0, kSurfaceRimY, hw, hh) < 0; }, kWhite);
    return c;
}

float SurfaceRimOffset(int, int, int) { return kSurfaceRimY; }

namespace {

void WriteLiquidSprites(const fs::path& dir) {
    // Layer block: one unit square, pivot on its lower edge, tinted and stretched by code.
    Canvas block(64, 64, 64, 0.5f, 0.0f);
    block.Fill(
        block.Bounds(), [](float, float) { return true; }, kWhite, 1);
    WriteSprite(block, dir / "Images/Liquid/block.png");

    // Pour stream: 0.1 wide, hanging from its top edge; soft sides so it does not look cut out.
    Canvas stream(20, 64, kBottlePixelsPerUnit, 0.5f, 1.0f);
    stream.Draw(stream.Bounds(), [](float x, float) {
        const float a = 1 - Smooth(0.035f, 0.05f, std::abs(x));
        return WithAlpha(kWhite, a);
    });
    WriteSprite(stream, dir / "Images/Liquid/stream.png");

    // The stream's leading end: a disc with the stream's soft rim, drawn at the stream's width.
    Canvas streamEnd(20, 20, kBottlePixelsPerUnit);
    streamEnd.Draw(streamEnd.Bounds(), [](float x, float y) {
        return WithAlpha(kWhite, 1 - Smooth(-0.015f, 0.0f, Circle(x, y, 0, 0, 0.05f)));
    });
    WriteSprite(streamEnd, dir / "Images/Liquid/stream_end.png");

    // The ripple on a filling layer: a row of low rounded crests, 0.25 units apart, over a band that
    // reaches below the surface line (hidden there by the layer of the same colour). Two units wide
    // so that, slid by up to one crest, it still spans any cavity; the glass trims it.
    Canvas ripple(400, 24, kBottlePixelsPerUnit, 0.5f, 8.0f / 24.0f);
    ripple.Draw(ripple.Bounds(), [](float x, float y) {
        const float crest = 0.04f * (0.5f + 0.5f * std::cos(x * 2.0f * 3.14159265f / 0.25f));
        return WithAlpha(kWhite, 1 - Smooth(crest - 0.006f, crest, y));
    });
    WriteSprite(ripple, dir / "Images/Liquid/ripple.png");

    // Splash where the stream meets the liquid it falls into: a low crown of drops over a soft
    // swell, white so the stream's colour tints it; pivot at the surface line.
    Canvas splash(96, 48, kBottlePixelsPerUnit, 0.5f, 0.3f);
    splash.Draw(splash.Bounds(), [](float x, float y) {
        const float swell = 1 - Smooth(-0.01f, 0.012f, Ellipse(x, y, 0, 0, 0.2f, 0.045f));
        float drops = 0;
        for (int i = 0; i < 5; ++i) {
            const float dx = (i - 2) * 0.075f, dy = 0.05f + 0.035f * (2 - std::abs(i - 2));
            drops = std::max(drops, 1 - Smooth(-0.004f, 0.006f, Circle(x, y, dx, dy, 0.018f)));
        }
        return WithAlpha(kWhite, Clamp01(std::max(swell * 0.9f, drops)));
    });
    WriteSprite(splash, dir / "Images/Liquid/splash.png");

    Canvas bubble(32, 32, kBottlePixelsPerUnit);
    bubble.Draw(bubble.Bounds(), [](float x, float y) {
        const float d = Circle(x, y, 0, 0, 0.06f);
        if (d > 0.008f) return kClear;
        const float rim = 1 - Smooth(0.0f, 0.02f, std::abs(d + 0.006f));
        const float glint = 1 - Smooth(0.006f, 0.014f, Circle(x, y, -0.022f, 0.022f, 0.0f));
        const float body = d < 0 ? 0.22f : 0.0f;
        return WithAlpha(kWhite,
                         std::clamp(std::max({body, 0.85f * rim, glint}), 0.0f, 1.0f) * (1 - Smooth(0.0f, 0.008f, d)));
    });
    WriteSprite(bubble, dir / "Images/Liquid/bubble.png");

    // Bottom-pour marker: an amber badge with a downward chevron.
    Canvas marker(96, 96, kBottlePixelsPerUnit);
    const Box all = marker.Bounds();
    Glow(
        marker, all, [](float x, float y) { return Circle(x, y, 0, -0.01f, 0.2f); }, Hex(0x000000, 0.25f), 0.035f);
    Paint(
        marker, all, [](float x, float y) { return Circle(x, y, 0, 0, 0.2f); },
        [](float, float y) { return Lerp(Hex(0xFFC94A), Hex(0xF08A1C), Smooth(0.2f, -0.2f, y)); }, kWhite, 0.022f);
    PaintFlat(
        marker, all,
        [](float x, float y) {
            const float a = Segment(x, y, -0.09f, 0.04f, 0, -0.05f, 0.03f);
            const float b = Segment(x, y, 0.09f, 0.04f, 0, -0.05f, 0.03f);
            const float stem = Segment(x, y, 0, 0.11f, 0, -0.03f, 0.03f);
            return std::min({a, b, stem});
        },
        kWhite);
    WriteSprite(marker, dir / "Images/Bottle/marker_bottom.png");

    // Particles of the full-bottle effect, white so each particle's own colour tints them. A spark:
    // a hot core in a soft glow. A star: four long points and four short ones, with a halo.
    Canvas spark(48, 48, 200.0f);
    spark.Draw(spark.Bounds(), [](float x, float y) {
        const float r = Length(x, y);
        const float core = 1 - Smooth(0.02f, 0.045f, r);
        const float glow = 0.55f * (1 - Smooth(0.0f, 0.115f, r));
        return WithAlpha(kWhite, Clamp01(std::max(core, glow)));
    });
    WriteSprite(spark, dir / "Images/Effect/spark.png");

    Canvas star(64, 64, 200.0f);
    star.Draw(star.Bounds(), [](float x, float y) {
        const float r = Length(x, y), a = std::atan2(y, x);
        const float points = std::pow(std::abs(std::cos(2.0f * a)), 6.0f),
                    minor = std::pow(std::abs(std::sin(2.0f * a)), 8.0f);
        const float reach = 0.05f + 0.1f * points + 0.045f * minor;
        const float body = 1 - Smooth(reach - 0.012f, reach + 0.004f, r);
        const float halo = 0.3f * (1 - Smooth(0.0f, 0.15f, r));
        return WithAlpha(kWhite, Clamp01(std::max(body, halo)));
    });
    WriteSprite(star, dir / "Images/Effect/star.png");
}

}  // namespace

Canvas DrawBottleWithLiquid(const BottleImages& images, int skin) {
    Canvas icon = images.back;
    DrawLiquidPreview(icon, Skin(skin), skin);
    icon.Over(images.front);
    return icon;
}

void WriteBottleArt(const fs::path& dir) {
    ParallelFor(kSkinCount, 0, [&](std::size_t job) {
        const int skin = static_cast<int>(job);
        const std::string n = std::to_string(skin + 1);
        BottleImages images = DrawBottle(skin);
        const fs::path base = dir / "Images/Bottle";
        WriteSprite(images.front, base / ("bottle-" + n + "_front.png"));
        WriteSprite(images.back, base / ("bottle-" + n + "_back.png"));
        WriteSprite(images.mask, base / ("bottle-" + n + "_mask.png"));
        WriteSprite(images.close, base / ("bottle-" + n + "_close.png"));

        Canvas small = DrawBottleWithLiquid(images, skin).Downsample(2);
        small.SetPivot(0.5f, 0.5f);
        WriteSprite(small, dir / "Images/BottleItem" / ("bottle-" + n + ".png"));

        for (int capacity = 1; capacity <= kMaxSurfaceCapacity; ++capacity)
            for (int units = 1; units <= capacity; ++units)
                WriteSprite(DrawSurface(skin, capacity, units), dir / "Images/Surface" / ("bottle-" + n) /
                                                                    std::to_string(capacity) /
                                                                    (std::to_string(units) + ".png"));
    });
    WriteLiquidSprites(dir);
}

}  // namespace Vialora::Content

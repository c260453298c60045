// Booster icons, lock, tick, coin, the tutorial hand and arrow, and the colour-blind symbols.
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

// A plain bottle silhouette for icons: body, shoulder and neck.
float IconBottle(float x, float y, float cx, float cy, float scale) {
    // Moves the point into the bottle's own space, where the body is 0.6 wide and centred on x =
    // 0. The division means scale must not be zero.
    x = (x - cx) / scale;
    y = (y - cy) / scale;
    const float body = RoundBox(x, y, 0, -0.2f, 0.3f, 0.52f, 0.14f);
    const float neck = RoundBox(x, y, 0, 0.46f, 0.13f, 0.2f, 0.04f);
    const float shoulder = Polygon(x, y, {{-0.3f, 0.2f}, {0.3f, 0.2f}, {0.13f, 0.42f}, {-0.13f, 0.42f}});
    // The smallest of the three distances joins the parts. They overlap (the body ends at 0.32,
    // the shoulder starts at 0.2 and the neck at 0.26), so no outline appears at the joints.
    // Multiplying by scale turns the result back into canvas units, so the ink width in
    // IconBottleDrawn stays the same at any size.
    return std::min({body, neck, shoulder}) * scale;
}

// Paints the shadow, then outline, liquid and empty glass in one pass by depth below the edge,
// then the shine on top. The order matters, since later passes cover earlier ones.
void IconBottleDrawn(Canvas& c, float cx, float cy, float scale, Rgba liquid) {
    auto shape = [&](float x, float y) { return IconBottle(x, y, cx, cy, scale); };
    Shadow(c, shape);
    c.Draw(All(c), [&](float x, float y) {
        const float d = shape(x, y);
        if (d > 0) return kClear;
        if (d > -0.045f) return kInk;
        // Height in the bottle's own units, so the liquid surface stays at 0.05 on the bottle
        // wherever the icon places it and whatever its scale.
        const float ly = (y - cy) / scale;
        if (ly < 0.05f) {
            // The liquid darkens with depth below the bottle's centre: at ly = -0.5 it is mixed 5%
            // towards black, and above 0 not at all.
            Rgba col = Lerp(liquid, Hex(0x000000), 0.1f * Clamp01(-ly));
            // A lighter band between 0.045 and 0.09 inside the edge, right next to the ink.
            if (d > -0.09f) col = Lerp(col, kWhite, 0.12f);
            return col;
        }
        return Hex(0xE8F1FF);
    });
    // Glass shine along the left side.
    PaintFlat(
        c, All(c),
        [&](float x, float y) {
            // Offsets and radius are all multiplied by scale so the shine keeps its place on the
            // glass. It runs from -0.45 to 0.12 and so crosses the liquid surface at 0.05.
            return Segment(x, y, cx - 0.17f * scale, cy - 0.45f * scale, cx - 0.17f * scale, cy + 0.12f * scale,
                           0.035f * scale);
        },
        Hex(0xFFFFFF, 0.55f));
}

Canvas Hint() {
    Canvas c = Square(192);
    // Rays behind the bulb.
    for (int i = 0; i < 7; ++i) {
        // Seven rays fan over the upper half, from 9 to 171 degrees in steps of 27, so the fourth
        // points straight up. They share the globe's centre (0, 0.18) and start at radius 0.62,
        // clear of the globe's 0.46.
        const float a = kPi * (0.05f + 0.9f * i / 6.0f);
        const float ca = std::cos(a), sa = std::sin(a);
        auto ray = [&](float x, float y) {
            return Segment(x, y, 0.62f * ca, 0.18f + 0.62f * sa, 0.82f * ca, 0.18f + 0.82f * sa, 0.05f);
        };
        Sticker(c, ray, Hex(0xFFE27A), Hex(0xFFC93C), -1, 1, 0.035f, 0);
    }
    // Globe and neck are one shape, so the shadow and the sticker treat them as a single outline.
    // The neck's top corners lie inside the globe, which hides the seam.
    auto bulb = [](float x, float y) {
        const float globe = Circle(x, y, 0, 0.18f, 0.46f);
        const float neck = Polygon(x, y, {{-0.24f, -0.12f}, {0.24f, -0.12f}, {0.19f, -0.4f}, {-0.19f, -0.4f}});
        return std::min(globe, neck);
    };
    Shadow(c, bulb);
    Sticker(c, bulb, Hex(0xFFF2A8), Hex(0xFFC22E), -0.4f, 0.64f);
    // The filament, a soft glow of the warm centre.
    PaintFlat(
        c, All(c),
        [](float x, float y) {
            return std::min(Segment(x, y, -0.1f, 0.02f, -0.04f, 0.2f, 0.03f),
                            Segment(x, y, 0.1f, 0.02f, 0.04f, 0.2f, 0.03f));
        },
        Hex(0xE08A1E));
    // The screw's top edge is at -0.56 + 0.17 = -0.39, just above the neck's lower end at -0.4, so
    // the two overlap slightly. It is painted after the bulb to cover that end.
    auto screw = [](float x, float y) { return RoundBox(x, y, 0, -0.56f, 0.2f, 0.17f, 0.06f); };
    Sticker(c, screw, Hex(0xC9D3E3), Hex(0x7C8AA5), -0.73f, -0.39f, 0.045f, 0.15f);
    // Two slanted thread lines, each rising 0.04 from left to right. The loop's y is the line's
    // height, so the lambda calls its sample height yy.
    for (float y : {-0.5f, -0.62f})
        PaintFlat(
            c, All(c), [&](float x, float yy) { return Segment(x, yy, -0.15f, y, 0.15f, y + 0.04f, 0.018f); },
            Hex(0x5A6784));
    return c;
}

Canvas Undo() {
    Canvas c = Square(192);
    // The arc runs counter-clockwise from -1.2 to 2.6 radians, about -69 to 149 degrees, which
    // leaves the gap at the lower left.
    auto arrow = [](float x, float y) {
        const float arc = Arc(x, y, 0.05f, -0.05f, 0.5f, 0.13f, -1.2f, 2.6f);
        // Arrowhead at the arc's upper-left end, pointing down-left.
        const float ex = 0.05f + 0.5f * std::cos(2.6f), ey = -0.05f + 0.5f * std::sin(2.6f);
        // The head is placed relative to (ex, ey), about (-0.38, 0.21), which repeats the arc's
        // centre, radius and end angle. Change those in both places, or the head comes away from
        // the arc.
        const float head =
            Polygon(x, y, {{ex - 0.34f, ey + 0.04f}, {ex + 0.22f, ey + 0.26f}, {ex + 0.02f, ey - 0.34f}});
        return std::min(arc, head);
    };
    Shadow(c, arrow);
    Sticker(c, arrow, Hex(0x7FC8FF), Hex(0x2F7FE0), -0.7f, 0.6f);
    return c;
}

Canvas Bottom() {
    Canvas c = Square(192);
    IconBottleDrawn(c, -0.05f, 0.22f, 0.95f, Hex(0xF5782F));
    // The head starts at -0.5 and the stem reaches down to -0.56, so they overlap into one arrow.
    // The range given to Sticker, -0.84 to -0.08, is the arrow's tip and the stem's top; keep it
    // in step when moving the arrow.
    auto arrow = [](float x, float y) {
        const float stem = RoundBox(x, y, 0.42f, -0.32f, 0.09f, 0.24f, 0.04f);
        const float head = Polygon(x, y, {{0.18f, -0.5f}, {0.66f, -0.5f}, {0.42f, -0.84f}});
        return std::min(stem, head);
    };
    Shadow(c, arrow);
    Sticker(c, arrow, Hex(0xFFC24D), Hex(0xF07C1A), -0.84f, -0.08f);
    return c;
}

Canvas Expand() {
    Canvas c = Square(192);
    IconBottleDrawn(c, -0.14f, 0.12f, 0.95f, Hex(0x4FB5F0));
    // Painted after the bottle, so the badge covers the bottle's side where they overlap.
    auto badge = [](float x, float y) { return Circle(x, y, 0.46f, -0.46f, 0.34f); };
    Shadow(c, badge);
    Sticker(c, badge, Hex(0x8EE07A), Hex(0x3EAA4B), -0.8f, -0.12f);
    PaintFlat(
        c, All(c),
        [](float x, float y) {
            // Two crossed bars form the plus. They repeat the badge's centre (0.46, -0.46) and
            // have to move with it.
            return std::min(RoundBox(x, y, 0.46f, -0.46f, 0.19f, 0.055f, 0.05f),
                            RoundBox(x, y, 0.46f, -0.46f, 0.055f, 0.19f, 0.05f));
        },
        kWhite);
    return c;
}

Canvas Lock() {
    Canvas c = Square(128);
    // Above y = 0.12 this is half a ring of radius 0.34; below it, two straight legs at the same
    // distance from the middle. Both formulas give the same value at y = 0.12, so there is no
    // step. The extra term ends the legs by y = -0.19.
    auto shackle = [](float x, float y) {
        if (y > 0.12f) return std::abs(Length(x, y - 0.12f) - 0.34f) - 0.09f;
        return std::abs(std::abs(x) - 0.34f) + std::max(0.0f, -0.1f - y) - 0.09f;
    };
    Shadow(c, shackle);
    Sticker(c, shackle, Hex(0xDCE3EE), Hex(0x8793AB), -0.1f, 0.55f, 0.05f, 0.2f);
    // The body's top is at 0.14, above the ends of the shackle's legs, so it has to be painted
    // after the shackle to hide them.
    auto body = [](float x, float y) { return RoundBox(x, y, 0, -0.32f, 0.62f, 0.46f, 0.14f); };
    Shadow(c, body);
    Sticker(c, body, Hex(0xFFD66B), Hex(0xE79A1F), -0.78f, 0.14f, 0.06f);
    PaintFlat(
        c, All(c),
        [](float x, float y) {
            return std::min(Circle(x, y, 0, -0.24f, 0.12f),
                            Polygon(x, y, {{-0.06f, -0.26f}, {0.06f, -0.26f}, {0.09f, -0.55f}, {-0.09f, -0.55f}}));
        },
        Hex(0x6B4410));
    return c;
}

Canvas Tick() {
    Canvas c = Square(128);
    auto disc = [](float x, float y) { return Circle(x, y, 0, 0, 0.82f); };
    Shadow(c, disc, 0.04f, 0.06f, 0.22f);
    Sticker(c, disc, Hex(0x7EDB6A), Hex(0x2E9E46), -0.82f, 0.82f, 0.07f);
    PaintFlat(
        c, All(c),
        [](float x, float y) {
            // Both strokes share the point (-0.1, -0.28) and the same radius, so their round ends
            // merge into a smooth corner.
            return std::min(Segment(x, y, -0.38f, 0.02f, -0.1f, -0.28f, 0.1f),
                            Segment(x, y, -0.1f, -0.28f, 0.42f, 0.34f, 0.1f));
        },
        kWhite);
    return c;
}

Canvas Coin() {
    Canvas c = Square(128);
    auto disc = [](float x, float y) { return Circle(x, y, 0, 0, 0.86f); };
    Shadow(c, disc, 0.04f, 0.06f, 0.22f);
    Sticker(c, disc, Hex(0xFFE27A), Hex(0xE89A1C), -0.86f, 0.86f, 0.07f, 0.18f);
    PaintFlat(
        c, All(c), [](float x, float y) { return Ring(x, y, 0, 0, 0.62f, 0.035f); }, Hex(0xC87A12));
    // Computed once outside the lambda, because the lambda runs for many sample points. The tips
    // reach 0.42 from the star's centre, inside the ring's inner edge at 0.585.
    const auto star = StarPoints(0, -0.02f, 5, 0.42f, 0.18f);
    Sticker(
        c, [&](float x, float y) { return Polygon(x, y, star); }, Hex(0xFFF3B8), Hex(0xF6B73A), -0.45f, 0.42f, 0.035f,
        0);
    return c;
}

Canvas Hand() {
    // A pointing hand, index finger up; the fingertip is the touch point, near the top centre.
    Canvas c(200, 240, 100);
    const Box all = c.Bounds();
    auto hand = [](float x, float y) {
        const float palm = RoundBox(x, y, 0.02f, -0.26f, 0.4f, 0.34f, 0.18f);
        // The tip of this finger, (-0.15, 0.78 + 0.14 = 0.92), is the highest point of the hand.
        // Moving it moves the touch point within the image.
        const float index = Segment(x, y, -0.15f, -0.05f, -0.15f, 0.78f, 0.14f);
        const float middle = Segment(x, y, 0.1f, -0.05f, 0.12f, 0.16f, 0.13f);
        const float ring = Segment(x, y, 0.3f, -0.1f, 0.31f, 0.06f, 0.115f);
        const float thumb = Segment(x, y, -0.32f, -0.38f, -0.55f, -0.04f, 0.12f);
        // The wrist runs on under the cuff, so the cuff sits on the hand, not apart from it.
        const float wrist = RoundBox(x, y, 0.02f, -0.66f, 0.3f, 0.12f, 0.06f);
        return std::min({palm, index, middle, ring, thumb, wrist});
    };
    auto cuff = [](float x, float y) { return RoundBox(x, y, 0.02f, -0.74f, 0.44f, 0.19f, 0.07f); };
    Shadow(c, hand, 0.04f, 0.06f, 0.25f);
    // Painted directly instead of with Sticker, because the fill needs its own gradient and
    // creases. The skin lightens from y = -0.6, the bottom of the palm, to 0.9, near the
    // fingertip.
    c.Draw(all, [&](float x, float y) {
        const float d = hand(x, y);
        if (d > 0) return kClear;
        if (d > -0.05f) return Hex(0x6A3E26);
        Rgba skin = Lerp(Hex(0xF6B98C), Hex(0xFFE0C4), Clamp01((y + 0.6f) / 1.5f));
        // Creases between the folded fingers.
        for (float fx : {-0.02f, 0.21f})
            if (std::abs(x - fx) < 0.012f && y > -0.18f && y < 0.12f) skin = Lerp(skin, Hex(0x6A3E26), 0.6f);
        return skin;
    });
    // Painted last so that the cuff covers the lower end of the wrist.
    Sticker(c, cuff, Hex(0x6FB7FF), Hex(0x2F6FD8), -0.93f, -0.55f, 0.05f, 0.2f);
    return c;
}

Canvas Arrow() {
    Canvas c(120, 160, 100);
    // Points down: the stem spans -0.2 to 0.7, and the head overlaps it from -0.1 down to the tip
    // at -0.68.
    auto arrow = [](float x, float y) {
        const float stem = RoundBox(x, y, 0, 0.25f, 0.16f, 0.45f, 0.06f);
        const float head = Polygon(x, y, {{-0.46f, -0.1f}, {0.46f, -0.1f}, {0, -0.68f}});
        return std::min(stem, head);
    };
    Shadow(c, arrow);
    Sticker(c, arrow, Hex(0xFFE066), Hex(0xF5901E), -0.7f, 0.7f, 0.05f);
    return c;
}

}  // namespace

void WriteInterfaceIcons(const fs::path& dir) {
    using Maker = Canvas (*)();
    // Pairs a drawing function with its output path below Images, without the extension. A new
    // icon needs just another row, as the loop takes its count from the table.
    const std::pair<Maker, const char*> icons[] = {
        {Hint, "Booster/hint"},     {Undo, "Booster/undo"},  {Bottom, "Booster/bottom"},
        {Expand, "Booster/expand"}, {Lock, "UI/lock"},       {Tick, "UI/tick"},
        {Coin, "UI/coin"},          {Hand, "Tutorial/hand"}, {Arrow, "Tutorial/arrow"}};
    // Jobs share only the constant table and dir. Each draws on its own canvas and has its own
    // file name, so the names must stay unique.
    ParallelFor(std::size(icons), 0, [&](std::size_t i) {
        ShipSprite(icons[i].first(), dir / "Images" / (std::string(icons[i].second) + ".png"));
    });
}

namespace {

// The eleven symbols of the colour-blind mode, in design units of +-1.
float SymbolShape(int id, float x, float y) {
    // Distances below zero are inside the symbol. Subtracting a small number, as several cases do,
    // grows the shape by that much and rounds its corners.
    switch (id) {
        case 0: return Circle(x, y, 0, 0, 0.62f);
        case 1: return RoundBox(x, y, 0, 0, 0.56f, 0.56f, 0.08f);
        case 2: return Polygon(x, y, {{0, 0.7f}, {-0.7f, -0.52f}, {0.7f, -0.52f}}) - 0.03f;
        case 3: return Polygon(x, y, StarPoints(0, -0.03f, 5, 0.74f, 0.31f)) - 0.02f;
        case 4: return Polygon(x, y, {{0, 0.74f}, {0.56f, 0}, {0, -0.74f}, {-0.56f, 0}}) - 0.02f;
        case 5: return std::min(RoundBox(x, y, 0, 0, 0.64f, 0.2f, 0.05f), RoundBox(x, y, 0, 0, 0.2f, 0.64f, 0.05f));
        // Each circle is centred on the middle of an upper edge, (0.283, 0.183) on the right, and
        // its radius 0.4 is half the edge's length, 0.566 * 1.414 / 2. That is what makes the
        // lobes run smoothly into the lower edges.
        case 6: {  // heart: a diamond with a circle on each upper edge, meeting tangentially
            const float lobes = std::min(Circle(x, y, -0.283f, 0.183f, 0.4f), Circle(x, y, 0.283f, 0.183f, 0.4f));
            return std::min(lobes, Polygon(x, y, {{0, 0.466f}, {-0.566f, -0.1f}, {0, -0.666f}, {0.566f, -0.1f}}));
        }
        // Taking the larger of one distance and the negated other cuts the second circle out of
        // the first, leaving a crescent open to the upper right.
        case 7: return std::max(Circle(x, y, 0, 0, 0.64f), -Circle(x, y, 0.32f, 0.2f, 0.54f));  // moon
        // The tip is 0.96 above the circle's centre, twice the radius 0.48, so the tangent points
        // lie 60 degrees off vertical: x = 0.48 * 0.866 = 0.416 and y = -0.2 + 0.24 = 0.04.
        case 8: {  // drop: the point's sides are tangent to the round bottom
            const float round = Circle(x, y, 0, -0.2f, 0.48f);
            const float point = Polygon(x, y, {{0, 0.76f}, {-0.416f, 0.04f}, {0, -0.2f}, {0.416f, 0.04f}});
            return std::min(round, point);
        }
        // An inner radius of 0 makes StarPoints return a plain hexagon, and the turn of kPi / 6
        // gives it a flat top.
        case 9: return Polygon(x, y, StarPoints(0, 0, 6, 0.66f, 0, kPi / 6)) - 0.02f;
        case 10:
            return Polygon(x, y,
                           {{0.14f, 0.76f},
                            {-0.46f, -0.08f},
                            {-0.04f, -0.08f},
                            {-0.18f, -0.76f},
                            {0.46f, 0.1f},
                            {0.04f, 0.1f}}) -
                   0.02f;  // bolt
    }
    // An unknown id counts as outside everywhere, so its image would stay empty.
    return 1;
}

}  // namespace

void WriteSymbolArt(const fs::path& dir) {
    // The bound has to follow the cases in SymbolShape, and the id becomes the file name, so
    // reordering the cases changes which symbol each file holds.
    for (int id = 0; id <= 10; ++id) {
        Canvas c = Square(100);
        auto shape = [&](float x, float y) { return SymbolShape(id, x, y); };
        // White on the liquid; a soft dark rim keeps it readable on the light colours too.
        Glow(c, All(c), shape, Hex(0x141830, 0.45f), 0.12f);
        // Painted after the glow, which has full strength inside the shape as well and would
        // otherwise tint the white.
        PaintFlat(c, All(c), shape, kWhite);
        ShipSprite(c, dir / "Images/Symbols" / (std::to_string(id) + ".png"), 200.0f);
    }
}

}  // namespace Vialora::Content

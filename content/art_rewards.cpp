// Gift box frames, the monthly trophy cups and the calendar's day cells.
#include <cmath>
#include <iterator>

#include "content/art.h"
#include "content/art_style.h"
#include "content/parallel.h"

namespace Vialora::Content {

namespace {

using namespace Style;
namespace fs = std::filesystem;

// With y pointing up, positive degrees turn the point counter-clockwise about (cx, cy).
Point RotateAbout(float x, float y, float cx, float cy, float degrees) {
    const float a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
    const float dx = x - cx, dy = y - cy;
    return {cx + dx * c - dy * s, cy + dx * s + dy * c};
}

// One pose of the gift box: squash and stretch anchored on the floor, the lid lifting and turning
// about its right corner, and a glow rising from inside.
struct GiftPose {
    // sx and sy divide coordinates in Gift, so they must not be zero. lift is in canvas units,
    // tilt in degrees, and glow scales the opacity of the light from 0 to 1.
    float sx = 1, sy = 1, lift = 0, tilt = 0, glow = 0;
    int sparkles = 0;
};

// The order is the frame order: row 0 becomes frame1. The box first squashes and stretches with
// its area nearly kept (1.07 * 0.92 = 0.98), then from the fifth frame the lid opens and the light
// comes on.
constexpr GiftPose kGiftPoses[] = {
    {1.0f, 1.0f, 0.0f, 0, 0, 0},      {1.07f, 0.92f, 0.0f, 0, 0, 0},    {0.95f, 1.07f, 0.04f, 0, 0, 0},
    {1.03f, 0.97f, 0.0f, 0, 0, 0},    {1.0f, 1.0f, 0.18f, 8, 0.3f, 0},  {1.0f, 1.0f, 0.36f, 16, 0.6f, 3},
    {1.0f, 1.0f, 0.5f, 22, 0.85f, 6}, {1.0f, 1.0f, 0.56f, 25, 1.0f, 9},
};

Canvas Gift(const GiftPose& p) {
    Canvas c = Square(256);
    // Equal to the body's lower edge, -0.4 - 0.46, so the box stays on the floor in every pose.
    const float floor = -0.86f;
    // Maps a canvas point back to the unsquashed box, hence the division. A point on the floor
    // maps to itself. With sy = 0.92 the body's top at 0.06 is drawn at 0.92 * 0.92 - 0.86, about
    // -0.01.
    auto pose = [&](float x, float y) { return Point{x / p.sx, (y - floor) / p.sy + floor}; };
    // Centre height of the lid. With no lift its lower edge is at -0.01, overlapping the body's
    // top at 0.06.
    const float lidY = 0.12f + p.lift;
    // Undoes the squash first, then the tilt. Turning the sample point by -tilt makes the lid
    // appear turned by +tilt, so its left side rises. The pivot is at the lid's right end and
    // moves up with lift.
    auto lidLocal = [&](float x, float y) {
        const Point q = pose(x, y);
        return RotateAbout(q.x, q.y, 0.68f, lidY - 0.12f, -p.tilt);
    };

    // The light is painted before the box, so the body and lid cover it and it seems to come from
    // inside. The five rays span 45 to 135 degrees.
    if (p.glow > 0) {
        Glow(
            c, All(c), [&](float x, float y) { return Ellipse(x, y, 0, 0.1f, 0.5f, 0.3f); },
            Hex(0xFFF4B0, 0.85f * p.glow), 0.45f);
        for (int i = 0; i < 5; ++i) {
            const float a = kPi * (0.25f + 0.5f * i / 4.0f);
            PaintFlat(
                c, All(c),
                [&](float x, float y) {
                    return Segment(x, y, 0.25f * std::cos(a), 0.1f + 0.25f * std::sin(a), 0.9f * std::cos(a),
                                   0.1f + 0.9f * std::sin(a), 0.035f);
                },
                Hex(0xFFF1A0, 0.5f * p.glow));
        }
    }
    auto body = [&](float x, float y) {
        const Point q = pose(x, y);
        return RoundBox(q.x, q.y, 0, -0.4f, 0.6f, 0.46f, 0.08f);
    };
    Shadow(c, body);
    Sticker(c, body, Hex(0xFF7B8E), Hex(0xD93A5C), -0.86f, 0.06f);
    // The larger of the two distances keeps just the part of the body within 0.11 of its middle.
    // Testing q.x instead of x makes the ribbon squash with the box.
    auto bodyRibbon = [&](float x, float y) {
        const Point q = pose(x, y);
        return std::max(body(x, y), std::abs(q.x) - 0.11f);
    };
    Sticker(c, bodyRibbon, Hex(0xFFE27A), Hex(0xF2A93B), -0.86f, 0.06f, 0.04f, 0.1f);

    auto lid = [&](float x, float y) {
        const Point q = lidLocal(x, y);
        return RoundBox(q.x, q.y, 0, lidY, 0.68f, 0.13f, 0.06f);
    };
    // Uses the same local coordinates as the lid, so the bow lifts and turns with it.
    auto bow = [&](float x, float y) {
        const Point q = lidLocal(x, y);
        const float left = Ellipse(q.x, q.y, -0.2f, lidY + 0.24f, 0.22f, 0.12f);
        const float right = Ellipse(q.x, q.y, 0.2f, lidY + 0.24f, 0.22f, 0.12f);
        const float knot = Circle(q.x, q.y, 0, lidY + 0.2f, 0.09f);
        return std::min({left, right, knot});
    };
    // Comes after the body is painted, so the lid's shadow can fall on it. The bow goes before the
    // lid, which then covers the bow's underside.
    Shadow(c, lid, 0.03f);
    Sticker(c, bow, Hex(0xFFE27A), Hex(0xF2A93B), lidY + 0.1f, lidY + 0.36f, 0.04f, 0.15f);
    Sticker(c, lid, Hex(0xFF93A3), Hex(0xE04866), lidY - 0.13f, lidY + 0.13f);
    auto lidRibbon = [&](float x, float y) {
        const Point q = lidLocal(x, y);
        return std::max(lid(x, y), std::abs(q.x) - 0.11f);
    };
    Sticker(c, lidRibbon, Hex(0xFFE27A), Hex(0xF2A93B), lidY - 0.13f, lidY + 0.13f, 0.04f, 0.1f);

    // A sparkle's place depends on its index alone, so the three of frame 6 stay where they are
    // when frames 7 and 8 add more.
    for (int i = 0; i < p.sparkles; ++i) {
        const float a = 0.4f + i * 2.39996f;  // golden angle spreads them evenly
        const float r = 0.45f + 0.08f * (i % 3);
        // The absolute value folds the sparkles into the upper half, and 1.3 spreads them
        // sideways. For i = 0, r is 0.45 and the star lands at about (0.54, 0.53). These sx and sy
        // are positions, not the pose's scales.
        const float sx = r * std::cos(a) * 1.3f, sy = 0.35f + r * std::abs(std::sin(a));
        const auto star = StarPoints(sx, sy, 4, 0.09f - 0.01f * (i % 3), 0.03f);
        PaintFlat(
            c, All(c), [&](float x, float y) { return Polygon(x, y, star); }, Hex(0xFFFBE0));
    }
    return c;
}

struct CupLook {
    // Colours as 0xRRGGBB: light and dark shade the metal parts, gem the emblem.
    std::uint32_t light, dark, gem;
    int emblem;  // 0 star, 1 heart, 2 diamond, 3 circle
};

// Row order fixes the file names: row 0 is written as cup1.png and row 11 as cup12.png.
constexpr CupLook kCups[12] = {
    {0xFFE27A, 0xE0991C, 0xE8444F, 0}, {0xE6ECF5, 0x8E9BB3, 0x3F86E0, 2}, {0xF3B27A, 0xB8652E, 0x4FB36A, 1},
    {0xFFE27A, 0xE0991C, 0x8E55D6, 2}, {0x9FE3E0, 0x2E9EA5, 0xFFFFFF, 0}, {0xFFB3C7, 0xD9557B, 0xFFF1A6, 1},
    {0xC7B6FF, 0x6E52D6, 0xFFE27A, 3}, {0xA8E48B, 0x3E9E4B, 0xFFFFFF, 0}, {0xFFC58A, 0xE57A2E, 0xFFF3C4, 2},
    {0x9CC8FF, 0x2F6FD8, 0xFFE27A, 1}, {0xE6ECF5, 0x8E9BB3, 0xE8444F, 3}, {0xFFE27A, 0xE0991C, 0x2E9EA5, 1},
};

// r sets the overall size, with each kind drawn in proportion to it. A kind outside 0 to 2 falls
// through to the circle.
float Emblem(int kind, float x, float y, float cx, float cy, float r) {
    switch (kind) {
        case 0: return Polygon(x, y, StarPoints(cx, cy, 5, r, r * 0.45f));
        case 1: {
            const float lobes = std::min(Circle(x, y, cx - r * 0.45f, cy + r * 0.25f, r * 0.5f),
                                         Circle(x, y, cx + r * 0.45f, cy + r * 0.25f, r * 0.5f));
            return std::min(
                lobes,
                Polygon(x, y,
                        {{cx - r * 0.92f, cy + r * 0.1f}, {cx + r * 0.92f, cy + r * 0.1f}, {cx, cy - r * 0.95f}}));
        }
        case 2: return Polygon(x, y, {{cx, cy + r}, {cx + r * 0.75f, cy}, {cx, cy - r}, {cx - r * 0.75f, cy}});
        default: return Circle(x, y, cx, cy, r * 0.8f);
    }
}

Canvas Cup(const CupLook& look) {
    Canvas c = Square(256);
    const Rgba light = Hex(look.light), dark = Hex(look.dark);
    // The lower half of an ellipse, cut flat at the rim: the cut is an intersection, so nothing of
    // the bowl (or of its shadow) reaches past the ellipse's sides.
    auto bowl = [](float x, float y) { return std::max(Ellipse(x, y, 0, 0.74f, 0.56f, 0.86f), y - 0.74f); };
    // Taking the absolute value of x draws both handles from one formula: a ring of radius 0.2
    // around (0.5, 0.4), of which only the outer half, beyond 0.5, is kept.
    auto handles = [](float x, float y) {
        const float ring = std::abs(Length(std::abs(x) - 0.5f, y - 0.4f) - 0.2f) - 0.05f;
        return std::max(ring, 0.5f - std::abs(x));
    };
    auto stem = [](float x, float y) {
        const float neck = Polygon(x, y, {{-0.1f, -0.08f}, {0.1f, -0.08f}, {0.07f, -0.44f}, {-0.07f, -0.44f}});
        const float knot = Ellipse(x, y, 0, -0.22f, 0.13f, 0.06f);
        return std::min(neck, knot);
    };
    auto base = [](float x, float y) {
        return std::min(RoundBox(x, y, 0, -0.5f, 0.32f, 0.08f, 0.04f), RoundBox(x, y, 0, -0.68f, 0.44f, 0.1f, 0.04f));
    };
    // All parts joined, so the cup casts one shadow and its parts cast none on each other.
    auto all = [&](float x, float y) { return std::min({bowl(x, y), handles(x, y), stem(x, y), base(x, y)}); };
    Shadow(c, all);
    Sticker(c, handles, light, dark, 0.15f, 0.65f, 0.045f, 0.1f);
    Sticker(c, stem, light, dark, -0.44f, -0.08f, 0.045f, 0.1f);
    Sticker(c, base, Hex(0x6A5A8A), Hex(0x3A2F58), -0.78f, -0.42f, 0.045f, 0.15f);
    // The bowl comes after the handles and the stem to cover the stem's top: the bowl reaches down
    // to 0.74 - 0.86 = -0.12, while the stem starts at -0.08.
    Sticker(c, bowl, light, dark, -0.12f, 0.74f);
    // The rim: a light lip round a shaded opening, both inside the bowl's width.
    Sticker(
        c, [](float x, float y) { return Ellipse(x, y, 0, 0.74f, 0.56f, 0.085f); }, Lerp(light, kWhite, 0.3f), light,
        0.66f, 0.82f, 0.03f, 0.0f);
    PaintFlat(
        c, All(c), [](float x, float y) { return Ellipse(x, y, 0, 0.745f, 0.46f, 0.05f); }, Lerp(dark, light, 0.25f));
    // A long shine down the left of the bowl.
    PaintFlat(
        c, All(c), [](float x, float y) { return Segment(x, y, -0.34f, 0.58f, -0.3f, 0.2f, 0.045f); },
        Hex(0xFFFFFF, 0.45f));
    // Centred at 0.04, so its left side, at -0.18 or further right, stays clear of the shine. The
    // 0.14 to 0.58 given to Sticker is 0.36 plus and minus 0.22.
    auto emblem = [&](float x, float y) { return Emblem(look.emblem, x, y, 0.04f, 0.36f, 0.22f); };
    Sticker(c, emblem, Lerp(Hex(look.gem), kWhite, 0.3f), Hex(look.gem), 0.14f, 0.58f, 0.035f, 0.2f);
    return c;
}

Canvas DayCell(int kind) {  // 0 day, 1 done, 2 today, 3 locked
    Canvas c = Square(128);
    auto cell = [](float x, float y) { return RoundBox(x, y, 0, 0, 0.84f, 0.84f, 0.24f); };
    Shadow(c, cell, 0.04f, 0.05f, 0.18f);
    // kind indexes both tables unchecked, so it must be 0 to 3.
    const Rgba tops[4] = {Hex(0xFFFFFF), Hex(0x8EE07A), Hex(0xFFF6D8), Hex(0xD5DAE3)};
    const Rgba bottoms[4] = {Hex(0xE6EBF4), Hex(0x3EAA4B), Hex(0xFFE1A0), Hex(0xAEB6C6)};
    Sticker(c, cell, tops[kind], bottoms[kind], -0.84f, 0.84f, 0.05f, 0.12f);
    if (kind == 1) {  // a small tick in the corner leaves the middle to the day number
        PaintFlat(
            c, All(c), [](float x, float y) { return Circle(x, y, 0.5f, -0.5f, 0.24f); }, kWhite);
        PaintFlat(
            c, All(c),
            [](float x, float y) {
                return std::min(Segment(x, y, 0.39f, -0.5f, 0.47f, -0.59f, 0.045f),
                                Segment(x, y, 0.47f, -0.59f, 0.62f, -0.4f, 0.045f));
            },
            Hex(0x2E9E46));
    }
    // Today's cell gets an orange band lying 0.055 to 0.145 inside the cell's edge.
    if (kind == 2)
        PaintFlat(
            c, All(c), [&](float x, float y) { return std::abs(cell(x, y) + 0.1f) - 0.045f; }, Hex(0xF59A1E));
    if (kind == 3) {  // a small padlock in the corner
        PaintFlat(
            c, All(c),
            [](float x, float y) {
                // A ring of radius 0.1, cut at y = -0.42 so that only its upper half remains as
                // the shackle.
                const float shackle = std::max(std::abs(Length(x - 0.5f, y + 0.42f) - 0.1f) - 0.03f, -0.42f - y);
                return std::min(shackle, RoundBox(x, y, 0.5f, -0.56f, 0.16f, 0.12f, 0.04f));
            },
            Hex(0x6C7589));
    }
    return c;
}

// The highlight of a selected day that is completed: a ring only, so the green cell and its tick
// show through.
Canvas SelectRing() {
    Canvas c = Square(128);
    // Has to match the box in DayCell, or the ring will not follow the cell's edge.
    auto cell = [](float x, float y) { return RoundBox(x, y, 0, 0, 0.84f, 0.84f, 0.24f); };
    // The orange band runs from 0.11 inside the edge to 0.03 outside it. The pale band painted
    // next is narrower and has the same centre line, leaving orange on both sides.
    PaintFlat(
        c, All(c), [&](float x, float y) { return std::abs(cell(x, y) + 0.04f) - 0.07f; }, Hex(0xF59A1E));
    PaintFlat(
        c, All(c), [&](float x, float y) { return std::abs(cell(x, y) + 0.04f) - 0.025f; }, Hex(0xFFE1A0));
    return c;
}

// The glow behind a month's trophy once every day of the month is completed: soft light with rays.
Canvas RewardLight() {
    Canvas c = Square(256);
    Glow(
        c, All(c), [](float x, float y) { return Circle(x, y, 0, 0, 0.35f); }, Hex(0xFFF4B0, 0.9f), 0.55f);
    for (int i = 0; i < 12; ++i) {
        // Twelve rays, 30 degrees apart. They start at radius 0.3, inside the 0.35 where the glow
        // is at full strength, and reach past 0.9, where it has faded out.
        const float a = kPi * 2.0f * i / 12.0f;
        PaintFlat(
            c, All(c),
            [&](float x, float y) {
                return Segment(x, y, 0.3f * std::cos(a), 0.3f * std::sin(a), 0.92f * std::cos(a), 0.92f * std::sin(a),
                               0.04f);
            },
            Hex(0xFFF1A0, 0.45f));
    }
    return c;
}

}  // namespace

void WriteRewardArt(const fs::path& dir) {
    constexpr std::size_t gifts = std::size(kGiftPoses), cups = std::size(kCups);
    // The order must match the kinds that DayCell takes.
    const char* cells[4] = {"day", "day_done", "day_today", "day_locked"};
    ShipSprite(SelectRing(), dir / "Images/Calendar/select.png");
    ShipSprite(RewardLight(), dir / "Images/Calendar/reward_light.png");
    // One index covers three lists: 0 to 7 are gift frames, 8 to 19 cups and 20 to 23 day cells.
    // So i = 8 writes cup1.png and i = 20 writes day.png.
    ParallelFor(gifts + cups + 4, 0, [&](std::size_t i) {
        if (i < gifts)
            ShipSprite(Gift(kGiftPoses[i]), dir / "Images/Gift" / ("frame" + std::to_string(i + 1) + ".png"));
        else if (i < gifts + cups)
            ShipSprite(Cup(kCups[i - gifts]), dir / "Images/Trophy" / ("cup" + std::to_string(i - gifts + 1) + ".png"));
        else
            ShipSprite(DayCell(static_cast<int>(i - gifts - cups)),
                       dir / "Images/Calendar" / (std::string(cells[i - gifts - cups]) + ".png"));
    });
}

// Passes the same root folder to four writers in turn. WriteSymbolArt is not among them and needs
// its own call.
void WriteInterfaceArt(const fs::path& dir) {
    WriteInterfaceIcons(dir);
    WriteRewardArt(dir);
    WriteScreenArt(dir);
    WriteTitleArt(dir);
}

}  // namespace Vialora::Content

/*
 * Turns a handful of hand-written control points per bottle into two sampled half-width tables,
 * one for the cavity and one for the outer glass. The constructor does the costly work once: it
 * interpolates the profile, rounds the floor, adds the lip and bands, then grows the result by the
 * wall thickness. Later queries only interpolate in those tables, so the inside tests, spouts and
 * outline agree with each other. Skin builds the whole set on first use and hands out references
 * to it. Profile and ring points hold a height in x and a half-width or extra width in y.
 */
#include "content/art_geometry.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Vialora::Content {

namespace {

// Fritsch-Carlson monotone cubic through the control points: smooth shoulders with no overshoot,
// so a cavity never bulges past the widths we wrote down.
float MonotoneCubic(const std::vector<Point>& p, float y) {
    // Heights beyond the control points take the end widths, so the cubic is never extrapolated.
    // It also means k below starts from a height strictly inside the profile.
    if (y <= p.front().x) return p.front().y;
    if (y >= p.back().x) return p.back().y;
    const std::size_t n = p.size();
    // Stops at n - 2 so that p[k + 1] exists. For the classic bottle at 3.3 this gives k = 1, the
    // segment from 3.22 to 3.52.
    std::size_t k = 0;
    while (k + 2 < n && y > p[k + 1].x) ++k;
    // Divides by the height gap, so control points must be strictly ascending in height.
    auto slope = [&](std::size_t i) { return (p[i + 1].y - p[i].y) / (p[i + 1].x - p[i].x); };
    auto tangent = [&](std::size_t i) {
        if (i == 0) return slope(0);
        if (i == n - 1) return slope(n - 2);
        const float a = slope(i - 1), b = slope(i);
        // A peak, a dip or a flat neighbour gets a level tangent, which prevents overshoot and
        // keeps zero slopes out of the divisions below. The classic body meets its shoulder at
        // 3.22 this way.
        if (a * b <= 0) return 0.0f;
        return 3 * (a + b) / ((2 * b + a) / a + (b + 2 * a) / b);  // weighted harmonic mean
    };
    const float h = p[k + 1].x - p[k].x, t = (y - p[k].x) / h;
    const float t2 = t * t, t3 = t2 * t;
    // Cubic Hermite blend. The tangents are per unit of height while t runs from 0 to 1, hence the
    // factor h.
    return (2 * t3 - 3 * t2 + 1) * p[k].y + (t3 - 2 * t2 + t) * h * tangent(k) + (-2 * t3 + 3 * t2) * p[k + 1].y +
           (t3 - t2) * h * tangent(k + 1);
}

// Eases from 0 at a to 1 at b and stays constant outside; a must be less than b.
float Smoothstep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A rounded corner of radius r sitting on the floor y = 0 of a cavity of half-width w.
float RoundedFloor(float w, float r, float y) {
    if (y >= r) return w;
    if (y < 0) return 0;
    const float d = r - y;
    // Follows a quarter circle centred at height r. With w = 0.45 and r = 0.14 the half-width is
    // 0.31 at y = 0, about 0.431 at 0.07 and the full 0.45 from 0.14 up. The max keeps rounding
    // from producing a negative root.
    return w - r + std::sqrt(std::max(0.0f, r * r - d * d));
}

}  // namespace

BottleGeometry::BottleGeometry(BottleShape shape) : _shape(std::move(shape)) {
    // Reads the member, because the parameter has already been moved from.
    const auto& s = _shape;
    const float w0 = MonotoneCubic(s.profile, 0);
    // Rounding up plus one puts the last sample at or past the rim; the min in the loop pulls it
    // back to rimY.
    const int innerCount = static_cast<int>(std::ceil(s.rimY / kStep)) + 1;
    _inner.resize(innerCount);
    for (int i = 0; i < innerCount; ++i) {
        const float y = std::min(s.rimY, i * kStep);
        _inner[i] = std::min(MonotoneCubic(s.profile, y), RoundedFloor(w0, s.bottomRadius, y));
    }
    // The outline is the cavity (with rim and bands added) dilated by the wall thickness, which
    // rounds every outer corner by the same radius.
    const float base = s.baseExtra, outerRadius = s.bottomRadius + base;
    // Half-width of the outline before the wall is added, for y from -base to rimY. Below the
    // cavity the profile holds its floor width while the rounded floor is shifted down by base.
    auto augmented = [&](float y) {
        float w = std::min(MonotoneCubic(s.profile, std::max(0.0f, y)), RoundedFloor(w0, outerRadius, y + base));
        // The lip fades in over 0.03 units: on the classic bottle from 3.875 to 3.905, with half
        // of lipExtra at 3.89.
        w += s.lipExtra * Smoothstep(s.rimY - s.lipHeight - 0.015f, s.rimY - s.lipHeight + 0.015f, y);
        for (const Point& ring : s.rings) {
            // Each band is a half-ellipse reaching 0.035 above and below its height, so the
            // flask's band at 3.8 spans 3.765 to 3.835.
            const float u = (y - ring.x) / 0.035f;
            if (std::abs(u) < 1) w += ring.y * std::sqrt(1 - u * u);
        }
        return w;
    };
    const float y0 = s.BottomY(), y1 = s.TopY();
    const int outerCount = static_cast<int>(std::ceil((y1 - y0) / kStep)) + 1;
    std::vector<float> aug(outerCount);
    for (int i = 0; i < outerCount; ++i) {
        const float y = y0 + i * kStep;
        // -1 marks rows in the top and bottom wall margins, which get their width only from the
        // dilation. The tolerance keeps the rows at -base and rimY despite float rounding, and the
        // clamp brings them back into range.
        aug[i] = (y >= -base - 1e-4f && y <= s.rimY + 1e-4f) ? augmented(std::clamp(y, -base, s.rimY)) : -1.0f;
    }
    const int reach = static_cast<int>(std::ceil(s.wall / kStep));
    _outer.assign(outerCount, 0.0f);
    for (int i = 0; i < outerCount; ++i) {
        float best = 0;
        // Every core row within reach pushes the glass out by a disc of radius wall, and the
        // widest push wins. With a wall of 0.05, a row 0.03 away adds 0.04.
        for (int d = -reach; d <= reach; ++d) {
            const int k = i + d;
            if (k < 0 || k >= outerCount || aug[k] < 0) continue;
            const float dy = d * kStep;
            const float h = s.wall * s.wall - dy * dy;
            // The small negative allowance keeps rows exactly one wall away, which give the very
            // top and bottom rows their width.
            if (h > -1e-6f) best = std::max(best, aug[k] + std::sqrt(std::max(0.0f, h)));
        }
        _outer[i] = best;
    }
}

// Linear interpolation between samples, clamped to the end values. The spacing must match the one
// the constructor filled with: in the inner table y = 1.001 gives f = 400.4, so 0.4 of the way
// from sample 400 to 401.
float BottleGeometry::Table(const std::vector<float>& table, float y0, float y) const {
    const float f = (y - y0) / kStep;
    // Must come before the cast, since converting a negative float to an unsigned type is
    // undefined.
    if (f <= 0) return table.front();
    const std::size_t i = static_cast<std::size_t>(f);
    if (i + 1 >= table.size()) return table.back();
    const float t = f - i;
    return table[i] + (table[i + 1] - table[i]) * t;
}

float BottleGeometry::InnerHalfWidth(float y) const {
    // Needed because Table would otherwise repeat the floor width below the cavity.
    if (y < 0) return 0;
    return Table(_inner, 0, std::min(y, _shape.rimY));
}

float BottleGeometry::OuterHalfWidth(float y) const {
    if (y < _shape.BottomY() || y > _shape.TopY()) return 0;
    return Table(_outer, _shape.BottomY(), y);
}

bool BottleGeometry::InCavity(float x, float y) const {
    return y >= 0 && y <= _shape.TopY() && std::abs(x) < InnerHalfWidth(y);
}

// Needs no height check: outside the glass OuterHalfWidth is 0, and no |x| is below that.
bool BottleGeometry::InGlass(float x, float y) const { return std::abs(x) < OuterHalfWidth(y) && !InCavity(x, y); }

Point BottleGeometry::LeftSpout() const {
    // The 45-degree point of the rounded outer rim corner.
    const float rim = Table(_outer, _shape.BottomY(), _shape.rimY) - _shape.wall;
    // 0.7071 is the sine and cosine of 45 degrees. On the classic bottle the core is 0.25 wide at
    // the rim, so the spout lands near (-0.285, 4.015).
    const float r = _shape.wall * 0.7071f;
    return {-(rim + r), _shape.rimY + r};
}

// Climbs the right side, then descends the left, giving 2 * (pointsPerSide + 1) points. The first
// point is not repeated at the end, and pointsPerSide must be at least 1.
std::vector<Point> BottleGeometry::Outline(int pointsPerSide) const {
    std::vector<Point> out;
    const float y0 = _shape.BottomY(), y1 = _shape.TopY();
    for (int i = 0; i <= pointsPerSide; ++i) {
        const float y = y0 + (y1 - y0) * i / pointsPerSide;
        out.push_back({OuterHalfWidth(y), y});
    }
    for (int i = pointsPerSide; i >= 0; --i) {
        const float y = y0 + (y1 - y0) * i / pointsPerSide;
        out.push_back({-OuterHalfWidth(y), y});
    }
    return out;
}

namespace {

// Position in this list is the skin id, which also picks the sprite file names and the preview
// colours, so reordering changes all of them. Every profile starts at height 0 with half-width
// 0.45, half of kColumnBottomWidth, and ends at its own rimY. No control width exceeds 0.495,
// which keeps the cavities within kBlockWidth.
std::vector<BottleGeometry> MakeSkins() {
    std::vector<BottleGeometry> skins;
    // Classic bottle: straight body, round shoulder, short neck.
    skins.emplace_back(
        BottleShape{.name = "classic",
                    .wall = 0.05f,
                    .rimY = 3.98f,
                    .lipExtra = 0.05f,
                    .lipHeight = 0.09f,
                    .baseExtra = 0.04f,
                    .bottomRadius = 0.14f,
                    .cap = CapStyle::Cork,
                    .tint = 0xE8F3FF,
                    .profile = {{0, 0.45f}, {3.22f, 0.45f}, {3.52f, 0.34f}, {3.7f, 0.21f}, {3.98f, 0.2f}},
                    .rings = {}});
    // Flask: a gentle belly and a long slim neck.
    skins.emplace_back(BottleShape{.name = "flask",
                                   .wall = 0.05f,
                                   .rimY = 3.98f,
                                   .lipExtra = 0.045f,
                                   .lipHeight = 0.07f,
                                   .baseExtra = 0.04f,
                                   .bottomRadius = 0.2f,
                                   .cap = CapStyle::RoundCork,
                                   .tint = 0xF1F8FF,
                                   .profile = {{0, 0.45f},
                                               {0.7f, 0.485f},
                                               {1.7f, 0.49f},
                                               {2.7f, 0.47f},
                                               {3.2f, 0.44f},
                                               {3.48f, 0.28f},
                                               {3.66f, 0.16f},
                                               {3.98f, 0.15f}},
                                   .rings = {{3.8f, 0.03f}}});
    // Test tube: straight all the way, round bottom, flared rim.
    skins.emplace_back(BottleShape{.name = "test tube",
                                   .wall = 0.04f,
                                   .rimY = 3.96f,
                                   .lipExtra = 0.06f,
                                   .lipHeight = 0.06f,
                                   .baseExtra = 0.02f,
                                   .bottomRadius = 0.3f,
                                   .cap = CapStyle::Stopper,
                                   .tint = 0xE6FAFF,
                                   .profile = {{0, 0.45f}, {3.96f, 0.45f}},
                                   .rings = {}});
    // Jar: wide body and a wide threaded mouth.
    skins.emplace_back(BottleShape{
        .name = "jar",
        .wall = 0.055f,
        .rimY = 3.94f,
        .lipExtra = 0.035f,
        .lipHeight = 0.07f,
        .baseExtra = 0.05f,
        .bottomRadius = 0.1f,
        .cap = CapStyle::ScrewLid,
        .tint = 0xEEFFF4,
        .profile = {{0, 0.45f}, {0.25f, 0.47f}, {3.12f, 0.47f}, {3.3f, 0.43f}, {3.45f, 0.38f}, {3.94f, 0.38f}},
        .rings = {{3.62f, 0.025f}, {3.75f, 0.025f}}});
    // Tall vase: a soft waist, a narrow neck and a flared mouth.
    skins.emplace_back(BottleShape{.name = "vase",
                                   .wall = 0.05f,
                                   .rimY = 4.02f,
                                   .lipExtra = 0.03f,
                                   .lipHeight = 0.05f,
                                   .baseExtra = 0.05f,
                                   .bottomRadius = 0.12f,
                                   .cap = CapStyle::RoundCork,
                                   .tint = 0xFFF0F6,
                                   .profile = {{0, 0.45f},
                                               {0.9f, 0.485f},
                                               {2.0f, 0.44f},
                                               {2.9f, 0.42f},
                                               {3.25f, 0.42f},
                                               {3.55f, 0.28f},
                                               {3.72f, 0.24f},
                                               {3.9f, 0.3f},
                                               {4.02f, 0.35f}},
                                   .rings = {}});
    // Potion bottle: round belly, thin neck with a band, sealed cork.
    skins.emplace_back(BottleShape{.name = "potion",
                                   .wall = 0.05f,
                                   .rimY = 3.97f,
                                   .lipExtra = 0.045f,
                                   .lipHeight = 0.07f,
                                   .baseExtra = 0.04f,
                                   .bottomRadius = 0.22f,
                                   .cap = CapStyle::SealedCork,
                                   .tint = 0xF4EEFF,
                                   .profile = {{0, 0.45f},
                                               {0.7f, 0.49f},
                                               {1.6f, 0.495f},
                                               {2.7f, 0.47f},
                                               {3.2f, 0.43f},
                                               {3.42f, 0.3f},
                                               {3.58f, 0.16f},
                                               {3.68f, 0.14f},
                                               {3.97f, 0.14f}},
                                   .rings = {{3.78f, 0.035f}}});
    return skins;
}

}  // namespace

const BottleGeometry& Skin(int id) {
    // Initialisation of a local static is thread-safe, which matters because the parallel art jobs
    // call this at once. The vector never changes afterwards, so returned references stay valid.
    static const std::vector<BottleGeometry> skins = MakeSkins();
    if (id < 0 || id >= static_cast<int>(skins.size())) throw std::out_of_range("bottle skin id");
    return skins[id];
}

}  // namespace Vialora::Content

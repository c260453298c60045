#pragma once
// Shapes of the six bottle skins, in world units, with the bottle's origin at the bottom of its
// liquid column. The sprites, the surface images and the pour tuning are all derived from these
// profiles, so a change here moves everything together. content/README-art.md has the numbers.
#include <cstdint>
#include <string>
#include <vector>

namespace Vialora::Content {

inline constexpr int kSkinCount = 6;
inline constexpr float kBottlePixelsPerUnit = 200.0f;
inline constexpr int kBottleCanvasWidth = 260;        // 1.3 units
inline constexpr int kBottleCanvasHeight = 920;       // 4.6 units
inline constexpr float kColumnBottomOnCanvas = 0.2f;  // units above the canvas's lower edge
inline constexpr float kBottlePivotX = 0.5f;
inline constexpr float kBottlePivotY = kColumnBottomOnCanvas * kBottlePixelsPerUnit / kBottleCanvasHeight;
inline constexpr float kColumnHeight = 3.2f;       // `_heightTube`
inline constexpr float kColumnBottomWidth = 0.9f;  // every skin, so one layer block fits them all
// The layer block is 1 unit wide; no skin's cavity is wider than this in the column.
inline constexpr float kBlockWidth = 1.0f;
// Capacities we make surface images for; the shipped levels use 3 to 6.
inline constexpr int kMaxSurfaceCapacity = 8;

struct Point {
    float x = 0, y = 0;
};

enum class CapStyle { Cork, RoundCork, Stopper, ScrewLid, SealedCork };

struct BottleShape {
    std::string name;
    float wall = 0.05f;      // glass thickness
    float rimY = 4.0f;       // top of the inner cavity; the rounded rim rises `wall` above it
    float lipExtra = 0.05f;  // how far the rim ring stands out from the neck
    float lipHeight = 0.08f;
    float baseExtra = 0.04f;  // extra glass under the cavity
    float bottomRadius = 0.12f;
    CapStyle cap = CapStyle::Cork;
    std::uint32_t tint = 0xEAF4FF;  // glass colour
    std::vector<Point> profile;     // (y, half-width) control points of the cavity, bottom to rim
    std::vector<Point> rings;       // (y, extra) decorative bands on the outside

    float TopY() const { return rimY + wall; }
    float BottomY() const { return -baseExtra - wall; }
};

// Tabulated profile of one skin: fast half-widths at any height.
class BottleGeometry {
public:
    explicit BottleGeometry(BottleShape shape);

    const BottleShape& Shape() const { return _shape; }
    // Half-width of the cavity at height y (0 below the cavity floor; the mouth's width above the rim).
    float InnerHalfWidth(float y) const;
    // Half-width of the glass's outline at height y; 0 outside [BottomY, TopY].
    float OuterHalfWidth(float y) const;
    bool InCavity(float x, float y) const;  // also the mouth above the rim, up to the top
    bool InGlass(float x, float y) const;   // the glass itself, walls and base
    bool InBottle(float x, float y) const { return InCavity(x, y) || InGlass(x, y); }
    float MouthHalfWidth() const { return InnerHalfWidth(_shape.rimY); }
    // Outer corners of the rim in bottle-local coordinates: where liquid leaves when it pours.
    Point LeftSpout() const;
    Point RightSpout() const { return {-LeftSpout().x, LeftSpout().y}; }
    // The outline of the glass as a closed polygon, counter-clockwise, for clearance checks.
    std::vector<Point> Outline(int pointsPerSide = 160) const;

private:
    float Table(const std::vector<float>& table, float y0, float y) const;

    BottleShape _shape;
    static constexpr float kStep = 0.0025f;
    std::vector<float> _inner;  // from y = 0 to rimY
    std::vector<float> _outer;  // from y = BottomY to TopY
};

const BottleGeometry& Skin(int id);  // 0 .. kSkinCount - 1

}  // namespace Vialora::Content

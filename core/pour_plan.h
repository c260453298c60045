#pragma once
// What a pour's plan is, for the bottle that carries one and the planner that makes it: the glass
// each skin has, a pose of a bottle and where a point of its glass then lies, the plan, and the
// count of changes to the board a waiting pour plans again after. The planner itself is
// presentation/pour_pose.h.
#include <algorithm>
#include <array>
#include <cmath>
#include <glm/vec2.hpp>

namespace Vialora {

// The outside of a skin's glass, upright, in the bottle's own frame: half-widths every 0.1 units
// from its lowest point, each the widest the glass gets within 0.1 of that height.
struct GlassShape {
    static constexpr int kSamples = 42;
    static constexpr float kStep = 0.1f;
    float bottom = 0.0f;
    float top = 0.0f;
    std::array<float, kSamples> halfWidth{};
    float mouth = 0.0f;              // the inside of the mouth, half its width: a stream must fall within it
    float HalfWidth(float y) const;  // 0 below the base and above the rim
    float Widest() const;            // the largest half-width
};

// Here, so that it costs no call: the planner asks it for every point of a glass it tests.
inline float GlassShape::HalfWidth(float y) const {
    if (y < bottom || y > top) return 0.0f;
    const float f = (y - bottom) / kStep;
    const int i = std::min(static_cast<int>(f), kSamples - 2);
    const float t = std::min(f - static_cast<float>(i), 1.0f);
    return halfWidth[static_cast<size_t>(i)] +
           (halfWidth[static_cast<size_t>(i) + 1] - halfWidth[static_cast<size_t>(i)]) * t;
}

// One glass per bottle skin, in skin order; a skin id outside them draws the nearest.
inline constexpr int kGlassShapes = 6;
const GlassShape& GlassOfSkin(int skin);
const std::array<GlassShape, kGlassShapes>& AllGlassShapes();

// Room kept between two glasses, and between a glass and another pour's stream.
inline constexpr float kGlassClearance = 0.03f;

// The board's geometry, which both the board's fit (core) and the pour planner (presentation) keep
// to. The largest size at which a bottle rises through the gap between two bottles `spacing` apart,
// and steps half a place aside past a neighbour of its own row:
float SizeThroughGap(float spacing);
// The most a pour from the top rises over its receiver's rim, in the units of a bottle of size 1:
// the tilted glass at every pose its tilts and its pour pass with the table's entries, or the upright
// glass at the approach point. The board keeps this much room under the top bar above its upper row.
float PourRiseAboveRim();
// How far out from its receiver's middle a pour from the top reaches, on the side it pours from, in
// the same units: the board keeps one side of every bottle this wide on screen.
float PourReachAside();

// A bottle's origin, its tilt in degrees, counter-clockwise, and its size (a board of two rows
// stands its bottles smaller).
struct GlassPose {
    glm::vec2 at{0.0f};
    float degrees = 0.0f;
    float scale = 1.0f;
};

inline constexpr float kDegree = 3.14159265358979f / 180.0f;
// `v` turned `degrees` counter-clockwise.
inline glm::vec2 Turn(glm::vec2 v, float degrees) {
    const float c = std::cos(degrees * kDegree), s = std::sin(degrees * kDegree);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// A point of a glass, in its own frame, where it lies in the world with the glass at `pose`.
inline glm::vec2 ToWorld(GlassPose pose, glm::vec2 local) { return pose.at + Turn(local * pose.scale, pose.degrees); }

struct PourPlan {
    bool valid = false;
    float sigma = 1.0f;  // +1: the source pours to the right (it stands on the receiver's left)
    float lift = 0.0f;   // how far above the table's pose the source pours
    float shift = 0.0f;  // how far out from the table's pose, away from another pour's neck
    glm::vec2 approach{0.0f};
    GlassPose start, end;
    glm::vec2 spout{0.0f};  // the spout in use, in the source's own frame
    float mouthY = 0.0f;    // where the stream ends: the receiver's mouth
    // The trip to the approach point: straight, or up first and then across.
    std::array<glm::vec2, 3> via{};
    int viaCount = 0;
};

// The poses a planned pour passes through, at progress n of the tilt in, the pour (its tilt share)
// and the tilt back.
GlassPose TiltInPose(const PourPlan& plan, float n);
GlassPose PourPose(const PourPlan& plan, float share);
GlassPose TiltBackPose(const PourPlan& plan, float n);

enum class PlanResult { Clear, BlockedByPours, Blocked };

// A plan depends on where the other bottles stand or are bound and on the other plans in flight;
// a pour waiting on others plans again only after one of those changed: a plan was made or given
// up, a pour landed, a trip or a lift ended, the board re-spaced. Planning costs about a
// millisecond, so looking again on a timer would cost more than the rest of the frame.
void NotePosesChanged();
unsigned PosesVersion();

}  // namespace Vialora

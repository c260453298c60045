#pragma once
// Whether a pour's stream keeps clear of a glass: the stream falls straight down from the spout to
// the receiver's mouth, and must pass each glass but its receiver by the planners' clearance. Inline:
// a plan asks this for every phase sample against every glass near it.
#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "core/pour_plan.h"
#include "presentation/placed_glass.h"
#include "presentation/plan_poses.h"

namespace Vialora {

struct Stream {
    glm::vec2 from{0.0f};
    float toY = 0.0f;
};

inline Stream StreamOf(const PourPlan& plan, const PlacedGlass& pose, float receiverMouthY) {
    return {pose.ToWorld(plan.spout), receiverMouthY};
}

// How far from a glass's middle a stream must pass to be clear of it: the circle the glass, grown
// by the clearance, lies in, with room to spare.
inline float StreamReach(const GlassReach& r, float scale) { return r.bound * scale + 2.0f * kGlassClearance + 0.01f; }

inline bool StreamCrosses(const GlassShape& g, const GlassReach& r, const Stream& s, const PlacedGlass& glass) {
    // Nowhere near: the stream runs outside the circle the glass, grown by the clearance, lies in.
    if (s.from.y >= s.toY && DistanceToSegment(glass.mid, {s.from.x, s.toY}, s.from) > StreamReach(r, glass.pose.scale))
        return false;
    for (float y = s.from.y; y >= s.toY; y -= 0.1f)
        if (InsideGrown(g, glass, {s.from.x, y}, kGlassClearance)) return true;
    return false;
}

// The circle the middles of a plan's glasses lie in, and the largest of their sizes.
struct Spread {
    glm::vec2 at{0.0f};
    float radius = 0.0f, scale = 0.0f;
};

inline Spread SpreadOf(const PlanPoses& poses) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const PlacedGlass& p : poses.at) lo = glm::min(lo, p.mid), hi = glm::max(hi, p.mid);
    Spread out;
    out.at = (lo + hi) * 0.5f;
    for (const PlacedGlass& p : poses.at)
        out.radius = std::max(out.radius, glm::distance(p.mid, out.at)), out.scale = std::max(out.scale, p.pose.scale);
    return out;
}

// Whether a stream may cross any of a plan's glasses: one that passes their circle by more than it
// must pass each glass (a thousandth more, for rounding) crosses none of them, as StreamCrosses finds.
inline bool MayCrossAny(const GlassReach& r, const Stream& s, const Spread& spread) {
    constexpr float kRounding = 1e-3f;
    return s.from.y >= s.toY && DistanceToSegment(spread.at, {s.from.x, s.toY}, s.from) - spread.radius <=
                                    StreamReach(r, spread.scale) + kRounding;
}

}  // namespace Vialora

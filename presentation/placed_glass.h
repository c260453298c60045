#pragma once
// A glass standing at one pose, with what testing it against another costs most worked out once: the
// turn into the world and back, and the middle of the glass. A plan tests each of its poses against
// every bottle near it, and each bottle against many candidate plans, so the sines and cosines of
// those turns, done afresh for every point, were most of what planning cost.
//
//   const PlacedGlass mine(g, pose), theirs(g, other);
//   if (GlassesMeet(g, mine, theirs, kGlassClearance)) ...
#include <algorithm>
#include <array>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <vector>

#include "core/pour_plan.h"
#include "presentation/pour_pose.h"

namespace Vialora {

class Holder;

// The poses tested along each phase of a pour, and along a bottle's way, past the first.
inline constexpr int kPhaseSamples = 8;

struct PlacedGlass {
    GlassPose pose;
    float c = 1.0f, s = 0.0f;    // the turn into the world
    float ic = 1.0f, is = 0.0f;  // and back
    glm::vec2 mid{0.0f};         // the middle of the glass, in the world
    glm::vec2 midFromAt{0.0f};   // and from the glass's origin: the same wherever the glass stands

    PlacedGlass() = default;
    PlacedGlass(const GlassShape& g, GlassPose p);
    // A glass at `p` whose turn, the cosine `c` and sine `s` of its tilt, is known already.
    PlacedGlass(const GlassShape& g, GlassPose p, float c, float s);
    // The same glass, unturned, moved to `at`: an upright bottle's trip, without working out a turn.
    PlacedGlass MovedTo(const GlassShape&, glm::vec2 at) const {
        PlacedGlass moved = *this;
        moved.MoveTo(at);
        return moved;
    }
    void MoveTo(glm::vec2 at) {
        pose.at = at;
        mid = at + midFromAt;
    }

    glm::vec2 ToWorld(glm::vec2 local) const {
        const glm::vec2 q = local * pose.scale;
        return pose.at + glm::vec2(q.x * c - q.y * s, q.x * s + q.y * c);
    }
    glm::vec2 ToLocal(glm::vec2 world) const {
        const glm::vec2 d = world - pose.at;
        return glm::vec2(d.x * ic - d.y * is, d.x * is + d.y * ic) / pose.scale;
    }
};

// How far a glass of this shape reaches from its middle (the radius every test starts with) and its
// largest half-width; worked out once per shape.
struct GlassReach {
    float reach = 0.0f;  // the circle two glasses are tested against first
    float bound = 0.0f;  // a circle no point of the glass, grown by the clearance, lies outside of
    float widest = 0.0f;
    glm::vec2 mid{0.0f};  // the middle, in the glass's own frame
};
const GlassReach& ReachOf(const GlassShape& g);

// Whether two placed glasses of one shape come closer than `clearance` to each other. Most pairs a
// plan tests stand far apart, which the first test finds; it is here, so that it costs no call.
bool GlassesMeetNear(const GlassShape& g, const GlassReach& r, const PlacedGlass& a, const PlacedGlass& b,
                     float clearance);
inline bool GlassesMeet(const GlassShape& g, const GlassReach& r, const PlacedGlass& a, const PlacedGlass& b,
                        float clearance) {
    // Far apart: the circles round the two glasses do not touch.
    const glm::vec2 d = a.mid - b.mid;
    const float apart = r.reach * (a.pose.scale + b.pose.scale) + clearance;
    if (d.x * d.x + d.y * d.y > apart * apart) return false;
    return GlassesMeetNear(g, r, a, b, clearance);
}
inline bool GlassesMeet(const GlassShape& g, const PlacedGlass& a, const PlacedGlass& b, float clearance) {
    return GlassesMeet(g, ReachOf(g), a, b, clearance);
}

// Whether a world point lies inside the glass grown by `clearance` (in the world's units).
bool InsideGrown(const GlassShape& g, const PlacedGlass& glass, glm::vec2 world, float clearance);

// The least distance from `p` to the segment from `a` to `b`.
inline float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + ab * t);
}

// The point `n` of the way from `a` to `b`, as the planners have always stepped along a way.
inline glm::vec2 Mix(glm::vec2 a, glm::vec2 b, float n) { return a + (b - a) * n; }

// Where a bottle stands this frame, and where it stands at rest (upright, at the board's size).
GlassPose PoseOf(const Holder& h);
GlassPose HomeOf(const Holder& h);

// The distance from `h` to the nearest other bottle of its row; 0 when it stands alone in it.
float RowSpacing(const Holder& h);

// The board as a plan finds it (nothing moves while one is made), each bottle placed once rather
// than for every pose it is tested against: every bottle but the mover, where it stands; those
// pouring on their own plans are left to the pour planner, which counts them by those plans.
struct StandingGlass {
    const Holder* holder = nullptr;
    PlacedGlass now;
    PlacedGlass kept;  // where a plan keeps off it: home, for one on its way there or waiting to pour
    bool receiver = false;
    bool wayPlaced = false;                          // `way` worked out, once a plan is tested against it
    std::array<PlacedGlass, kPhaseSamples + 1> way;  // its way home from where it is
};
// Fills `out` (kept from call to call, so that it allocates only for a bigger board).
void TakeStanding(const GlassShape& g, const Holder& mover, const Holder* receiver, std::vector<StandingGlass>& out);

// PlanTrip over a board already taken.
int Trip(const GlassShape& g, const Holder& mover, glm::vec2 from, glm::vec2 to,
         const std::vector<StandingGlass>& standing, TripCorners& via, float fromScale = 1.0f, float toScale = 1.0f);

}  // namespace Vialora

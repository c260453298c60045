#pragma once
// Where a pouring bottle goes so that its glass never lies over another bottle: the placement table
// ("dataPour") gives a pose beside the receiver for a one-row board; the plan picks the side, lifts
// the pose above whatever stands in its way (the top row's necks when the receiver stands below
// them) and keeps clear of the other bottles that are pouring, and lays the trip to the approach
// point over the bottles rather than through them.
#include <array>
#include <glm/vec2.hpp>

namespace Vialora {

class Holder;
struct DataPositionAndAngle;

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

const GlassShape& GlassOfSkin(int skin);

// A bottle's origin, its tilt in degrees, counter-clockwise, and its size (a board of two rows
// stands its bottles smaller).
struct GlassPose {
    glm::vec2 at{0.0f};
    float degrees = 0.0f;
    float scale = 1.0f;
};

// Whether two glasses of one shape come closer than `clearance` to each other.
bool GlassesMeet(const GlassShape& shape, GlassPose a, GlassPose b, float clearance);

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

enum class PlanResult { Clear, BlockedByPours, Blocked };

// A plan depends on where the other bottles stand or are bound and on the other plans in flight;
// a pour waiting on others plans again only after one of those changed: a plan was made or given
// up, a pour landed, a trip or a lift ended, the board re-spaced. Planning costs about a
// millisecond, so looking again on a timer would cost more than the rest of the frame.
void NotePosesChanged();
unsigned PosesVersion();

// The plan for `source` pouring into `receiver` with the table's start and end entries. Clear when
// a pose keeps off every bottle; BlockedByPours when only other pours in flight are in the way (the
// caller waits for them); Blocked when no side and no lift clears the board (the least-lifted pose on
// the side the source comes from is returned).
PlanResult PlanPour(const Holder& source, const Holder& receiver, const DataPositionAndAngle& start,
                    const DataPositionAndAngle& end, PourPlan& plan);

// The poses a planned pour passes through, at progress n of the tilt in, the pour (its tilt share)
// and the tilt back.
GlassPose TiltInPose(const PourPlan& plan, float n);
GlassPose PourPose(const PourPlan& plan, float share);
GlassPose TiltBackPose(const PourPlan& plan, float n);

// A trip from `from` to `to` for an upright bottle: the corner points to pass (up first, then
// across) when the straight line would cross other bottles; none when it is clear, and -1 when
// nothing is.
// A bottle of the lower row under one of the upper row first steps aside, half a place, to rise
// through the gap between two upper bottles.
using TripCorners = std::array<glm::vec2, 3>;
int PlanTrip(const Holder& mover, glm::vec2 from, glm::vec2 to, TripCorners& via);

// The largest size at which a bottle rises through the gap between two bottles `spacing` apart,
// and steps half a place aside past a neighbour of its own row.
float SizeThroughGap(float spacing);

// The most a pour from the top rises over its receiver's rim, in the units of a bottle of size 1:
// the tilted glass at the table's poses, or an upright glass carried over a neck. The board keeps
// this much room on screen above its upper row.
float PourRiseAboveRim();

}  // namespace Vialora

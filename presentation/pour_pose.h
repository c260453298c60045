#pragma once
// Where a pouring bottle goes so that its glass never lies over another bottle: the placement table
// ("dataPour") gives a pose beside the receiver for a one-row board; the plan picks the side, lifts
// the pose above whatever stands in its way (the top row's necks when the receiver stands below
// them) and keeps clear of the other bottles that are pouring, and lays the trip to the approach
// point over the bottles rather than through them.
#include <array>
#include <glm/vec2.hpp>

#include "core/pour_plan.h"

namespace Vialora {

class Holder;
struct DataPositionAndAngle;

// Whether two glasses of one shape come closer than `clearance` to each other.
bool GlassesMeet(const GlassShape& shape, GlassPose a, GlassPose b, float clearance);

// The plan for `source` pouring into `receiver` with the table's start and end entries. Clear when
// a pose keeps off every bottle; BlockedByPours when only other pours in flight are in the way (the
// caller waits for them); Blocked when no side and no lift clears the board (the least-lifted pose on
// the side the source comes from is returned).
PlanResult PlanPour(const Holder& source, const Holder& receiver, const DataPositionAndAngle& start,
                    const DataPositionAndAngle& end, PourPlan& plan);

// A trip from `from` to `to` for an upright bottle: the corner points to pass (up first, then
// across) when the straight line would cross other bottles; none when it is clear, and -1 when
// nothing is.
// A bottle of the lower row under one of the upper row first steps aside, half a place, to rise
// through the gap between two upper bottles.
using TripCorners = std::array<glm::vec2, 3>;
// A bottle that changes size on the way, `fromScale` to `toScale` times the board's, shrinks on the
// first leg and grows back on the last.
int PlanTrip(const Holder& mover, glm::vec2 from, glm::vec2 to, TripCorners& via, float fromScale = 1.0f,
             float toScale = 1.0f);

// The outline of a bottle's glass as it stands this frame (turned, lifted and sized), in world
// points: up its right side and down its left.
using GlassOutlinePoints = std::array<glm::vec2, 32>;
void GlassOutline(const Holder& h, GlassOutlinePoints& points);

}  // namespace Vialora

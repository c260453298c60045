#pragma once
// The poses a planned pour passes through, placed: at each sample of its phases the tilt in, the pour
// and the tilt back, with their turns worked out once for however many bottles they are tested
// against. TiltInPose, PourPose and TiltBackPose (core/pour_plan.h) give the same poses one at a time.
#include <array>
#include <cmath>

#include "core/pour_plan.h"
#include "presentation/placed_glass.h"

namespace Vialora {

// The angles the game's normalised interpolation of two turns about the view axis passes through.
struct NlerpDegrees {
    float sf, cf, st, ct;  // the half turns at either end
    NlerpDegrees(float from, float to)
        : sf(std::sin(from * kDegree / 2)),
          cf(std::cos(from * kDegree / 2)),
          st(std::sin(to * kDegree / 2)),
          ct(std::cos(to * kDegree / 2)) {}
    float At(float n) const { return 2 * std::atan2((1 - n) * sf + n * st, (1 - n) * cf + n * ct) / kDegree; }
};

// Every pose of the three phases of a plan, placed, in order: at each sample the tilt in, the pour
// and the tilt back.
struct PlanPoses {
    std::array<PlacedGlass, 3 * (kPhaseSamples + 1)> at;
    const PlacedGlass& Pour(int k) const { return at[static_cast<size_t>(3 * k + 1)]; }
};

PlanPoses PosesOf(const GlassShape& g, const PourPlan& plan);
// The poses of `plan`, which tilts as the plan `turned` was placed for (another lift, a wait
// elsewhere): the turns are the same, only where each pose stands is new.
PlanPoses PosesOf(const GlassShape& g, const PourPlan& plan, const PlanPoses& turned);
// The same, in place: `poses` placed for such a plan become `plan`'s.
void MovePoses(const PourPlan& plan, PlanPoses& poses);

template <typename F>
bool AnyPose(const PlanPoses& poses, F&& f) {
    for (const PlacedGlass& p : poses.at)
        if (f(p)) return true;
    return false;
}

}  // namespace Vialora

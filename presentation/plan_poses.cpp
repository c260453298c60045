#include "presentation/plan_poses.h"

#include "presentation/pour_pose.h"

namespace Vialora {

PlanPoses PosesOf(const GlassShape& g, const PourPlan& plan) {
    PlanPoses poses;
    // As TiltInPose, PourPose and TiltBackPose place them, with each phase's turns worked out once.
    const NlerpDegrees in(0.0f, plan.start.degrees), pour(plan.start.degrees, plan.end.degrees),
        back(plan.end.degrees, 0.0f);
    const float scale = plan.start.scale;
    for (int k = 0; k <= kPhaseSamples; ++k) {
        const float n = static_cast<float>(k) / kPhaseSamples;
        const size_t i = static_cast<size_t>(3 * k);
        poses.at[i] = PlacedGlass(g, {Mix(plan.approach, plan.start.at, n), in.At(n), scale});
        poses.at[i + 1] = PlacedGlass(g, {Mix(plan.start.at, plan.end.at, n), pour.At(n), scale});
        poses.at[i + 2] = PlacedGlass(g, {Mix(plan.end.at, plan.approach, n), back.At(n), scale});
    }
    return poses;
}

PlanPoses PosesOf(const GlassShape& g, const PourPlan& plan, const PlanPoses& turned) {
    PlanPoses poses;
    for (int k = 0; k <= kPhaseSamples; ++k) {
        const float n = static_cast<float>(k) / kPhaseSamples;
        const size_t i = static_cast<size_t>(3 * k);
        poses.at[i] = turned.at[i].MovedTo(g, Mix(plan.approach, plan.start.at, n));
        poses.at[i + 1] = turned.at[i + 1].MovedTo(g, Mix(plan.start.at, plan.end.at, n));
        poses.at[i + 2] = turned.at[i + 2].MovedTo(g, Mix(plan.end.at, plan.approach, n));
    }
    return poses;
}

}  // namespace Vialora

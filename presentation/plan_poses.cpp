#include "presentation/plan_poses.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "presentation/pour_pose.h"

namespace Vialora {
namespace {

// The tilts a plan's poses pass through, and their turns, for one start and end tilt. A board's
// plans start and end at few tilts (the table's, on either side), and a pour waiting on others asks
// for the same ones plan after plan: they are kept in a small table rather than worked out each time.
struct Tilts {
    bool used = false;
    float from = 0.0f, to = 0.0f;
    std::array<float, 3 * (kPhaseSamples + 1)> degrees{}, c{}, s{};
};

const Tilts& TiltsOf(float from, float to) {
    static std::array<Tilts, 64> kept{};
    uint32_t a = 0, b = 0;
    std::memcpy(&a, &from, sizeof a);
    std::memcpy(&b, &to, sizeof b);
    Tilts& t = kept[((a * 2654435761u) ^ (b * 40503u) ^ (b >> 13)) % kept.size()];
    // Compared bit for bit: a zero of the other sign is another tilt.
    uint32_t keptFrom = 0, keptTo = 0;
    std::memcpy(&keptFrom, &t.from, sizeof keptFrom);
    std::memcpy(&keptTo, &t.to, sizeof keptTo);
    if (t.used && keptFrom == a && keptTo == b) return t;
    // As TiltInPose, PourPose and TiltBackPose turn them, with each phase's turns worked out once.
    const NlerpDegrees in(0.0f, from), pour(from, to), back(to, 0.0f);
    for (int k = 0; k <= kPhaseSamples; ++k) {
        const float n = static_cast<float>(k) / kPhaseSamples;
        const size_t i = static_cast<size_t>(3 * k);
        t.degrees[i] = in.At(n);
        t.degrees[i + 1] = pour.At(n);
        t.degrees[i + 2] = back.At(n);
    }
    for (size_t i = 0; i < t.degrees.size(); ++i) {
        t.c[i] = std::cos(t.degrees[i] * kDegree);
        t.s[i] = std::sin(t.degrees[i] * kDegree);
    }
    t.used = true;
    t.from = from;
    t.to = to;
    return t;
}

}  // namespace

PlanPoses PosesOf(const GlassShape& g, const PourPlan& plan) {
    PlanPoses poses;
    const Tilts& t = TiltsOf(plan.start.degrees, plan.end.degrees);
    const float scale = plan.start.scale;
    auto place = [&](size_t i, glm::vec2 at) {
        poses.at[i] = PlacedGlass(g, {at, t.degrees[i], scale}, t.c[i], t.s[i]);
    };
    for (int k = 0; k <= kPhaseSamples; ++k) {
        const float n = static_cast<float>(k) / kPhaseSamples;
        const size_t i = static_cast<size_t>(3 * k);
        place(i, Mix(plan.approach, plan.start.at, n));
        place(i + 1, Mix(plan.start.at, plan.end.at, n));
        place(i + 2, Mix(plan.end.at, plan.approach, n));
    }
    return poses;
}

PlanPoses PosesOf(const GlassShape&, const PourPlan& plan, const PlanPoses& turned) {
    PlanPoses poses = turned;
    MovePoses(plan, poses);
    return poses;
}

void MovePoses(const PourPlan& plan, PlanPoses& poses) {
    for (int k = 0; k <= kPhaseSamples; ++k) {
        const float n = static_cast<float>(k) / kPhaseSamples;
        const size_t i = static_cast<size_t>(3 * k);
        poses.at[i].MoveTo(Mix(plan.approach, plan.start.at, n));
        poses.at[i + 1].MoveTo(Mix(plan.start.at, plan.end.at, n));
        poses.at[i + 2].MoveTo(Mix(plan.end.at, plan.approach, n));
    }
}

}  // namespace Vialora

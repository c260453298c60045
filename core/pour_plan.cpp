#include "core/pour_plan.h"

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "core/holder.h"
#include "core/level_manager.h"
#include "core/pour_data.h"
#include "economy/game_config.h"
#include "platform/process_state.h"

namespace Vialora {
namespace {

// Each the widest the skin's glass gets within 0.1 units of the sample, from the skins' outlines
// (tests/content checks that these cover them).
const std::array<GlassShape, kGlassShapes> kGlasses = {{
    {-0.09f,
     4.03f,
     {0.46f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f,
      0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f,
      0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.49f, 0.45f, 0.41f, 0.34f, 0.31f, 0.31f, 0.31f},
     0.20f},
    {-0.09f,
     4.03f,
     {0.43f, 0.49f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f,
      0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f,
      0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.49f, 0.46f, 0.39f, 0.33f, 0.24f, 0.25f, 0.25f, 0.25f},
     0.15f},
    {-0.06f,
     4.00f,
     {0.38f, 0.46f, 0.49f, 0.49f, 0.49f, 0.49f, 0.49f, 0.49f, 0.49f, 0.49f, 0.49f, 0.49f, 0.49f, 0.49f,
      0.49f, 0.49f, 0.49f, 0.49f, 0.49f, 0.49f, 0.49f, 0.49f, 0.49f, 0.49f, 0.49f, 0.49f, 0.49f, 0.49f,
      0.49f, 0.49f, 0.49f, 0.49f, 0.49f, 0.49f, 0.49f, 0.49f, 0.49f, 0.49f, 0.49f, 0.55f, 0.55f, 0.55f},
     0.45f},
    {-0.11f,
     3.995f,
     {0.48f, 0.51f, 0.51f, 0.51f, 0.51f, 0.51f, 0.51f, 0.51f, 0.51f, 0.51f, 0.51f, 0.51f, 0.51f, 0.51f,
      0.51f, 0.51f, 0.51f, 0.51f, 0.51f, 0.51f, 0.51f, 0.51f, 0.51f, 0.51f, 0.51f, 0.51f, 0.51f, 0.51f,
      0.51f, 0.51f, 0.51f, 0.51f, 0.51f, 0.51f, 0.51f, 0.49f, 0.46f, 0.46f, 0.46f, 0.47f, 0.47f, 0.47f},
     0.38f},
    {-0.10f,
     4.07f,
     {0.47f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f,
      0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.49f, 0.49f, 0.49f, 0.48f, 0.48f,
      0.48f, 0.48f, 0.48f, 0.48f, 0.48f, 0.48f, 0.47f, 0.47f, 0.42f, 0.36f, 0.32f, 0.36f, 0.43f, 0.43f},
     0.35f},
    {-0.09f,
     4.02f,
     {0.42f, 0.48f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f,
      0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f,
      0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.48f, 0.45f, 0.37f, 0.29f, 0.23f, 0.24f, 0.24f, 0.24f},
     0.14f},
}};

unsigned gPosesVersion = 0;
// A relaunched app counts its boards' changes from nothing, as a new process does.
const Engine::ResetHook kForgetPosesVersion{"poses version", [] { gPosesVersion = 0; }};

}  // namespace

float GlassShape::Widest() const { return *std::max_element(halfWidth.begin(), halfWidth.end()); }

const GlassShape& GlassOfSkin(int skin) {
    return kGlasses[static_cast<size_t>(std::clamp(skin, 0, static_cast<int>(kGlasses.size()) - 1))];
}

const std::array<GlassShape, kGlassShapes>& AllGlassShapes() { return kGlasses; }

void NotePosesChanged() { ++gPosesVersion; }
unsigned PosesVersion() { return gPosesVersion; }

float SizeThroughGap(float spacing) {
    float widest = 0.0f;
    for (const GlassShape& g : kGlasses) widest = std::max(widest, g.Widest());
    // Half a place from a bottle on either side, with the clearance and a little to spare.
    return (spacing * 0.5f - 2.0f * kGlassClearance) / (2.0f * widest);
}

namespace {

// The angle the game's normalised interpolation of two turns about the view axis passes through.
float NlerpDegrees(float from, float to, float n) {
    const float s = (1 - n) * std::sin(from * kDegree / 2) + n * std::sin(to * kDegree / 2);
    const float c = (1 - n) * std::cos(from * kDegree / 2) + n * std::cos(to * kDegree / 2);
    return 2 * std::atan2(s, c) / kDegree;
}

glm::vec2 Mix(glm::vec2 a, glm::vec2 b, float n) { return a + (b - a) * n; }

// The highest and the farthest out from its receiver a pour from the top gets, in the units of a
// bottle of size 1: the upright glass at the approach point and every pose of its tilts and its pour,
// for every start and end entry of the table a pour can take together.
struct PourExtent {
    float rise = 0.0f;   // over the receiver's rim
    float aside = 0.0f;  // from the receiver's middle
};

PourExtent PourExtentOfTable() {
    constexpr int kPhaseSamples = 8;
    const GlassShape& g = GlassOfSkin(GameConfig::ID_BOTTLE_SELECT);
    PourExtent out;
    glm::vec2 near{4.2f, 4.7f};
    if (LevelManager* lm = LevelManager::Instance())
        for (const Holder* h : lm->Holders())
            if (h) near = {std::fabs(h->_transferNearOffset.x), h->_transferNearOffset.y};
    auto take = [&](GlassPose pose) {
        for (int i = 0; i < GlassShape::kSamples; ++i) {
            const float y = std::min(g.bottom + i * GlassShape::kStep, g.top);
            const float w = g.halfWidth[static_cast<size_t>(i)];
            for (float x : {-w, w}) {
                const glm::vec2 q = ToWorld(pose, {x, y});
                out.rise = std::max(out.rise, q.y - g.top + kGlassClearance);
                out.aside = std::max(out.aside, std::fabs(q.x) + kGlassClearance);
            }
        }
    };
    take({near, 0.0f, 1.0f});
    const HolderDataPour* data = GameManager::HolderDataPour();
    if (!data) return out;
    // The end entry of a pour is never above its start entry.
    for (const auto* list : {&data->listFour, &data->listFive})
        for (size_t i = 0; i < list->size(); ++i)
            for (size_t j = 0; j <= i; ++j) {
                const DataPositionAndAngle &s = (*list)[i], &e = (*list)[j];
                PourPlan p;
                p.approach = near;
                p.start = {{s.deltaStartPoint.x, s.deltaStartPoint.y}, s.startAngle, 1.0f};
                p.end = {{e.deltaEndPoint.x, e.deltaEndPoint.y}, e.endAngle, 1.0f};
                for (int k = 0; k <= kPhaseSamples; ++k) {
                    const float n = static_cast<float>(k) / kPhaseSamples;
                    take(TiltInPose(p, n));
                    take(PourPose(p, n));
                    take(TiltBackPose(p, n));
                }
            }
    return out;
}

}  // namespace

float PourRiseAboveRim() { return PourExtentOfTable().rise; }
float PourReachAside() { return PourExtentOfTable().aside; }

GlassPose TiltInPose(const PourPlan& plan, float n) {
    return {Mix(plan.approach, plan.start.at, n), NlerpDegrees(0.0f, plan.start.degrees, n), plan.start.scale};
}
GlassPose PourPose(const PourPlan& plan, float share) {
    return {Mix(plan.start.at, plan.end.at, share), NlerpDegrees(plan.start.degrees, plan.end.degrees, share),
            plan.start.scale};
}
GlassPose TiltBackPose(const PourPlan& plan, float n) {
    return {Mix(plan.end.at, plan.approach, n), NlerpDegrees(plan.end.degrees, 0.0f, n), plan.start.scale};
}

}  // namespace Vialora

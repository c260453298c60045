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

float GlassShape::HalfWidth(float y) const {
    if (y < bottom || y > top) return 0.0f;
    const float f = (y - bottom) / kStep;
    const int i = std::min(static_cast<int>(f), kSamples - 2);
    const float t = std::min(f - static_cast<float>(i), 1.0f);
    return halfWidth[static_cast<size_t>(i)] +
           (halfWidth[static_cast<size_t>(i) + 1] - halfWidth[static_cast<size_t>(i)]) * t;
}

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

float PourRiseAboveRim() {
    const GlassShape& g = GlassOfSkin(GameConfig::ID_BOTTLE_SELECT);
    // Upright at the approach point, which a trip over other bottles reaches from above.
    float rise = 0.0f;
    if (LevelManager* lm = LevelManager::Instance())
        for (const Holder* h : lm->Holders())
            if (h) rise = std::max(rise, h->_transferNearOffset.y + kGlassClearance);
    const HolderDataPour* data = GameManager::HolderDataPour();
    if (!data) return rise;
    auto highest = [&](glm::vec3 at, float degrees) {
        const GlassPose pose{{at.x, at.y}, degrees, 1.0f};
        float top = -1e9f;
        for (int i = 0; i < GlassShape::kSamples; ++i) {
            const float y = std::min(g.bottom + i * GlassShape::kStep, g.top);
            const float w = g.halfWidth[static_cast<size_t>(i)];
            top = std::max({top, ToWorld(pose, {-w, y}).y, ToWorld(pose, {w, y}).y});
        }
        return top - g.top;
    };
    for (const auto* list : {&data->listFour, &data->listFive})
        for (const DataPositionAndAngle& e : *list)
            rise = std::max({rise, highest(e.deltaStartPoint, e.startAngle), highest(e.deltaEndPoint, e.endAngle)});
    return rise;
}

}  // namespace Vialora

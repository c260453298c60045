#include "core/pour_plan.h"

#include <algorithm>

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

}  // namespace Vialora

#pragma once
// The motion helpers every moving bottle shares, the game's and the editor's: the interpolations
// of a phase and the straight move on the progress driver.
#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/frame_task.h"
#include "platform/simple_frame_task.h"
#include "platform/transform.h"

namespace Vialora::Motion {

// Normalised linear interpolation of two turns, the shorter way round, with n clamped to [0, 1].
inline glm::quat Nlerp(glm::quat a, glm::quat b, float n) {
    n = std::clamp(n, 0.0f, 1.0f);
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(a * (1.0f - n) + b * n);
}

inline glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float n) { return a + (b - a) * std::clamp(n, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float n) { return a + (b - a) * std::clamp(n, 0.0f, 1.0f); }

// A straight move of `t` from where it is when the task starts to (to, depth 0); the turn is kept.
inline Engine::FrameTask StraightMove(Engine::Transform* t, glm::vec2 to, float speed) {
    const glm::vec3 p0 = t->Position();
    const glm::vec3 q{to.x, to.y, 0.0f};
    co_await Engine::SimpleFrameTask::MoveTowardsEnumerator(
        0.0f, 1.0f, [t, p0, q](float n) { t->SetPosition(p0 + (q - p0) * n); }, nullptr, speed);
}

}  // namespace Vialora::Motion

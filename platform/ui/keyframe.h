#pragma once
// A pose at a moment of an animation. Each channel is optional: a channel is animated only when
// some keyframe sets it, and between two keyframes that set it the value is interpolated with the
// earlier keyframe's ease. Before the first and after the last such keyframe it holds.
//
//   {.time = 0.0f, .scale = glm::vec3(0.6f)},
//   {.time = 0.25f, .scale = glm::vec3(1.1f), .ease = Ease::OutQuad},
//   {.time = 0.35f, .scale = glm::vec3(1.0f)},
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <vector>

#include "platform/tween_manager.h"

namespace Engine {

class GameObject;

struct Keyframe {
    float time = 0.0f;                    // seconds from the start
    std::optional<glm::vec3> position{};  // the anchored position (x, y) on a RectTransform, else the local position
    std::optional<glm::vec3> scale{};     // local scale
    std::optional<float> rotation{};      // degrees about the view axis
    std::optional<glm::vec4> color{};     // the object's Image or Text, else its SpriteRenderer
    Ease ease = Ease::Linear;             // towards the next keyframe
};

// Keyframes sorted by time (stable, so equal times keep their order).
std::vector<Keyframe> SortedKeyframes(std::vector<Keyframe> keys);
// The time of the last keyframe (0 for none).
float KeyframesLength(const std::vector<Keyframe>& keys);
// Samples `keys` (sorted) at `time` and writes every animated channel to `object`.
void ApplyKeyframes(GameObject& object, const std::vector<Keyframe>& keys, float time);

}  // namespace Engine

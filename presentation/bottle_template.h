#pragma once
// The bottle and layer templates, as builder functions.
#include <glm/vec3.hpp>

namespace Engine {
class Transform;
}

namespace Vialora {

class Holder;
class Liquid;

// Bottle geometry shared by the template, the art and the tuning data: the bottle's origin is the
// bottom of its liquid column, the column is 3.2 units tall and about 0.9 wide.
struct BottleGeometry {
    static constexpr float kInnerWidth = 0.9f;
    static constexpr float kColumnHeight = 3.2f;
    static constexpr float kLipHeight = 3.95f;
};

// A bottle at a world position, skinned with the skin in use, not yet filled (Init fills it).
Holder& BuildHolder(Engine::Transform* parent, glm::vec3 position);
// One layer under a bottle's content node.
Liquid& BuildLiquid(Engine::Transform* content);

}  // namespace Vialora

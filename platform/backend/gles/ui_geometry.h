#pragma once
// The shapes the UI pass draws, as plain geometry: a filled image cut horizontally, vertically or
// as a sweeping clock hand (the game's viewport inside a window is in game_viewport.h, which the
// headless backend shares). No GL here, so the shapes can be checked without a screen.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/backend/game_viewport.h"

namespace Engine {

// A point of a filled image in its own rectangle, both coordinates 0..1 from the lower left. The
// same numbers serve as position and as texture coordinate inside the sprite.
using UnitPoint = glm::vec2;

// Triangles (three points each) covering the visible part of a filled image. `method` and `origin`
// follow UiDrawItem: 0 none, 1 horizontal, 2 vertical, 3 radial. Nothing for an amount of 0.
std::vector<UnitPoint> FilledTriangles(int method, int origin, float amount, bool clockwise);

// Triangles of a 9-slice image of `size` (screen pixels): the corners kept at `border` pixels (left,
// bottom, right, top; shrunk together where the size is smaller than two margins), edges and
// middle stretched. Each point has its place in the rectangle and its texture coordinate in the
// sprite, both 0..1 from the lower left; `uvBorder` is the margins as fractions of the sprite.
struct SlicedPoint {
    UnitPoint position, uv;
};
std::vector<SlicedPoint> SlicedTriangles(glm::vec2 size, glm::vec4 border, glm::vec4 uvBorder);

}  // namespace Engine

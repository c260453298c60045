#pragma once
// The shapes the UI pass draws, as plain geometry: a filled image cut horizontally, vertically or
// as a sweeping clock hand, and the portrait viewport inside a window. No GL here, so the shapes
// can be checked without a screen.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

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

// Where the game is drawn inside a framebuffer of w × h pixels: the whole of it when it is at least
// as tall as `maxAspect` (width ÷ height) or when `maxAspect` is 0, else a centred strip of that aspect
// with room left and right (the level editor's panels).
struct Viewport {
    int x = 0, y = 0, width = 1, height = 1;
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};
Viewport PortraitViewport(int framebufferWidth, int framebufferHeight, float maxAspect);

}  // namespace Engine

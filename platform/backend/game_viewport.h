#pragma once
// Where the game is drawn inside a window: the one rule the window backend (desktop and browser)
// and the headless backend (vialora-sim, the tests) both follow, so the driver at --screen WxH lays
// the screens out exactly as a window of that size does.
//
//   Viewport v = PortraitViewport(1280, 800, kEditorMaxAspect);   // {415, 0, 450, 800}
//   Screen::SetSize(v.width, v.height);
#include <glm/vec2.hpp>

namespace Engine {

// The widest the game's drawing gets (width ÷ height) in each program's window. The game fills
// every shape (0: no limit); the level editor keeps the board in a phone's strip with its panels
// beside it.
inline constexpr float kGameMaxAspect = 0.0f;
inline constexpr float kEditorMaxAspect = 1080.0f / 1920.0f;

// The game's part of a framebuffer of w × h pixels: the whole of it when it is at least as tall as
// `maxAspect` or when `maxAspect` is 0, else a centred strip of that aspect with room left and right.
struct Viewport {
    int x = 0, y = 0, width = 1, height = 1;
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};
Viewport PortraitViewport(int framebufferWidth, int framebufferHeight, float maxAspect);

}  // namespace Engine

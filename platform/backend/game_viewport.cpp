/*
 * Cuts an over-wide framebuffer down to a centred strip of full height, with sizes of at least 1.
 */
#include "platform/backend/game_viewport.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Viewport PortraitViewport(int fbW, int fbH, float maxAspect) {
    Viewport v;
    v.width = std::max(fbW, 1);
    v.height = std::max(fbH, 1);
    if (maxAspect > 0.0f && static_cast<float>(v.width) > static_cast<float>(v.height) * maxAspect) {
        const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(v.height) * maxAspect)));
        // Needs the full width, so it runs before the overwrite; an odd spare pixel falls right:
        // (1281 - 450) / 2 = 415.
        v.x = (v.width - w) / 2;
        v.width = w;
    }
    return v;
}

}  // namespace Engine

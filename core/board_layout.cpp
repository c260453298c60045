// Where the bottles stand: one centred row up to six bottles, two centred rows above that, and the
// width the camera must show.
#include <cmath>

#include "core/level_manager.h"
#include "platform/application.h"
#include "platform/game_object.h"

namespace Vialora {

std::vector<glm::vec2> LevelManager::PositionsForHolders(int count, float& expectWidth) {
    const glm::vec3 o = transform().Position();
    float& s = _minXDistanceBetweenHolders;
    if (Engine::SystemInfo::deviceModel().rfind("iPad", 0) == 0) {
        s = 2.5f;
        _offsetXDistanceBetweenHolders = 1.0f;
        expectWidth = 10.0f;
    } else {
        expectWidth = s * 4.0f;
    }
    std::vector<glm::vec2> positions;
    positions.reserve(static_cast<size_t>(std::max(count, 0)));
    if (count <= 6) {
        const glm::vec2 first{o.x - static_cast<float>(count - 1) * 0.5f * s, o.y - 1.0f};
        for (int i = 0; i < count; ++i) positions.push_back(first + glm::vec2(s * static_cast<float>(i), 0.0f));
        expectWidth = std::max(s * static_cast<float>(count), expectWidth);
        return positions;
    }
    const int top = static_cast<int>(std::ceil(static_cast<float>(count) * 0.5f));
    const int bottom = count - top;
    _offsetXDistanceBetweenHolders = top > 4 ? 0.7f : 1.0f;
    const float aspect = static_cast<float>(Engine::Screen::width()) / static_cast<float>(Engine::Screen::height());
    s = aspect < 0.59f ? 1.6f : 2.4f;
    expectWidth = std::max(expectWidth, (_offsetXDistanceBetweenHolders + static_cast<float>(top)) * s);
    const glm::vec2 upper{o.x - static_cast<float>(top - 1) * 0.5f * s, o.y + 1.5f};
    for (int i = 0; i < top; ++i) positions.push_back(upper + glm::vec2(s * static_cast<float>(i), 0.0f));
    const glm::vec2 lower{o.x - static_cast<float>(bottom - 1) * 0.5f * s, o.y - 3.5f};
    for (int i = 0; i < bottom; ++i) positions.push_back(lower + glm::vec2(s * static_cast<float>(i), 0.0f));
    return positions;
}

}  // namespace Vialora

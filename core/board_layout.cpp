// Where the bottles stand: one centred row up to six bottles, two centred rows above that, and the
// width the camera must show; then the size they stand at and the camera's height.
#include <algorithm>
#include <cmath>

#include "core/holder.h"
#include "core/level_manager.h"
#include "core/pour_plan.h"
#include "economy/game_config.h"
#include "platform/application.h"
#include "platform/camera.h"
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

// The camera shows the board's width, so on a phone a board of two rows leaves little height: a
// pour above the upper row rises as high as a bottle is tall and more, and at full size it would
// pass under the top bar or leave the screen (on 7 to 10 bottles). There the bottles stand smaller,
// just small enough for the highest pour to stay under the top bar, and the camera moves up or down
// as little as it can to keep the board's feet above the booster bar and the pour under the bar.
void LevelManager::FitBoard(const std::vector<glm::vec2>& positions) {
    boardScale_ = 1.0f;
    if (_camera && !positions.empty() && lastExpectWidth_ > 0.0f) {
        constexpr float kOverBar = 0.15f;     // between the feet and the booster bar
        constexpr float kUnderTop = 0.1f;     // between the highest pour and the top of the screen
        constexpr float kUnderTopBar = 0.1f;  // between a lifted bottle at rest and the top bar
        constexpr float kSmallest = 0.5f;
        const GlassShape& g = GlassOfSkin(GameConfig::ID_BOTTLE_SELECT);
        float lo = positions[0].y, hi = positions[0].y;
        for (const glm::vec2& p : positions) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
        const float half = _camera->orthographicSize();
        const float bottomBar = uiBottomShare * 2.0f * half, topBar = uiTopShare * 2.0f * half;
        const float rise = PourRiseAboveRim();
        // Per unit of size, the feet below a bottle's origin and the highest pour above it.
        const float below = -g.bottom, above = g.top + rise;
        // Everything stays between the bars: the highest pour under the top bar, the feet above
        // the booster bar.
        const float room = 2.0f * half - bottomBar - topBar - kOverBar - kUnderTop - (hi - lo);
        float fit = room / (below + above);
        // With two rows, a bottle of the lower row rises to pour through the gap between two of
        // the upper row (after a step aside where the rows are aligned): it must fit through.
        if (hi - lo > 0.01f) {
            float spacing = 0.0f;
            for (size_t i = 0; i < positions.size(); ++i)
                for (size_t j = i + 1; j < positions.size(); ++j)
                    if (std::fabs(positions[i].y - positions[j].y) < 0.01f) {
                        const float d = std::fabs(positions[i].x - positions[j].x);
                        if (d > 0.01f && (spacing == 0.0f || d < spacing)) spacing = d;
                    }
            if (spacing > 0.0f) fit = std::min(fit, SizeThroughGap(spacing));
            // Where a bottle of the lower row stands right under one of the upper row, a pour into
            // it comes between the rows (from above, its stream would fall past the upper bottle):
            // the gap between the rows must take the glass turning in to lie across it, which it
            // does once the gap is as tall as a bottle.
            bool aligned = false;
            for (const glm::vec2& a : positions)
                for (const glm::vec2& b : positions)
                    aligned = aligned || (a.y > b.y + 0.01f && std::fabs(a.x - b.x) < 0.01f);
            if (aligned) fit = std::min(fit, (hi - lo) / (2.0f * (g.top - g.bottom)));
        }
        // A pour reaches out beside its receiver: on one side at least of every bottle it must stay
        // on screen (the middle bottle of a short row has the least room either way).
        const float reach = PourReachAside();
        const float wide = half * _camera->aspect(), cx = _camera->transform().Position().x;
        for (const glm::vec2& p : positions)
            fit = std::min(fit, (std::max(p.x - (cx - wide), cx + wide - p.x) - kUnderTop) / reach);
        boardScale_ = std::clamp(fit, kSmallest, 1.0f);
        const float k = boardScale_;
        const float lifted = hi + g.top * k + (Holder::kPendingLift + kUnderTopBar);
        const float least = std::max(hi + above * k + kUnderTop + topBar - half, lifted + topBar - half);
        const float most = lo - below * k - kOverBar + half - bottomBar;
        glm::vec3 at = _camera->transform().Position();
        if (!sceneCameraY_) sceneCameraY_ = at.y;
        // Where both cannot hold (the smallest size still too tall), the feet stay above the bar.
        at.y = least <= most ? std::clamp(*sceneCameraY_, least, most) : most;
        _camera->transform().SetPosition(at);
    }
    for (Holder* h : _holders)
        if (h) h->SetRestScale(boardScale_);
}

glm::vec4 LevelManager::ViewRect() const {
    if (!_camera) return glm::vec4(0.0f);
    const glm::vec3 at = _camera->transform().Position();
    const float half = _camera->orthographicSize(), wide = half * _camera->aspect();
    return {at.x - wide, at.y - half, at.x + wide, at.y + half};
}

std::optional<glm::vec4> LevelManager::TopBarRect() const {
    if (!_camera || uiTopShare <= 0.0f) return std::nullopt;
    const glm::vec4 v = ViewRect();
    return glm::vec4(v.x, v.w - uiTopShare * (v.z - v.x), v.z, v.w);
}

std::optional<glm::vec4> LevelManager::BottomBarRect() const {
    if (!_camera || uiBottomShare <= 0.0f) return std::nullopt;
    const glm::vec4 v = ViewRect();
    return glm::vec4(v.x, v.y, v.z, v.y + uiBottomShare * (v.z - v.x));
}

void LevelManager::RefitCamera() {
    if (lastExpectWidth_ <= 0.0f) return;
    FitCamera(lastExpectWidth_);
    std::vector<glm::vec2> positions;
    positions.reserve(_holders.size());
    for (const Holder* h : _holders)
        if (h) positions.emplace_back(h->OriginalPoint.x, h->OriginalPoint.y);
    FitBoard(positions);
}

}  // namespace Vialora

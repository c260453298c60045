/*
 * Puts the chosen background on this object's sprite renderer and stretches it over the camera's
 * view. Show picks the sprite and then calls Cover; a background image that arrives later runs
 * Show again, until OnDestroy drops the subscription.
 */
#include "presentation/scene_background.h"

#include <algorithm>
#include <string_view>

#include "core/resource_manager.h"
#include "economy/game_config.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/late_assets.h"
#include "platform/sprite_renderer.h"

namespace Vialora {

void SceneBackground::Awake() {
    arrived_ = Engine::LateAssets::Arrived.Subscribe([this](const std::string& path) {
        if (std::string_view(path).starts_with("Images/Background/")) Show();
    });
}

void SceneBackground::OnDestroy() { arrived_.Reset(); }

void SceneBackground::Show() {
    auto* renderer = gameObject().GetComponent<Engine::SpriteRenderer>();
    if (!renderer) return;
    Engine::SpritePtr sprite = ResourceManager::LoadBackground(GameConfig::ID_BACKGROUND());
    if (sprite != renderer->sprite()) renderer->SetSprite(std::move(sprite));
    Cover();
}

void SceneBackground::Cover() {
    auto* renderer = gameObject().GetComponent<Engine::SpriteRenderer>();
    if (!camera || !renderer || !renderer->sprite()) return;
    const glm::vec2 size = renderer->sprite()->WorldSize();
    const float h = camera->orthographicSize() * 2.0f;
    const float w = h * camera->aspect();
    // The larger ratio wins, so no edge is left bare: a 5 × 5 picture under a 10 × 20 view gets
    // max(2, 4) = 4 and overhangs at the sides.
    const float scale = std::max(w / size.x, h / size.y);
    transform().SetLocalScale({scale, scale, 1.0f});
    // The board's fit may move the camera up or down: the picture stays centred on the view.
    const glm::vec3 view = camera->transform().Position();
    // Read only for z: x and y follow the camera, the depth stays.
    const glm::vec3 at = transform().Position();
    transform().SetPosition({view.x, view.y, at.z});
}

}  // namespace Vialora

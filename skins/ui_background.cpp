/*
 * Keeps the scene's background, and a decoration that belongs to background 0, in line with the id
 * stored in GameConfig. The update event carries no id, so both handlers read the store again when
 * it fires.
 */
#include "skins/ui_background.h"

#include <string>
#include <string_view>

#include "core/game_seams.h"
#include "core/resource_manager.h"
#include "economy/game_config.h"
#include "platform/game_object.h"
#include "platform/late_assets.h"
#include "platform/sprite_renderer.h"
#include "platform/ui/image.h"

namespace Vialora {

void UIBackGround::Awake() {
    // References set beforehand win. Otherwise an Image is looked for first, and a SpriteRenderer
    // only if there is none.
    if (!image && !spriteRenderer) {
        image = gameObject().GetComponent<Engine::Image>();
        if (!image) spriteRenderer = gameObject().GetComponent<Engine::SpriteRenderer>();
    }
    SkinsPanel_OnUpdateSkin();
}

void UIBackGround::OnEnable() {
    update_ = SkinEvents::OnUpdateSkin.Subscribe([this] { SkinsPanel_OnUpdateSkin(); });
    // A chosen background still on its way shows the default until it is here.
    arrived_ = Engine::LateAssets::Arrived.Subscribe([this](const std::string& path) {
        if (std::string_view(path).starts_with("Images/Background/")) SkinsPanel_OnUpdateSkin();
    });
}

void UIBackGround::OnDisable() {
    update_.Reset();
    arrived_.Reset();
}

void UIBackGround::SkinsPanel_OnUpdateSkin() {
    Engine::SpritePtr sprite = ResourceManager::LoadBackground(GameConfig::ID_BACKGROUND());
    if (image) image->SetSprite(sprite);
    // The sprite is moved from here, so this has to stay the last use of it.
    if (spriteRenderer) spriteRenderer->SetSprite(std::move(sprite));
}

void DecorateBackGround::Awake() {
    SkinsPanel_OnUpdateSkin();
    // Subscribed here and not in OnEnable, since the handler may deactivate its own object.
    update_ = SkinEvents::OnUpdateSkin.Subscribe([this] { SkinsPanel_OnUpdateSkin(); });
}

void DecorateBackGround::OnDestroy() { update_.Reset(); }

void DecorateBackGround::SkinsPanel_OnUpdateSkin() { gameObject().SetActive(GameConfig::ID_BACKGROUND() == 0); }

}  // namespace Vialora

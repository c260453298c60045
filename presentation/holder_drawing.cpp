// How a bottle is drawn: sorting, surfaces, skin, the completed look, and the liquid kept level
// while the bottle tilts.
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "audio/sound_controller.h"
#include "core/game_manager.h"
#include "core/game_seams.h"
#include "core/holder.h"
#include "core/level_manager.h"
#include "core/liquid.h"
#include "core/resource_manager.h"
#include "economy/game_config.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/particle_system.h"
#include "platform/sprite_renderer.h"
#include "platform/tween_manager.h"
#include "presentation/ballon.h"
#include "presentation/surface.h"

namespace Vialora {

void Holder::SetPropertiesLiquidWhenCHangeHolderState(bool isSelected) {
    const int a = ID * 7;
    _bottomSortingOrderID = a + 6;
    _liquidSortingOrderID = a + 2;
    _skinSortingOrderID = a + 5;
    const std::string layer = isSelected ? "Front" : "Default";
    if (backRenderer) {
        backRenderer->SetSortingLayerName(layer);
        backRenderer->SetSortingOrder(a);
    }
    for (Liquid* l : _liquids) {
        l->sortingLayerName(layer);
        l->sortingOrder(_liquidSortingOrderID);
    }
    if (_surface) {
        _surface->sortingLayerName(layer);
        _surface->sortingOrder(a + 3, a + 4);
    }
    if (_ballon && _ballon->_particleSystem) {
        _ballon->_particleSystem->SetSortingLayerName(layer);
        _ballon->_particleSystem->SetSortingOrder(a + 3);
    }
    if (mask) {
        mask->SetFrontSortingLayerName(layer);
        mask->SetFrontSortingOrder(a + 4);
        mask->SetBackSortingLayerName(layer);
        mask->SetBackSortingOrder(_liquidSortingOrderID - 1);
    }
    if (skinRenderer) {
        skinRenderer->SetSortingLayerName(layer);
        skinRenderer->SetSortingOrder(_skinSortingOrderID);
    }
    if (objActiveBottom) {
        objActiveBottom->SetSortingLayerName(layer);
        objActiveBottom->SetSortingOrder(_bottomSortingOrderID);
    }
}

void Holder::UpdateColorMode() {
    for (Liquid* l : _liquids) l->UpdateColor();
}

glm::vec2 Holder::GetTopPoint() const {
    float h = 0.0f;
    for (const Liquid* l : _liquids) h += l->Size();
    const glm::vec3 w = transform().TransformPoint({0.0f, h, 0.0f});
    return {w.x, w.y};
}

float Holder::SurfaceIdleLocalPositionY(int id) const {
    if (id < 1) return 0.0f;
    const Vialora::SurfaceIdleData* data = GameManager::SurfaceIdleData();
    if (!data) return 0.0f;
    const auto& list = MAXValue == 4 ? data->listFour : data->listFive;
    if (id - 1 >= static_cast<int>(list.size())) return 0.0f;
    return list[static_cast<size_t>(id - 1)].yLocalPosition;
}

void Holder::ApplyIdleSurface(Liquid& liquid, int unitsBelow) {
    liquid.UpdateSurfaceIdleSprite(unitsBelow);
    liquid.UpdateSurfaceIdlePosition(SurfaceIdleLocalPositionY(unitsBelow));
}

void Holder::UpdateSurface() {
    const int total = CurrentTotal();
    if (total <= 0) {
        if (_surface) _surface->SetActive(false);
        if (_ballon) _ballon->SetActive(false);
        return;
    }
    if (_surface) {
        LevelManager* lm = LevelManager::Instance();
        if (lm && total - 1 < static_cast<int>(lm->arraySurface.size()))
            _surface->SetSprite(lm->arraySurface[static_cast<size_t>(total - 1)]);
        _surface->SetColor(TopLiquid()->GroupId());
        _surface->SetPosition(GetTopPoint());
        _surface->SetActive(true);
    }
    if (_ballon) {
        _ballon->SetTime(static_cast<float>(total) / static_cast<float>(MAXValue));
        _ballon->SetActive(true);
    }
}

void Holder::SetActiveSurface(bool isActive) {
    if (_surface) _surface->SetActive(isActive);
}

void Holder::ChangeSkin(Engine::SpritePtr spriteSkin, Engine::SpritePtr spriteMask, Engine::SpritePtr spriteBack,
                        Engine::SpritePtr spriteFinish) {
    if (backRenderer) backRenderer->SetSprite(std::move(spriteBack));
    if (skinRenderer) skinRenderer->SetSprite(IsFinish() ? std::move(spriteFinish) : std::move(spriteSkin));
    if (mask) mask->SetSprite(std::move(spriteMask));
    int k = 0;
    for (Liquid* l : _liquids) {
        ApplyIdleSurface(*l, k);
        k += l->ValueReal();
    }
    UpdateSurface();
    isChangeSkin = false;
}

void Holder::SetStateObjectCover(bool activeEff) {
    if (!IsFinish() || isShowedEffect) return;
    isShowedEffect = true;
    if (activeEff) {
        Engine::Transform* t = &transform();
        Engine::Tweens::DelayedCall(
            0.1f, [t] { GameSeams::CreateFullBottleEffect(t->Position()); }, true, &gameObject());
        if (SoundController* sc = SoundController::Instance()) sc->PlaySound(AUDIO_KEY::SOUND_BOTTLE_COMPLETE, 1.0f);
    }
    if (skinRenderer) skinRenderer->SetSprite(ResourceManager::LoadBottleFinish(GameConfig::ID_BOTTLE_SELECT));
}

void Holder::ChangeSidePosition() {
    if (isChangeSkin) return;
    isChangeSkin = true;
    const Vialora::HolderDataPour* data = GameManager::HolderDataPour();
    if (!data) return;
    if (_leftSideDeliverPoint) _leftSideDeliverPoint->SetLocalPosition(data->lineLeftPoin);
    if (_rightSideDeliverPoint) _rightSideDeliverPoint->SetLocalPosition(data->lineRightPoin);
}

void Holder::SetPropertiesLiquidWhenChangeHolderRotate() {
    if (!_content) return;
    const float z = transform().EulerAngles().z;
    _content->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    float t = std::fabs(z);
    if (t > 180.0f) t = 360.0f - t;
    _content->SetLocalScale({5.0f, 1.0f - t / 180.0f, 1.0f});
    for (Liquid* l : _liquids) l->UpdateSymbol();
}

void Holder::ChangeScaleContentWhenPour(bool isSelected) {
    if (!_content) return;
    if (isSelected) {
        _content->SetLocalScale({5.0f, 1.0f, 1.0f});
        _content->SetLocalPosition({0.5f, 0.0f, 0.0f});
    } else {
        _content->SetLocalScale({1.0f, 1.0f, 1.0f});
        _content->SetLocalPosition({0.0f, 0.0f, 0.0f});
    }
    _content->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    for (Liquid* l : _liquids) l->UpdateSymbol();
}

void Holder::SetLayerSkinWhenFourByBottom(bool isFinishFour, int skinSortingOrderID) {
    if (!skinRenderer) return;
    skinRenderer->SetSortingLayerName(isFinishFour ? "Default" : "Front");
    skinRenderer->SetSortingOrder(isFinishFour ? _skinSortingOrderID : skinSortingOrderID);
}

}  // namespace Vialora

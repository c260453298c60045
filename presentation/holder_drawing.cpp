// How a bottle is drawn: sorting, surfaces, skin, the completed look, and the liquid kept level
// while the bottle tilts.
#include <algorithm>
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
#include "platform/time.h"
#include "platform/tween_manager.h"
#include "presentation/ballon.h"
#include "presentation/liquid_level.h"
#include "presentation/pour_stream.h"
#include "presentation/surface.h"
#include "presentation/surface_ripple.h"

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

// Every part at once, the top surface included: a switch of palettes that left the surface in the
// old colour until the next pour would show a band of a colour no longer in the game.
void Holder::UpdateColorMode() {
    for (Liquid* l : _liquids) l->UpdateColor();
    if (_surface && TopLiquid()) _surface->SetColor(TopLiquid()->GroupId());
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
        // A surface hidden for a pour comes back gently, on the source once it is home and on the
        // receiver once the liquid has landed; at any other time it is shown at once.
        if (!_surface->IsActive() && (IsTransfer || _isPourSource || IsReceiving()))
            _surface->GrowIn();
        else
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
    if (mask) {
        mask->SetSprite(std::move(spriteMask));
        CavityProfile::ForMask(mask->sprite());  // read now, not in the first frame of a tilt
    }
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

// Upright, each layer is a band of its amount's height; turned, the band of the same area of the
// turned cavity, so every layer keeps what it holds, the liquid stays level and runs into the neck.
// The blocks are made wide enough to fill the cavity at any tilt; the mask gives them its shape.
void Holder::LateUpdate() {
    LayLiquidLevel();
    if (_pourStream) _pourStream->Lay();
    PlaceSplash();
    if (_ripple) _ripple->Lay(*this);
}

// Once the stream has landed, a splash sits where it meets the liquid of the bottle it falls into,
// in the stream's colour, swelling a little as it goes; the stream itself hangs behind that liquid.
void Holder::PlaceSplash() {
    if (!_splash) return;
    const bool streaming = _liquidLine && _liquidLine->gameObject().activeInHierarchy();
    // The pour-from-bottom marker hangs where the stream of such a pour leaves the bottle: it steps
    // aside (is not drawn) while this bottle's stream runs, whoever shows or hides the marker.
    if (objActiveBottom && objActiveBottom->enabled() == streaming) objActiveBottom->SetEnabled(!streaming);
    const Holder* receiver = _pourStream && _pourStream->Front() >= 1.0f ? _pourStream->Receiver() : nullptr;
    if (!receiver) {
        if (_splash->gameObject().activeSelf()) _splash->gameObject().SetActive(false);
        return;
    }
    if (!_splash->gameObject().activeSelf()) _splash->gameObject().SetActive(true);
    _splash->transform().SetPosition({_pourStream->Landing().x, _pourStream->Landing().y, 0.0f});
    _splash->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    const float wobble = 1.0f + 0.12f * std::sin(static_cast<float>(Engine::Time::time()) * 14.0f);
    _splash->transform().SetLocalScale({wobble, 2.0f - wobble, 1.0f});
    _splash->SetColor(_liquidLine->color());
    // Over the receiver's liquid and surfaces, under its glass.
    _splash->SetSortingLayerName(receiver->skinRenderer ? receiver->skinRenderer->sortingLayerName() : "Default");
    _splash->SetSortingOrder(receiver->skinSortingOrderID() - 1);
}

namespace {
constexpr float kTiltedLiquidWidth = 12.0f;  // world units: more than the bottle is long
}  // namespace

void Holder::LayLiquidLevel() {
    if (!_content) return;
    const glm::quat q = transform().Rotation();
    float degrees = glm::degrees(2.0f * std::atan2(q.z, q.w));
    if (degrees > 180.0f) degrees -= 360.0f;
    if (degrees < -180.0f) degrees += 360.0f;
    if (std::fabs(degrees) < 0.01f) {
        if (_levelLaid) RestoreRestLayout();
        return;
    }
    const CavityProfile* cavity = mask ? CavityProfile::ForMask(mask->sprite()) : nullptr;
    if (!cavity) return;
    _levelLaid = true;
    const glm::vec3 cs = _content->LocalScale();
    const float sx = cs.x != 0.0f ? cs.x : 1.0f, sy = cs.y != 0.0f ? cs.y : 1.0f;
    // The cavity is measured in the bottle's own units; a smaller board's bottle turns them into
    // fewer world units (bottles are scaled evenly).
    const float k = transform().LocalScale().y != 0.0f ? transform().LocalScale().y : 1.0f;
    const glm::vec3 origin = transform().Position(), content = _content->Position();
    const float u = _unitSizeWater;
    float below = 0.0f;  // units shown under this layer
    for (Liquid* l : _liquids) {
        const bool pouring = l->_renderer && !l->_renderer->gameObject().activeSelf();
        const float real = static_cast<float>(l->ValueReal()), shown = pouring ? l->ValueRenderer() : real;
        const float baseShare = cavity->RestShare(below * u);
        const float base = cavity->Level(baseShare, degrees);
        auto height = [&](float amount) {
            return std::max(0.0f, cavity->Level(cavity->RestShare((below + amount) * u), degrees) - base) / sy;
        };
        l->transform().SetLocalPosition({0.0f, (origin.y + base * k - content.y) / (sy * k), 0.0f});
        if (l->_renderer) {
            l->_renderer->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
            l->_renderer->transform().SetLocalScale({kTiltedLiquidWidth / sx, height(real), 1.0f});
        }
        for (Engine::SpriteRenderer* r : {l->_surfaceRenderer, l->_surfaceDeepRenderer}) {
            if (!r) continue;
            const bool receiving = r == l->_surfaceRenderer && !r->gameObject().activeSelf();
            r->transform().SetLocalScale(
                {kTiltedLiquidWidth / sx, receiving ? 0.0f : height(l->ValueRenderer()), 1.0f});
        }
        if (l->_symbol && l->_symbol->enabled() && l->_symbol->sprite()) {
            // Whole and in the middle of its own band, however the band lies in the glass.
            float width = 0.0f;
            const float topShare = cavity->RestShare((below + shown) * u);
            const glm::vec2 centre = cavity->BandCentre(baseShare, topShare, degrees, &width);
            const float band = height(shown) * sy;
            const float size = std::min({0.7f, band * 0.7f, width * 0.7f}) / l->_symbol->sprite()->WorldSize().y;
            l->_symbol->transform().SetLocalPosition(
                {(origin.x + centre.x * k - content.x) / (sx * k), (centre.y - base) / sy, 0.0f});
            l->_symbol->transform().SetLocalScale({size / sx, size / sy, 1.0f});
        }
        below += shown;
    }
}

float Holder::PourTiltShare(float n, float units, float startDegrees, float endDegrees) const {
    n = std::clamp(n, 0.0f, 1.0f);
    const CavityProfile* cavity = mask ? CavityProfile::ForMask(mask->sprite()) : nullptr;
    if (!cavity || endDegrees <= startDegrees) return n;
    const float share = cavity->RestShare(units * _unitSizeWater);
    auto reaches = [&](float s) {
        const float d = startDegrees + (endDegrees - startDegrees) * s;
        return cavity->Level(share, d) >= cavity->MouthLevel(d) - 0.01f;
    };
    if (reaches(n)) return n;
    if (!reaches(1.0f)) return 1.0f;
    float lo = n, hi = 1.0f;
    for (int i = 0; i < 16; ++i) {
        const float mid = (lo + hi) * 0.5f;
        (reaches(mid) ? hi : lo) = mid;
    }
    return hi;
}

void Holder::RestoreRestLayout() {
    _levelLaid = false;
    float below = 0.0f;
    for (Liquid* l : _liquids) {
        l->transform().SetLocalPosition({0.0f, below * _unitSizeWater, 0.0f});
        for (Engine::SpriteRenderer* r : {l->_renderer, l->_surfaceRenderer, l->_surfaceDeepRenderer}) {
            if (!r) continue;
            glm::vec3 scale = r->transform().LocalScale();
            scale.x = 1.0f;
            r->transform().SetLocalScale(scale);
        }
        l->SetValueReal(l->ValueReal());
        l->SetValueRenderer(l->ValueRenderer());
        l->UpdateSymbol();
        below += static_cast<float>(l->ValueReal());
    }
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

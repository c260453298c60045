// The bottle as data: its layers bottom to top, capacity arithmetic, and the operations that
// initialisation, pours, undo and the extra bottle use to change the layers.
#include "core/holder.h"

#include <algorithm>
#include <cmath>

#include "core/liquid.h"
#include "core/resource_manager.h"
#include "economy/game_config.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"

namespace Vialora {

void Holder::Awake() {
    ListIDBottlePouring.clear();
    _unitSizeWater = _heightTube / static_cast<float>(MAXValue > 0 ? MAXValue : 4);
}

int Holder::CurrentTotal() const {
    int total = 0;
    for (const Liquid* l : _liquids) total += l->ValueReal();
    return total;
}

int Holder::TargetTotal() const {
    int total = 0;
    for (const Liquid* l : _liquids) total += l->ValueTarget;
    return total;
}

namespace {
PourBottle Shape(const std::vector<Liquid*>& liquids, int capacity, bool committed) {
    PourBottle shape;
    shape.capacity = capacity;
    for (const Liquid* l : liquids) shape.AddLayer({l->GroupId(), committed ? l->ValueTarget : l->ValueReal()});
    return shape;
}
}  // namespace

PourBottle Holder::LandedShape() const { return Shape(_liquids, MAXValue, false); }
PourBottle Holder::CommittedShape() const { return Shape(_liquids, MAXValue, true); }

void Holder::SetIsFront(bool front) {
    _isFront = front;
    SetPropertiesLiquidWhenCHangeHolderState(front);
}

void Holder::Init(int maxWater, const std::vector<LiquidData>& liquidDatas, int id) {
    ID = id;
    MAXValue = maxWater;
    _unitSizeWater = _heightTube / static_cast<float>(maxWater > 0 ? maxWater : 1);
    if (Initialized) return;
    for (const LiquidData& d : liquidDatas) AddLiquid(d.groupId, d.value);
    ListIDBottlePouring.reserve(8);  // pours into a bottle start without allocating
    if (liquidTemplate) {
        _liquidPool.reserve(static_cast<size_t>(std::max(maxWater, 0)) + 1);
        _liquids.reserve(static_cast<size_t>(std::max(maxWater, 0)) + 1);
        // A bottle only ever opens a new layer when it is empty, and then every layer it held is in
        // its pool; so a bottle that starts empty needs one in reserve and the others none.
        if (_liquids.empty() && _liquidPool.empty()) ReturnLiquid(&liquidTemplate(_content));
    }
    UpdateSurface();
    const glm::vec3 p = transform().Position();
    PendingPoint = glm::vec2(p.x, p.y) + glm::vec2(0.0f, kPendingLift);
    OriginalPoint = p;
    ActiveObjectBottom(false);
    SetPropertiesLiquidWhenCHangeHolderState(false);
    Initialized = true;
}

Liquid& Holder::TakeLiquid() {
    if (_liquidPool.empty()) return liquidTemplate(_content);
    Liquid& liquid = *_liquidPool.back();
    _liquidPool.pop_back();
    // Back to what the template builds: at rest, on the template's layer, no idle surface image.
    liquid.ActiveEffectFour(false, false);
    liquid.sortingLayerName("Default");
    if (liquid._surfaceIdle) liquid._surfaceIdle->SetSprite(nullptr);
    liquid.transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    liquid.gameObject().SetActive(true);
    return liquid;
}

void Holder::ReturnLiquid(Liquid* liquid) {
    liquid->gameObject().SetActive(false);
    _liquidPool.push_back(liquid);
}

Liquid& Holder::AddLiquid(int groupId, float value) {
    const glm::vec2 top = GetTopPoint();
    Liquid& liquid = TakeLiquid();
    liquid.SetIsBottomLiquid(_liquids.empty());
    liquid.SetGroupId(groupId);
    liquid.transform().SetPosition({top.x, top.y, _content ? _content->Position().z : 0.0f});
    const int units = static_cast<int>(std::trunc(value));
    liquid.SetValueRenderer(value);
    liquid.SetValueReal(units);
    liquid.ValueTarget = units;
    liquid.SetUnitSize(_unitSizeWater);
    liquid.sortingOrder(_liquidSortingOrderID);
    const int below = CurrentTotal();
    liquid.idTest = below;
    ApplyIdleSurface(liquid, below);
    _liquids.push_back(&liquid);
    return liquid;
}

void Holder::RemoveLiquid(Liquid* liquid) {
    const bool wasBottom = liquid->IsBottomLiquid();
    std::erase(_liquids, liquid);
    ReturnLiquid(liquid);
    if (wasBottom && !_liquids.empty()) _liquids.front()->SetIsBottomLiquid(true);
}

void Holder::UndoLiquid(const std::vector<std::pair<int, float>>& liquids) {
    for (Liquid* l : _liquids) ReturnLiquid(l);
    _liquids.clear();
    for (const auto& [groupId, units] : liquids) AddLiquid(groupId, units);
    if (!IsFinish()) {
        if (skinRenderer) skinRenderer->SetSprite(ResourceManager::LoadBottle(GameConfig::ID_BOTTLE_SELECT));
        // A reopened bottle may be completed again and then celebrates again.
        isShowedEffect = false;
    }
    UpdateSurface();
    SetPropertiesLiquidWhenCHangeHolderState(_isFront);
}

void Holder::DecreaseValueFromBottom(Liquid* liquid, float currentValue) {
    liquid->SetValueRenderer(currentValue);
    float h = liquid->SizeRender();
    for (size_t i = 1; i < _liquids.size(); ++i) {
        _liquids[i]->transform().SetLocalPosition({0.0f, h, 0.0f});
        h += _liquids[i]->Size();
    }
}

void Holder::ChangePosition(glm::vec2 newPos) {
    OriginalPoint = {newPos.x, newPos.y, 0.0f};
    PendingPoint = newPos + glm::vec2(0.0f, kPendingLift);
    NotePosesChanged();
    // A bottle carried by its pour finishes the pour and then travels to the new home (the return
    // trip follows a home that moves). A lift or drop under way would carry the bottle back to the
    // old place, so it is cut short: the bottle stands at its new place, lifted if it is selected.
    if (_isPourSource) return;
    StopMoveIfAlready();
    const glm::vec2 at = IsPending ? PendingPoint : newPos;
    transform().SetPosition({at.x, at.y, 0.0f});
}

void Holder::SetRestScale(float scale) {
    restScale = scale;
    NotePosesChanged();
    if (_isPourSource) return;
    const glm::vec3 s = transform().LocalScale();
    transform().SetLocalScale({scale, scale, s.z});
}

void Holder::ActiveObjectBottom(bool isActive) {
    if (objActiveBottom) objActiveBottom->gameObject().SetActive(isActive);
}

}  // namespace Vialora

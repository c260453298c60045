// The editor bottle as data: the entry list, the drawn layers rebuilt from it, capacity changes.
#include "editor/holder_editor.h"

#include <cmath>

#include "core/liquid.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"

namespace LevelEditor {

int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

void HolderEditor::SetIsFront(bool front) {
    _isFront = front;
    const std::string layer = front ? "Front" : "Default";
    for (Engine::SpriteRenderer* r : _sprites) r->SetSortingLayerName(layer);
    for (Liquid* l : _liquids) l->sortingLayerName(layer);
    if (mask) {
        mask->SetFrontSortingLayerName(layer);
        mask->SetBackSortingLayerName(layer);
    }
}

bool HolderEditor::IsFull() const {
    float total = 0.0f;
    for (const Liquid* l : _liquids) total += l->ValueRenderer();
    return RoundHalfEven(total) >= _maxValue;
}

void HolderEditor::SetPosition(glm::vec2 position) {
    transform().SetPosition({position.x, position.y, 0.0f});
    OriginalPoint = {position.x, position.y, 0.0f};
    PendingPoint = position + glm::vec2(0.0f, 0.5f);
}

glm::vec2 HolderEditor::GetTopPoint(float totalValue) const {
    const glm::vec3 w = transform().TransformPoint({0.0f, totalValue * unitSizeWater, 0.0f});
    return {w.x, w.y};
}

void HolderEditor::SetMaxWater(int maxWater) {
    // A capacity below one unit has no height to divide; the editor never asks for it, the
    // converter refuses it, and a hand-made file is read with 0 meaning 4 before it gets here.
    _maxValue = maxWater > 0 ? maxWater : 1;
    unitSizeWater = heightTube / static_cast<float>(_maxValue);
    float total = 0.0f;
    const float max = static_cast<float>(_maxValue);
    for (size_t i = 0; i < _liquids.size(); ++i) {
        Liquid* l = _liquids[i];
        const float amount = l->ValueRenderer();
        if (total + amount <= max) {
            l->SetUnitSize(unitSizeWater);
            l->SetValueRenderer(amount);
            const glm::vec2 p = GetTopPoint(total);
            l->transform().SetPosition({p.x, p.y, 0.0f});
            total += amount;
        } else if (total < max) {
            const float cut = max - total;
            _listLiquidData[i].value = cut;
            l->SetUnitSize(unitSizeWater);
            l->SetValueRenderer(cut);
            const glm::vec2 p = GetTopPoint(total);
            l->transform().SetPosition({p.x, p.y, 0.0f});
            total = max;
        } else {
            for (size_t j = _liquids.size(); j-- > i;) DestroyLayer(_liquids[j]);
            _liquids.resize(i);
            _listLiquidData.resize(std::min(_listLiquidData.size(), i));
            break;
        }
    }
}

void HolderEditor::AddUnitToData(int groupId) {
    if (!_listLiquidData.empty() && _listLiquidData.back().groupId == groupId)
        _listLiquidData.back().value += 1.0f;
    else
        _listLiquidData.push_back({groupId, 1.0f});
}

void HolderEditor::PickLiquid(int groupId, int value) {
    if (IsFull()) return;
    if (!_listLiquidData.empty() && _listLiquidData.back().groupId == groupId)
        _listLiquidData.back().value += 1.0f;
    else
        _listLiquidData.push_back({groupId, static_cast<float>(value)});
    RebuildLayers();
}

void HolderEditor::RebuildLayers() {
    for (Liquid* l : _liquids) DestroyLayer(l);
    _liquids.clear();
    for (const LiquidData& d : _listLiquidData) AddDrawnLayer(d.groupId, d.value);
}

void HolderEditor::ClearColor() {
    for (Liquid* l : _liquids) DestroyLayer(l);
    _liquids.clear();
    _listLiquidData.clear();
}

void HolderEditor::DestroyLayer(Liquid* liquid) {
    Engine::GameObject::Destroy(&liquid->gameObject());
    // It stays in the scene until the end of the frame; it must draw nothing meanwhile.
    liquid->gameObject().SetActive(false);
}

Liquid& HolderEditor::AddDrawnLayer(int groupId, float amount) {
    float below = 0.0f;
    for (const Liquid* l : _liquids) below += l->ValueRenderer();
    const glm::vec2 place = GetTopPoint(below);
    Liquid& liquid = liquidTemplate(_content);
    liquid.SetIsBottomLiquid(_liquids.empty());
    liquid.SetGroupId(groupId);
    liquid.transform().SetPosition({place.x, place.y, 0.0f});
    liquid.gameObject().SetActive(true);
    // The editor draws every layer by its shown amount, so the block that follows ValueRenderer is
    // the one on screen and the resting block (which follows the game's landed units) stays hidden.
    liquid.ActiveEffectFour(true, true);
    liquid.SetUnitSize(unitSizeWater);
    liquid.SetValueRenderer(amount);
    liquid.sortingOrder(2);
    liquid.sortingLayerName(_isFront ? "Front" : "Default");
    _liquids.push_back(&liquid);
    return liquid;
}

void HolderEditor::OnDestroy() { _liquids.clear(); }

}  // namespace LevelEditor

#pragma once
// The bottle of the level editor and the text converter. Unlike the game's bottle it keeps its
// contents as a list of (colour, amount) entries, always redraws its layers from that list, and
// its animated transfer moves exactly one unit of any colour onto any bottle with room.
//
//   HolderEditor& h = BuildHolderEditor(parent);
//   h.SetMaxWater(4);
//   h.PickLiquid(2, 1);                       // one unit of colour 2 on top
//   StartTask(source.MoveAndTransferLiquid(&target, nullptr));
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/component.h"
#include "platform/frame_task.h"
#include "puzzle/level.h"

namespace Engine {
class SpriteMask;
class SpriteRenderer;
class Transform;
}  // namespace Engine

namespace Vialora {
class Liquid;
}

namespace LevelEditor {

using Vialora::Liquid;
using Vialora::LiquidData;

class HolderEditor : public Engine::Component {
public:
    using LiquidTemplate = std::function<Liquid&(Engine::Transform* parent)>;
    static constexpr float heightTube = 3.8f;

    // --- template parts, set by the builder ---
    Engine::SpriteRenderer* _liquidLine = nullptr;
    LiquidTemplate liquidTemplate;
    Engine::Transform* _content = nullptr;
    glm::vec2 _transferNearOffset{2.2f, 2.6f};
    Engine::Transform* _leftSideDeliverPoint = nullptr;
    Engine::Transform* _rightSideDeliverPoint = nullptr;
    // Every sprite of the bottle but the stream, for the front/default switch, and the glass's mask.
    std::vector<Engine::SpriteRenderer*> _sprites;
    Engine::SpriteMask* mask = nullptr;

    // --- state ---
    float unitSizeWater = heightTube / 4.0f;
    glm::vec2 PendingPoint{0.0f};
    glm::vec3 OriginalPoint{0.0f};

    const std::vector<Liquid*>& Liquids() const { return _liquids; }
    const std::vector<LiquidData>& listLiquidData() const { return _listLiquidData; }
    int MaxValue() const { return _maxValue; }
    bool IsPending() const { return _isPending; }
    bool IsFront() const { return _isFront; }
    void SetIsFront(bool front);
    bool IsFull() const;
    bool IsMoving() const;
    // Whether MoveAndTransferLiquid is between its start and its return home.
    bool IsTransferring() const { return _isTransferring; }

    void SetPosition(glm::vec2 position);
    void SetMaxWater(int maxWater);
    void PickLiquid(int groupId, int value);
    void ClearColor();
    void StartPending();
    void ClearPending();
    void MoveTo(glm::vec2 point, float speed, std::function<void()> onFinished);
    glm::vec2 GetTopPoint(float totalValue) const;
    Engine::FrameTask MoveAndTransferLiquid(HolderEditor* holder, std::function<void()> onLiquidTransferComplete);

protected:
    void OnDestroy() override;

private:
    Liquid& AddDrawnLayer(int groupId, float amount);
    void RebuildLayers();
    void DestroyLayer(Liquid* liquid);
    void StopMoveIfAlready();
    Engine::FrameTask MoveToEnumerator(glm::vec2 toPoint, float speed);
    // The same rule as PickLiquid's: grow the top entry of that colour, else a new entry of one.
    void AddUnitToData(int groupId);

    std::vector<Liquid*> _liquids;
    std::vector<LiquidData> _listLiquidData;
    int _maxValue = 4;
    bool _isPending = false;
    bool _isFront = false;
    bool _isTransferring = false;
    Engine::TaskHandle _moveTask;
};

// A resting amount: the nearest whole number, halves to even.
int RoundHalfEven(float value);

}  // namespace LevelEditor

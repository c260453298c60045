#pragma once
// A bottle on the board. Its model (layers, capacity arithmetic, flags) is in core/holder.cpp; how it
// is drawn is in presentation/holder_drawing.cpp; how it moves and pours is in
// presentation/holder_motion.cpp. One class, because the pour task reads and writes both.
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <utility>
#include <vector>

#include "core/pour_plan.h"
#include "core/pour_timing.h"
#include "platform/component.h"
#include "platform/frame_task.h"
#include "platform/sprite.h"
#include "puzzle/level.h"
#include "puzzle/pour_rule.h"

namespace Engine {
class SpriteRenderer;
class SpriteMask;
class Transform;
}  // namespace Engine

namespace Vialora {

class Liquid;
class Surface;
class Ballon;
class PourStream;
class SurfaceRipple;

// What a pour moved, reported by the pour task at the moment the liquid lands.
struct PourLanding {
    int groupId = 0;
    int units = 0;
};

class Holder : public Engine::Component {
public:
    using OnLiquidLanded = std::function<void(const PourLanding&)>;

    using LiquidTemplate = std::function<Liquid&(Engine::Transform* parent)>;

    // --- template parts and settings, set by the bottle builder ---
    float _heightTube = 3.2f;
    float _unitSizeWater = 0.8f;
    float _speed = PourTiming::kDefaultSpeed;  // the pace of the tilts and the pour (PourTiming)
    float _ballRadius = 0.1f;
    LiquidTemplate liquidTemplate;
    Engine::Transform* _content = nullptr;
    Engine::Transform* _leftSideDeliverPoint = nullptr;
    Engine::Transform* _rightSideDeliverPoint = nullptr;
    Engine::Transform* _bottomSideDeliverPoint = nullptr;
    glm::vec2 _transferNearOffset{1.0f, 1.0f};
    Engine::SpriteRenderer* backRenderer = nullptr;
    Engine::SpriteRenderer* _liquidLine = nullptr;
    Engine::SpriteRenderer* _splash = nullptr;  // where the stream meets the receiver's liquid
    PourStream* _pourStream = nullptr;          // lays out `_liquidLine` and the rest of the jet
    SurfaceRipple* _ripple = nullptr;           // waves on this bottle's liquid while a stream lands
    Engine::SpriteRenderer* skinRenderer = nullptr;
    Engine::SpriteMask* mask = nullptr;
    Surface* _surface = nullptr;
    Ballon* _ballon = nullptr;
    Engine::SpriteRenderer* objActiveBottom = nullptr;

    // --- model ---
    int ID = 0;
    int MAXValue = 4;
    bool IsPending = false;
    bool IsTransfer = false;
    bool Initialized = false;
    std::vector<int> ListIDBottlePouring;
    glm::vec3 OriginalPoint{0.0f};
    glm::vec2 PendingPoint{0.0f};
    // The bottle's size at rest: the board stands its bottles smaller where a pour above its upper
    // row would not fit on screen at full size (LevelManager::FitBoard).
    float restScale = 1.0f;
    static constexpr float kPendingLift = 0.5f;  // how far a tapped bottle rises
    // The poses of this bottle's pour from the top while it runs, for other pours to keep clear of.
    PourPlan _pourPlan;

    const std::vector<Liquid*>& Liquids() const { return _liquids; }
    int CurrentTotal() const;
    int TargetTotal() const;  // sum of ValueTarget: what the bottle holds once every pour in flight lands
    bool IsFull() const { return CurrentTotal() >= MAXValue; }
    bool IsFourFull() const { return TargetTotal() >= MAXValue; }
    bool IsFinish() const { return CurrentTotal() >= MAXValue && _liquids.size() == 1; }
    Liquid* TopLiquid() const { return _liquids.empty() ? nullptr : _liquids.back(); }
    Liquid* BotLiquid() const { return _liquids.empty() ? nullptr : _liquids.front(); }
    bool IsReceiving() const { return !ListIDBottlePouring.empty(); }
    bool IsFront() const { return _isFront; }
    void SetIsFront(bool front);
    // The bottle as the pour rule sees it: what has landed, or what it will hold once every pour in
    // flight has landed (a receiving layer counts with the units reserved for it).
    PourBottle LandedShape() const;
    PourBottle CommittedShape() const;

    void Init(int maxWater, const std::vector<LiquidData>& liquidDatas, int id);
    Liquid& AddLiquid(int groupId, float value);
    void RemoveLiquid(Liquid* liquid);
    void UndoLiquid(const std::vector<std::pair<int, float>>& liquids);
    void DecreaseValueFromBottom(Liquid* liquid, float currentValue);
    void ChangePosition(glm::vec2 newPos);
    // A bottle carried by its pour keeps its size until the trip home brings it to the new one.
    void SetRestScale(float scale);
    void ActiveObjectBottom(bool isActive);

    // --- drawing ---
    int liquidSortingOrderID() const { return _liquidSortingOrderID; }
    int skinSortingOrderID() const { return _skinSortingOrderID; }
    int bottomSortingOrderID() const { return _bottomSortingOrderID; }
    bool isChangeSkin = false;
    bool isShowedEffect = false;

    void SetPropertiesLiquidWhenCHangeHolderState(bool isSelected);
    void UpdateColorMode();
    glm::vec2 GetTopPoint() const;
    float SurfaceIdleLocalPositionY(int id) const;
    void UpdateSurface();
    void SetActiveSurface(bool isActive);
    void ChangeSkin(Engine::SpritePtr spriteSkin, Engine::SpritePtr spriteMask, Engine::SpritePtr spriteBack,
                    Engine::SpritePtr spriteFinish);
    void SetStateObjectCover(bool activeEff);
    void ChangeSidePosition();
    void SetPropertiesLiquidWhenChangeHolderRotate();
    void ChangeScaleContentWhenPour(bool isSelected);
    // How far along its pour the source is turned at progress n, holding `units`, between the
    // pour's start and end tilts (degrees, pouring to the left): at least n, and more where the
    // liquid would otherwise sink below the mouth, so the stream never comes out of an empty neck.
    float PourTiltShare(float n, float units, float startDegrees, float endDegrees) const;
    void SetLayerSkinWhenFourByBottom(bool isFinishFour, int skinSortingOrderID);

    // --- motion ---
    void StartPending();
    void ClearPending();
    void MoveTo(glm::vec2 point, float speed, std::function<void()> onFinished);
    Engine::FrameTask MoveToEnumerator(glm::vec2 toPoint, float speed);
    void StopMoveIfAlready();
    bool IsMoving() const;
    Engine::FrameTask MoveNearToHolderForTransferBottom(Holder* holder);
    Engine::FrameTask ReturnToOriginalPoint();
    // A trip at travel speed to `to`, over the bottles in the way rather than through them, growing
    // or shrinking on the way to `scale` times the board's size (a bottle is the board's size
    // everywhere but over a receiver too near the top of the screen for a whole bottle to pour from
    // the bottom).
    Engine::FrameTask TravelTo(glm::vec2 to, float scale = 1.0f);
    Engine::FrameTask MoveAndTransferLiquid(Holder* receiveHolder, OnLiquidLanded onLiquidTransferComplete);
    Engine::FrameTask MoveAndTransferLiquidByBottom(Holder* receiveHolder, OnLiquidLanded onLiquidTransferComplete);

protected:
    void Awake() override;
    // Lays the liquid out by area while the bottle is turned (after the frame's tasks have moved it).
    void LateUpdate() override;

private:
    void ApplyIdleSurface(Liquid& liquid, int unitsBelow);
    // A pour that moves nothing: home again, and tappable only once it is there.
    Engine::FrameTask ReturnWithoutPouring();
    void LayLiquidLevel();
    void PlaceSplash();
    void RestoreRestLayout();
    // A layer object to fill: a hidden one from the pool, or a new one from the template.
    Liquid& TakeLiquid();
    void ReturnLiquid(Liquid* liquid);

    std::vector<Liquid*> _liquids;
    // Layers no longer in the bottle, hidden, kept for the next AddLiquid: a pour that empties a
    // layer or starts one costs no memory.
    std::vector<Liquid*> _liquidPool;
    bool _isFront = false;
    bool _isPourSource = false;  // this bottle's own pour task is carrying it
    int _liquidSortingOrderID = 2;
    int _skinSortingOrderID = 5;
    int _bottomSortingOrderID = 6;
    Engine::TaskHandle _moveTask;
    bool _levelLaid = false;  // the layers are laid out for a tilt, not at rest
};

}  // namespace Vialora

// How the editor bottle moves: lift and put down, and the one-unit transfer. The transfer reads
// top to bottom like the animation it plays; every phase is one run of the progress driver.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/liquid.h"
#include "core/pour_timing.h"
#include "editor/holder_editor.h"
#include "platform/errors.h"
#include "platform/game_object.h"
#include "platform/simple_frame_task.h"
#include "platform/sprite_renderer.h"
#include "presentation/motion.h"

namespace LevelEditor {
namespace {

using Engine::FrameTask;
using Engine::SimpleFrameTask;
using Vialora::PourTiming;

// The tilt at the pour. Its sign is chosen later: negative, clockwise, for a target on the right,
// positive for one on the left.
constexpr float kDeliverAngle = 82.0f;
// The editor's bottle tilts and pours at the bottle model's default pace and travels at 5 units a
// second, slower than the game's bottle.
constexpr float kTiltSpeed = PourTiming::kDefaultSpeed;
constexpr float kTravelUnitsPerSecond = 5.0f;

float TravelSpeed(float distance) { return PourTiming::TripSpeed(distance, kTravelUnitsPerSecond); }

using Vialora::Motion::Lerp;
using Vialora::Motion::Nlerp;

}  // namespace

// Lifting twice throws, so callers must know the bottle is down: HandleTap tests IsPending, and
// OnClickSolve puts the selected bottle down before the replay lifts any.
void HolderEditor::StartPending() {
    if (_isPending) throw Engine::InvalidOperationError("StartPending on an editor bottle that is already lifted");
    _isPending = true;
    SetIsFront(true);
    MoveTo(PendingPoint, PourTiming::kLiftSpeed, nullptr);
}

// Has no guard like StartPending's: on a bottle already at rest it just starts a move to where it
// stands.
void HolderEditor::ClearPending() {
    _isPending = false;
    SetIsFront(false);
    MoveTo({OriginalPoint.x, OriginalPoint.y}, PourTiming::kLiftSpeed, nullptr);
}

void HolderEditor::MoveTo(glm::vec2 point, float speed, std::function<void()> onFinished) {
    // The old move must end first, or two tasks would write the position in the same frame and
    // pull the bottle both ways.
    StopMoveIfAlready();
    _moveTask = StartTask(SimpleFrameTask::FrameTaskEnumerator(MoveToEnumerator(point, speed), std::move(onFinished)));
}

FrameTask HolderEditor::MoveToEnumerator(glm::vec2 toPoint, float speed) {
    co_await Vialora::Motion::StraightMove(&transform(), toPoint, speed);
}

void HolderEditor::StopMoveIfAlready() {
    if (_moveTask) StopTask(_moveTask);
    _moveTask = {};
}

// The handle is kept after a move has run out, so a set handle alone does not mean motion.
bool HolderEditor::IsMoving() const { return _moveTask && IsTaskRunning(_moveTask); }

// Carries one unit through drawn amounts first; the entry lists of both bottles change only at the
// landing. Layer pointers and references are held across frames, so until it ends neither bottle
// may be destroyed, cleared or redrawn. The manager's _isTransfer holds such commands back.
FrameTask HolderEditor::MoveAndTransferLiquid(HolderEditor* holder, std::function<void()> onLiquidTransferComplete) {
    HolderEditor& source = *this;
    HolderEditor& target = *holder;
    Engine::Transform* st = &source.transform();

    // Start.
    source._isPending = false;
    const glm::vec3 deliveryPoint = target.transform().TransformPoint({0.0f, 5.0f, 0.0f});
    // Leaves without calling onLiquidTransferComplete. HandleTap tests the same two conditions
    // before it starts the transfer.
    if (target.IsFull() || source._liquids.empty()) co_return;
    source._isTransferring = true;

    // Move near.
    const float side = st->Position().x > target.transform().Position().x ? 1.0f : -1.0f;
    // The source stays on its own side of the target: from the right of an unscaled target at the
    // origin it goes to (2.2, 2.6). With equal x it takes the left.
    const glm::vec3 near =
        target.transform().TransformPoint({side * std::fabs(_transferNearOffset.x), _transferNearOffset.y, 0.0f});
    // The lift may still be running and would fight the trip that follows.
    source.StopMoveIfAlready();
    co_await source.MoveToEnumerator({near.x, near.y}, TravelSpeed(glm::distance(st->Position(), near)));

    // Tilt.
    const bool targetOnRight = target.transform().Position().x > st->Position().x;
    Engine::Transform* lip = targetOnRight ? source._rightSideDeliverPoint : source._leftSideDeliverPoint;
    const glm::quat endRotation = Engine::RotationZ(targetOnRight ? -kDeliverAngle : kDeliverAngle);
    const glm::vec3 lipLocal = lip ? lip->LocalPosition() : glm::vec3(0.0f, heightTube, 0.0f);
    // Places the bottle so that its turned lip, not its origin, meets the delivery point. At scale
    // 1, a lip at (0, 3.8) turned by -82 degrees lies about (3.76, 0.53) from the origin, so the
    // origin stops that far left of and below the point.
    const glm::vec3 endPosition = deliveryPoint + endRotation * (-lipLocal * st->LossyScale());
    const glm::vec3 startPosition = st->Position();
    const glm::quat startRotation = st->Rotation();
    co_await SimpleFrameTask::MoveTowardsEnumerator(
        0.0f, 1.0f,
        [&](float n) {
            st->SetPosition(Lerp(startPosition, endPosition, n));
            st->SetRotation(Nlerp(startRotation, endRotation, n));
        },
        nullptr, kTiltSpeed);

    // Pour.
    Liquid* s = source._liquids.back();
    const int colour = s->GroupId();
    // A different colour on top needs a layer of its own, starting at 0 so that it can grow during
    // the pour.
    if (target._liquids.empty() || target._liquids.back()->GroupId() != colour) target.AddDrawnLayer(colour, 0.0f);
    Liquid* t = target._liquids.back();
    const float s0 = s->ValueRenderer();
    const float t0 = t->ValueRenderer();
    Engine::SpriteRenderer* stream = source._liquidLine;
    if (stream && lip) {
        stream->transform().SetPosition(lip->Position());
        stream->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (s->Renderer()) stream->SetColor(s->Renderer()->color());
        const glm::vec3 scale = stream->transform().LocalScale();
        stream->transform().SetLocalScale(
            {scale.x, std::max(lip->Position().y - target.transform().Position().y, 0.0f), scale.z});
        stream->gameObject().SetActive(true);
    }
    // What one layer loses the other gains, so the drawn total stays the same throughout: 3 and 1
    // pass through 2.5 and 1.5 to 2 and 2.
    co_await SimpleFrameTask::MoveTowardsEnumerator(
        0.0f, 1.0f,
        [&](float n) {
            s->SetValueRenderer(s0 - n);
            t->SetValueRenderer(t0 + n);
        },
        nullptr, kTiltSpeed);

    // Land.
    const int left = RoundHalfEven(s->ValueRenderer());
    if (left != 0) {
        source._listLiquidData.back().value -= 1.0f;
        s->SetValueRenderer(static_cast<float>(left));
    } else {
        source._listLiquidData.pop_back();
        source._liquids.pop_back();
        source.DestroyLayer(s);
    }
    // Grows or adds an entry by the same colour test that chose the layer above, which keeps
    // entries and layers in step.
    target.AddUnitToData(colour);
    if (stream) stream->gameObject().SetActive(false);
    t->SetValueRenderer(static_cast<float>(RoundHalfEven(t->ValueRenderer())));
    if (onLiquidTransferComplete) onLiquidTransferComplete();

    // Tilt back.
    co_await SimpleFrameTask::MoveTowardsEnumerator(
        0.0f, 1.0f,
        [&](float n) {
            st->SetPosition(Lerp(endPosition, startPosition, n));
            st->SetRotation(Nlerp(endRotation, startRotation, n));
        },
        nullptr, kTiltSpeed);

    // Return.
    const glm::vec3 home = source.OriginalPoint;
    // The front sorting layer is given up only after this trip, so the bottle does not slip behind
    // others on its way home.
    co_await source.MoveToEnumerator({home.x, home.y}, TravelSpeed(glm::distance(st->Position(), home)));
    source.SetIsFront(false);
    source._isTransferring = false;
}

}  // namespace LevelEditor

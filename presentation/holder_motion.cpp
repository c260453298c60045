// How a bottle moves: lift and drop, the trips next to a receiver and home, and the two pour tasks.
// Each pour reads top to bottom like the animation it plays; every phase is one run of the
// progress driver.
#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "audio/sound_controller.h"
#include "core/game_manager.h"
#include "core/holder.h"
#include "core/level_manager.h"
#include "core/liquid.h"
#include "economy/game_config.h"
#include "platform/camera.h"
#include "platform/debug.h"
#include "platform/errors.h"
#include "platform/game_object.h"
#include "platform/process_state.h"
#include "platform/runtime.h"
#include "platform/simple_frame_task.h"
#include "platform/sprite_renderer.h"
#include "presentation/motion.h"
#include "presentation/pour_pose.h"
#include "presentation/pour_stream.h"
#include "presentation/surface.h"

using Engine::SimpleFrameTask;

namespace Vialora {
namespace {

// Missing placement data is logged once a run.
bool placementWarned = false;
const Engine::ResetHook kForgetWarning{"pour placement warning", [] { placementWarned = false; }};

using Engine::FrameTask;

constexpr int kLongestWaitFrames = 720;

using Motion::Lerp;
using Motion::Nlerp;

void PlaySound(AUDIO_KEY key, float volume) {
    if (SoundController* sc = SoundController::Instance()) sc->PlaySound(key, volume);
}
void StopSound(AUDIO_KEY key) {
    if (SoundController* sc = SoundController::Instance()) sc->StopSound(key);
}

// The placement table of the skin in use for a source of this capacity, with a safe stand-in when the
// tuning data is missing or too short (logged once): a pour must never index past its table.
const DataPositionAndAngle& Placement(int capacity, int index) {
    static const DataPositionAndAngle fallback{{1.1f, 2.2f, 0.0f}, {1.0f, 2.0f, 0.0f}, 50.0f, 85.0f};
    const Vialora::HolderDataPour* data = GameManager::HolderDataPour();
    const std::vector<DataPositionAndAngle>* list =
        data ? (capacity == 4 ? &data->listFour : &data->listFive) : nullptr;
    if (!list || list->empty()) {
        if (!placementWarned)
            Engine::Debug::LogError("No pour placement data for bottle skin " +
                                    std::to_string(GameConfig::ID_BOTTLE_SELECT));
        placementWarned = true;
        return fallback;
    }
    return (*list)[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list->size()) - 1))];
}

float ContentShift() {
    const Vialora::HolderDataPour* data = GameManager::HolderDataPour();
    return data ? data->contentPoin : 0.0f;
}

// Above the receiver for a pour from the bottom: 4.5 bottle sizes up, or lower, down to where the
// source's base still clears the receiver's neck, so that the whole glass stays under the top bar
// and under any bottle standing over the receiver (a receiver of the lower row under one of the
// upper row is poured into between the rows). Where too little room is left the source shrinks
// until it fits, since no tilt or offset puts a bottle's base over the mouth and the rest of it
// below that line.
struct BottomHover {
    glm::vec2 at{0.0f};
    float scale = 1.0f;
};

BottomHover BottomPourHover(const Holder& source, const Holder& receiver) {
    constexpr float kOverNeck = 0.2f, kUnderTop = 0.1f, kUnderBottle = 0.1f, kSmallest = 0.25f;
    const glm::vec3 r = receiver.transform().Position();
    const GlassShape& g = GlassOfSkin(GameConfig::ID_BOTTLE_SELECT);
    // In the board's size: a smaller board's bottles hover as much lower.
    const float k = receiver.restScale;
    const float tall = (g.top - g.bottom) * k;
    BottomHover hover{{r.x, r.y + 4.5f * k}, 1.0f};
    LevelManager* lm = LevelManager::Instance();
    if (!lm || !lm->_camera) return hover;
    const auto bar = lm->TopBarRect();
    float roof = (bar ? bar->y : lm->ViewRect().w) - kUnderTop;
    // The lowest foot of a bottle standing over the mouth, across the source's width and the stream's.
    const float reach = g.Widest() * k + kUnderBottle;
    for (const Holder* h : lm->Holders())
        if (h && h != &source && h != &receiver && h->OriginalPoint.y > r.y + 0.01f &&
            std::fabs(h->OriginalPoint.x - r.x) < reach + g.Widest() * h->restScale)
            roof = std::min(roof, h->OriginalPoint.y + g.bottom * h->restScale - kUnderBottle);
    const float base = r.y + g.top * k + kOverNeck;
    hover.scale = std::clamp((roof - base) / tall, kSmallest, 1.0f);
    const float up = std::min(roof - hover.scale * k * g.top, r.y + 4.5f * k);
    hover.at.y = std::max(up, base - hover.scale * k * g.bottom);
    return hover;
}

void RemoveOne(std::vector<int>& list, int id) {
    auto it = std::find(list.begin(), list.end(), id);
    if (it != list.end()) list.erase(it);
}

}  // namespace

// --- lift and drop ------------------------------------------------------------------------------

void Holder::StartPending() {
    if (IsPending) throw Engine::InvalidOperationError("StartPending on a bottle that is already lifted");
    IsPending = true;
    SetIsFront(true);
    MoveTo(PendingPoint, PourTiming::kLiftSpeed, nullptr);
    PlaySound(AUDIO_KEY::SOUND_BOTTLE_SELECT, 0.5f);
}

void Holder::ClearPending() {
    IsPending = false;
    SetIsFront(false);
    MoveTo({OriginalPoint.x, OriginalPoint.y}, PourTiming::kLiftSpeed, nullptr);
    PlaySound(AUDIO_KEY::SOUND_BOTTLE_UNSELECT, 0.35f);
}

void Holder::MoveTo(glm::vec2 point, float speed, std::function<void()> onFinished) {
    StopMoveIfAlready();
    _moveTask = StartTask(SimpleFrameTask::FrameTaskEnumerator(MoveToEnumerator(point, speed), std::move(onFinished)));
}

FrameTask Holder::MoveToEnumerator(glm::vec2 toPoint, float speed) {
    co_await Motion::StraightMove(&transform(), toPoint, speed);
    NotePosesChanged();
}

void Holder::StopMoveIfAlready() {
    if (_moveTask) StopTask(_moveTask);
    _moveTask = {};
}

bool Holder::IsMoving() const { return _moveTask && IsTaskRunning(_moveTask); }

// --- travel -------------------------------------------------------------------------------------

FrameTask Holder::MoveNearToHolderForTransferBottom(Holder* holder) {
    const BottomHover hover = BottomPourHover(*this, *holder);
    co_await TravelTo(hover.at, hover.scale);
}

// One trip at the travel speed of its whole length: the corners over the bottles in the way add
// distance, not time past the third of a second.
FrameTask Holder::TravelTo(glm::vec2 to, float scale) {
    StopMoveIfAlready();
    const glm::vec3 p = transform().Position();
    const glm::vec3 scaleFrom = transform().LocalScale(), scaleTo{scale * restScale, scale * restScale, scaleFrom.z};
    const bool scales = scaleFrom != scaleTo;
    std::array<glm::vec2, 5> points{};
    points[0] = {p.x, p.y};
    TripCorners via{};
    // With no way round the bottles in the way, it goes straight.
    const int corners =
        std::max(0, PlanTrip(*this, points[0], to, via, scaleFrom.x / restScale, scaleTo.x / restScale));
    for (int i = 0; i < corners; ++i) points[static_cast<size_t>(i) + 1] = via[static_cast<size_t>(i)];
    const int count = corners + 2;
    points[static_cast<size_t>(count) - 1] = to;
    float length = 0.0f;
    for (int i = 1; i < count; ++i)
        length += glm::distance(points[static_cast<size_t>(i) - 1], points[static_cast<size_t>(i)]);
    // Like a straight move, the trip ends at depth 0.
    const float z = p.z;
    Engine::Transform* t = &transform();
    co_await SimpleFrameTask::MoveTowardsEnumerator(
        0.0f, 1.0f,
        [t, points, count, length, z, scales, scaleFrom, scaleTo](float n) {
            float along = n * length;
            if (scales) {
                // A bottle shrinks on the first leg, before it rises past the top of the screen, and
                // grows back on the last one, once it is down again.
                const bool shrinks = scaleTo.x < scaleFrom.x;
                const float first = glm::distance(points[0], points[1]);
                const float last =
                    glm::distance(points[static_cast<size_t>(count) - 2], points[static_cast<size_t>(count) - 1]);
                const float k = shrinks
                                    ? (first > 0.0f ? std::min(along / first, 1.0f) : 1.0f)
                                    : (last > 0.0f ? std::clamp((along - (length - last)) / last, 0.0f, 1.0f) : 1.0f);
                t->SetLocalScale(scaleFrom + (scaleTo - scaleFrom) * k);
            }
            for (int i = 1; i < count; ++i) {
                const glm::vec2 a = points[static_cast<size_t>(i) - 1], b = points[static_cast<size_t>(i)];
                const float leg = glm::distance(a, b);
                if (along <= leg || i == count - 1) {
                    const glm::vec2 q = leg > 0.0f ? a + (b - a) * std::min(along / leg, 1.0f) : b;
                    t->SetPosition({q.x, q.y, z * (1.0f - n)});
                    return;
                }
                along -= leg;
            }
        },
        nullptr, PourTiming::TripSpeed(length));
    NotePosesChanged();
}

FrameTask Holder::ReturnToOriginalPoint() {
    StopMoveIfAlready();
    // The extra bottle can re-space the board while this bottle travels: the trip ends wherever
    // home is by the time it arrives.
    glm::vec3 home;
    do {
        home = OriginalPoint;
        co_await TravelTo({home.x, home.y});
    } while (OriginalPoint != home);
}

FrameTask Holder::ReturnWithoutPouring() {
    SetIsFront(false);
    co_await ReturnToOriginalPoint();
    // Still moving until it is home: tapped during the trip, it would start a second pour while the
    // first one's task is still running.
    _isPourSource = false;
    IsTransfer = false;
    NotePosesChanged();
}

// --- pour from the top ----------------------------------------------------------------------------

FrameTask Holder::MoveAndTransferLiquid(Holder* receiveHolder, OnLiquidLanded onLiquidTransferComplete) {
    Holder& source = *this;
    Holder& receiver = *receiveHolder;

    // Start. The tap was accepted against what has landed; pours already in flight may have claimed
    // the receiver since, and a source that is itself receiving must keep its liquid until that
    // lands. Such a pour moves nothing: the source goes home.
    source.IsPending = false;
    source.IsTransfer = true;
    source._isPourSource = true;
    const int indexAngle = source.CurrentTotal() - 1;
    const float deliverAbsAngle = Placement(source.MAXValue, indexAngle).startAngle;
    auto amountNow = [&] {
        return source.IsReceiving() ? 0 : PourAmount(source.LandedShape(), receiver.CommittedShape());
    };
    if (amountNow() == 0) {
        co_await source.ReturnWithoutPouring();
        co_return;
    }
    receiver.ListIDBottlePouring.push_back(source.ID);
    if (LevelManager* lm = LevelManager::Instance()) lm->InvokeActionChangeHolderState();
    source.ChangeSidePosition();
    source.SetActiveSurface(false);

    // The poses: the table's, on the side and at the height where the glass keeps off every other
    // bottle. While only other pours in flight stand in the way (a third into one receiver), this
    // one waits where it is for them to move off.
    const DataPositionAndAngle& start = Placement(source.MAXValue, indexAngle);
    const int plannedRest = source.CurrentTotal() - (source.TopLiquid() ? source.TopLiquid()->ValueReal() : 0);
    // Looked at again whenever the board's poses change, and never for long: two pours that each
    // wait on where the other stands would wait for ever.
    PourPlan plan;
    int waited = 0;
    while (PlanPour(source, receiver, start, Placement(source.MAXValue, plannedRest), plan) ==
               PlanResult::BlockedByPours &&
           waited < kLongestWaitFrames) {
        const unsigned seen = PosesVersion();
        do {
            co_await Engine::NextFrame{};
            ++waited;
        } while (PosesVersion() == seen && waited < kLongestWaitFrames);
    }
    source._pourPlan = plan;
    NotePosesChanged();
    co_await source.TravelTo(plan.approach);

    // Set-up of the tilt. The amount is settled against what the receiver will hold once every pour
    // already in flight has landed, and only onto a layer of the same colour; otherwise two pours in
    // flight could overfill the bottle or mix colours in one layer.
    const int transferValue = amountNow();
    if (transferValue == 0) {
        RemoveOne(receiver.ListIDBottlePouring, source.ID);
        source.UpdateSurface();
        source._pourPlan.valid = false;
        NotePosesChanged();
        co_await source.ReturnWithoutPouring();
        co_return;
    }
    Liquid* thisLiquid = source.TopLiquid();
    source.ChangeScaleContentWhenPour(true);
    const bool isRightSide = plan.sigma > 0.0f;
    const float sigma = plan.sigma;
    Engine::Transform* sidePoint = isRightSide ? source._rightSideDeliverPoint : source._leftSideDeliverPoint;
    source._content->SetLocalPosition({sigma * ContentShift(), 0.0f, 0.0f});
    const glm::vec3 targetHolderPoint{plan.start.at.x, plan.start.at.y, start.deltaStartPoint.z};
    const glm::quat targetHolderRotation = Engine::RotationZ(plan.start.degrees);
    const glm::vec3 startPoint = source.transform().Position();
    const glm::quat startRotation = source.transform().Rotation();
    if (!receiver.TopLiquid()) receiver.AddLiquid(thisLiquid->GroupId(), 0.0f);
    Liquid* targetLiquid = receiver.TopLiquid();
    thisLiquid->ValueTarget -= transferValue;
    targetLiquid->ValueTarget += transferValue;

    // Tilt in.
    Engine::Transform* st = &source.transform();
    co_await SimpleFrameTask::MoveTowardsEnumerator(
        0.0f, 1.0f,
        [&](float n) {
            st->SetPosition(Lerp(startPoint, targetHolderPoint, n));
            st->SetRotation(Nlerp(startRotation, targetHolderRotation, n));
            source.SetPropertiesLiquidWhenChangeHolderRotate();
        },
        nullptr, PourTiming::TiltSpeed(source._speed));

    // Set-up of the pour.
    const int b = source.CurrentTotal() - thisLiquid->ValueReal();
    const DataPositionAndAngle& end = Placement(source.MAXValue, b);
    const glm::quat pourHolderRotation = Engine::RotationZ(plan.end.degrees);
    const glm::vec3 targetPourHolderPoint{plan.end.at.x, plan.end.at.y, end.deltaEndPoint.z};
    const int thisLiquidStartValue = thisLiquid->ValueReal();
    const int targetLiquidStartValue = targetLiquid->ValueReal();
    // The stream follows the spout and the receiver's rising liquid by itself, every frame.
    PourStream* stream = source._pourStream;
    if (stream && sidePoint)
        stream->Begin(*sidePoint, {0.0f, 1.0f}, receiver, *thisLiquid, receiver.liquidSortingOrderID() - 1,
                      PourTiming::FlowRate(PourTiming::kDefaultSpeed, transferValue, thisLiquidStartValue));
    PlaySound(AUDIO_KEY::SOUND_WATER, static_cast<float>(transferValue) / 5.0f);
    receiver.SetActiveSurface(false);
    thisLiquid->ActiveEffectFour(true, false);
    targetLiquid->ActiveEffectFour(true, true);
    float temptargetLiquidStartValue = static_cast<float>(targetLiquidStartValue);

    // Pour: 2 / v seconds per unit of the source's top layer, however much of it moves.
    co_await SimpleFrameTask::MoveTowardsEnumerator(
        0.0f, 1.0f,
        [&](float n) {
            const float tilt = source.PourTiltShare(n, static_cast<float>(source.CurrentTotal()) - transferValue * n,
                                                    deliverAbsAngle, std::fabs(plan.end.degrees));
            st->SetPosition(Lerp(targetHolderPoint, targetPourHolderPoint, tilt));
            st->SetRotation(Nlerp(targetHolderRotation, pourHolderRotation, tilt));
            source.SetPropertiesLiquidWhenChangeHolderRotate();
            thisLiquid->SetValueRenderer(Lerp(static_cast<float>(thisLiquidStartValue),
                                              static_cast<float>(thisLiquidStartValue - transferValue), n));
            const float v = Lerp(static_cast<float>(targetLiquidStartValue),
                                 static_cast<float>(targetLiquidStartValue + transferValue), n);
            targetLiquid->SetValueRenderer(targetLiquid->ValueRenderer() + (v - temptargetLiquidStartValue));
            temptargetLiquidStartValue = v;
        },
        nullptr, PourTiming::PourSpeed(source._speed, thisLiquidStartValue));

    // End of the pour: the model changes here and only here.
    targetLiquid->SetValueReal(targetLiquid->ValueReal() + transferValue);
    thisLiquid->ActiveEffectFour(false, false);
    if (receiver.ListIDBottlePouring.size() <= 1) {
        targetLiquid->ActiveEffectFour(false, true);
        receiver.UpdateSurface();
    }
    RemoveOne(receiver.ListIDBottlePouring, source.ID);
    thisLiquid->SetValueReal(thisLiquid->ValueReal() - transferValue);
    if (thisLiquid->ValueReal() == 0) source.RemoveLiquid(thisLiquid);
    receiver.SetStateObjectCover(true);
    StopSound(AUDIO_KEY::SOUND_WATER);
    if (stream) stream->End();
    if (onLiquidTransferComplete) onLiquidTransferComplete({targetLiquid->GroupId(), transferValue});
    NotePosesChanged();

    // Tilt back.
    co_await SimpleFrameTask::MoveTowardsEnumerator(
        0.0f, 1.0f,
        [&](float n) {
            st->SetPosition(Lerp(targetPourHolderPoint, startPoint, n));
            st->SetRotation(Nlerp(pourHolderRotation, startRotation, n));
            source.SetPropertiesLiquidWhenChangeHolderRotate();
        },
        nullptr, PourTiming::TiltSpeed(source._speed));

    // Return and finish.
    source._pourPlan.valid = false;
    NotePosesChanged();
    co_await source.ReturnToOriginalPoint();
    source.UpdateSurface();
    source.SetIsFront(false);
    source.ChangeScaleContentWhenPour(false);
    source._isPourSource = false;
    source.IsTransfer = false;
    NotePosesChanged();
}

// --- pour from the bottom -----------------------------------------------------------------------

FrameTask Holder::MoveAndTransferLiquidByBottom(Holder* receiveHolder, OnLiquidLanded onLiquidTransferComplete) {
    Holder& source = *this;
    Holder& receiver = *receiveHolder;

    // Start: settled at once, by the same rule as from the top.
    source.IsPending = false;
    source.IsTransfer = true;
    source._isPourSource = true;
    receiver.IsTransfer = true;
    const int transferValue =
        source.IsReceiving() ? 0 : PourAmount(source.LandedShape(), receiver.CommittedShape(), PourFrom::Bottom);
    if (transferValue == 0) {
        if (PourAmount(source.LandedShape(), receiver.LandedShape(), PourFrom::Bottom) == 0)
            Engine::Debug::LogError("broke");
        receiver.IsTransfer = false;
        co_await source.ReturnWithoutPouring();
        co_return;
    }
    Liquid* thisLiquid = source.BotLiquid();
    const int thisLiquidStartValue = thisLiquid->ValueReal();
    receiver.ListIDBottlePouring.push_back(source.ID);
    if (LevelManager* lm = LevelManager::Instance()) lm->InvokeActionChangeHolderState();
    if (!receiver.TopLiquid()) receiver.AddLiquid(thisLiquid->GroupId(), 0.0f);
    Liquid* targetLiquid = receiver.TopLiquid();
    thisLiquid->ValueTarget -= transferValue;
    targetLiquid->ValueTarget += transferValue;
    co_await source.MoveNearToHolderForTransferBottom(&receiver);

    // Stream set-up.
    source.SetActiveSurface(false);
    const int targetLiquidStartValue = targetLiquid->ValueReal();
    receiver.SetActiveSurface(false);
    targetLiquid->ActiveEffectFour(true, true);
    receiver.SetLayerSkinWhenFourByBottom(false, source.bottomSortingOrderID() + 1);
    PourStream* stream = source._pourStream;
    if (stream && source._bottomSideDeliverPoint)
        stream->Begin(*source._bottomSideDeliverPoint, {0.0f, -1.0f}, receiver, *thisLiquid,
                      receiver.liquidSortingOrderID() - 1,
                      PourTiming::FlowRate(PourTiming::kDefaultSpeed, transferValue, thisLiquidStartValue));
    PlaySound(AUDIO_KEY::SOUND_WATER, static_cast<float>(transferValue) / 5.0f);
    float temptargetLiquidStartValue = static_cast<float>(targetLiquidStartValue);

    // Pour: the layers above the bottom one slide down as it drains.
    co_await SimpleFrameTask::MoveTowardsEnumerator(
        0.0f, 1.0f,
        [&](float n) {
            source.DecreaseValueFromBottom(thisLiquid,
                                           Lerp(static_cast<float>(thisLiquidStartValue),
                                                static_cast<float>(thisLiquidStartValue - transferValue), n));
            targetLiquid->ActiveEffectFour(true, true);
            const float v = Lerp(static_cast<float>(targetLiquidStartValue),
                                 static_cast<float>(targetLiquidStartValue + transferValue), n);
            targetLiquid->SetValueRenderer(targetLiquid->ValueRenderer() + (v - temptargetLiquidStartValue));
            temptargetLiquidStartValue = v;
        },
        nullptr, PourTiming::PourSpeed(source._speed, thisLiquidStartValue));

    // End of the pour.
    thisLiquid->SetValueReal(thisLiquid->ValueReal() - transferValue);
    if (thisLiquid->ValueReal() == 0) {
        source.DecreaseValueFromBottom(thisLiquid, 0.0f);
        source.RemoveLiquid(thisLiquid);
    }
    targetLiquid->ActiveEffectFour(false, true);
    targetLiquid->SetValueReal(targetLiquid->ValueReal() + transferValue);
    if (receiver.ListIDBottlePouring.size() <= 1) receiver.UpdateSurface();
    RemoveOne(receiver.ListIDBottlePouring, source.ID);
    receiver.SetStateObjectCover(true);
    receiver.SetLayerSkinWhenFourByBottom(true, 0);
    receiver.IsTransfer = false;
    StopSound(AUDIO_KEY::SOUND_WATER);
    if (stream) stream->End();
    if (onLiquidTransferComplete) onLiquidTransferComplete({targetLiquid->GroupId(), transferValue});
    NotePosesChanged();
    co_await source.ReturnToOriginalPoint();
    source.UpdateSurface();
    source.SetIsFront(false);
    source._isPourSource = false;
    source.IsTransfer = false;
    NotePosesChanged();
}

}  // namespace Vialora

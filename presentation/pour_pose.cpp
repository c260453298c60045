// Poses that keep the pouring bottle off its neighbours. The table's poses are made for bottles two
// units apart in one row; a board of two rows sets them 1.6 apart with the upper row's bases less
// than a unit above the lower row's necks, where no tilted bottle fits. So every pour is checked
// against the board as it stands, and lifted or mirrored until its glass clears every bottle.
#include "presentation/pour_pose.h"

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "core/holder.h"
#include "core/level_manager.h"
#include "core/pour_data.h"
#include "economy/game_config.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/runtime.h"

namespace Vialora {
namespace {

// Room kept between two glasses, and between a glass and another pour's stream.
constexpr float kClearance = kGlassClearance;
constexpr float kLiftStep = 0.25f;
constexpr float kMostLift = 8.0f;
// Raising a pose over another pour's neck sends its stream past that neck, which the table puts
// at the middle of the mouth: no height does, so a pour that meets another waits instead.
constexpr float kMostLiftOverPour = 0.0f;
constexpr float kShiftStep = 0.01f;
constexpr float kReach = 4.8f;  // the farthest a glass gets from its origin, with room to spare
constexpr float kStreamHalfWidth = 0.05f;
// How far above the receiver's mouth a spout pours from at the least, in bottle sizes.
constexpr float kSpoutOverMouth = 0.15f;
constexpr int kPhaseSamples = 8;
glm::vec2 ToLocal(GlassPose pose, glm::vec2 world) { return Turn(world - pose.at, -pose.degrees) / pose.scale; }

glm::vec2 Mix(glm::vec2 a, glm::vec2 b, float n) { return a + (b - a) * n; }

bool InsideGrown(const GlassShape& g, glm::vec2 local, float clearance) {
    if (local.y < g.bottom - clearance || local.y > g.top + clearance) return false;
    return std::fabs(local.x) <= g.HalfWidth(std::clamp(local.y, g.bottom, g.top)) + clearance;
}

// Any point of the outline of `a` inside `b` grown by the clearance.
bool OutlineInside(const GlassShape& g, GlassPose a, GlassPose b, float clearance) {
    for (int i = 0; i < GlassShape::kSamples; ++i) {
        const float y = std::min(g.bottom + i * GlassShape::kStep, g.top);
        const float w = g.halfWidth[static_cast<size_t>(i)];
        if (InsideGrown(g, ToLocal(b, ToWorld(a, {-w, y})), clearance / b.scale)) return true;
        if (InsideGrown(g, ToLocal(b, ToWorld(a, {w, y})), clearance / b.scale)) return true;
    }
    for (float end : {g.bottom, g.top}) {
        const float w = g.HalfWidth(end);
        for (float x = -w; x <= w; x += GlassShape::kStep)
            if (InsideGrown(g, ToLocal(b, ToWorld(a, {x, end})), clearance / b.scale)) return true;
    }
    return false;
}

struct Stream {
    glm::vec2 from{0.0f};
    float toY = 0.0f;
};

bool StreamCrosses(const GlassShape& g, const Stream& s, GlassPose glass) {
    for (float y = s.from.y; y >= s.toY; y -= 0.1f)
        if (InsideGrown(g, ToLocal(glass, {s.from.x, y}), kClearance / glass.scale)) return true;
    return false;
}

GlassPose PoseOf(const Holder& h) {
    const glm::vec3 p = h.transform().Position();
    return {{p.x, p.y}, h.transform().EulerAngles().z, h.transform().LocalScale().x};
}

// Where a bottle stands at rest, upright and at the board's size.
GlassPose HomeOf(const Holder& h) { return {{h.OriginalPoint.x, h.OriginalPoint.y}, 0.0f, h.restScale}; }

// The bottles a plan must keep off: every one but the source and its receiver, where it stands;
// those pouring on their own plans count by those plans.
template <typename F>
void ForEachStandingBottle(const Holder& source, const Holder* receiver, F&& f) {
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return;
    for (const Holder* h : lm->Holders())
        if (h && h != &source && h != receiver && !h->_pourPlan.valid && h->gameObject().activeInHierarchy()) f(*h);
}

template <typename F>
void ForEachPlannedPour(const Holder& source, F&& f) {
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return;
    for (const Holder* h : lm->Holders())
        if (h && h != &source && h->_pourPlan.valid) f(*h);
}

// The distance from `h` to the nearest other bottle of its row; 0 when it stands alone in it.
float RowSpacing(const Holder& h) {
    float spacing = 0.0f;
    if (LevelManager* lm = LevelManager::Instance())
        for (const Holder* o : lm->Holders())
            if (o && o != &h && std::fabs(o->OriginalPoint.y - h.OriginalPoint.y) < 0.01f) {
                const float d = std::fabs(o->OriginalPoint.x - h.OriginalPoint.x);
                if (d > 0.01f && (spacing == 0.0f || d < spacing)) spacing = d;
            }
    return spacing;
}

// Every pose of the three phases of a plan, in order.
template <typename F>
bool AnyPose(const PourPlan& plan, F&& f) {
    for (int k = 0; k <= kPhaseSamples; ++k) {
        const float n = static_cast<float>(k) / kPhaseSamples;
        if (f(TiltInPose(plan, n)) || f(PourPose(plan, n)) || f(TiltBackPose(plan, n))) return true;
    }
    return false;
}

Stream StreamOf(const PourPlan& plan, GlassPose pose, float receiverMouthY) {
    return {ToWorld(pose, plan.spout), receiverMouthY};
}

bool OnScreenAcross(const GlassShape& g, const PourPlan& plan) {
    LevelManager* lm = LevelManager::Instance();
    const Engine::Camera* cam = lm ? lm->_camera : nullptr;
    if (!cam) return true;
    const float half = cam->orthographicSize() * cam->aspect();
    const float cx = cam->transform().Position().x;
    return !AnyPose(plan, [&](GlassPose p) {
        for (float y : {g.bottom, g.top})
            for (float x : {-0.5f, 0.5f}) {
                const glm::vec2 w = ToWorld(p, {x, y});
                if (w.x < cx - half || w.x > cx + half) return true;
            }
        return false;
    });
}

// Whether two plans (this one with its trip from `from`) come anywhere near each other: the boxes
// round every point their glasses pass through.
bool Near(const PourPlan& a, const PourPlan& b, glm::vec2 from) {
    constexpr float reach = kReach;
    glm::vec2 loA = glm::min(glm::min(a.approach, from), glm::min(a.start.at, a.end.at));
    glm::vec2 hiA = glm::max(glm::max(a.approach, from), glm::max(a.start.at, a.end.at));
    const glm::vec2 loB = glm::min(b.approach, glm::min(b.start.at, b.end.at));
    const glm::vec2 hiB = glm::max(b.approach, glm::max(b.start.at, b.end.at));
    loA -= glm::vec2(2 * reach);
    hiA += glm::vec2(2 * reach);
    return !(hiA.x < loB.x || hiB.x < loA.x || hiA.y < loB.y || hiB.y < loA.y);
}

}  // namespace

bool GlassesMeet(const GlassShape& g, GlassPose a, GlassPose b, float clearance) {
    // Far apart: the circles round the two glasses do not touch.
    const glm::vec2 mid{0.0f, (g.bottom + g.top) * 0.5f};
    const float reach = std::hypot((g.top - g.bottom) * 0.5f, 0.55f);
    const glm::vec2 d = ToWorld(a, mid) - ToWorld(b, mid);
    const float apart = reach * (a.scale + b.scale) + clearance;
    if (d.x * d.x + d.y * d.y > apart * apart) return false;
    // Nor do two glasses whose boxes (grown by the clearance) stand apart along one of their sides.
    const float widest = g.Widest();
    auto corners = [&](GlassPose p) {
        const float grow = clearance * 0.5f / p.scale;
        return std::array<glm::vec2, 4>{
            ToWorld(p, {-widest - grow, g.bottom - grow}), ToWorld(p, {widest + grow, g.bottom - grow}),
            ToWorld(p, {widest + grow, g.top + grow}), ToWorld(p, {-widest - grow, g.top + grow})};
    };
    const auto ca = corners(a), cb = corners(b);
    for (const auto* box : {&ca, &cb})
        for (int e = 0; e < 2; ++e) {
            const glm::vec2 axis = (*box)[static_cast<size_t>(e) + 1] - (*box)[static_cast<size_t>(e)];
            float loA = 1e9f, hiA = -1e9f, loB = 1e9f, hiB = -1e9f;
            for (const glm::vec2& c : ca)
                loA = std::min(loA, glm::dot(c, axis)), hiA = std::max(hiA, glm::dot(c, axis));
            for (const glm::vec2& c : cb)
                loB = std::min(loB, glm::dot(c, axis)), hiB = std::max(hiB, glm::dot(c, axis));
            if (hiA < loB || hiB < loA) return false;
        }
    return OutlineInside(g, a, b, clearance) || OutlineInside(g, b, a, clearance);
}

// --- the pour planner ------------------------------------------------------------------------------
// One plan is three searches over candidate poses, each a named step below: the side and lift
// search (PlanPour itself), the pose standing out from another pour's neck (StandOut), and the
// wait in a gap of the receiver's row for a pour between the rows (BetweenRows). Each candidate is
// tested against the bottles standing (ClearOfStanding) and then against the pours in flight
// (ClearOfPours), which costs the most.
namespace {

class PourPlanner {
public:
    PourPlanner(const Holder& source, const Holder& receiver, const DataPositionAndAngle& start,
                const DataPositionAndAngle& end);
    PlanResult Plan(PourPlan& plan) const;

private:
    PourPlan Make(float sigma, float lift) const;
    bool ClearOfStanding(const PourPlan& p, bool pourOnly = false) const;
    bool ClearOfHomecomings(const PourPlan& p) const;
    bool ClearOfPlan(const PourPlan& p, const Holder& other) const;
    bool ClearOfPours(const PourPlan& p) const;
    bool StandsClear(glm::vec2 at) const;
    bool StandOut(float sigma, const PourPlan& p, PourPlan& plan) const;
    bool BetweenRows(PourPlan& p, bool onScreen) const;

    const Holder& source_;
    const Holder& receiver_;
    const DataPositionAndAngle& start_;
    const DataPositionAndAngle& end_;
    const GlassShape& g_;
    glm::vec2 home_;
    float mouthY_;
    float size_;               // the table is made for bottles of size 1; a smaller board carries it smaller
    float natural_;            // the side the source comes from
    glm::vec2 from_;           // where the source is now
    float rowSpacing_ = 0.0f;  // the receiver's row's spacing when another row stands above it
};

PourPlanner::PourPlanner(const Holder& source, const Holder& receiver, const DataPositionAndAngle& start,
                         const DataPositionAndAngle& end)
    : source_(source),
      receiver_(receiver),
      start_(start),
      end_(end),
      g_(GlassOfSkin(GameConfig::ID_BOTTLE_SELECT)),
      home_(receiver.OriginalPoint.x, receiver.OriginalPoint.y),
      mouthY_(receiver.OriginalPoint.y + g_.top * receiver.restScale),
      size_(source.restScale),
      natural_(receiver.transform().Position().x > source.transform().Position().x ? 1.0f : -1.0f),
      from_(source.transform().Position().x, source.transform().Position().y) {
    bool rowAbove = false;
    if (LevelManager* lm = LevelManager::Instance())
        for (const Holder* h : lm->Holders())
            rowAbove = rowAbove || (h && h->OriginalPoint.y > receiver.OriginalPoint.y + 0.01f);
    rowSpacing_ = rowAbove ? RowSpacing(receiver) : 0.0f;
}

// The table's poses on one side, lifted.
PourPlan PourPlanner::Make(float sigma, float lift) const {
    PourPlan p;
    p.valid = true;
    p.sigma = sigma;
    p.lift = lift;
    p.mouthY = mouthY_;
    p.approach = home_ + glm::vec2(-sigma * std::fabs(source_._transferNearOffset.x) * size_,
                                   source_._transferNearOffset.y * size_ + lift);
    p.start = {
        home_ + glm::vec2(-sigma * start_.deltaStartPoint.x, start_.deltaStartPoint.y) * size_ + glm::vec2(0.0f, lift),
        -sigma * start_.startAngle, size_};
    p.end = {home_ + glm::vec2(-sigma * end_.deltaEndPoint.x, end_.deltaEndPoint.y) * size_ + glm::vec2(0.0f, lift),
             -sigma * end_.endAngle, size_};
    const Engine::Transform* spout = sigma > 0 ? source_._rightSideDeliverPoint : source_._leftSideDeliverPoint;
    if (spout) p.spout = {spout->LocalPosition().x, spout->LocalPosition().y};
    return p;
}

// A bottle on its way home (or waiting to pour) is a standing bottle where it will stand; where it
// is now only holds this pour up. With `pourOnly`, the pour's own phase alone (it does not depend
// on the approach point).
bool PourPlanner::ClearOfStanding(const PourPlan& p, bool pourOnly) const {
    bool meets = false;
    ForEachStandingBottle(source_, &receiver_, [&](const Holder& h) {
        if (meets) return;
        const GlassPose other = h.IsTransfer ? HomeOf(h) : PoseOf(h);
        // Too far from every point the plan's origin passes for its glass to reach.
        const glm::vec2 lo = glm::min(p.approach, glm::min(p.start.at, p.end.at)) - glm::vec2(kReach * size_);
        const glm::vec2 hi = glm::max(p.approach, glm::max(p.start.at, p.end.at)) + glm::vec2(kReach * size_);
        if (other.at.x + 0.6f * other.scale < lo.x || other.at.x - 0.6f * other.scale > hi.x ||
            other.at.y + (g_.top + 0.1f) * other.scale < lo.y || other.at.y + (g_.bottom - 0.1f) * other.scale > hi.y)
            return;
        auto meet = [&](GlassPose mine) { return GlassesMeet(g_, mine, other, kClearance); };
        // The stream falls from the spout to the receiver's mouth, past whatever stands in between.
        for (int k = 0; k <= kPhaseSamples && !meets; ++k)
            meets = StreamCrosses(g_, StreamOf(p, PourPose(p, static_cast<float>(k) / kPhaseSamples), mouthY_), other);
        if (meets) return;
        if (!pourOnly) {
            meets = AnyPose(p, meet);
            return;
        }
        for (int k = 0; k <= kPhaseSamples && !meets; ++k)
            meets = meet(PourPose(p, static_cast<float>(k) / kPhaseSamples));
    });
    return !meets;
}

// A bottle on its way home: this pour's trip and poses keep off its way there.
bool PourPlanner::ClearOfHomecomings(const PourPlan& p) const {
    bool meets = false;
    ForEachStandingBottle(source_, &receiver_, [&](const Holder& h) {
        if (meets || !h.IsTransfer) return;
        const GlassPose now = PoseOf(h);
        const glm::vec2 home{h.OriginalPoint.x, h.OriginalPoint.y};
        for (int k = 0; k <= kPhaseSamples && !meets; ++k) {
            const GlassPose theirs{Mix(now.at, home, static_cast<float>(k) / kPhaseSamples),
                                   now.degrees * (1.0f - static_cast<float>(k) / kPhaseSamples), h.restScale};
            meets = AnyPose(p, [&](GlassPose mine) { return GlassesMeet(g_, mine, theirs, kClearance); });
            for (int j = 0; j <= kPhaseSamples && !meets; ++j)
                meets = GlassesMeet(g_, {Mix(from_, p.approach, static_cast<float>(j) / kPhaseSamples), 0.0f, size_},
                                    theirs, kClearance);
        }
    });
    return !meets;
}

// Another pour's plan: its trip to its approach point, its poses and its stream, against this
// plan's trip, poses and stream.
bool PourPlanner::ClearOfPlan(const PourPlan& p, const Holder& h) const {
    const PourPlan& q = h._pourPlan;
    if (!Near(p, q, from_)) return true;
    // Nor that pour's trip to its approach point, if it is still on it.
    const GlassPose now = PoseOf(h);
    for (int k = 0; k <= kPhaseSamples; ++k) {
        const GlassPose theirs{Mix(now.at, q.approach, static_cast<float>(k) / kPhaseSamples), now.degrees, now.scale};
        if (AnyPose(p, [&](GlassPose mine) { return GlassesMeet(g_, mine, theirs, kClearance); })) return false;
    }
    // Nor does the trip there cross that pour.
    std::array<glm::vec2, 5> trip{};
    TripCorners via{};
    const int corners = std::max(0, PlanTrip(source_, from_, p.approach, via));
    trip[0] = from_;
    for (int i = 0; i < corners; ++i) trip[static_cast<size_t>(i) + 1] = via[static_cast<size_t>(i)];
    trip[static_cast<size_t>(corners) + 1] = p.approach;
    for (int leg = 0; leg <= corners; ++leg)
        for (int k = 0; k <= kPhaseSamples; ++k) {
            const GlassPose on{Mix(trip[static_cast<size_t>(leg)], trip[static_cast<size_t>(leg) + 1],
                                   static_cast<float>(k) / kPhaseSamples),
                               0.0f, size_};
            if (AnyPose(q, [&](GlassPose theirs) { return GlassesMeet(g_, on, theirs, kClearance); })) return false;
        }
    if (AnyPose(p, [&](GlassPose mine) {
            return AnyPose(q, [&](GlassPose theirs) { return GlassesMeet(g_, mine, theirs, kClearance); });
        }))
        return false;
    // The streams run in the pour phase only.
    for (int k = 0; k <= kPhaseSamples; ++k) {
        const float n = static_cast<float>(k) / kPhaseSamples;
        const Stream mine = StreamOf(p, PourPose(p, n), mouthY_);
        const Stream theirs = StreamOf(q, PourPose(q, n), q.mouthY);
        if (AnyPose(q, [&](GlassPose other) { return StreamCrosses(g_, mine, other); }) ||
            AnyPose(p, [&](GlassPose own) { return StreamCrosses(g_, theirs, own); }))
            return false;
    }
    return true;
}

// Two pours in flight keep off each other's glass and stream at every step of their phases.
bool PourPlanner::ClearOfPours(const PourPlan& p) const {
    if (!ClearOfHomecomings(p)) return false;
    bool clear = true;
    ForEachPlannedPour(source_, [&](const Holder& h) { clear = clear && ClearOfPlan(p, h); });
    return clear;
}

// Where the source would wait: most candidates fail there already, which costs one test a bottle.
bool PourPlanner::StandsClear(glm::vec2 at) const {
    bool meets = false;
    ForEachStandingBottle(source_, &receiver_, [&](const Holder& h) {
        meets = meets || GlassesMeet(g_, {at, 0.0f, size_}, h.IsTransfer ? HomeOf(h) : PoseOf(h), kClearance);
    });
    return !meets;
}

// Two pours from both sides meet at the mouth, where the table puts both spouts near its middle:
// this one's may stand out as far as its stream still falls in.
bool PourPlanner::StandOut(float sigma, const PourPlan& p, PourPlan& plan) const {
    const float spoutOut = std::fabs(ToWorld(p.start, p.spout).x - home_.x);
    for (float shift = kShiftStep; spoutOut + shift <= g_.mouth * size_ - kStreamHalfWidth - kClearance;
         shift += kShiftStep) {
        // The approach and the end move out, away from the receiver; the tilt in still starts with
        // the spout where the table puts it.
        PourPlan out = p;
        out.shift = shift;
        out.approach = p.approach + glm::vec2(-sigma * shift, 0.0f);
        out.end = {p.end.at + glm::vec2(-sigma * shift, 0.0f), p.end.degrees, p.end.scale};
        if (ClearOfStanding(out) && ClearOfPours(out)) {
            plan = out;
            return true;
        }
    }
    return false;
}

// Below another row the table's approach point stands in that row: the source may instead wait
// upright in a gap of the receiver's row (half a place or one and a half out, as low as clears) and
// tilt in from there, so that it pours between the rows, its stream short and clear of the row
// above, rather than from above that row. Only where a trip reaches that point.
// The table's last tilt, which empties a bottle, rises too high for there: such a pour may end less
// steep, down to a tilt that still runs the last of the liquid to the mouth, with the spout where
// the table puts it.
bool PourPlanner::BetweenRows(PourPlan& p, bool onScreen) const {
    constexpr float kLeastEndTilt = 100.0f, kTiltStep = 5.0f;
    if (rowSpacing_ == 0.0f) return false;
    const float highest = std::fabs(source_._transferNearOffset.y) * size_;
    const float startTilt = std::fabs(p.start.degrees), endTilt = std::fabs(p.end.degrees);
    // Where even the least steep end rises into the row above, the whole pour may come lower, its
    // spout down towards the receiver's mouth but never under it.
    const float spoutOverMouth = std::min(ToWorld(p.start, p.spout).y, ToWorld(p.end, p.spout).y) - mouthY_;
    const float lowest = std::max(0.0f, spoutOverMouth - kSpoutOverMouth * size_);
    for (float drop = 0.0f; drop <= lowest + 1e-4f; drop += kLiftStep * size_)
        for (float tilt = endTilt; tilt >= std::max(startTilt, std::min(endTilt, kLeastEndTilt)) - 0.01f;
             tilt -= kTiltStep) {
            PourPlan ended = p;
            ended.start.at.y -= drop;
            const glm::vec2 spoutAtEnd = ToWorld(p.end, p.spout) - glm::vec2(0.0f, drop);
            ended.end.degrees = -p.sigma * tilt;
            ended.end.at = spoutAtEnd - Turn(p.spout * size_, ended.end.degrees);
            if (ToWorld(ended.end, p.spout).y < mouthY_ + kSpoutOverMouth * size_) continue;
            if (!ClearOfStanding(ended, true)) continue;
            for (float out : {0.5f, 1.5f})
                for (float up = 0.0f; up <= highest; up += kLiftStep) {
                    PourPlan q = ended;
                    q.approach = home_ + glm::vec2(-p.sigma * out * rowSpacing_, up);
                    if (!StandsClear(q.approach)) continue;
                    if (onScreen && !OnScreenAcross(g_, q)) continue;
                    if (!ClearOfStanding(q)) continue;
                    TripCorners via{};
                    if (PlanTrip(source_, from_, q.approach, via) < 0) continue;
                    p = q;
                    return true;
                }
        }
    return false;
}

// On each side the lowest pose that clears the standing bottles, on screen if one is; taken when no
// other pour is in its way (the other side when one pours on this side); a pour that finds both
// sides taken waits.
PlanResult PourPlanner::Plan(PourPlan& plan) const {
    for (int pass = 0; pass < 2; ++pass) {
        bool blockedByPours = false;
        for (float sigma : {natural_, -natural_}) {
            float lowest = -1.0f;
            for (float lift = 0.0f; lift <= kMostLift; lift += kLiftStep) {
                if (lowest >= 0.0f && lift > lowest + kMostLiftOverPour) break;
                PourPlan p = Make(sigma, lift);
                if (pass == 0 && !OnScreenAcross(g_, p)) continue;
                if (!ClearOfStanding(p) && !(lift == 0.0f && BetweenRows(p, pass == 0))) continue;
                if (ClearOfPours(p)) {
                    plan = p;
                    return PlanResult::Clear;
                }
                if (StandOut(sigma, p, plan)) return PlanResult::Clear;
                blockedByPours = true;
                if (lowest < 0.0f) lowest = lift;
            }
        }
        if (blockedByPours) {
            plan = Make(natural_, 0.0f);
            return PlanResult::BlockedByPours;
        }
    }
    plan = Make(natural_, 0.0f);
    return PlanResult::Blocked;
}

}  // namespace

PlanResult PlanPour(const Holder& source, const Holder& receiver, const DataPositionAndAngle& start,
                    const DataPositionAndAngle& end, PourPlan& plan) {
    return PourPlanner(source, receiver, start, end).Plan(plan);
}

void GlassOutline(const Holder& h, GlassOutlinePoints& points) {
    const GlassShape& g = GlassOfSkin(GameConfig::ID_BOTTLE_SELECT);
    const GlassPose pose = PoseOf(h);
    constexpr int kSide = static_cast<int>(std::tuple_size_v<GlassOutlinePoints>) / 2;
    for (int i = 0; i < kSide; ++i) {
        const float y = g.bottom + (g.top - g.bottom) * static_cast<float>(i) / (kSide - 1);
        const float w = g.HalfWidth(y);
        points[static_cast<size_t>(i)] = ToWorld(pose, {w, y});
        points[static_cast<size_t>(2 * kSide - 1 - i)] = ToWorld(pose, {-w, y});
    }
}

int PlanTrip(const Holder& mover, glm::vec2 from, glm::vec2 to, TripCorners& via, float fromScale, float toScale) {
    const GlassShape& g = GlassOfSkin(GameConfig::ID_BOTTLE_SELECT);
    // A bottle that shrinks on its trip does so on the first leg and stands small at every corner
    // after it; one that grows back does so on the last leg.
    const bool shrinks = toScale < fromScale;
    auto scaleAt = [&](glm::vec2 p) {
        if (p == from) return fromScale;
        if (p == to) return toScale;
        return shrinks ? toScale : fromScale;
    };
    auto legClear = [&](glm::vec2 a, glm::vec2 b) {
        const float length = glm::distance(a, b);
        const int steps = std::max(1, static_cast<int>(std::ceil(length / 0.2f)));
        const float sa = scaleAt(a) * mover.restScale, sb = scaleAt(b) * mover.restScale;
        bool meets = false;
        ForEachStandingBottle(mover, nullptr, [&](const Holder& h) {
            if (meets) return;
            const GlassPose other = PoseOf(h);
            for (int k = 0; k <= steps && !meets; ++k) {
                const float n = static_cast<float>(k) / steps;
                meets = GlassesMeet(g, {Mix(a, b, n), 0.0f, sa + (sb - sa) * n}, other, kClearance);
            }
        });
        return !meets;
    };
    if (legClear(from, to)) return 0;
    // Half the distance to the nearest bottle of the mover's own row: where the rows are aligned,
    // the gaps of the row above stand there.
    const float half = RowSpacing(mover) * 0.5f;
    // Up from the lower end and across at the height of the higher, or higher still over both:
    // straight up, or after a step aside (towards the other end first).
    const bool fromLower = from.y <= to.y;
    const glm::vec2 low = fromLower ? from : to, high = fromLower ? to : from;
    const float toward = high.x >= low.x ? 1.0f : -1.0f;
    const std::array<float, 3> asides{0.0f, toward * half, -toward * half};
    const int tries = half > 0.0f ? 3 : 1;
    constexpr float kHighest = 6.0f, kRowStep = 0.5f;
    // How high each way up stays clear, found once: the step aside, then the climb (the legs that
    // follow depend on the height they cross at; these do not).
    std::array<float, 3> climb{};
    for (int t = 0; t < tries; ++t) {
        const glm::vec2 foot{low.x + asides[static_cast<size_t>(t)], low.y};
        climb[static_cast<size_t>(t)] = low.y - 1.0f;
        if (asides[static_cast<size_t>(t)] != 0.0f && !legClear(low, foot)) continue;
        float y = low.y;
        for (const float top = high.y + kHighest; y <= top && legClear({foot.x, y}, {foot.x, std::min(y + 0.2f, top)});
             y += 0.2f) {
        }
        climb[static_cast<size_t>(t)] = std::min(y, high.y + kHighest);
    }
    for (float y = high.y; y <= high.y + kHighest; y += kRowStep)
        for (int t = 0; t < tries; ++t) {
            const float aside = asides[static_cast<size_t>(t)];
            if (y > climb[static_cast<size_t>(t)]) continue;
            TripCorners legs{};
            int n = 0;
            if (aside != 0.0f) legs[static_cast<size_t>(n++)] = {low.x + aside, low.y};
            legs[static_cast<size_t>(n++)] = {low.x + aside, y};
            if (y > high.y || aside != 0.0f) legs[static_cast<size_t>(n++)] = {high.x, y};
            // The last corner may be the far end itself.
            if (legs[static_cast<size_t>(n) - 1] == high) --n;
            // The step aside and the climb are known clear; what is left is across and down.
            bool clear = true;
            const int known = aside != 0.0f ? 2 : 1;
            glm::vec2 at = n >= known ? legs[static_cast<size_t>(known) - 1] : low;
            for (int i = known; i < n && clear; ++i) {
                clear = legClear(at, legs[static_cast<size_t>(i)]);
                at = legs[static_cast<size_t>(i)];
            }
            if (!clear || !legClear(at, high)) continue;
            for (int i = 0; i < n; ++i)
                via[static_cast<size_t>(i)] = legs[static_cast<size_t>(fromLower ? i : n - 1 - i)];
            return n;
        }
    return -1;
}

}  // namespace Vialora

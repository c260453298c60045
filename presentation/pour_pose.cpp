// Poses that keep the pouring bottle off its neighbours. The table's poses are made for bottles two
// units apart in one row; a board of two rows sets them 1.6 apart with the upper row's bases less
// than a unit above the lower row's necks, where no tilted bottle fits. So every pour is checked
// against the board as it stands, and lifted or mirrored until its glass clears every bottle.
#include "presentation/pour_pose.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/game_manager.h"
#include "core/holder.h"
#include "core/level_manager.h"
#include "core/pour_data.h"
#include "economy/game_config.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/runtime.h"
#include "presentation/placed_glass.h"
#include "presentation/plan_poses.h"
#include "presentation/standing_memo.h"
#include "presentation/stream_clearance.h"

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

// The phases of a pour, as bits: a test may take some of them only. The source waiting upright at
// its approach point, on its own, is a question of its own.
enum Phases : int { kTiltIn = 1, kPour = 2, kTiltBack = 4, kAllPhases = 7, kStandsThere = 8 };

// What the waiting pours found against the standing bottles (StandsClear, ClearOfStanding).
StandingMemo& Memo() {
    static StandingMemo memo;
    return memo;
}

// A pour in flight, counted by its plan.
struct PlannedGlass {
    const Holder* holder = nullptr;
    PlacedGlass now;
    bool placed = false;  // `poses` and `trip` worked out, once a plan comes near it
    PlanPoses poses;
    std::array<PlacedGlass, kPhaseSamples + 1> trip;  // its trip to its approach point, from where it is
};

void TakePlanned(const GlassShape& g, const Holder& source, std::vector<PlannedGlass>& out) {
    out.clear();
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return;
    for (const Holder* h : lm->Holders())
        if (h && h != &source && h->_pourPlan.valid) {
            PlannedGlass& p = out.emplace_back();
            p.holder = h;
            p.now = PlacedGlass(g, PoseOf(*h));
        }
}

bool OnScreenAcross(const GlassShape& g, const PlanPoses& poses) {
    LevelManager* lm = LevelManager::Instance();
    const Engine::Camera* cam = lm ? lm->_camera : nullptr;
    if (!cam) return true;
    const float half = cam->orthographicSize() * cam->aspect();
    const float cx = cam->transform().Position().x;
    return !AnyPose(poses, [&](const PlacedGlass& p) {
        for (float y : {g.bottom, g.top})
            for (float x : {-0.5f, 0.5f}) {
                const glm::vec2 w = p.ToWorld({x, y});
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

// --- the pour planner ------------------------------------------------------------------------------
// One plan is three searches over candidate poses, each a named step below: the side and lift
// search (PlanPour itself), the pose standing out from another pour's neck (StandOut), and the
// wait in a gap of the receiver's row for a pour between the rows (BetweenRows). Each candidate is
// tested against the bottles standing (ClearOfStanding) and then against the pours in flight
// (ClearOfPours), which costs the most. The board is taken once, as the plan starts; a candidate's
// poses are placed once however many bottles they are tested against, and its trip is laid once.
namespace {

class PourPlanner {
public:
    PourPlanner(const Holder& source, const Holder& receiver, const DataPositionAndAngle& start,
                const DataPositionAndAngle& end, std::vector<StandingGlass>& standing,
                std::vector<PlannedGlass>& planned, bool waited);
    PlanResult Plan(PourPlan& plan) const;

private:
    PourPlan Make(float sigma, float lift) const;
    const PlanPoses& Poses(const PourPlan& p) const;
    int TripTo(glm::vec2 to, TripCorners& via) const;
    bool ClearOfStanding(const PourPlan& p, int phases = kAllPhases) const;
    bool ClearOfNear(const PourPlan& p, int phases, glm::vec2 lo, glm::vec2 hi) const;
    bool ClearOfHomecomings(const PourPlan& p) const;
    bool ClearOfPlan(const PourPlan& p, PlannedGlass& other) const;
    bool ClearOfPours(const PourPlan& p) const;
    bool StandsClear(glm::vec2 at) const;
    bool StandOut(float sigma, const PourPlan& p, PourPlan& plan) const;
    bool BetweenRows(PourPlan& p, bool onScreen) const;

    const Holder& source_;
    [[maybe_unused]] const Holder& receiver_;  // clang (the web build) sees it unread
    const DataPositionAndAngle& start_;
    const DataPositionAndAngle& end_;
    const GlassShape& g_;
    const GlassReach& r_;
    glm::vec2 home_;
    float mouthY_;
    float size_;               // the table is made for bottles of size 1; a smaller board carries it smaller
    float natural_;            // the side the source comes from
    glm::vec2 from_;           // where the source is now
    float rowSpacing_ = 0.0f;  // the receiver's row's spacing when another row stands above it
    PlacedGlass upright_;      // the source upright, at its size
    std::vector<StandingGlass>& standing_;
    std::vector<PlannedGlass>& planned_;
    bool waited_;  // this pour waited on others at its last plan, for this receiver
    // The last candidate's poses, and the last trip laid.
    mutable bool posesTaken_ = false;
    mutable PourPlan posesFor_;
    mutable PlanPoses poses_;
    mutable bool tripLaid_ = false;
    mutable glm::vec2 tripTo_{0.0f};
    mutable int tripCorners_ = 0;
    mutable TripCorners trip_{};
};

PourPlanner::PourPlanner(const Holder& source, const Holder& receiver, const DataPositionAndAngle& start,
                         const DataPositionAndAngle& end, std::vector<StandingGlass>& standing,
                         std::vector<PlannedGlass>& planned, bool waited)
    : source_(source),
      receiver_(receiver),
      start_(start),
      end_(end),
      g_(GlassOfSkin(GameConfig::ID_BOTTLE_SELECT)),
      r_(ReachOf(g_)),
      home_(receiver.OriginalPoint.x, receiver.OriginalPoint.y),
      mouthY_(receiver.OriginalPoint.y + g_.top * receiver.restScale),
      size_(source.restScale),
      natural_(receiver.transform().Position().x > source.transform().Position().x ? 1.0f : -1.0f),
      from_(source.transform().Position().x, source.transform().Position().y),
      upright_(g_, {{0.0f, 0.0f}, 0.0f, size_}),
      standing_(standing),
      planned_(planned),
      waited_(waited) {
    TakeStanding(g_, source, &receiver, standing_);
    TakePlanned(g_, source, planned_);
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

const PlanPoses& PourPlanner::Poses(const PourPlan& p) const {
    const PourPlan& q = posesFor_;
    const bool turnsAlike = posesTaken_ && p.start.degrees == q.start.degrees && p.end.degrees == q.end.degrees &&
                            p.start.scale == q.start.scale;
    if (turnsAlike && p.approach == q.approach && p.start.at == q.start.at && p.end.at == q.end.at) return poses_;
    if (turnsAlike)
        MovePoses(p, poses_);
    else
        poses_ = PosesOf(g_, p);
    posesFor_ = p;
    posesTaken_ = true;
    return poses_;
}

int PourPlanner::TripTo(glm::vec2 to, TripCorners& via) const {
    if (!tripLaid_ || to != tripTo_) {
        tripCorners_ = Trip(g_, source_, from_, to, standing_, trip_);
        tripTo_ = to;
        tripLaid_ = true;
    }
    via = trip_;
    return tripCorners_;
}

// A bottle on its way home (or waiting to pour) is a standing bottle where it will stand; where it
// is now only holds this pour up. With `phases`, those phases alone (the pour's own does not depend
// on the approach point, the tilt in not on where the pour ends).
bool PourPlanner::ClearOfStanding(const PourPlan& p, int phases) const {
    // Too far from every point the plan's origin passes for its glass to reach.
    const glm::vec2 lo = glm::min(p.approach, glm::min(p.start.at, p.end.at)) - glm::vec2(kReach * size_);
    const glm::vec2 hi = glm::max(p.approach, glm::max(p.start.at, p.end.at)) + glm::vec2(kReach * size_);
    // Asked before, of bottles standing exactly as they stand now: the same answer.
    StandingMemo& memo = Memo();
    StandingMemo::Question question;
    question.pour = &source_;
    question.glass = &g_;
    question.phases = phases;
    question.approach = {p.approach, 0.0f, 0.0f};
    question.start = p.start;
    question.end = p.end;
    question.mouth = mouthY_;
    question.spout = p.spout;
    for (const StandingGlass& s : standing_) {
        const GlassPose& o = s.kept.pose;
        if (s.receiver || o.at.x + 0.6f * o.scale < lo.x || o.at.x - 0.6f * o.scale > hi.x ||
            o.at.y + (g_.top + 0.1f) * o.scale < lo.y || o.at.y + (g_.bottom - 0.1f) * o.scale > hi.y)
            continue;
        if (question.near == StandingMemo::kMostNear) {
            question.near = -1;
            break;
        }
        question.bottles[static_cast<size_t>(question.near++)] = o;
    }
    if (question.near >= 0 && waited_)
        if (const std::optional<bool> known = memo.Find(question)) return *known;
    const bool clear = ClearOfNear(p, phases, lo, hi);
    if (question.near >= 0) memo.Keep(question, clear);
    return clear;
}

bool PourPlanner::ClearOfNear(const PourPlan& p, int phases, glm::vec2 lo, glm::vec2 hi) const {
    for (const StandingGlass& s : standing_) {
        if (s.receiver) continue;
        const PlacedGlass& other = s.kept;
        const GlassPose& o = other.pose;
        if (o.at.x + 0.6f * o.scale < lo.x || o.at.x - 0.6f * o.scale > hi.x ||
            o.at.y + (g_.top + 0.1f) * o.scale < lo.y || o.at.y + (g_.bottom - 0.1f) * o.scale > hi.y)
            continue;
        auto meet = [&](const PlacedGlass& mine) { return GlassesMeet(g_, r_, mine, other, kClearance); };
        const PlanPoses& poses = Poses(p);
        // The stream falls from the spout to the receiver's mouth, past whatever stands in between.
        if (phases & kPour)
            for (int k = 0; k <= kPhaseSamples; ++k)
                if (StreamCrosses(g_, r_, StreamOf(p, poses.Pour(k), mouthY_), other)) return false;
        if (phases == kAllPhases) {
            if (AnyPose(poses, meet)) return false;
            continue;
        }
        for (int k = 0; k <= kPhaseSamples; ++k)
            for (int phase = 0; phase < 3; ++phase)
                if ((phases & (1 << phase)) && meet(poses.at[static_cast<size_t>(3 * k + phase)])) return false;
    }
    return true;
}

// A bottle on its way home: this pour's trip and poses keep off its way there.
bool PourPlanner::ClearOfHomecomings(const PourPlan& p) const {
    for (StandingGlass& s : standing_) {
        if (s.receiver || !s.holder->IsTransfer) continue;
        const Holder& h = *s.holder;
        if (!s.wayPlaced) {
            const GlassPose now = s.now.pose;
            const glm::vec2 home{h.OriginalPoint.x, h.OriginalPoint.y};
            for (int k = 0; k <= kPhaseSamples; ++k)
                s.way[static_cast<size_t>(k)] =
                    PlacedGlass(g_, {Mix(now.at, home, static_cast<float>(k) / kPhaseSamples),
                                     now.degrees * (1.0f - static_cast<float>(k) / kPhaseSamples), h.restScale});
            s.wayPlaced = true;
        }
        for (const PlacedGlass& theirs : s.way) {
            if (AnyPose(Poses(p),
                        [&](const PlacedGlass& mine) { return GlassesMeet(g_, r_, mine, theirs, kClearance); }))
                return false;
            for (int j = 0; j <= kPhaseSamples; ++j)
                if (GlassesMeet(g_, r_,
                                upright_.MovedTo(g_, Mix(from_, p.approach, static_cast<float>(j) / kPhaseSamples)),
                                theirs, kClearance))
                    return false;
        }
    }
    return true;
}

// Another pour's plan: its trip to its approach point, its poses and its stream, against this
// plan's trip, poses and stream.
bool PourPlanner::ClearOfPlan(const PourPlan& p, PlannedGlass& other) const {
    const PourPlan& q = other.holder->_pourPlan;
    if (!Near(p, q, from_)) return true;
    if (!other.placed) {
        other.poses = PosesOf(g_, q);
        const GlassPose now = other.now.pose;
        for (int k = 0; k <= kPhaseSamples; ++k)
            other.trip[static_cast<size_t>(k)] = PlacedGlass(
                g_, {Mix(now.at, q.approach, static_cast<float>(k) / kPhaseSamples), now.degrees, now.scale});
        other.placed = true;
    }
    const PlanPoses& mine = Poses(p);
    const PlanPoses& theirPoses = other.poses;
    // Nor that pour's trip to its approach point, if it is still on it.
    for (const PlacedGlass& theirs : other.trip)
        if (AnyPose(mine, [&](const PlacedGlass& m) { return GlassesMeet(g_, r_, m, theirs, kClearance); }))
            return false;
    // Nor does the trip there cross that pour.
    std::array<glm::vec2, 5> trip{};
    TripCorners via{};
    const int corners = std::max(0, TripTo(p.approach, via));
    trip[0] = from_;
    for (int i = 0; i < corners; ++i) trip[static_cast<size_t>(i) + 1] = via[static_cast<size_t>(i)];
    trip[static_cast<size_t>(corners) + 1] = p.approach;
    for (int leg = 0; leg <= corners; ++leg)
        for (int k = 0; k <= kPhaseSamples; ++k) {
            const PlacedGlass on =
                upright_.MovedTo(g_, Mix(trip[static_cast<size_t>(leg)], trip[static_cast<size_t>(leg) + 1],
                                         static_cast<float>(k) / kPhaseSamples));
            if (AnyPose(theirPoses,
                        [&](const PlacedGlass& theirs) { return GlassesMeet(g_, r_, on, theirs, kClearance); }))
                return false;
        }
    if (AnyPose(mine, [&](const PlacedGlass& m) {
            return AnyPose(theirPoses,
                           [&](const PlacedGlass& theirs) { return GlassesMeet(g_, r_, m, theirs, kClearance); });
        }))
        return false;
    // The streams run in the pour phase only. Most pass far from the other plan's every glass.
    const Spread mySpread = SpreadOf(mine), theirSpread = SpreadOf(theirPoses);
    for (int k = 0; k <= kPhaseSamples; ++k) {
        const Stream ours = StreamOf(p, mine.Pour(k), mouthY_);
        const Stream theirs = StreamOf(q, theirPoses.Pour(k), q.mouthY);
        if ((MayCrossAny(r_, ours, theirSpread) &&
             AnyPose(theirPoses, [&](const PlacedGlass& glass) { return StreamCrosses(g_, r_, ours, glass); })) ||
            (MayCrossAny(r_, theirs, mySpread) &&
             AnyPose(mine, [&](const PlacedGlass& own) { return StreamCrosses(g_, r_, theirs, own); })))
            return false;
    }
    return true;
}

// Two pours in flight keep off each other's glass and stream at every step of their phases.
bool PourPlanner::ClearOfPours(const PourPlan& p) const {
    if (!ClearOfHomecomings(p)) return false;
    for (PlannedGlass& other : planned_)
        if (!ClearOfPlan(p, other)) return false;
    return true;
}

// Where the source would wait: most candidates fail there already, which costs one test a bottle.
bool PourPlanner::StandsClear(glm::vec2 at) const {
    const PlacedGlass there = upright_.MovedTo(g_, at);
    // Asked before, of the bottles whose circle it could touch standing exactly as they stand now.
    StandingMemo::Question question;
    question.pour = &source_;
    question.glass = &g_;
    question.phases = kStandsThere;
    question.approach = there.pose;
    for (const StandingGlass& s : standing_) {
        if (s.receiver ||
            glm::length(there.mid - s.kept.mid) > r_.reach * (size_ + s.kept.pose.scale) + kClearance + 0.01f)
            continue;
        if (question.near == StandingMemo::kMostNear) {
            question.near = -1;
            break;
        }
        question.bottles[static_cast<size_t>(question.near++)] = s.kept.pose;
    }
    if (question.near >= 0 && waited_)
        if (const std::optional<bool> known = Memo().Find(question)) return *known;
    bool clear = true;
    for (const StandingGlass& s : standing_)
        if (!s.receiver && GlassesMeet(g_, r_, there, s.kept, kClearance)) {
            clear = false;
            break;
        }
    if (question.near >= 0) Memo().Keep(question, clear);
    return clear;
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
    // Each place of the wait: whether the source stands clear there, and tilts in clear from there
    // (to the pour's start, which a lower pour moves).
    constexpr size_t kMostWaits = 64;
    std::array<std::array<signed char, kMostWaits>, 2> standsAt, tiltsInAt, reachedAt;
    for (auto* known : {&standsAt, &reachedAt})
        for (auto& places : *known) places.fill(-1);
    for (float drop = 0.0f; drop <= lowest + 1e-4f; drop += kLiftStep * size_) {
        for (auto& places : tiltsInAt) places.fill(-1);
        const glm::vec2 spoutAtEnd = ToWorld(p.end, p.spout) - glm::vec2(0.0f, drop);
        for (float tilt = endTilt; tilt >= std::max(startTilt, std::min(endTilt, kLeastEndTilt)) - 0.01f;
             tilt -= kTiltStep) {
            PourPlan ended = p;
            ended.start.at.y -= drop;
            ended.end.degrees = -p.sigma * tilt;
            ended.end.at = spoutAtEnd - Turn(p.spout * size_, ended.end.degrees);
            if (ToWorld(ended.end, p.spout).y < mouthY_ + kSpoutOverMouth * size_) continue;
            if (!ClearOfStanding(ended, kPour)) continue;
            for (size_t side = 0; side < 2; ++side) {
                const float out = side == 0 ? 0.5f : 1.5f;
                // As with a lift, the height of the wait leaves the poses on screen or off it.
                int onScreenHere = onScreen ? -1 : 1;
                size_t step = 0;
                for (float up = 0.0f; up <= highest; up += kLiftStep, ++step) {
                    PourPlan q = ended;
                    q.approach = home_ + glm::vec2(-p.sigma * out * rowSpacing_, up);
                    // The wait and the tilt in from it are the same whatever tilt the pour ends at.
                    signed char unknown = -1;
                    signed char& stands = step < kMostWaits ? standsAt[side][step] : unknown;
                    if (stands < 0) stands = StandsClear(q.approach) ? 1 : 0;
                    if (!stands) continue;
                    if (onScreenHere < 0) onScreenHere = OnScreenAcross(g_, Poses(q)) ? 1 : 0;
                    if (onScreenHere == 0) break;
                    signed char unknownTilt = -1;
                    signed char& tiltsIn = step < kMostWaits ? tiltsInAt[side][step] : unknownTilt;
                    if (tiltsIn < 0) tiltsIn = ClearOfStanding(q, kTiltIn) ? 1 : 0;
                    // The pour's own phase is clear already, as the tilt ended at.
                    if (!tiltsIn || !ClearOfStanding(q, kTiltBack)) continue;
                    // Nor is the way there.
                    signed char unknownWay = -1;
                    signed char& reached = step < kMostWaits ? reachedAt[side][step] : unknownWay;
                    TripCorners via{};
                    if (reached < 0) reached = TripTo(q.approach, via) >= 0 ? 1 : 0;
                    if (!reached) continue;
                    p = q;
                    return true;
                }
            }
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
            // A lift moves the poses straight up and the screen bounds them across only: a side
            // is on screen at every height or at none.
            if (pass == 0 && !OnScreenAcross(g_, Poses(Make(sigma, 0.0f)))) continue;
            float lowest = -1.0f;
            for (float lift = 0.0f; lift <= kMostLift; lift += kLiftStep) {
                if (lowest >= 0.0f && lift > lowest + kMostLiftOverPour) break;
                PourPlan p = Make(sigma, lift);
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
    // Kept from plan to plan, so that planning allocates nothing once the board's size is known.
    static std::vector<StandingGlass> standing;
    static std::vector<PlannedGlass> planned;
    // The pours that waited on others at their last plan, with the receiver they wait for. A pour
    // that never planned again (its level ended) gives up its place to the next one to wait.
    static std::array<std::pair<const Holder*, const Holder*>, 16> waiting{};
    static size_t nextPlace = 0;
    auto waitingAt = std::find_if(waiting.begin(), waiting.end(), [&](const auto& w) { return w.first == &source; });
    const bool waited = waitingAt != waiting.end() && waitingAt->second == &receiver;
    const PlanResult result = PourPlanner(source, receiver, start, end, standing, planned, waited).Plan(plan);
    if (waitingAt == waiting.end() && result == PlanResult::BlockedByPours) {
        waitingAt = std::find_if(waiting.begin(), waiting.end(), [](const auto& w) { return w.first == nullptr; });
        if (waitingAt == waiting.end())
            waitingAt = waiting.begin() + static_cast<std::ptrdiff_t>(nextPlace++ % waiting.size());
    }
    if (waitingAt != waiting.end())
        *waitingAt = result == PlanResult::BlockedByPours ? std::pair(&source, &receiver) : std::pair(nullptr, nullptr);
    return result;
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

}  // namespace Vialora

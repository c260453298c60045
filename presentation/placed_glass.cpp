#include "presentation/placed_glass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>

#include "core/holder.h"
#include "core/level_manager.h"
#include "platform/game_object.h"

namespace Vialora {
namespace {

GlassReach Work(const GlassShape& g) {
    GlassReach r;
    r.mid = {0.0f, (g.bottom + g.top) * 0.5f};
    r.widest = g.Widest();
    r.reach = std::hypot((g.top - g.bottom) * 0.5f, 0.55f);
    r.bound = std::hypot((g.top - g.bottom) * 0.5f, std::max(0.55f, r.widest));
    return r;
}

bool InsideGrownLocal(const GlassShape& g, glm::vec2 local, float clearance) {
    if (local.y < g.bottom - clearance || local.y > g.top + clearance) return false;
    return std::fabs(local.x) <= g.HalfWidth(std::clamp(local.y, g.bottom, g.top)) + clearance;
}

// Any point of the outline of `a` inside `b` grown by the clearance.
bool OutlineInside(const GlassShape& g, const PlacedGlass& a, const PlacedGlass& b, float clearance) {
    const float grown = clearance / b.pose.scale;
    for (int i = 0; i < GlassShape::kSamples; ++i) {
        const float y = std::min(g.bottom + i * GlassShape::kStep, g.top);
        const float w = g.halfWidth[static_cast<size_t>(i)];
        if (InsideGrownLocal(g, b.ToLocal(a.ToWorld({-w, y})), grown)) return true;
        if (InsideGrownLocal(g, b.ToLocal(a.ToWorld({w, y})), grown)) return true;
    }
    for (float end : {g.bottom, g.top}) {
        const float w = g.HalfWidth(end);
        for (float x = -w; x <= w; x += GlassShape::kStep)
            if (InsideGrownLocal(g, b.ToLocal(a.ToWorld({x, end})), grown)) return true;
    }
    return false;
}

GlassBox BoxOf(const GlassShape& g, float widest, const PlacedGlass& p, float clearance) {
    GlassBox box;
    const float grow = clearance * 0.5f / p.pose.scale;
    box.corner = {p.ToWorld({-widest - grow, g.bottom - grow}), p.ToWorld({widest + grow, g.bottom - grow}),
                  p.ToWorld({widest + grow, g.top + grow}), p.ToWorld({-widest - grow, g.top + grow})};
    for (size_t e = 0; e < 2; ++e) {
        box.axis[e] = box.corner[e + 1] - box.corner[e];
        float lo = 1e9f, hi = -1e9f;
        for (const glm::vec2& c : box.corner)
            lo = std::min(lo, glm::dot(c, box.axis[e])), hi = std::max(hi, glm::dot(c, box.axis[e]));
        box.lo[e] = lo;
        box.hi[e] = hi;
    }
    return box;
}

// Whether `other`'s corners stand clear of `box` along one of `box`'s sides.
bool ApartAlong(const GlassBox& box, const GlassBox& other) {
    for (size_t e = 0; e < 2; ++e) {
        float lo = 1e9f, hi = -1e9f;
        for (const glm::vec2& c : other.corner)
            lo = std::min(lo, glm::dot(c, box.axis[e])), hi = std::max(hi, glm::dot(c, box.axis[e]));
        if (box.hi[e] < lo || hi < box.lo[e]) return true;
    }
    return false;
}

}  // namespace

PlacedGlass::PlacedGlass(const GlassShape& g, GlassPose p)
    : pose(p),
      c(std::cos(p.degrees * kDegree)),
      s(std::sin(p.degrees * kDegree)),
      ic(std::cos(-p.degrees * kDegree)),
      is(std::sin(-p.degrees * kDegree)) {
    mid = ToWorld(ReachOf(g).mid);
}

PlacedGlass PlacedGlass::MovedTo(const GlassShape& g, glm::vec2 at) const {
    PlacedGlass moved = *this;
    moved.pose.at = at;
    moved.mid = moved.ToWorld(ReachOf(g).mid);
    moved.boxed_ = false;
    return moved;
}

const GlassBox& PlacedGlass::Box(const GlassShape& g) const {
    if (!boxed_) {
        box_ = BoxOf(g, ReachOf(g).widest, *this, kGlassClearance);
        boxed_ = true;
    }
    return box_;
}

const GlassReach& ReachOf(const GlassShape& g) {
    static const std::array<GlassReach, kGlassShapes> skins = [] {
        std::array<GlassReach, kGlassShapes> all{};
        for (size_t i = 0; i < all.size(); ++i) all[i] = Work(AllGlassShapes()[i]);
        return all;
    }();
    const GlassShape* first = AllGlassShapes().data();
    if (&g >= first && &g < first + kGlassShapes) return skins[static_cast<size_t>(&g - first)];
    // A shape of no skin (a test's own): worked out on each call.
    thread_local GlassReach other;
    other = Work(g);
    return other;
}

bool GlassesMeetNear(const GlassShape& g, const GlassReach& r, const PlacedGlass& a, const PlacedGlass& b,
                     float clearance) {
    // Nor do two glasses whose boxes (grown by the clearance) stand apart along one of their sides.
    GlassBox grownA, grownB;
    const bool kept = clearance == kGlassClearance;
    const GlassBox& ba = kept ? a.Box(g) : (grownA = BoxOf(g, r.widest, a, clearance));
    const GlassBox& bb = kept ? b.Box(g) : (grownB = BoxOf(g, r.widest, b, clearance));
    if (ApartAlong(ba, bb) || ApartAlong(bb, ba)) return false;
    return OutlineInside(g, a, b, clearance) || OutlineInside(g, b, a, clearance);
}

bool GlassesMeet(const GlassShape& g, GlassPose a, GlassPose b, float clearance) {
    return GlassesMeet(g, PlacedGlass(g, a), PlacedGlass(g, b), clearance);
}

bool InsideGrown(const GlassShape& g, const PlacedGlass& glass, glm::vec2 world, float clearance) {
    return InsideGrownLocal(g, glass.ToLocal(world), clearance / glass.pose.scale);
}

float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + ab * t);
}

GlassPose PoseOf(const Holder& h) {
    const glm::vec3 p = h.transform().Position();
    return {{p.x, p.y}, h.transform().EulerAngles().z, h.transform().LocalScale().x};
}

GlassPose HomeOf(const Holder& h) { return {{h.OriginalPoint.x, h.OriginalPoint.y}, 0.0f, h.restScale}; }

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

void TakeStanding(const GlassShape& g, const Holder& mover, const Holder* receiver, std::vector<StandingGlass>& out) {
    out.clear();
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return;
    for (const Holder* h : lm->Holders())
        if (h && h != &mover && !h->_pourPlan.valid && h->gameObject().activeInHierarchy()) {
            StandingGlass& s = out.emplace_back();
            s.holder = h;
            s.now = PlacedGlass(g, PoseOf(*h));
            s.kept = h->IsTransfer ? PlacedGlass(g, HomeOf(*h)) : s.now;
            s.receiver = h == receiver;
        }
}

}  // namespace Vialora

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

// Where the points of one row of `a`'s outline land in `b`'s frame, roughly: the row's middle and how
// far its points reach from it either way. Only ever used to pass over rows that miss `b` by far more
// than rounding could make up, so the points tested, and what they find, are those of the exact test.
struct RowsInB {
    glm::vec2 origin{0.0f}, up{0.0f}, across{0.0f};  // a's (0, 0), (0, 1) and (1, 0) in b's frame, the first as a point
    float lo = 0.0f, hi = 0.0f, side = 0.0f;         // b's grown glass lies within these, in its frame

    RowsInB(const GlassShape& g, const GlassReach& r, const PlacedGlass& a, const PlacedGlass& b, float grown) {
        origin = b.ToLocal(a.pose.at);
        up = b.ToLocal(a.ToWorld({0.0f, 1.0f})) - origin;
        across = b.ToLocal(a.ToWorld({1.0f, 0.0f})) - origin;
        // A thousandth of a glass is some thousand times what the rounding of either frame comes to.
        constexpr float kMargin = 1e-3f;
        lo = g.bottom - grown - kMargin;
        hi = g.top + grown + kMargin;
        side = r.widest + grown + kMargin;
    }
    // Whether some point of the row at height `y` reaching `w` either side of the glass's axis may lie in b.
    bool MayMeet(float y, float w) const {
        const glm::vec2 mid = origin + up * y;
        const float reachX = std::fabs(across.x) * w, reachY = std::fabs(across.y) * w;
        return mid.y + reachY >= lo && mid.y - reachY <= hi && std::fabs(mid.x) - reachX <= side;
    }
    // The rows from `first` to `last`: outside them no row reaching at most `widest` either side of
    // the axis passes MayMeet. Found for the whole glass at once rather than row by row, and a row
    // wider either way, for rounding.
    void Reached(const GlassShape& g, float widest, int& first, int& last) const {
        float y0 = g.bottom, y1 = g.top;
        const float reachX = std::fabs(across.x) * widest, reachY = std::fabs(across.y) * widest;
        Keep(origin.y, up.y, lo - reachY, hi + reachY, y0, y1);
        Keep(origin.x, up.x, -side - reachX, side + reachX, y0, y1);
        if (y0 > y1) {
            first = 0, last = -1;
            return;
        }
        first = std::max(0, static_cast<int>(std::floor((y0 - g.bottom) / GlassShape::kStep)) - 1);
        last = std::min(GlassShape::kSamples - 1, static_cast<int>(std::ceil((y1 - g.bottom) / GlassShape::kStep)) + 1);
    }

private:
    // Narrows [y0, y1] to where `from + per * y` lies within [least, most].
    static void Keep(float from, float per, float least, float most, float& y0, float& y1) {
        if (per == 0.0f) {
            if (from < least || from > most) y0 = 1.0f, y1 = 0.0f;
            return;
        }
        float a = (least - from) / per, b = (most - from) / per;
        if (a > b) std::swap(a, b);
        y0 = std::max(y0, a);
        y1 = std::min(y1, b);
    }
};

// Any point of the outline of `a` inside `b` grown by the clearance. Most rows of a glass near
// another lie far from it: they are passed over, and only the rows that may touch it are tested.
bool OutlineInside(const GlassShape& g, const GlassReach& r, const PlacedGlass& a, const PlacedGlass& b,
                   float clearance) {
    const float grown = clearance / b.pose.scale;
    const RowsInB rows(g, r, a, b, grown);
    int first = 0, last = 0;
    rows.Reached(g, r.widest, first, last);
    for (int i = first; i <= last; ++i) {
        const float y = std::min(g.bottom + i * GlassShape::kStep, g.top);
        const float w = g.halfWidth[static_cast<size_t>(i)];
        if (!rows.MayMeet(y, w)) continue;
        if (InsideGrownLocal(g, b.ToLocal(a.ToWorld({-w, y})), grown)) return true;
        if (InsideGrownLocal(g, b.ToLocal(a.ToWorld({w, y})), grown)) return true;
    }
    for (float end : {g.bottom, g.top}) {
        const float w = g.HalfWidth(end);
        if (!rows.MayMeet(end, w + GlassShape::kStep)) continue;
        for (float x = -w; x <= w; x += GlassShape::kStep)
            if (InsideGrownLocal(g, b.ToLocal(a.ToWorld({x, end})), grown)) return true;
    }
    return false;
}

// The box round a placed glass (its widest half-width, its base to its rim) grown by half a
// clearance, in the world: its corners, the directions of two of its sides, and the box's own
// extent along each.
struct GlassBox {
    std::array<glm::vec2, 4> corner{};
    std::array<glm::vec2, 2> axis{};
    std::array<float, 2> lo{}, hi{};
};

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

enum class Apart { Yes, No, TooClose };

// Whether the boxes of two glasses, each grown by half the clearance, stand apart along one of their
// four sides, from their middles and half sides: a box's middle is its glass's, its sides run along
// its glass's turn. Found this way, an answer within a thousandth of a unit of the boxes touching
// may come out otherwise than from the corners, which are then asked.
Apart BoxesApart(const GlassShape& g, const GlassReach& r, const PlacedGlass& a, const PlacedGlass& b,
                 float clearance) {
    constexpr float kTooClose = 1e-3f;
    const float half = (g.top - g.bottom) * 0.5f, grow = clearance * 0.5f;
    const float wa = r.widest * a.pose.scale + grow, ha = half * a.pose.scale + grow;
    const float wb = r.widest * b.pose.scale + grow, hb = half * b.pose.scale + grow;
    // The turn from a's frame to b's: how much of each of b's sides lies along each of a's.
    const float along = std::fabs(a.c * b.c + a.s * b.s), across = std::fabs(a.c * b.s - a.s * b.c);
    const glm::vec2 d = b.mid - a.mid;
    const std::array<float, 4> gap{
        std::fabs(d.x * a.c + d.y * a.s) - (wa + wb * along + hb * across),
        std::fabs(-d.x * a.s + d.y * a.c) - (ha + wb * across + hb * along),
        std::fabs(d.x * b.c + d.y * b.s) - (wb + wa * along + ha * across),
        std::fabs(-d.x * b.s + d.y * b.c) - (hb + wa * across + ha * along),
    };
    const float widest = std::max(std::max(gap[0], gap[1]), std::max(gap[2], gap[3]));
    if (widest > kTooClose) return Apart::Yes;
    if (widest < -kTooClose) return Apart::No;
    return Apart::TooClose;
}

}  // namespace

// The turn back is the turn's, mirrored: the cosine and sine of the opposite angle are the same
// numbers and the sine's opposite, to the last bit, so they are not worked out again.
PlacedGlass::PlacedGlass(const GlassShape& g, GlassPose p)
    : PlacedGlass(g, p, std::cos(p.degrees * kDegree), std::sin(p.degrees * kDegree)) {}

PlacedGlass::PlacedGlass(const GlassShape& g, GlassPose p, float cosine, float sine)
    : pose(p), c(cosine), s(sine), ic(cosine), is(-sine) {
    // As ToWorld places it: the origin, and the turned and sized point added to it.
    const glm::vec2 q = ReachOf(g).mid * pose.scale;
    midFromAt = glm::vec2(q.x * c - q.y * s, q.x * s + q.y * c);
    mid = pose.at + midFromAt;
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
    // Nor do two glasses whose boxes (grown by the clearance) stand apart along one of their sides:
    // told by the boxes' middles and half sides, and by their corners only where that is too close to call.
    switch (BoxesApart(g, r, a, b, clearance)) {
        case Apart::Yes: return false;
        case Apart::No: return OutlineInside(g, r, a, b, clearance) || OutlineInside(g, r, b, a, clearance);
        case Apart::TooClose: break;
    }
    const GlassBox ba = BoxOf(g, r.widest, a, clearance), bb = BoxOf(g, r.widest, b, clearance);
    if (ApartAlong(ba, bb) || ApartAlong(bb, ba)) return false;
    return OutlineInside(g, r, a, b, clearance) || OutlineInside(g, r, b, a, clearance);
}

bool GlassesMeet(const GlassShape& g, GlassPose a, GlassPose b, float clearance) {
    return GlassesMeet(g, PlacedGlass(g, a), PlacedGlass(g, b), clearance);
}

bool InsideGrown(const GlassShape& g, const PlacedGlass& glass, glm::vec2 world, float clearance) {
    return InsideGrownLocal(g, glass.ToLocal(world), clearance / glass.pose.scale);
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

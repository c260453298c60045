// Trips over the bottles in the way: up first, then across, for an upright bottle going next to a
// receiver or home. Each leg is stepped against the bottles near it only.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <glm/geometric.hpp>
#include <vector>

#include "core/holder.h"
#include "economy/game_config.h"
#include "presentation/placed_glass.h"
#include "presentation/pour_pose.h"

namespace Vialora {
namespace {
constexpr float kClearance = kGlassClearance;

// The trips laid lately, by everything a trip reads: a pour waiting on others lays the same trip
// plan after plan while it and the bottles near its way stand still. A small table of fixed size,
// bit for bit (a value that compares equal but is another zero is another trip).
class TripMemo {
public:
    static constexpr int kMostNear = 16;
    struct Trip {
        std::array<float, 8> ends{};  // the glass's size, from, to, half a place of the row, its sizes at the ends
        const GlassShape* glass = nullptr;
        int near = 0;
        std::array<GlassPose, kMostNear> bottles{};
    };
    const int* Find(const Trip& t, TripCorners& via) const {
        const Entry& e = entries_[Slot(t)];
        if (!e.used || !Same(e.trip, t)) return nullptr;
        for (int i = 0; i < e.corners; ++i) via[static_cast<size_t>(i)] = e.via[static_cast<size_t>(i)];
        return &e.corners;
    }
    void Keep(const Trip& t, int corners, const TripCorners& via) {
        Entry& e = entries_[Slot(t)];
        e = {true, t, corners, via};
    }

private:
    struct Entry {
        bool used = false;
        Trip trip;
        int corners = 0;
        TripCorners via{};
    };
    static size_t Words(const Trip& t) { return t.ends.size() + 4 * static_cast<size_t>(t.near); }
    template <typename F>
    static void EachWord(const Trip& t, F&& f) {
        for (float v : t.ends) f(v);
        for (int i = 0; i < t.near; ++i) {
            const GlassPose& p = t.bottles[static_cast<size_t>(i)];
            for (float v : {p.at.x, p.at.y, p.degrees, p.scale}) f(v);
        }
    }
    static bool Same(const Trip& a, const Trip& b) {
        if (a.glass != b.glass || a.near != b.near) return false;
        std::array<float, 8 + 4 * kMostNear> wa{}, wb{};
        size_t na = 0, nb = 0;
        EachWord(a, [&](float v) { wa[na++] = v; });
        EachWord(b, [&](float v) { wb[nb++] = v; });
        return std::memcmp(wa.data(), wb.data(), Words(a) * sizeof(float)) == 0;
    }
    static size_t Slot(const Trip& t) {
        uint64_t h = 1469598103934665603ull ^ reinterpret_cast<uintptr_t>(t.glass);
        EachWord(t, [&](float v) {
            uint32_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            h = (h ^ bits) * 1099511628211ull;
        });
        return static_cast<size_t>(h ^ (h >> 29)) % std::tuple_size_v<decltype(entries_)>;
    }
    std::array<Entry, 64> entries_{};
};
}  // namespace

int PlanTrip(const Holder& mover, glm::vec2 from, glm::vec2 to, TripCorners& via, float fromScale, float toScale) {
    const GlassShape& g = GlassOfSkin(GameConfig::ID_BOTTLE_SELECT);
    static std::vector<StandingGlass> standing;
    TakeStanding(g, mover, nullptr, standing);
    return Trip(g, mover, from, to, standing, via, fromScale, toScale);
}

int Trip(const GlassShape& g, const Holder& mover, glm::vec2 from, glm::vec2 to,
         const std::vector<StandingGlass>& standing, TripCorners& via, float fromScale, float toScale) {
    const PlacedGlass upright(g, {{0.0f, 0.0f}, 0.0f, mover.restScale * fromScale});
    const GlassReach& r = ReachOf(g);
    const glm::vec2 toMid = r.mid * mover.restScale;
    auto apart = [&](const StandingGlass& s) {
        return r.reach * (mover.restScale + s.now.pose.scale) + kClearance + 0.01f;
    };
    // Half the distance to the nearest bottle of the mover's own row: where the rows are aligned,
    // the gaps of the row above stand there.
    const float half = RowSpacing(mover) * 0.5f;
    // Up from the lower end and across at the height of the higher, or higher still over both:
    // straight up, or after a step aside (towards the other end first).
    const bool fromLower = from.y <= to.y;
    const glm::vec2 low = fromLower ? from : to, high = fromLower ? to : from;
    const float toward = high.x >= low.x ? 1.0f : -1.0f;
    const std::array<float, 3> steps{0.0f, toward * half, -toward * half};
    constexpr float kHighest = 6.0f, kRowStep = 0.5f;
    // Every leg below keeps within the box round the ends, the steps aside and the highest crossing:
    // only the bottles near that box are stepped against.
    static std::vector<const StandingGlass*> near;
    near.clear();
    const glm::vec2 lo = glm::vec2(std::min(low.x - std::fabs(half), high.x), low.y) + toMid;
    const glm::vec2 hi = glm::vec2(std::max(low.x + std::fabs(half), high.x), high.y + kHighest) + toMid;
    for (const StandingGlass& s : standing) {
        const glm::vec2 out = glm::max(glm::max(lo - s.now.mid, s.now.mid - hi), glm::vec2(0.0f));
        if (glm::length(out) <= apart(s)) near.push_back(&s);
    }
    // Laid before from here to there past these bottles standing just so: the same trip.
    static TripMemo memo;
    TripMemo::Trip asked;
    asked.ends = {mover.restScale, from.x, from.y, to.x, to.y, half, fromScale, toScale};
    asked.glass = &g;
    asked.near = near.size() <= TripMemo::kMostNear ? static_cast<int>(near.size()) : -1;
    for (int i = 0; i < asked.near; ++i) asked.bottles[static_cast<size_t>(i)] = near[static_cast<size_t>(i)]->now.pose;
    if (asked.near >= 0)
        if (const int* corners = memo.Find(asked, via)) return *corners;
    TripCorners laid{};
    // The ways up tried: after each of the first `tries` steps aside.
    auto search = [&](TripCorners& via, const std::array<float, 3>& asides, int tries) {
        // A bottle that shrinks on its trip does so on the first leg and stands small at every corner
        // after it; one that grows back does so on the last leg.
        const bool scales = fromScale != toScale, shrinks = toScale < fromScale;
        auto scaleAt = [&](glm::vec2 p) {
            if (p == from) return fromScale;
            if (p == to) return toScale;
            return shrinks ? toScale : fromScale;
        };
        auto legClear = [&](glm::vec2 a, glm::vec2 b) {
            const float length = glm::distance(a, b);
            const int steps = std::max(1, static_cast<int>(std::ceil(length / 0.2f)));
            const float sa = scaleAt(a) * mover.restScale, sb = scaleAt(b) * mover.restScale;
            for (const StandingGlass* s : near) {
                // The whole leg far from it: the circle round the glass misses it at every step.
                if (DistanceToSegment(s->now.mid, a + toMid, b + toMid) > apart(*s)) continue;
                for (int k = 0; k <= steps; ++k) {
                    const float n = static_cast<float>(k) / steps;
                    const PlacedGlass at = scales ? PlacedGlass(g, {Mix(a, b, n), 0.0f, sa + (sb - sa) * n})
                                                  : upright.MovedTo(g, Mix(a, b, n));
                    if (GlassesMeet(g, r, at, s->now, kClearance)) return false;
                }
            }
            return true;
        };
        if (legClear(from, to)) return 0;
        // How high each way up stays clear, found once: the step aside, then the climb (the legs that
        // follow depend on the height they cross at; these do not).
        std::array<float, 3> climb{};
        for (int t = 0; t < tries; ++t) {
            const glm::vec2 foot{low.x + asides[static_cast<size_t>(t)], low.y};
            climb[static_cast<size_t>(t)] = low.y - 1.0f;
            if (asides[static_cast<size_t>(t)] != 0.0f && !legClear(low, foot)) continue;
            float y = low.y;
            for (const float top = high.y + kHighest;
                 y <= top && legClear({foot.x, y}, {foot.x, std::min(y + 0.2f, top)}); y += 0.2f) {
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
    };
    int corners = search(laid, steps, half > 0.0f ? 3 : 1);
    // A wait between the rows that stands under a bottle's edge rather than under a gap: no step
    // aside of a place's half reaches a gap, so the climb goes up the middle of the gap nearest to
    // it, between the two bottles above on either side (a wide glass grazed the nearer of them on
    // the way straight up, and with no way found the bottle went straight through them).
    if (corners < 0) {
        float left = -1e9f, right = 1e9f;
        for (const StandingGlass* s : near) {
            const glm::vec2 at = s->now.pose.at;
            if (at.y <= low.y) continue;
            if (at.x <= low.x) left = std::max(left, at.x);
            if (at.x >= low.x) right = std::min(right, at.x);
        }
        const float gap = (left + right) * 0.5f;
        if (left > -1e9f && right < 1e9f && right > left && std::fabs(gap - low.x) > 1e-3f) {
            corners = search(laid, {gap - low.x, 0.0f, 0.0f}, 1);
        }
    }
    if (asked.near >= 0) memo.Keep(asked, corners, laid);
    for (int i = 0; i < corners; ++i) via[static_cast<size_t>(i)] = laid[static_cast<size_t>(i)];
    return corners;
}

}  // namespace Vialora

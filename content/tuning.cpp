#include "content/tuning.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "content/art.h"
#include "content/image_canvas.h"

namespace Vialora::Content {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegree = kPi / 180;
// The capacities other than 4 that share `listFive`; the shipped ones count first.
constexpr int kShippedOtherCapacities[] = {3, 5, 6};
constexpr int kSpareCapacities[] = {7, 8};

Point Rotate(Point p, float degrees) {
    const float c = std::cos(degrees * kDegree), s = std::sin(degrees * kDegree);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

std::vector<Point> CavitySamples(const BottleGeometry& g);

// The level of liquid that fills `height` of the upright column, in the bottle turned by `degrees`:
// liquid keeps its area, so it is the height under which the turned cavity holds as much as the
// column does upright (the game lays its layers out the same way).
float AreaLevel(const std::vector<Point>& cavity, float height, float degrees) {
    std::size_t below = 0;
    for (const Point& p : cavity) below += p.y < height;
    if (below == 0) return -1e9f;
    std::vector<float> turned(cavity.size());
    for (std::size_t i = 0; i < cavity.size(); ++i) turned[i] = Rotate(cavity[i], degrees).y;
    const std::size_t k = std::min(below, turned.size()) - 1;
    std::nth_element(turned.begin(), turned.begin() + static_cast<std::ptrdiff_t>(k), turned.end());
    return turned[k];
}

// Liquid top minus the height where it starts to pour out, both relative to the bottle's origin, at
// a tilt. (The content shift no longer moves the level: the liquid fills the turned cavity.)
float LevelAboveSpout(const BottleGeometry& g, float, float height, float degrees) {
    static thread_local const BottleGeometry* cached = nullptr;
    static thread_local std::vector<Point> cavity;
    if (cached != &g) {
        cavity = CavitySamples(g);
        cached = &g;
    }
    // Liquid leaves the glass once it reaches the lower inner corner of the mouth (the spout, out on
    // the lip, lies lower still once the bottle leans, so reaching it is not enough).
    return AreaLevel(cavity, height, degrees) - Rotate({-g.MouthHalfWidth(), g.Shape().rimY}, degrees).y;
}

std::vector<Point> CavitySamples(const BottleGeometry& g) {
    std::vector<Point> out;
    for (float y = 0.0125f; y < g.Shape().TopY(); y += 0.025f)
        for (float x = -0.5f; x <= 0.5f; x += 0.025f)
            if (g.InCavity(x, y)) out.push_back({x, y});
    return out;
}

// Area of the cavity that lies under the liquid's level but below the lower edge of the shifted
// `_content`: there the picture would show empty glass at the bottom of a pouring bottle.
float BareBottom(const std::vector<Point>& cavity, float contentPoin, float height, float degrees) {
    const float t = degrees * kDegree;
    const float bottom = -contentPoin * std::sin(t);
    const float level = bottom + height * (1 - degrees / 180);
    int count = 0;
    for (const Point& p : cavity) {
        const float y = Rotate(p, degrees).y;
        if (y < level && y < bottom) ++count;
    }
    return count * 0.025f * 0.025f;
}

float TiltFor(const BottleGeometry& g, float contentPoin, float height) {
    float lo = 0, hi = -1;
    for (float d = 0.5f; d <= 150; d += 0.5f) {
        if (LevelAboveSpout(g, contentPoin, height, d) >= 0) {
            hi = d;
            break;
        }
        lo = d;
    }
    if (hi < 0) return 150;
    for (int i = 0; i < 40; ++i) {
        const float mid = (lo + hi) / 2;
        (LevelAboveSpout(g, contentPoin, height, mid) >= 0 ? hi : lo) = mid;
    }
    return hi;
}

// The smallest shift, from the template's default of 0.5, that keeps the liquid's lower edge under
// the lowest point of the cavity in every pose a capacity-4 pour goes through. A larger shift
// would lower the liquid and so ask for steeper tilts; it cannot fill the neck either, which lies
// beyond the five-wide content once a bottle leans past about 50 degrees.
float ChooseContentPoin(const BottleGeometry& g) {
    const std::vector<Point> cavity = CavitySamples(g);
    for (int step = 0; step < 30; ++step) {
        const float c = 0.5f + 0.05f * step;
        bool bare = false;
        for (int units = 1; units <= 4 && !bare; ++units) {
            const float h = units * kColumnHeight / 4;
            const float start = TiltFor(g, c, h);
            for (float d : {start / 2, start}) bare = bare || BareBottom(cavity, c, h, d) > 0;
            for (int left = 1; left < units; ++left) {
                const float hl = left * kColumnHeight / 4;
                bare = bare || BareBottom(cavity, c, hl, TiltFor(g, c, hl) + kEndTiltMargin) > 0;
            }
        }
        if (!bare) return c;
    }
    return 2.0f;
}

float SegmentDistance(Point p, Point a, Point b) {
    const float ex = b.x - a.x, ey = b.y - a.y;
    const float h = std::clamp(((p.x - a.x) * ex + (p.y - a.y) * ey) / (ex * ex + ey * ey + 1e-12f), 0.0f, 1.0f);
    return std::hypot(p.x - a.x - ex * h, p.y - a.y - ey * h);
}

bool Inside(Point p, const std::vector<Point>& poly) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < poly[i].x + (p.y - poly[i].y) * (poly[j].x - poly[i].x) / (poly[j].y - poly[i].y))
            in = !in;
    return in;
}

float PolygonGap(const std::vector<Point>& a, const std::vector<Point>& b) {
    float gap = 1e9f;
    for (int pass = 0; pass < 2; ++pass) {
        const auto& from = pass ? b : a;
        const auto& to = pass ? a : b;
        for (const Point& p : from) {
            if (Inside(p, to)) return -1;
            for (std::size_t i = 0, j = to.size() - 1; i < to.size(); j = i++)
                gap = std::min(gap, SegmentDistance(p, to[j], to[i]));
        }
    }
    return gap;
}

// The rotation the game interpolates with (normalised lerp of two rotations about the view axis),
// as an angle.
float NlerpAngle(float from, float to, float n) {
    const float s = (1 - n) * std::sin(from * kDegree / 2) + n * std::sin(to * kDegree / 2);
    const float c = (1 - n) * std::cos(from * kDegree / 2) + n * std::cos(to * kDegree / 2);
    return 2 * std::atan2(s, c) / kDegree;
}

struct Angles {
    float start, end;
};

// Column height that entry `index` stands for (a source holding index + 1 units). `listFive` serves
// several capacities, so it takes the mean height over the shipped ones that can hold that much,
// kept non-decreasing so that fuller bottles never tilt further.
std::vector<float> EntryHeights(bool four) {
    std::vector<float> heights;
    const int count = four ? 4 : kMaxSurfaceCapacity;
    for (int i = 0; i < count; ++i) {
        std::vector<int> capacities;
        if (four) capacities = {4};
        for (int c : kShippedOtherCapacities)
            if (!four && c > i) capacities.push_back(c);
        if (capacities.empty())
            for (int c : kSpareCapacities)
                if (c > i) capacities.push_back(c);
        if (capacities.empty()) capacities = {kMaxSurfaceCapacity};
        float sum = 0;
        for (int c : capacities) sum += (i + 1) * kColumnHeight / c;
        heights.push_back(std::max(heights.empty() ? 0.0f : heights.back(), sum / capacities.size()));
    }
    return heights;
}

// Start tilt: the fill of the entry just reaches the spout. End tilt (the entry indexed by what is
// left): the rest, which is what the previous entry's start holds, sits a little under the spout.
std::vector<Angles> EntryAngles(const BottleGeometry& g, float contentPoin, bool four) {
    const std::vector<float> heights = EntryHeights(four);
    std::vector<Angles> out;
    for (std::size_t i = 0; i < heights.size(); ++i) {
        const float left = i == 0 ? 0.0f : heights[i - 1];
        out.push_back(
            {TiltFor(g, contentPoin, heights[i]), std::min(120.0f, TiltFor(g, contentPoin, left) + kEndTiltMargin)});
    }
    return out;
}

// Where the source's origin goes so that its left spout hangs at `spout` (receiver frame).
Point PlaceForSpout(const BottleGeometry& g, Point spout, float degrees) {
    const Point s = Rotate(g.LeftSpout(), degrees);
    return {spout.x - s.x, spout.y - s.y};
}

std::vector<Point> Placed(const std::vector<Point>& outline, Point at, float degrees) {
    std::vector<Point> out;
    out.reserve(outline.size());
    for (const Point& p : outline) {
        const Point q = Rotate(p, degrees);
        out.push_back({q.x + at.x, q.y + at.y});
    }
    return out;
}

double Round4(float v) {
    const double r = std::round(v * 10000.0) / 10000.0;
    return r == 0 ? 0.0 : r;  // no "-0.0" in the files
}

nlohmann::ordered_json Vec3(Point p) { return {{"x", Round4(p.x)}, {"y", Round4(p.y)}, {"z", 0.0}}; }

}  // namespace

float TiltToReachSpout(int skin, float contentPoin, float height) { return TiltFor(Skin(skin), contentPoin, height); }

float GlassGap(int skin, Point position, float angleDegrees) {
    const auto outline = Skin(skin).Outline(60);
    return PolygonGap(Placed(outline, position, angleDegrees), outline);
}

float NeighbourGap(int skin, Point position, float angleDegrees) {
    const auto outline = Skin(skin).Outline(60);
    const auto placed = Placed(outline, position, angleDegrees);
    float gap = 1e9f;
    for (int k = 1; k <= 2; ++k) {
        std::vector<Point> other = outline;
        for (Point& p : other) p.x += k * kNeighbourSpacing;
        gap = std::min(gap, PolygonGap(placed, other));
    }
    return gap;
}

HolderPour ComputeHolderPour(int skin) {
    const BottleGeometry& g = Skin(skin);
    HolderPour out;
    out.leftSpout = g.LeftSpout();
    out.rightSpout = g.RightSpout();
    out.contentPoin = ChooseContentPoin(g);

    const std::vector<Angles> four = EntryAngles(g, out.contentPoin, true);
    const std::vector<Angles> five = EntryAngles(g, out.contentPoin, false);

    // The stream falls inside the receiver's mouth, a little toward the side the source comes from.
    const float spoutX = 0.5f * std::max(0.0f, g.MouthHalfWidth() - 0.05f);
    const auto outline = g.Outline(60);
    // The neighbours on the side the source's body lies (a pour to the left comes from the right),
    // as close as a one-row board puts them: the pour must clear their necks as well as the receiver.
    std::vector<Point> neighbour = outline, further = outline;
    for (Point& p : neighbour) p.x += kNeighbourSpacing;
    for (Point& p : further) p.x += 2 * kNeighbourSpacing;
    auto clear = [&](float spoutY, const std::vector<Angles>& list) {
        const Point spout{spoutX, spoutY};
        for (std::size_t i = 0; i < list.size(); ++i)
            for (std::size_t b = 0; b <= i; ++b) {
                const Point from = PlaceForSpout(g, spout, list[i].start), to = PlaceForSpout(g, spout, list[b].end);
                for (float n : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
                    const Point at{from.x + (to.x - from.x) * n, from.y + (to.y - from.y) * n};
                    const float angle = NlerpAngle(list[i].start, list[b].end, n);
                    const auto placed = Placed(outline, at, angle);
                    if (PolygonGap(placed, outline) < kGlassClearance) return false;
                    if (PolygonGap(placed, neighbour) < kGlassClearance) return false;
                    if (PolygonGap(placed, further) < kGlassClearance) return false;
                }
            }
        return true;
    };
    float spoutY = g.Shape().TopY() + kSpoutGapAboveRim;
    while (spoutY < 8 && !(clear(spoutY, four) && clear(spoutY, five))) spoutY += 0.02f;
    out.spoutHeight = spoutY;

    auto entries = [&](const std::vector<Angles>& list) {
        std::vector<PourEntry> result;
        for (const Angles& a : list)
            result.push_back({PlaceForSpout(g, {spoutX, spoutY}, a.start), PlaceForSpout(g, {spoutX, spoutY}, a.end),
                              a.start, a.end});
        return result;
    };
    out.listFour = entries(four);
    out.listFive = entries(five);
    return out;
}

Point SuggestedTransferNearOffset() {
    struct Start {
        int skin;
        Point at;
        float angle;
    };
    std::vector<Start> starts;
    std::vector<std::vector<Point>> outlines;
    for (int skin = 0; skin < kSkinCount; ++skin) {
        const HolderPour p = ComputeHolderPour(skin);
        for (const auto* list : {&p.listFour, &p.listFive})
            for (const PourEntry& e : *list) starts.push_back({skin, e.deltaStart, e.startAngle});
        outlines.push_back(Skin(skin).Outline(30));
    }
    Point best{2.0f, 2.0f};
    float bestTravel = 1e9f;
    for (float ox = 1.2f; ox <= 4.41f; ox += 0.2f)
        for (float oy = 0.4f; oy <= 6.01f; oy += 0.2f) {
            float travel = 0;
            bool clear = true;
            for (const Start& s : starts) {
                travel = std::max(travel, std::hypot(s.at.x - ox, s.at.y - oy));
                if (travel >= bestTravel) break;
                for (int k = 0; k <= 10 && clear; ++k) {
                    const float n = k / 10.0f;
                    const Point at{ox + (s.at.x - ox) * n, oy + (s.at.y - oy) * n};
                    const auto& o = outlines[s.skin];
                    const auto placed = Placed(o, at, NlerpAngle(0, s.angle, n));
                    clear = PolygonGap(placed, o) >= kGlassClearance;
                    // And the bottles the source passes over on its way, one and two places along.
                    for (int k = 1; k <= 2 && clear; ++k) {
                        std::vector<Point> other = o;
                        for (Point& p : other) p.x += k * kNeighbourSpacing;
                        clear = PolygonGap(placed, other) >= kGlassClearance;
                    }
                }
                if (!clear) break;
            }
            if (clear && travel < bestTravel) bestTravel = travel, best = {ox, oy};
        }
    return best;
}

std::string DataPourJson() {
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    for (int skin = 0; skin < kSkinCount; ++skin) {
        const HolderPour p = ComputeHolderPour(skin);
        auto list = [](const std::vector<PourEntry>& entries) {
            auto out = nlohmann::ordered_json::array();
            for (const PourEntry& e : entries)
                out.push_back({{"deltaStartPoint", Vec3(e.deltaStart)},
                               {"deltaEndPoint", Vec3(e.deltaEnd)},
                               {"startAngle", Round4(e.startAngle)},
                               {"endAngle", Round4(e.endAngle)}});
            return out;
        };
        all.push_back({{"lineRightPoin", Vec3(p.rightSpout)},
                       {"lineLeftPoin", Vec3(p.leftSpout)},
                       {"contentPoin", Round4(p.contentPoin)},
                       {"listFour", list(p.listFour)},
                       {"listFive", list(p.listFive)}});
    }
    nlohmann::ordered_json root;
    root["holderDataPours"] = all;
    return root.dump(2) + "\n";
}

std::string SurfaceIdleDatasJson() {
    // An idle surface is the surface image sized for its layer's base height, so it only has to
    // bring the image's rim line onto the base: the negated rim offset of that image.
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    for (int skin = 0; skin < kSkinCount; ++skin) {
        auto list = [&](int capacity, int count) {
            auto out = nlohmann::ordered_json::array();
            for (int k = 1; k <= count; ++k)
                out.push_back({{"yLocalPosition", Round4(-SurfaceRimOffset(skin, capacity, std::min(k, capacity)))}});
            return out;
        };
        all.push_back({{"listFour", list(4, 4)}, {"listFive", list(5, kMaxSurfaceCapacity)}});
    }
    nlohmann::ordered_json root;
    root["surfaceIdleDatas"] = all;
    return root.dump(2) + "\n";
}

void WriteTuning(const std::filesystem::path& dir) {
    WriteFile(dir / "dataPour.json", DataPourJson());
    WriteFile(dir / "surfaceIdleDatas.json", SurfaceIdleDatasJson());
}

}  // namespace Vialora::Content

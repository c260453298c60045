#pragma once
// Signed distances (negative inside) and small helpers for drawing flat shapes with Canvas.
#include <algorithm>
#include <cmath>
#include <vector>

#include "content/art_geometry.h"
#include "content/image_canvas.h"

namespace Vialora::Content::Shapes {

inline constexpr float kPi = 3.14159265358979f;

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Smooth(float a, float b, float x) {
    const float t = Clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}
inline float Length(float x, float y) { return std::sqrt(x * x + y * y); }

inline float Circle(float x, float y, float cx, float cy, float r) { return Length(x - cx, y - cy) - r; }

// Box centred at (cx, cy) with half sizes (hx, hy) and corner radius r.
inline float RoundBox(float x, float y, float cx, float cy, float hx, float hy, float r) {
    const float qx = std::abs(x - cx) - hx + r, qy = std::abs(y - cy) - hy + r;
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Capsule around the segment a-b.
inline float Segment(float x, float y, float ax, float ay, float bx, float by, float r) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float h = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return Length(px - dx * h, py - dy * h) - r;
}

// Ring of radius r and half thickness w.
inline float Ring(float x, float y, float cx, float cy, float r, float w) {
    return std::abs(Circle(x, y, cx, cy, r)) - w;
}

inline float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    // Not an exact distance, but its zero set is the ellipse and it is smooth near it.
    const float u = (x - cx) / rx, v = (y - cy) / ry;
    return (std::sqrt(u * u + v * v) - 1) * std::min(rx, ry);
}

// Signed distance to a closed polygon (any winding).
inline float Polygon(float x, float y, const std::vector<Point>& p) {
    float d = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        const float ex = p[j].x - p[i].x, ey = p[j].y - p[i].y;
        const float wx = x - p[i].x, wy = y - p[i].y;
        const float h = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        d = std::min(d, Length(wx - ex * h, wy - ey * h));
        if (((p[i].y > y) != (p[j].y > y)) && (x < p[i].x + (y - p[i].y) * ex / ey)) inside = !inside;
    }
    return inside ? -d : d;
}

// Regular star or polygon: `points` tips at radius r1 alternating with r2 (r2 = 0: plain polygon).
inline std::vector<Point> StarPoints(float cx, float cy, int points, float r1, float r2, float rotation = 0) {
    std::vector<Point> out;
    const int n = r2 > 0 ? points * 2 : points;
    for (int i = 0; i < n; ++i) {
        const float r = (r2 > 0 && (i % 2)) ? r2 : r1;
        const float a = rotation + kPi / 2 + 2 * kPi * i / n;
        out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return out;
}

// A shape painted with a fill colour and an optional outline of width `line` in `edge`.
template <class Distance, class FillAt>
void Paint(Canvas& canvas, const Box& area, Distance&& distance, FillAt&& fill, Rgba edge = kClear, float line = 0) {
    canvas.Draw(area, [&](float x, float y) {
        const float d = distance(x, y);
        if (d > 0) return kClear;
        if (line > 0 && d > -line) return edge;
        return fill(x, y);
    });
}

template <class Distance>
void PaintFlat(Canvas& canvas, const Box& area, Distance&& distance, Rgba fill, Rgba edge = kClear, float line = 0) {
    Paint(
        canvas, area, distance, [&](float, float) { return fill; }, edge, line);
}

// A soft blob: colour with alpha falling from `alpha` at d <= 0 to nothing at d >= softness.
template <class Distance>
void Glow(Canvas& canvas, const Box& area, Distance&& distance, Rgba colour, float softness) {
    canvas.Draw(
        area,
        [&](float x, float y) {
            const float t = 1 - Smooth(0, softness, distance(x, y));
            return t > 0 ? WithAlpha(colour, colour.a * t) : kClear;
        },
        1);
}

// Thick arc from a0 to a1 (radians, counter-clockwise) of radius r, half-thickness w, round ends.
inline float Arc(float x, float y, float cx, float cy, float r, float w, float a0, float a1) {
    float a = std::atan2(y - cy, x - cx);
    while (a < a0) a += 2 * kPi;
    if (a <= a1) return std::abs(Length(x - cx, y - cy) - r) - w;
    const float d0 = Length(x - cx - r * std::cos(a0), y - cy - r * std::sin(a0));
    const float d1 = Length(x - cx - r * std::cos(a1), y - cy - r * std::sin(a1));
    return std::min(d0, d1) - w;
}

inline Box Around(float cx, float cy, float hx, float hy) { return {cx - hx, cy - hy, cx + hx, cy + hy}; }

}  // namespace Vialora::Content::Shapes

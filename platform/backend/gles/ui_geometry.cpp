/*
 * Turns image rectangles into flat lists of triangles, in coordinates running 0..1 across the
 * rectangle. A partly filled image becomes one shortened quad or a fan around the centre; a
 * 9-slice image becomes up to nine quads on a 3 × 3 grid. No state is kept between calls, and a
 * size or amount that is not above zero gives an empty list.
 */
#include "platform/backend/gles/ui_geometry.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace Engine {
namespace {

void Quad(std::vector<UnitPoint>& out, glm::vec2 lo, glm::vec2 hi) {
    out.insert(out.end(), {lo, {hi.x, lo.y}, hi, lo, hi, {lo.x, hi.y}});
}

// The point where a ray from the centre at `degrees` leaves the unit square.
UnitPoint OnSquareEdge(double degrees) {
    const double r = degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    // Dividing by the larger component stretches the direction until it touches a side. That
    // component is at least about 0.707, so the divisor cannot be zero. At 45 degrees both are
    // equal and the result is the corner (1, 1).
    const double m = std::max(std::abs(c), std::abs(s));
    return {static_cast<float>(0.5 + 0.5 * c / m), static_cast<float>(0.5 + 0.5 * s / m)};
}

}  // namespace

std::vector<SlicedPoint> SlicedTriangles(glm::vec2 size, glm::vec4 border, glm::vec4 uvBorder) {
    std::vector<SlicedPoint> out;
    // The negated comparison also catches NaN, ahead of the divisions by size.
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) return out;
    border = glm::max(border, glm::vec4(0.0f));
    // Margins wider than the image shrink by one common factor: at width 30 with margins 20 and 40
    // it is 0.5, both cuts land at about 1/3 and the middle column vanishes. The texture cuts are
    // not shrunk, so a corner still shows its whole part of the sprite.
    const float fitX = border.x + border.z > size.x ? size.x / (border.x + border.z) : 1.0f;
    const float fitY = border.y + border.w > size.y ? size.y / (border.y + border.w) : 1.0f;
    const float xs[4] = {0.0f, border.x * fitX / size.x, 1.0f - border.z * fitX / size.x, 1.0f};
    const float ys[4] = {0.0f, border.y * fitY / size.y, 1.0f - border.w * fitY / size.y, 1.0f};
    const float us[4] = {0.0f, uvBorder.x, 1.0f - uvBorder.z, 1.0f};
    const float vs[4] = {0.0f, uvBorder.y, 1.0f - uvBorder.w, 1.0f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Cells without area are dropped, such as the outer column of a zero margin.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            const SlicedPoint lo{{xs[i], ys[j]}, {us[i], vs[j]}}, hi{{xs[i + 1], ys[j + 1]}, {us[i + 1], vs[j + 1]}};
            const SlicedPoint loHi{{lo.position.x, hi.position.y}, {lo.uv.x, hi.uv.y}};
            const SlicedPoint hiLo{{hi.position.x, lo.position.y}, {hi.uv.x, lo.uv.y}};
            out.insert(out.end(), {lo, hiLo, hi, lo, hi, loHi});
        }
    return out;
}

std::vector<UnitPoint> FilledTriangles(int method, int origin, float amount, bool clockwise) {
    std::vector<UnitPoint> out;
    if (!(amount > 0.0f)) return out;
    const float a = std::min(amount, 1.0f);
    if (method == 0 || a >= 1.0f) {
        Quad(out, {0, 0}, {1, 1});
        return out;
    }
    switch (method) {
        case 1:
            if (origin == 1)
                Quad(out, {1 - a, 0}, {1, 1});
            else
                Quad(out, {0, 0}, {a, 1});
            return out;
        case 2:
            if (origin == 1)
                Quad(out, {0, 1 - a}, {1, 1});
            else
                Quad(out, {0, 0}, {1, a});
            return out;
        case 3: {
            static constexpr double kStart[] = {-90.0, 0.0, 90.0, 180.0};  // bottom, right, top, left
            const double start = kStart[std::clamp(origin, 0, 3)];
            const double dir = clockwise ? -1.0 : 1.0;
            const double sweep = 360.0 * a;
            // The outline runs along the square's edges, so every corner the hand passes is a vertex;
            // the hand starts at an edge's middle, so corners lie 45, 135, 225 and 315 degrees on.
            std::vector<double> angles{start};
            // Strictly less, so a sweep that ends on a corner does not add it twice. Half an image
            // clockwise from the bottom gives -90, -135, -225 and -270: three triangles over the
            // left half.
            for (double along = 45.0; along < sweep; along += 90.0) angles.push_back(start + dir * along);
            angles.push_back(start + dir * sweep);
            const UnitPoint centre{0.5f, 0.5f};
            for (size_t i = 0; i + 1 < angles.size(); ++i) {
                const UnitPoint p = OnSquareEdge(angles[i]), q = OnSquareEdge(angles[i + 1]);
                // Keep every triangle counter-clockwise; the pass draws both windings anyway.
                if (clockwise)
                    out.insert(out.end(), {centre, q, p});
                else
                    out.insert(out.end(), {centre, p, q});
            }
            return out;
        }
        default: Quad(out, {0, 0}, {1, 1}); return out;
    }
}

}  // namespace Engine

#include "presentation/pour_stream.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/holder.h"
#include "core/liquid.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"
#include "presentation/surface_ripple.h"

namespace Vialora {
namespace {

// How far either side of the receiver's middle a stream may land: well inside the narrowest mouth
// of the skins, so a jet pushed out by a steep tilt still falls into the glass, not onto its rim.
constexpr float kLandingSpread = 0.1f;
constexpr float kLaunchSpeed = 3.0f;  // world units per second, how fast the liquid leaves the spout
constexpr float kWidenTime = 0.15f;   // the first moments of a pour run thinner

}  // namespace

float PourStream::ShownSurfaceY(const Holder& receiver) {
    float shown = 0.0f;
    for (const Liquid* l : receiver.Liquids())
        shown += l->_renderer && !l->_renderer->gameObject().activeSelf() ? l->ValueRenderer()
                                                                          : static_cast<float>(l->ValueReal());
    return receiver.transform().TransformPoint({0.0f, shown * receiver._unitSizeWater, 0.0f}).y;
}

void PourStream::Begin(const Engine::Transform& spout, glm::vec2 localDirection, const Holder& receiver,
                       const Liquid& from, int sortingOrder, float flow) {
    _spout = &spout;
    _localDirection = localDirection;
    _receiver = &receiver;
    _from = &from;
    _flow = std::max(flow, 0.0f);
    const float size = glm::length(glm::vec3(spout.LocalToWorldMatrix()[0]));
    _size = size > 1e-4f ? size : 1.0f;
    _age = 0.0f;
    _front = 0.0f;
    for (Engine::SpriteRenderer* r : _segments)
        if (r) r->SetSortingOrder(sortingOrder);
    if (_end) _end->SetSortingOrder(sortingOrder);
    gameObject().SetActive(true);
}

void PourStream::End() {
    gameObject().SetActive(false);
    _receiver = nullptr;
    _from = nullptr;
    _spout = nullptr;
}

bool PourStream::IsRunning() const { return gameObject().activeInHierarchy() && _receiver && _spout && _from; }

glm::vec2 PourStream::Point(float u) const {
    const float v = 1.0f - u;
    return v * v * v * _mouth + 3.0f * v * v * u * _c1 + 3.0f * v * u * u * _c2 + u * u * u * _landing;
}

float PourStream::WidthAt(float u) const {
    // Thicker for a stronger flow, but a trickle still reads as a stream; thinner as it falls and
    // speeds up.
    const float flow = std::clamp(std::sqrt(_flow), 0.5f, 1.25f);
    const float widen = 0.75f + 0.25f * std::min(1.0f, _age / kWidenTime);
    return kMouthWidth * _size * flow * widen * (1.0f - (1.0f - kLandingShare) * std::clamp(u, 0.0f, 1.0f));
}

void PourStream::CentreLine(std::array<glm::vec2, kSegments + 1>& points) const {
    for (int i = 0; i <= kSegments; ++i)
        points[static_cast<size_t>(i)] = Point(_front * std::pow(static_cast<float>(i) / kSegments, 1.5f));
}

void PourStream::Lay() {
    if (!IsRunning()) return;
    _age += Engine::Time::deltaTime();

    const glm::vec3 m = _spout->Position();
    _mouth = {m.x, m.y};
    const glm::vec3 d3 = _spout->Rotation() * glm::vec3(_localDirection, 0.0f);
    glm::vec2 dir{d3.x, d3.y};
    dir = glm::length(dir) > 1e-4f ? glm::normalize(dir) : glm::vec2(0.0f, -1.0f);
    const float centre = _receiver->transform().Position().x;
    const float landY = ShownSurfaceY(*_receiver);
    const float drop = std::max(_mouth.y - landY, 0.05f);
    // The spout's push carries the liquid a little way along it before its weight turns it down, and
    // it arrives falling straight: a cubic whose ends point that way.
    const float reach = std::min(0.3f, 0.25f * drop);
    _landing = {std::clamp(_mouth.x + dir.x * reach, centre - kLandingSpread, centre + kLandingSpread), landY};
    _c1 = _mouth + dir * reach;
    _c2 = _landing + glm::vec2(0.0f, 0.45f * drop);

    // The front falls from the spout as a freely falling body would, along the curve.
    if (_front < 1.0f) {
        float length = 0.0f;
        glm::vec2 prev = _mouth;
        for (int i = 1; i <= kSegments; ++i) {
            const glm::vec2 p = Point(static_cast<float>(i) / kSegments);
            length += glm::distance(prev, p);
            prev = p;
        }
        const float fallen = kLaunchSpeed * _age + 0.5f * kGravity * _age * _age;
        _front = length > 1e-4f ? std::min(1.0f, fallen / length) : 1.0f;
    }

    const glm::vec4 colour = _from->Renderer() ? _from->Renderer()->color() : glm::vec4(1.0f);
    std::array<glm::vec2, kSegments + 1> points;
    std::array<float, kSegments> angles;
    // Pieces are shorter near the spout, where the jet bends, and longer where it falls straight.
    auto along = [&](float i) { return _front * std::pow(i / kSegments, 1.5f); };
    for (int i = 0; i <= kSegments; ++i) points[static_cast<size_t>(i)] = Point(along(static_cast<float>(i)));
    for (size_t i = 0; i < angles.size(); ++i) {
        const glm::vec2 d = points[i + 1] - points[i];
        angles[i] = glm::length(d) > 1e-6f ? std::atan2(d.x, -d.y) : (i > 0 ? angles[i - 1] : 0.0f);
    }
    // The pieces hang under this object, which sits on the pouring bottle unmoved: they are placed in
    // its space, so placing them costs no inverse of a parent per piece.
    const Engine::Transform* frame = transform().parent();
    const glm::mat4 toLocal = frame ? frame->WorldToLocalMatrix() : glm::mat4(1.0f);
    const glm::vec2 ax = glm::vec2(toLocal[0]);
    const float scale = glm::length(ax) > 1e-6f ? glm::length(ax) : 1.0f;  // bottles are scaled evenly
    const float turn = std::atan2(ax.y, ax.x);
    auto place = [&](Engine::SpriteRenderer* r, glm::vec2 at, float angle, glm::vec2 size) {
        const glm::vec4 p = toLocal * glm::vec4(at, 0.0f, 1.0f);
        r->transform().SetLocalPosition({p.x, p.y, 0.0f});
        r->transform().SetLocalRotation(glm::angleAxis(angle + turn, glm::vec3(0.0f, 0.0f, 1.0f)));
        r->SetSize(size * scale);
        r->SetColor(colour);
    };
    for (size_t i = 0; i < angles.size(); ++i) {
        Engine::SpriteRenderer* r = _segments[i];
        if (!r) continue;
        const float width = WidthAt(along(static_cast<float>(i) + 0.5f));
        // Each piece hangs from its top edge and reaches just far enough into the next to close the
        // wedge a bend opens on the outside; more overlap would show as beads along the soft sides.
        float reach = 0.0f;
        if (i + 1 < angles.size()) {
            const float bend = std::remainder(angles[i + 1] - angles[i], 2.0f * 3.14159265f);
            reach = 0.5f * width * std::min(1.0f, std::fabs(std::tan(0.5f * bend))) + 0.002f;
        }
        place(r, points[i], angles[i], {width, glm::distance(points[i], points[i + 1]) + reach});
    }
    if (_end) {
        const float width = WidthAt(_front);
        place(_end, points.back(), 0.0f, {width, width});
    }
    if (_front >= 1.0f && _receiver->_ripple) _receiver->_ripple->Excite(_landing.x, _flow);
}

}  // namespace Vialora

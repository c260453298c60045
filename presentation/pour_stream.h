#pragma once
// The jet of liquid between a pouring bottle and the bottle it fills: it leaves the spout along the
// way the spout points, bends down under its own weight and lands on the receiver's liquid (its
// bottom when empty). It is thickest at the spout and thins as it falls, its width follows the
// flow, its front is round while it is still falling, and it breaks off at once when the pour ends.
//
// It is a chain of segments of the stream image plus a disc for the front, all kept from the
// template: nothing is created while a pour runs, and every piece batches with the bottles' art.
#include <array>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/component.h"

namespace Engine {
class SpriteRenderer;
class Transform;
}  // namespace Engine

namespace Vialora {

class Holder;
class Liquid;

class PourStream : public Engine::Component {
public:
    static constexpr int kSegments = 14;
    static constexpr float kMouthWidth = 0.13f;    // at a flow of one unit per second
    static constexpr float kLandingShare = 0.55f;  // width where it lands, as a share of the mouth's
    static constexpr float kGravity = 400.0f;      // world units per second squared: how fast the front falls

    // Set by the bottle template, under the stream object; the first segment is the bottle's `_liquidLine`.
    std::array<Engine::SpriteRenderer*, kSegments> _segments{};
    Engine::SpriteRenderer* _end = nullptr;

    // Starts the stream at `spout`, leaving it along the spout's `localDirection`, into `receiver`,
    // in the colour of `from` (read every frame, so a palette switch recolours it), drawn at
    // `sortingOrder`, carrying `flow` units per second.
    void Begin(const Engine::Transform& spout, glm::vec2 localDirection, const Holder& receiver, const Liquid& from,
               int sortingOrder, float flow);
    void End();
    bool IsRunning() const;

    // Lays the stream out for this frame; the source calls it once its own liquid is laid.
    void Lay();

    const Holder* Receiver() const { return IsRunning() ? _receiver : nullptr; }
    glm::vec2 Mouth() const { return _mouth; }
    glm::vec2 Landing() const { return _landing; }
    // Where its front is, as a share of the way from the spout to the landing (1 once it has landed).
    float Front() const { return _front; }
    // Its centre line as laid this frame, from the spout to its front (kSegments + 1 points), and its
    // width at the spout, where it is widest.
    void CentreLine(std::array<glm::vec2, kSegments + 1>& points) const;
    float WidestWidth() const { return WidthAt(0.0f); }

    // The height of the receiver's liquid as shown this frame: where a stream lands on it.
    static float ShownSurfaceY(const Holder& receiver);

private:
    glm::vec2 Point(float u) const;
    float WidthAt(float u) const;

    const Engine::Transform* _spout = nullptr;
    const Holder* _receiver = nullptr;
    const Liquid* _from = nullptr;
    glm::vec2 _localDirection{0.0f, 1.0f};
    float _flow = 1.0f;
    float _size = 1.0f;  // the pouring bottle's size: a smaller board's bottles pour thinner streams
    float _age = 0.0f;
    float _front = 0.0f;
    // The curve of this frame: a cubic from the mouth, leaving along the spout, arriving falling.
    glm::vec2 _mouth{0.0f}, _c1{0.0f}, _c2{0.0f}, _landing{0.0f};
};

}  // namespace Vialora

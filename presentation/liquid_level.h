#pragma once
// Where liquid stands in a tilted bottle. The inside of the glass is the bottle's mask (its alpha cut
// at one half); liquid keeps its area as the bottle turns, so the height of any amount at a tilt is
// the height below which the turned cavity holds as much as that amount fills upright:
//
//   const CavityProfile* cavity = CavityProfile::ForMask(maskSprite);
//   float top = cavity->Level(cavity->RestShare(2 * unitSize), -40.0f);  // 2 units, turned 40° clockwise
//
// Heights are measured from the bottle's origin, straight up in the world, for a bottle of scale 1.
// Upright, Level(RestShare(y), 0) is y: at rest nothing moves.
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/sprite.h"

namespace Vialora {

// Sorts floats (no NaNs) into the order std::sort gives, in linear time: a tilt's first frame
// sorts the heights of a cavity's tens of thousands of cells at several angles. `scratch` is
// reused between calls.
void SortFloats(std::vector<float>& values, std::vector<uint32_t>& scratch);

class CavityProfile {
public:
    // The profile of a mask image, built once per image (the first call for it decodes the image);
    // null when the image cannot be read or holds no cavity.
    static const CavityProfile* ForMask(const Engine::SpritePtr& mask);

    // The share (0..1) of the cavity below a height in the upright bottle.
    float RestShare(float height) const;
    // The height of the level under which `share` of the cavity lies, the bottle turned by
    // `degrees` (counter-clockwise positive).
    float Level(float share, float degrees) const;
    // The middle of the cavity between two shares at a tilt, relative to the bottle's origin in
    // the world's axes, and the width of that band there.
    glm::vec2 BandCentre(float shareLow, float shareHigh, float degrees, float* width = nullptr) const;

    // The height at which liquid starts to run out of the mouth at a tilt: the lowest point of the
    // cavity's top edge.
    float MouthLevel(float degrees) const;

    float Area() const { return area_; }
    const std::vector<glm::vec2>& Points() const { return points_; }

private:
    static constexpr int kQuantiles = 512;
    static constexpr int kAngles = 361;  // -180 .. 180 in steps of one degree
    const float* Row(int angleIndex) const;

    std::vector<glm::vec2> points_;  // cell centres inside the cavity, bottle-local
    std::vector<glm::vec2> mouth_;   // the cells along the top of the cavity
    float cellArea_ = 0, area_ = 0;
    mutable std::vector<float> rows_;  // per angle: the level under each quantile of the area
    mutable std::vector<uint8_t> ready_;
    mutable std::vector<float> heights_;
    mutable std::vector<uint32_t> sortScratch_;
};

}  // namespace Vialora

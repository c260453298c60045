#pragma once
// What a frame's world sprites must look like, worked out slowly and plainly on the CPU from the
// same DrawList the renderer gets: every sprite in list order, its image sampled at the nearest
// texel, tinted, blended with premultiplied alpha, and kept only where its masks' images are opaque
// enough. The pixel tests compare the GL picture against it away from edges, where filtering and
// rounding cannot matter.
#include <filesystem>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <vector>

#include "platform/draw_list.h"

namespace Vialora::Testing {

class ReferenceCompositor {
public:
    ReferenceCompositor(const Engine::DrawList& list, int width, int height);

    // Colour (0..255) at the centre of a pixel; y counts from the top, like the picture's rows.
    glm::vec3 At(glm::vec2 pixel) const;
    // True when every pixel within `radius` has the same colour as this one, to `tolerance`.
    bool Flat(glm::vec2 pixel, int radius, float tolerance) const;

    glm::vec2 ToWorld(glm::vec2 pixel) const;
    glm::vec2 ToPixel(glm::vec2 world) const;
    // The image's alpha (0..1) at a world point of a quad, or -1 off the quad.
    float Alpha(const glm::mat4& world, const Engine::Sprite& sprite, glm::vec2 point) const;
    // The masks acting on an item (indices into the list's masks).
    std::vector<int> MasksOf(const Engine::DrawItem& item) const;

private:
    struct Image {
        int width = 0, height = 0;
        std::vector<float> rgba;  // premultiplied, 0..1
    };
    const Image* Load(const std::filesystem::path& file) const;
    glm::vec4 Texel(const Image& image, glm::vec2 uv) const;

    const Engine::DrawList& list_;
    int width_, height_;
    glm::mat4 toWorld_;
    std::vector<glm::mat4> itemInverse_, maskInverse_;
    mutable std::map<std::filesystem::path, Image> images_;
};

}  // namespace Vialora::Testing

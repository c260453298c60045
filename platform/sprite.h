#pragma once
// A sprite is an image from the resource store plus how it maps into world units.
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

namespace Engine {

struct Sprite {
    std::string name;              // resource path it was loaded from, as written by the caller
    std::filesystem::path file;    // image file on disk (PNG)
    int width = 0;                 // pixels
    int height = 0;                // pixels
    float pixelsPerUnit = 100.0f;  // pixels per world unit
    glm::vec2 pivot{0.5f, 0.5f};   // 0..1 from the lower-left corner
    // A number per image file, unique in the process (0: not from the resource store), so the
    // drawing code compares and looks up images without touching their paths.
    uint32_t textureId = 0;

    // Size in world units at scale 1.
    glm::vec2 WorldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace Engine

#pragma once
// A type face baked once into a coverage texture with stb_truetype: of the Latin letters with
// their accents (Vietnamese included) and common punctuation, those the font has. Other characters
// draw as "?". The game bakes its text face and its display face; the editor DejaVu Sans.
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/gles/gl.h"
#include "platform/backend/gles/text_layout.h"

namespace Engine {

class FontAtlas {
public:
    static constexpr float kBakeSize = 56.0f;  // pixels per em in the texture
    static constexpr int kWidth = 2048, kHeight = 1024;

    struct Glyph {
        glm::vec2 lo{0.0f}, hi{0.0f};  // quad corners from the pen, in ems, y up
        glm::vec4 uv{0.0f};            // left, top, right, bottom
        float advance = 0.0f;          // ems
    };

    FontAtlas() = default;
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The CPU half of a load (reading the font, packing, the texture's levels), which can run on
    // any thread; Load uploads it.
    struct Baked {
        std::string error;  // empty when baked
        std::vector<std::vector<unsigned char>> levels;
        std::unordered_map<uint32_t, Glyph> glyphs;
        float ascent = 0, descent = 0, lineGap = 0;
    };
    static Baked Bake(const std::filesystem::path& file);
    // Starts baking the file on a worker thread, for the next Load of the same file to take up.
    // The desktop program calls it first thing, so the font is ready when its window is.
    static void Prebake(const std::filesystem::path& file);

    // False (and logged) when the file cannot be read as a font.
    bool Load(const std::filesystem::path& file);
    bool Loaded() const { return texture_ != 0; }
    GLuint Texture() const { return texture_; }
    // The glyph of a character, "?" for one the font has not baked.
    const Glyph& Find(uint32_t codepoint) const;
    const FontMetrics& Metrics() const { return metrics_; }

private:
    GLuint texture_ = 0;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    Glyph missing_;
    FontMetrics metrics_;
};

}  // namespace Engine

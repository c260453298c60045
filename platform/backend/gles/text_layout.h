#pragma once
// Lays coloured text runs out in a rectangle: words wrap at the rectangle's width (a word longer
// than a line is broken between letters), "\n" starts a new line, and the block is placed by the
// label's alignment. Measures come from the font through a small interface, so the layout can be
// checked without one.
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string_view>
#include <vector>

#include "platform/draw_list.h"

namespace Engine {

struct FontMetrics {
    float ascent = 0.8f;                     // above the baseline, in ems
    float descent = 0.2f;                    // below the baseline, in ems (positive)
    float lineGap = 0.0f;                    // in ems
    std::function<float(uint32_t)> advance;  // in ems
};

struct PlacedGlyph {
    uint32_t codepoint = 0;
    glm::vec2 pen{0.0f};  // baseline start of the glyph, screen pixels, y up
    glm::vec4 color{1.0f};
};

// Decodes UTF-8; invalid bytes read as U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

// The size a label of `fontSize` is drawn at in a box of `box` pixels: its own, or smaller (to half
// of it at least) where a word would not fit the width or the wrapped lines the height.
float FittedFontSize(const FontMetrics& font, const std::vector<TextRun>& runs, glm::vec2 box, float fontSize);

// `rect` is x, y, width, height in pixels (y up); alignment 0..8 from upper left to lower right. The
// renderer sets a label at its FittedFontSize.
std::vector<PlacedGlyph> LayoutText(const FontMetrics& font, const std::vector<TextRun>& runs, glm::vec4 rect,
                                    float fontSize, int alignment);

}  // namespace Engine

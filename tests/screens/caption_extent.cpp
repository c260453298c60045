/*
 * Works out the box that a text item's visible glyphs cover by fitting the font size, laying the
 * text out and joining the glyph boxes. Fonts are baked once, on first use, and kept for later
 * calls. Without VIALORA_TYPE_FACES the function returns nothing, and the screen-fit test skips
 * its caption check.
 */
#include "tests/screens/caption_extent.h"

#include <cmath>
#include <glm/common.hpp>

#ifdef VIALORA_TYPE_FACES
#include <string>

#include "platform/backend/gles/font_atlas.h"
#include "platform/backend/gles/text_layout.h"
#endif

namespace Vialora::Testing {

#ifdef VIALORA_TYPE_FACES
namespace {

struct Face {
    Engine::FontAtlas::Baked baked;
    Engine::FontMetrics metrics;
    // Falls back to the glyph of '?', then to a static blank one, so the returned reference is
    // valid for any code point.
    const Engine::FontAtlas::Glyph& Find(uint32_t cp) const {
        auto it = baked.glyphs.find(cp);
        if (it == baked.glyphs.end()) it = baked.glyphs.find('?');
        static const Engine::FontAtlas::Glyph none;
        return it == baked.glyphs.end() ? none : it->second;
    }
};

// Leaves metrics.advance unset, because a lambda holding the address of this local Face could
// dangle after the return; FaceOf sets it.
Face Load(const std::string& name) {
    Face f;
    f.baked = Engine::FontAtlas::Bake(std::string(VIALORA_ASSETS_DIR) + "/Fonts/" + name + ".ttf");
    f.metrics.ascent = f.baked.ascent;
    f.metrics.descent = f.baked.descent;
    f.metrics.lineGap = f.baked.lineGap;
    return f;
}

const Face& FaceOf(int face) {
    // The advances read the glyphs of the face they belong to, once it stands where it stays.
    static Face faces[2] = {Load("text"), Load("display")};
    static const bool wired = [] {
        for (Face& f : faces) f.metrics.advance = [&f](uint32_t cp) { return f.Find(cp).advance; };
        return true;
    }();
    (void)wired;
    return faces[face == 1 ? 1 : 0];
}

}  // namespace
#endif

std::optional<Engine::Rect> CaptionExtent(const Engine::UiDrawItem& text) {
#ifdef VIALORA_TYPE_FACES
    const Face& face = FaceOf(text.face);
    // A bake that reported an error but still produced glyphs is used.
    if (!face.baked.error.empty() && face.baked.glyphs.empty()) return std::nullopt;
    const glm::vec2 box(std::abs(text.rect.z), std::abs(text.rect.w));
    const float size = Engine::FittedFontSize(face.metrics, text.runs, box, text.fontSize);
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const Engine::PlacedGlyph& g : Engine::LayoutText(face.metrics, text.runs, text.rect, size, text.alignment)) {
        const Engine::FontAtlas::Glyph& glyph = face.Find(g.codepoint);
        // Skipping glyphs without width keeps spaces from stretching the box.
        if (glyph.hi.x <= glyph.lo.x) continue;  // no ink
        // Glyph boxes scale with the font size: a pen at x 100, lo.x 0.05 and size 40 put the left
        // edge at 102.
        lo = glm::min(lo, g.pen + glyph.lo * size);
        hi = glm::max(hi, g.pen + glyph.hi * size);
    }
    // The bounds are still inverted when no glyph had ink, so the result is an empty box at the
    // item's origin.
    if (lo.x > hi.x) return Engine::Rect{{text.rect.x, text.rect.y}, {0.0f, 0.0f}};
    return Engine::Rect{lo, hi - lo};
#else
    (void)text;
    return std::nullopt;
#endif
}

}  // namespace Vialora::Testing

#include "platform/backend/gles/font_atlas.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <exception>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <mutex>

#include "platform/backend/gles/texture_cache.h"
#include "platform/debug.h"

namespace Engine {
namespace {
// Both ends are included, so a range holds last - first + 1 characters: 0x20 to 0x7E is 95.
struct Range {
    int first, last;
};
// Basic Latin, Latin-1, Latin Extended-A, the horn letters of Vietnamese, Vietnamese tone marks,
// general punctuation and the euro sign.
constexpr Range kRanges[] = {{0x20, 0x7E},     {0xA0, 0xFF},     {0x100, 0x17F},  {0x1A0, 0x1B0},
                             {0x1EA0, 0x1EF9}, {0x2010, 0x2026}, {0x20AC, 0x20AC}};

// The bakes started ahead (Prebake), one per file, for the renderer's first text to take up.
struct {
    std::mutex mutex;
    std::map<std::filesystem::path, std::future<FontAtlas::Baked>> bakes;
} prebaked;
}  // namespace

FontAtlas::~FontAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

FontAtlas::Baked FontAtlas::Bake(const std::filesystem::path& file) {
    Baked out;
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        out.error = "The font " + file.string() + " cannot be read; text is not drawn";
        return out;
    }
    std::vector<unsigned char> coverage(static_cast<size_t>(kWidth) * kHeight, 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, coverage.data(), kWidth, kHeight, 0, 1, nullptr)) {
        out.error = "The font " + file.string() + " cannot be packed; text is not drawn";
        return out;
    }
    stbtt_PackSetOversampling(&pc, 1, 1);
    // Only the characters the font has are packed: any other falls back to "?" (a font cut down
    // to the game's characters leaves most of the ranges out).
    std::vector<int> codepoints;
    for (const Range& r : kRanges)
        for (int c = r.first; c <= r.last; ++c)
            if (stbtt_FindGlyphIndex(&info, c) != 0) codepoints.push_back(c);
    std::vector<stbtt_packedchar> packed(codepoints.size());
    stbtt_pack_range range{};
    range.font_size = STBTT_POINT_SIZE(kBakeSize);  // an em of kBakeSize pixels
    range.array_of_unicode_codepoints = codepoints.data();
    range.num_chars = static_cast<int>(codepoints.size());
    range.chardata_for_range = packed.data();
    const int ok = codepoints.empty() || stbtt_PackFontRanges(&pc, ttf.data(), 0, &range, 1);
    stbtt_PackEnd(&pc);
    // Not fatal: what fitted is drawn. Kept as an error to log, with the font usable.
    if (!ok) out.error = "Some characters of " + file.string() + " did not fit the font texture";

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // A label's font size is its em in pixels, so every measure is kept per em.
    const float emScale = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
    out.ascent = ascent * emScale;
    out.descent = -descent * emScale;
    out.lineGap = gap * emScale;
    constexpr float pxToEm = 1.0f / kBakeSize;

    for (size_t i = 0; i < codepoints.size(); ++i) {
        const stbtt_packedchar& c = packed[i];
        if (c.x1 <= c.x0 && c.xadvance == 0) continue;
        Glyph g;
        g.lo = {c.xoff * pxToEm, -c.yoff2 * pxToEm};
        g.hi = {c.xoff2 * pxToEm, -c.yoff * pxToEm};
        g.uv = {c.x0 / float(kWidth), c.y0 / float(kHeight), c.x1 / float(kWidth), c.y1 / float(kHeight)};
        g.advance = c.xadvance * pxToEm;
        out.glyphs[static_cast<uint32_t>(codepoints[i])] = g;
    }
    // Two smaller levels keep small labels smooth; made on the CPU like the images' levels.
    int w = kWidth, h = kHeight;
    for (int level = 0; level < 3; ++level) {
        std::vector<unsigned char> next;
        if (level < 2) next = HalveImage(coverage, w, h, 1);
        out.levels.push_back(std::move(coverage));
        coverage = std::move(next);
        w /= 2;
        h /= 2;
    }
    return out;
}

void FontAtlas::Prebake(const std::filesystem::path& file) {
#ifndef __EMSCRIPTEN__
    std::lock_guard lock(prebaked.mutex);
    if (prebaked.bakes.count(file)) return;
    try {
        prebaked.bakes[file] = std::async(std::launch::async, [file] { return Bake(file); });
    } catch (const std::exception&) {
        // No thread to be had: Load bakes it as it always did.
        prebaked.bakes.erase(file);
    }
#else
    (void)file;
#endif
}

bool FontAtlas::Load(const std::filesystem::path& file) {
    Baked baked;
    bool taken = false;
    {
        std::lock_guard lock(prebaked.mutex);
        if (auto it = prebaked.bakes.find(file); it != prebaked.bakes.end() && it->second.valid()) {
            baked = it->second.get();
            prebaked.bakes.erase(it);
            taken = true;
        }
    }
    if (!taken) baked = Bake(file);
    if (!baked.error.empty()) Debug::LogError(baked.error);
    if (baked.levels.empty()) return false;

    glyphs_ = std::move(baked.glyphs);
    metrics_.ascent = baked.ascent;
    metrics_.descent = baked.descent;
    metrics_.lineGap = baked.lineGap;
    missing_ = glyphs_.count('?') ? glyphs_['?'] : Glyph{};
    metrics_.advance = [this](uint32_t cp) { return Find(cp).advance; };

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    int w = kWidth, h = kHeight;
    for (int level = 0; level < 3; ++level) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE,
                     baked.levels[static_cast<size_t>(level)].data());
        w /= 2;
        h /= 2;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 2);
    return true;
}

const FontAtlas::Glyph& FontAtlas::Find(uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it != glyphs_.end() ? it->second : missing_;
}

}  // namespace Engine

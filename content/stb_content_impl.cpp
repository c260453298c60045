/*
 * Turns RGBA pixels into PNG or JPEG bytes, image bytes back into RGBA, and a line of text into a
 * coverage map, all in memory. The macros must stay above the stb includes, since they decide what
 * those headers compile here and with which linkage. Both encoders gather their output through one
 * callback that appends to a vector. Text takes two passes over the string: the first measures it
 * to size the bitmap, the second draws it, and both must move by the same advances and kerning.
 */
#include <algorithm>
#include <cmath>

#include "content/stb_content.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace Vialora::Content {

namespace {
// stb may deliver one image in several pieces, so each call appends; `context` is the caller's
// output vector.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> out;
    // The strongest setting: the sprites are written once and shipped many times. Set once, as
    // images are encoded on several threads.
    static const bool configured = (stbi_write_png_compression_level = 9, true);
    (void)configured;
    // The last argument is the row stride in bytes: rows are packed without gaps, so `rgba` must
    // hold width * height * 4 bytes.
    stbi_write_png_to_func(AppendBytes, &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

std::vector<std::uint8_t> EncodeJpeg(int width, int height, const std::vector<std::uint8_t>& rgba, int quality) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
    std::vector<std::uint8_t> out;
    stbi_write_jpg_to_func(AppendBytes, &out, width, height, 3, rgb.data(), quality);
    return out;
}

DecodedImage DecodeImage(const std::vector<std::uint8_t>& bytes) {
    DecodedImage image;
    int channels = 0;
    // The final 4 makes stb expand every image to RGBA, so the size below uses 4 whatever
    // `channels` reports about the file.
    unsigned char* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &image.width, &image.height, &channels, 4);
    if (!pixels) return {};
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(image.width) * image.height * 4);
    stbi_image_free(pixels);
    return image;
}

TextCoverage RasterizeText(const std::vector<std::uint8_t>& ttf, const std::string& text, float pixelHeight,
                           int padding) {
    TextCoverage out;
    stbtt_fontinfo info;
    // The empty test comes first because finding the font offset already reads the data.
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) return out;
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    float width = 0.0f;
    for (std::size_t i = 0; i < text.size(); ++i) {
        int advance = 0, bearing = 0;
        // Each byte is looked up as one code point from 0 to 255; the cast keeps bytes above 127
        // from turning negative.
        stbtt_GetCodepointHMetrics(&info, static_cast<unsigned char>(text[i]), &advance, &bearing);
        width += advance * scale;
        if (i + 1 < text.size())
            width += stbtt_GetCodepointKernAdvance(&info, static_cast<unsigned char>(text[i]),
                                                   static_cast<unsigned char>(text[i + 1])) *
                     scale;
    }
    out.width = static_cast<int>(std::ceil(width)) + 2 * padding;
    out.height = static_cast<int>(std::ceil((ascent - descent) * scale)) + 2 * padding;
    out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    // Rows count downwards, so the baseline lies one ascent below the top padding: a scaled ascent
    // of 38.4 with padding 2 gives row 40.
    const int baseline = padding + static_cast<int>(std::lround(ascent * scale));
    float pen = static_cast<float>(padding);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int c = static_cast<unsigned char>(text[i]);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The glyph is rasterised at the pen's fraction and placed at its whole part: at pen 12.3
        // it is drawn 0.3 pixels to the right, from column 12.
        const float shift = pen - std::floor(pen);
        stbtt_GetCodepointBitmapBoxSubpixel(&info, c, scale, scale, shift, 0.0f, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        // A space has an empty box; it draws nothing, but the pen still advances below.
        if (w > 0 && h > 0) {
            std::vector<unsigned char> glyph(static_cast<std::size_t>(w) * h, 0);
            stbtt_MakeCodepointBitmapSubpixel(&info, glyph.data(), w, h, w, scale, scale, shift, 0.0f, c);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int px = static_cast<int>(std::floor(pen)) + x0 + x, py = baseline + y0 + y;
                    if (px < 0 || py < 0 || px >= out.width || py >= out.height) continue;
                    auto& dst = out.coverage[static_cast<std::size_t>(py) * out.width + px];
                    // Neighbouring glyph boxes can overlap, so the larger coverage wins; plain
                    // assignment would let one glyph's blank corner erase another's edge.
                    dst = std::max<std::uint8_t>(dst, glyph[static_cast<std::size_t>(y) * w + x]);
                }
        }
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, c, &advance, &bearing);
        pen += advance * scale;
        if (i + 1 < text.size())
            pen += stbtt_GetCodepointKernAdvance(&info, c, static_cast<unsigned char>(text[i + 1])) * scale;
    }
    return out;
}

}  // namespace Vialora::Content

#pragma once
// The few stb calls the content tools need, behind plain functions. The stb implementations are
// compiled static into one file so they never clash with the engine's own copy at link time.
#include <cstdint>
#include <string>
#include <vector>

namespace Vialora::Content {

// 8-bit RGBA rows from the top; the PNG bytes are the same for the same pixels.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);
// Baseline JPEG of the colour channels (alpha dropped) at quality 1..100; stb subsamples the
// colour 4:2:0 up to quality 90 and keeps it whole above.
std::vector<std::uint8_t> EncodeJpeg(int width, int height, const std::vector<std::uint8_t>& rgba, int quality);

struct DecodedImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // empty when the bytes are not an image
};
// PNG or JPEG bytes.
DecodedImage DecodeImage(const std::vector<std::uint8_t>& bytes);

// One line of text drawn by a TrueType font as 8-bit coverage, rows from the top, `pixelHeight`
// from the highest ascender to the lowest descender, with `padding` clear pixels all round. Empty
// when the bytes are not a font.
struct TextCoverage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> coverage;
};
TextCoverage RasterizeText(const std::vector<std::uint8_t>& ttf, const std::string& text, float pixelHeight,
                           int padding);

}  // namespace Vialora::Content

#pragma once
// The few stb calls the content tools need, behind plain functions. The stb implementations are
// compiled static into one file so they never clash with the engine's own copy at link time.
#include <cstdint>
#include <vector>

namespace Vialora::Content {

// 8-bit RGBA rows from the top; the PNG bytes are the same for the same pixels.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);

struct DecodedImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // empty when the bytes are not an image
};
DecodedImage DecodePng(const std::vector<std::uint8_t>& bytes);

}  // namespace Vialora::Content

/*
 * Converts images between raw RGBA pixels and PNG or JPEG bytes, entirely in memory. The macros
 * must stand before the stb includes, because the headers read them on inclusion to decide what to
 * compile and which formats to decode. Both encoders hand stb the same callback, which collects
 * the output in a vector; decoding copies stb's pixels into a vector and frees the original.
 */
#include "content/stb_content.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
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
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace Vialora::Content {

namespace {
// stb passes `context` back untouched, here the output vector. It may deliver the file in several
// pieces, so each call appends.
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
    // The last argument is the row stride: rows are packed without padding, so rgba must hold
    // width * height * 4 bytes.
    stbi_write_png_to_func(AppendBytes, &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

std::vector<std::uint8_t> EncodeJpeg(int width, int height, const std::vector<std::uint8_t>& rgba, int quality) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    // The pixel at i moves from offset i * 4 to i * 3; the fourth byte is skipped, not blended in.
    for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
    std::vector<std::uint8_t> out;
    stbi_write_jpg_to_func(AppendBytes, &out, width, height, 3, rgb.data(), quality);
    return out;
}

DecodedImage DecodeImage(const std::vector<std::uint8_t>& bytes) {
    DecodedImage image;
    int channels = 0;
    // The final 4 makes stb expand any image to RGBA, so `channels` only reports what the file
    // held and is not used.
    unsigned char* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &image.width, &image.height, &channels, 4);
    if (!pixels) return {};
    // The cast comes first so the size is computed in size_t, not in int, where a large image
    // could overflow.
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(image.width) * image.height * 4);
    stbi_image_free(pixels);
    return image;
}

}  // namespace Vialora::Content

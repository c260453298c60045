/*
 * Works out a picture from a draw list one pixel at a time. A pixel is taken to the world plane,
 * then through the inverse of each quad's matrix into that quad's own unit square, where the
 * coordinates both decide whether it is hit and pick the texel. At builds a colour this way and
 * Flat compares several of them, while Alpha asks about a single quad that need not be in the
 * list. Images are decoded on first use and shared by all three.
 */
#include "reference_compositor.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>

#include "platform/backend/gles/gles_renderer.h"

namespace Vialora::Testing {
namespace {
// Written so that a flattened quad (a zero scale makes its inverse not a number) covers nothing.
bool OnQuad(glm::vec4 q) { return q.x >= 0 && q.x <= 1 && q.y >= 0 && q.y <= 1; }
}  // namespace

// The list is kept by reference but its inverses are taken once here, so it must outlive this
// object and keep its matrices and order.
ReferenceCompositor::ReferenceCompositor(const Engine::DrawList& list, int width, int height)
    : list_(list), width_(width), height_(height), toWorld_(glm::inverse(list.viewProjection)) {
    for (const auto& item : list.items) itemInverse_.push_back(glm::inverse(item.world));
    for (const auto& mask : list.masks) maskInverse_.push_back(glm::inverse(mask.world));
}

glm::vec2 ReferenceCompositor::ToWorld(glm::vec2 pixel) const {
    // The half pixel aims at the centre: at width 200, pixel 99.5 gives 100 / 200 * 2 - 1 = 0.
    // Nothing divides by w, which suits an orthographic projection.
    const glm::vec4 ndc{(pixel.x + 0.5f) / width_ * 2.0f - 1.0f, 1.0f - (pixel.y + 0.5f) / height_ * 2.0f, 0.0f, 1.0f};
    const glm::vec4 w = toWorld_ * ndc;
    return {w.x, w.y};
}

glm::vec2 ReferenceCompositor::ToPixel(glm::vec2 world) const {
    const glm::vec4 c = list_.viewProjection * glm::vec4(world, 0.0f, 1.0f);
    return {(c.x + 1.0f) * 0.5f * width_ - 0.5f, (1.0f - (c.y + 1.0f) * 0.5f) * height_ - 0.5f};
}

const ReferenceCompositor::Image* ReferenceCompositor::Load(const std::filesystem::path& file) const {
    auto it = images_.find(file);
    // A width of 0 marks a file that failed to load, so it is not tried again.
    if (it != images_.end()) return it->second.width ? &it->second : nullptr;
    Image& image = images_[file];
    int channels = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &image.width, &image.height, &channels, 4);
    if (!data) {
        image.width = 0;
        return nullptr;
    }
    const size_t n = static_cast<size_t>(image.width) * image.height;
    image.rgba.resize(n * 4);
    for (size_t i = 0; i < n; ++i) {
        const float a = data[i * 4 + 3] / 255.0f;
        for (int c = 0; c < 3; ++c) image.rgba[i * 4 + c] = data[i * 4 + c] / 255.0f * a;
        image.rgba[i * 4 + 3] = a;
    }
    stbi_image_free(data);
    return &image;
}

glm::vec4 ReferenceCompositor::Texel(const Image& image, glm::vec2 uv) const {
    // A coordinate of exactly 1 would index one past the end; at width 64 the clamp turns 64 into
    // 63.
    const int x = std::clamp(static_cast<int>(uv.x * image.width), 0, image.width - 1);
    const int y = std::clamp(static_cast<int>((1.0f - uv.y) * image.height), 0, image.height - 1);  // row 0 is the top
    const float* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// An image that cannot be loaded also gives -1, so a test for more than 0 treats it as a miss.
float ReferenceCompositor::Alpha(const glm::mat4& world, const Engine::Sprite& sprite, glm::vec2 point) const {
    const glm::vec4 q = glm::inverse(world) * glm::vec4(point, 0.0f, 1.0f);
    if (!OnQuad(q)) return -1.0f;
    const Image* image = Load(sprite.file);
    return image ? Texel(*image, {q.x, q.y}).a : -1.0f;
}

std::vector<int> ReferenceCompositor::MasksOf(const Engine::DrawItem& item) const {
    std::vector<int> set;
    if (item.maskCount <= 0 || item.mask < 0) return set;
    // Masks whose range misses the key are passed over without using up the count: order 3 with
    // count 2 and ranges 0-5, 10-20, 0-5 gives masks 0 and 2. The back bound is exclusive, the
    // front inclusive.
    for (size_t j = static_cast<size_t>(item.mask);
         j < list_.masks.size() && set.size() < static_cast<size_t>(item.maskCount); ++j)
        if (list_.masks[j].back < item.key && item.key <= list_.masks[j].front) set.push_back(static_cast<int>(j));
    return set;
}

glm::vec3 ReferenceCompositor::At(glm::vec2 pixel) const {
    const glm::vec2 p = ToWorld(pixel);
    glm::vec3 c(list_.clearColor);
    for (size_t i = 0; i < list_.items.size(); ++i) {
        const Engine::DrawItem& item = list_.items[i];
        if (!item.sprite) continue;
        const glm::vec4 q = itemInverse_[i] * glm::vec4(p, 0.0f, 1.0f);
        if (!OnQuad(q)) continue;
        const std::vector<int> masks = MasksOf(item);
        if (!masks.empty()) {
            bool inside = false;
            for (int j : masks) {
                const Engine::DrawMask& m = list_.masks[static_cast<size_t>(j)];
                const glm::vec4 mq = maskInverse_[static_cast<size_t>(j)] * glm::vec4(p, 0.0f, 1.0f);
                if (!m.sprite || !OnQuad(mq)) continue;
                const Image* shape = Load(m.sprite->file);
                inside = inside || (shape && Texel(*shape, {mq.x, mq.y}).a >= Engine::GlesRenderer::kMaskAlphaCutoff);
            }
            // Drops the item inside its masks when outsideMask is set, and outside them when it is
            // not.
            if (inside == item.outsideMask) continue;
        }
        const Image* image = Load(item.sprite->file);
        if (!image) continue;
        const glm::vec4 tint = glm::clamp(item.color, glm::vec4(0.0f), glm::vec4(1.0f));
        // The texel is already premultiplied, so the tint's colour needs its own alpha too: opaque
        // white tinted white at alpha 0.5 adds 0.5 and keeps half of what lies below.
        const glm::vec4 src = Texel(*image, {q.x, q.y}) * glm::vec4(glm::vec3(tint) * tint.a, tint.a);
        c = glm::vec3(src) + c * (1.0f - src.a);
    }
    return c * 255.0f;
}

bool ReferenceCompositor::Flat(glm::vec2 pixel, int radius, float tolerance) const {
    const glm::vec3 centre = At(pixel);
    // Samples a three by three grid at -radius, 0 and radius; the minimum step of 1 lets radius 0
    // finish.
    for (int dy = -radius; dy <= radius; dy += std::max(radius, 1))
        for (int dx = -radius; dx <= radius; dx += std::max(radius, 1)) {
            const glm::vec3 d = glm::abs(At(pixel + glm::vec2(dx, dy)) - centre);
            if (std::max({d.x, d.y, d.z}) > tolerance) return false;
        }
    return true;
}

}  // namespace Vialora::Testing

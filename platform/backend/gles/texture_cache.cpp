#include "platform/backend/gles/texture_cache.h"

#include <stb/stb_image.h>
#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/backend/gles/image_prefetcher.h"
#include "platform/debug.h"
#include "platform/sprite.h"

namespace Engine {

struct TextureCache::Page {
    GLuint texture = 0;
    int height = 0;          // pixels; the width is always kPageSize
    stbrp_context packer{};  // in cells of kCell pixels
    std::vector<stbrp_node> nodes;
    std::vector<TextureRegion*> regions;  // re-pointed when the page grows
};

namespace {

void SetSampling(int maxLevel) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, maxLevel > 0 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, maxLevel);
}

// Mip levels are made on the CPU (TextureCache::Prepare) rather than by glGenerateMipmap: a software
// GL (Xvfb, some browsers) would filter the whole texture on the CPU anyway, page by page, and far
// more slowly; and made there, they can be made on a worker while the main thread goes on.
GLuint NewTexture(int w, int h, const std::vector<std::vector<unsigned char>>& levels) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int count = static_cast<int>(levels.size());
    // Storage made once for the whole chain: a software GL allocates and checks it once, not per level.
    glTexStorage2D(GL_TEXTURE_2D, count, GL_RGBA8, w, h);
    for (int level = 0; level < count; ++level) {
        glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, levels[level].data());
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    SetSampling(count - 1);
    return t;
}

// The chain from level `first` down; the bigger levels are made only to be halved and dropped.
std::vector<std::vector<unsigned char>> FullChain(std::vector<unsigned char> pixels, int w, int h, int first) {
    std::vector<std::vector<unsigned char>> levels;
    for (int level = 0;; ++level) {
        const bool last = w <= 1 && h <= 1;
        std::vector<unsigned char> next = last ? std::vector<unsigned char>() : HalveImage(pixels, w, h, 4);
        if (level >= first || last) levels.push_back(std::move(pixels));
        if (last) return levels;
        pixels = std::move(next);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
}

}  // namespace

std::vector<unsigned char> HalveImage(const std::vector<unsigned char>& pixels, int width, int height, int channels) {
    // GL's level sizes round down; an odd last row or column is left out (or, at size 1, repeated).
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    std::vector<unsigned char> out(static_cast<size_t>(w) * h * channels);
    if (channels == 4 && width >= 2 && height >= 2) {
        // The common case, a full-screen background's chain among them, without the edge checks.
        const size_t stride = static_cast<size_t>(width) * 4;
        for (int y = 0; y < h; ++y) {
            const unsigned char* r0 = &pixels[static_cast<size_t>(2 * y) * stride];
            const unsigned char* r1 = r0 + stride;
            unsigned char* o = &out[static_cast<size_t>(y) * w * 4];
            for (int x = 0; x < w; ++x, r0 += 8, r1 += 8, o += 4)
                for (int c = 0; c < 4; ++c)
                    o[c] = static_cast<unsigned char>((r0[c] + r0[c + 4] + r1[c] + r1[c + 4] + 2u) / 4u);
        }
        return out;
    }
    for (int y = 0; y < h; ++y) {
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            for (int c = 0; c < channels; ++c) {
                auto at = [&](int px, int py) {
                    return static_cast<unsigned>(pixels[(static_cast<size_t>(py) * width + px) * channels + c]);
                };
                out[(static_cast<size_t>(y) * w + x) * channels + c] =
                    static_cast<unsigned char>((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
            }
        }
    }
    return out;
}

bool LoadPremultipliedRgba(const std::filesystem::path& file, std::vector<unsigned char>& pixels, int& width,
                           int& height) {
    int channels = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (!data) return false;
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    pixels.assign(data, data + n * 4);
    stbi_image_free(data);
    for (size_t i = 0; i < n; ++i) {
        unsigned char* p = &pixels[i * 4];
        const unsigned a = p[3];
        for (int c = 0; c < 3; ++c) p[c] = static_cast<unsigned char>((p[c] * a + 127) / 255);
    }
    return true;
}

TextureCache::TextureCache() {
    white_.texture = NewTexture(1, 1, {{255, 255, 255, 255}});
    white_.uv = {0.5f, 0.5f, 0.5f, 0.5f};
    white_.width = white_.height = 1;
}

TextureCache::~TextureCache() {
    ReleaseRetired();
    for (auto& p : pages_) glDeleteTextures(1, &p->texture);
    if (!standalone_.empty()) glDeleteTextures(static_cast<GLsizei>(standalone_.size()), standalone_.data());
    glDeleteTextures(1, &white_.texture);
}

int TextureCache::PageHeight(int page) const {
    return page >= 0 && page < PageCount() ? pages_[static_cast<size_t>(page)]->height : 0;
}

void TextureCache::ReleaseRetired() {
    if (retired_.empty()) return;
    glDeleteTextures(static_cast<GLsizei>(retired_.size()), retired_.data());
    retired_.clear();
}

// The page's texture remade taller with what it holds copied in, level by level, on the GL side.
// Its regions keep their pixels and their place; only their texture and their v change (exactly:
// every height is a power of two).
void TextureCache::Grow(Page& page, int height) {
    GLuint bigger = 0;
    glGenTextures(1, &bigger);
    glBindTexture(GL_TEXTURE_2D, bigger);
    glTexStorage2D(GL_TEXTURE_2D, kPageLevels, GL_RGBA8, kPageSize, height);
    SetSampling(kPageLevels - 1);
    GLint previousRead = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
    GLuint reader = 0;
    glGenFramebuffers(1, &reader);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, reader);
    for (int level = 0; level < kPageLevels; ++level) {
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, page.texture, level);
        glCopyTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, 0, 0, kPageSize >> level, page.height >> level);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousRead));
    glDeleteFramebuffers(1, &reader);
    // What this frame has already put in its batches still names the old texture.
    retired_.push_back(page.texture);
    const float scale = static_cast<float>(page.height) / static_cast<float>(height);
    for (TextureRegion* r : page.regions) {
        r->texture = bigger;
        r->uv[1] *= scale;
        r->uv[3] *= scale;
    }
    page.texture = bigger;
    page.height = height;
}

void TextureCache::SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
    ImagePrefetcher::Instance().SetScreenSize(width, height);
}

// The level drawn from is the one at about the drawn size (a little below counts as at it, so a
// picture drawn at exactly half its size takes the half level alone, as trilinear filtering would),
// but never one smaller than the screen: a background covering it stays sharp at any aspect. The
// smaller levels are kept only when the image is drawn smaller than its base level.
TextureCache::Levels TextureCache::LevelsFor(int width, int height, float texelsPerPixel) const {
    if (texelsPerPixel <= 0.0f) return {};
    const float lod = std::log2(texelsPerPixel);
    const int cover = CoverLevel(width, height, screenWidth_, screenHeight_);
    const int base = std::clamp(static_cast<int>(std::floor(lod + 0.001f)), 0, cover);
    return {base, lod - static_cast<float>(base) >= 0.01f};
}

const TextureRegion* TextureCache::Fit(TextureRegion& region, float texelsPerPixel) {
    if (texelsPerPixel <= 0.0f) return &region;  // a draw that does not say takes what is there
    const Levels want = LevelsFor(region.width, region.height, texelsPerPixel);
    if (want.base >= region.baseLevel && (region.chain || !want.chain)) return &region;
    auto it = standaloneFiles_.find(&region);
    if (it == standaloneFiles_.end()) return &region;
    PreparedImage image = Prepare(it->second);
    if (image.width != region.width || image.height != region.height)
        return &region;  // changed on disk: keep what is drawn
    retired_.push_back(region.texture);
    std::erase(standalone_, region.texture);
    Upload(region, image, {std::min(want.base, region.baseLevel), want.chain || region.chain});
    return &region;
}

// The levels of a large image from `levels.base` (all of them, or that one alone) in a new texture.
void TextureCache::Upload(TextureRegion& region, const PreparedImage& image, Levels levels) {
    const int last = image.firstLevel + static_cast<int>(image.levels.size()) - 1;
    const int base = std::clamp(levels.base, image.firstLevel, last);
    const int count = levels.chain ? last - base + 1 : 1;
    const auto from = image.levels.begin() + (base - image.firstLevel);
    std::vector<std::vector<unsigned char>> kept(from, from + count);
    region.texture = NewTexture(std::max(1, image.width >> base), std::max(1, image.height >> base), kept);
    region.standalone = true;
    region.baseLevel = base;
    region.chain = levels.chain;
    standalone_.push_back(region.texture);
}

int TextureCache::TextureCount() const { return static_cast<int>(pages_.size() + standalone_.size()) + 1; }

const TextureRegion* TextureCache::Get(const std::filesystem::path& file) { return Get(file, 0.0f); }

const TextureRegion* TextureCache::Get(const std::filesystem::path& file, float texelsPerPixel) {
    const std::string key = file.string();
    if (auto it = regions_.find(key); it != regions_.end())
        return it->second->standalone ? Fit(*it->second, texelsPerPixel) : it->second.get();
    if (failed_.count(key)) return nullptr;
    // Made ahead on a worker when the sprite was loaded; else here, as the frame waits.
    std::optional<PreparedImage> ahead = ImagePrefetcher::Instance().Take(file);
    PreparedImage image = ahead ? std::move(*ahead) : Prepare(file);
    if (image.width <= 0 || image.height <= 0) {
        failed_[key] = true;
        Debug::LogError("The image " + key + " cannot be read; it is not drawn");
        return nullptr;
    }
    return Place(key, std::move(image), texelsPerPixel);
}

int TextureCache::CoverLevel(int width, int height, int coverWidth, int coverHeight) {
    int level = 0;
    while ((width >> (level + 1)) >= std::max(coverWidth, 1) && (height >> (level + 1)) >= std::max(coverHeight, 1))
        ++level;
    return level;
}

PreparedImage TextureCache::Prepare(const std::filesystem::path& file, int coverWidth, int coverHeight) {
    std::vector<unsigned char> pixels;
    int w = 0, h = 0;
    if (!LoadPremultipliedRgba(file, pixels, w, h) || w <= 0 || h <= 0) return {};
    if (w > kMaxAtlasSide || h > kMaxAtlasSide) {
        PreparedImage image;
        image.width = w;
        image.height = h;
        image.firstLevel = coverWidth > 0 && coverHeight > 0 ? CoverLevel(w, h, coverWidth, coverHeight) : 0;
        image.levels = FullChain(std::move(pixels), w, h, image.firstLevel);
        return image;
    }
    return Prepare(pixels.data(), w, h);
}

PreparedImage TextureCache::Prepare(const unsigned char* rgba, int w, int h, int coverWidth, int coverHeight) {
    PreparedImage image;
    image.width = w;
    image.height = h;
    if (w > kMaxAtlasSide || h > kMaxAtlasSide) {
        image.firstLevel = coverWidth > 0 && coverHeight > 0 ? CoverLevel(w, h, coverWidth, coverHeight) : 0;
        image.levels =
            FullChain(std::vector<unsigned char>(rgba, rgba + static_cast<size_t>(w) * h * 4), w, h, image.firstLevel);
        return image;
    }
    image.atlas = true;
    const int pw = (w + 2 * kPadding + kCell - 1) / kCell * kCell, ph = (h + 2 * kPadding + kCell - 1) / kCell * kCell;
    image.paddedWidth = pw;
    image.paddedHeight = ph;
    // The image with its border pixels repeated outwards to fill its cells, so sampling past its
    // edge (filtering, the smaller levels) sees the image's own edge and never a neighbour.
    std::vector<unsigned char> padded(static_cast<size_t>(pw) * ph * 4);
    for (int y = 0; y < ph; ++y) {
        const int sy = std::clamp(y - kPadding, 0, h - 1);
        for (int x = 0; x < pw; ++x) {
            const int sx = std::clamp(x - kPadding, 0, w - 1);
            std::memcpy(&padded[(static_cast<size_t>(y) * pw + x) * 4], &rgba[(static_cast<size_t>(sy) * w + sx) * 4],
                        4);
        }
    }
    int lw = pw, lh = ph;
    for (int level = 0; level < kPageLevels; ++level) {
        std::vector<unsigned char> next;
        if (level + 1 < kPageLevels) next = HalveImage(padded, lw, lh, 4);
        image.levels.push_back(std::move(padded));
        padded = std::move(next);
        lw /= 2;
        lh /= 2;
    }
    return image;
}

const TextureRegion* TextureCache::First(const Sprite& sprite, float texelsPerPixel) {
    const TextureRegion* region = Get(sprite.file, texelsPerPixel);
    if (sprite.textureId == 0) return region;
    if (sprite.textureId >= byId_.size()) byId_.resize(sprite.textureId + 64);
    byId_[sprite.textureId] = {const_cast<TextureRegion*>(region), true};
    return region;
}

const TextureRegion* TextureCache::Place(const std::string& key, PreparedImage image, float texelsPerPixel) {
    const int w = image.width, h = image.height;
    auto region = std::make_unique<TextureRegion>();
    region->width = w;
    region->height = h;
    if (image.atlas) {
        const int pw = image.paddedWidth, ph = image.paddedHeight;
        stbrp_rect rect{};
        rect.w = pw / kCell;
        rect.h = ph / kCell;
        Page* page = nullptr;
        // The packer chooses the lowest place whatever the page's height (bottom-left), so a short
        // page that refuses an image and then grows puts it where a full page would have.
        const auto fits = [&rect](Page& p) { return stbrp_pack_rects(&p.packer, &rect, 1) && rect.was_packed; };
        // A page that refuses it as it is may take it grown, by doubling, up to its full height.
        const auto fitsGrown = [&](Page& p) {
            for (int h = p.height * 2; h <= kPageSize; h *= 2) {
                p.packer.height = h / kCell;
                if (fits(p)) {
                    Grow(p, h);
                    return true;
                }
            }
            p.packer.height = p.height / kCell;
            return false;
        };
        for (auto& p : pages_) {
            if (fits(*p) || fitsGrown(*p)) {
                page = p.get();
                break;
            }
        }
        if (!page) {
            auto fresh = std::make_unique<Page>();
            constexpr int cells = kPageSize / kCell;
            fresh->height = kFirstPageHeight;
            fresh->nodes.resize(cells);
            stbrp_init_target(&fresh->packer, cells, fresh->height / kCell, fresh->nodes.data(), cells);
            glGenTextures(1, &fresh->texture);
            glBindTexture(GL_TEXTURE_2D, fresh->texture);
            glTexStorage2D(GL_TEXTURE_2D, kPageLevels, GL_RGBA8, kPageSize, fresh->height);
            SetSampling(kPageLevels - 1);
            if (!fits(*fresh)) fitsGrown(*fresh);
            page = fresh.get();
            pages_.push_back(std::move(fresh));
        }
        if (!rect.was_packed) {
            Debug::LogError("The image " + key + " does not fit an atlas page");
            return nullptr;
        }
        const int x0 = rect.x * kCell, y0 = rect.y * kCell;
        glBindTexture(GL_TEXTURE_2D, page->texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        int lw = pw, lh = ph;
        for (int level = 0; level < kPageLevels && level < static_cast<int>(image.levels.size()); ++level) {
            glTexSubImage2D(GL_TEXTURE_2D, level, x0 >> level, y0 >> level, lw, lh, GL_RGBA, GL_UNSIGNED_BYTE,
                            image.levels[static_cast<size_t>(level)].data());
            lw /= 2;
            lh /= 2;
        }
        const float sx = 1.0f / kPageSize, sy = 1.0f / static_cast<float>(page->height);
        region->texture = page->texture;
        region->uv = {(x0 + kPadding) * sx, (y0 + kPadding) * sy, (x0 + kPadding + w) * sx, (y0 + kPadding + h) * sy};
        page->regions.push_back(region.get());
    } else {
        const Levels levels = LevelsFor(w, h, texelsPerPixel);
        // Made ahead for a smaller screen than it is drawn on: made again with the levels it needs.
        if (levels.base < image.firstLevel)
            if (PreparedImage whole = Prepare(key); whole.width == w && whole.height == h) image = std::move(whole);
        Upload(*region, image, levels);
        standaloneFiles_[region.get()] = key;
    }
    const TextureRegion* out = region.get();
    regions_[key] = std::move(region);
    return out;
}

}  // namespace Engine

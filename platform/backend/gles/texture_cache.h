#pragma once
// Every image the renderer draws, uploaded once per file. Small images share atlas pages, so a
// bottle's back, layers, surfaces and glass come from one texture and batch together; large ones
// (backgrounds) get a texture of their own. Pixels are premultiplied by alpha on load.
#include <cstdint>
#include <filesystem>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/gles/gl.h"
#include "platform/sprite.h"

namespace Engine {

// An image's pixels made ready for upload, which needs no GL and so can be done on any thread: an
// atlas image padded to its cells with the page's levels, a large image with its mip chain from
// the smallest level that still covers the screen it is made for (firstLevel) down.
struct PreparedImage {
    int width = 0, height = 0;  // the image's own size; 0 when it could not be read
    bool atlas = false;
    int firstLevel = 0;                              // of a large image: the level levels[0] is
    int paddedWidth = 0, paddedHeight = 0;           // of level 0, atlas images only
    std::vector<std::vector<unsigned char>> levels;  // premultiplied RGBA, level 0 first
};

struct TextureRegion {
    GLuint texture = 0;
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // left, top, right, bottom (row 0 of the image is its top)
    int width = 0, height = 0;             // pixels
    // A large image (a texture of its own) keeps only the levels it is drawn from: from baseLevel
    // (the level at about the size it is drawn) and, when it is drawn smaller than that, the
    // smaller ones too.
    bool standalone = false;
    int baseLevel = 0;
    bool chain = true;
};

class TextureCache {
public:
    static constexpr int kPageSize = 2048;
    // A page starts short and doubles its height each time an image needs more: its memory (and
    // a software GL zero-fills a texture's whole storage when it is made) follows what it holds;
    // the menu fits in a quarter of a page. Images sit where a full page would have put them.
    static constexpr int kFirstPageHeight = kPageSize / 8;
    static constexpr int kMaxAtlasSide = 1024;  // larger images are not worth a page's space
    static constexpr int kPageLevels = 4;       // mip levels of a page: 1, 1/2, 1/4, 1/8
    static constexpr int kCell = 8;             // images sit on an 8-pixel grid, so every level halves exactly
    static constexpr int kPadding = 8;          // edge pixels repeated around each image, for those levels

    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The region of an image file; null when it cannot be read (logged once per file).
    const TextureRegion* Get(const std::filesystem::path& file);
    // The same for a sprite: by its texture id after the first time, without touching the path.
    const TextureRegion* Get(const Sprite& sprite) {
        return Get(sprite, [] { return 0.0f; });
    }
    // For a draw: texelsPerPixel() is how many of the image's pixels one screen pixel spans (the
    // larger of the two axes; 0 for unknown: every level the first time, what is there after).
    // Asked only for a large image,
    // whose texture is made again (rarely: drawn bigger than the screen, or a window made larger)
    // when it lacks the levels this draw needs.
    template <class TexelsPerPixel>
    const TextureRegion* Get(const Sprite& sprite, TexelsPerPixel&& texelsPerPixel) {
        if (sprite.textureId != 0 && sprite.textureId < byId_.size() && byId_[sprite.textureId].known) {
            TextureRegion* region = byId_[sprite.textureId].region;
            return region && region->standalone ? Fit(*region, texelsPerPixel()) : region;
        }
        return First(sprite, texelsPerPixel());
    }
    // The size of what is drawn on: a large image is never kept at more than the level that
    // still covers it.
    void SetScreenSize(int width, int height);
    // A white pixel, for plain rectangles.
    const TextureRegion& White() const { return white_; }

    int PageCount() const { return static_cast<int>(pages_.size()); }
    // The pages grown so far and how tall each is now.
    int PageHeight(int page) const;
    // Textures a page grew out of are kept until the frame that still drew from them has gone
    // to GL; the renderer calls this before it builds the next one.
    void ReleaseRetired();
    int TextureCount() const;

    // Decodes an image file (any format stb_image reads) and makes its levels; width 0 when it
    // cannot. A large image drops the levels bigger than needed to cover coverWidth × coverHeight.
    static PreparedImage Prepare(const std::filesystem::path& file, int coverWidth = 0, int coverHeight = 0);
    static PreparedImage Prepare(const unsigned char* rgba, int width, int height, int coverWidth = 0,
                                 int coverHeight = 0);
    // The smallest level of a width × height image still at least coverWidth × coverHeight.
    static int CoverLevel(int width, int height, int coverWidth, int coverHeight);

private:
    struct Page;
    struct Levels {
        int base = 0;
        bool chain = true;
    };
    const TextureRegion* Get(const std::filesystem::path& file, float texelsPerPixel);
    const TextureRegion* First(const Sprite& sprite, float texelsPerPixel);
    const TextureRegion* Fit(TextureRegion& region, float texelsPerPixel);
    Levels LevelsFor(int width, int height, float texelsPerPixel) const;
    const TextureRegion* Place(const std::string& key, PreparedImage image, float texelsPerPixel);
    void Upload(TextureRegion& region, const PreparedImage& image, Levels levels);
    void Grow(Page& page, int height);

    std::unordered_map<std::string, std::unique_ptr<TextureRegion>> regions_;
    std::unordered_map<std::string, bool> failed_;
    struct ById {
        TextureRegion* region = nullptr;
        bool known = false;
    };
    std::vector<ById> byId_;
    std::vector<std::unique_ptr<Page>> pages_;
    std::vector<GLuint> standalone_;
    std::unordered_map<const TextureRegion*, std::string> standaloneFiles_;
    int screenWidth_ = 0, screenHeight_ = 0;
    std::vector<GLuint> retired_;
    TextureRegion white_;
};

// Decodes an image file into premultiplied RGBA rows (top row first). False when it cannot.
bool LoadPremultipliedRgba(const std::filesystem::path& file, std::vector<unsigned char>& pixels, int& width,
                           int& height);
// The next mip level, of GL's size (half, rounded down): each pixel the mean of a 2 × 2 block.
// Premultiplied pixels average correctly. `channels` is 4 for RGBA, 1 for coverage.
std::vector<unsigned char> HalveImage(const std::vector<unsigned char>& pixels, int width, int height, int channels);

}  // namespace Engine

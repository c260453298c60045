/*
 * Checks that images prepared ahead of drawing come out the same as those the draw would prepare
 * itself. Tests write image files to a temporary folder, hand their paths to an ImagePrefetcher
 * with Start, or through an attached ResourceStore, and collect results with Take.
 * TextureCache::Prepare on the same file serves as the reference. Pending counts what was started
 * and not yet taken, so the checks do not depend on how fast the workers run. The halving that
 * makes the smaller levels is tested on its own at the end.
 */
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/gles/image_prefetcher.h"
#include "platform/backend/gles/texture_cache.h"
#include "platform/resource_store.h"

namespace fs = std::filesystem;
using Engine::ImagePrefetcher;
using Engine::PreparedImage;
using Engine::TextureCache;

namespace {

// Pixels that differ from each neighbour, so a level averaged from the wrong block shows.
std::vector<unsigned char> Pattern(int w, int h) {
    std::vector<unsigned char> p(static_cast<size_t>(w) * h * 4);
    // Bytes 4 apart differ by 148 or 149 modulo 256, so side-by-side pixels are never equal. The i
    // / 7 term keeps the pattern from repeating every 256 bytes, which is 64 pixels.
    for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<unsigned char>((i * 37 + i / 7) % 256);
    return p;
}

class ImagePrefetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        // Tests within one process share the name, so the folder is emptied first.
        root_ = fs::temp_directory_path() / ("vialora-prefetch-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "Images");
    }
    void TearDown() override {
        // With an error code, a failed clean-up does not throw out of the tear-down.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path Png(const std::string& name, int w, int h) {
        const fs::path file = root_ / "Images" / (name + ".png");
        const std::vector<unsigned char> pixels = Pattern(w, h);
        // EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_NE(stbi_write_png(file.c_str(), w, h, 4, pixels.data(), w * 4), 0);
        return file;
    }
    fs::path root_;
};

void ExpectSame(const PreparedImage& a, const PreparedImage& b, const std::string& what) {
    EXPECT_EQ(a.width, b.width) << what;
    EXPECT_EQ(a.height, b.height) << what;
    EXPECT_EQ(a.atlas, b.atlas) << what;
    EXPECT_EQ(a.paddedWidth, b.paddedWidth) << what;
    EXPECT_EQ(a.paddedHeight, b.paddedHeight) << what;
    // Compared as a bool, so that a failure names the image instead of printing pixel bytes.
    EXPECT_TRUE(a.levels == b.levels) << what;
}

TEST_F(ImagePrefetchTest, WhatAWorkerMakesIsWhatTheDrawWouldMake) {
    // A small image goes to an atlas page, one wider than an atlas takes gets a whole mip chain.
    const fs::path small = Png("small", 30, 21), wide = Png("wide", TextureCache::kMaxAtlasSide + 77, 13);
    ImagePrefetcher prefetcher;
    prefetcher.Start(small);
    prefetcher.Start(wide);
    prefetcher.Start(small);  // once is enough
    EXPECT_EQ(prefetcher.Pending(), 2u);
    for (const fs::path& file : {small, wide}) {
        // Nothing waits for the workers before this, so Take must deliver an image even if it is
        // not finished yet.
        std::optional<PreparedImage> ahead = prefetcher.Take(file);
        ASSERT_TRUE(ahead) << file;
        ExpectSame(*ahead, TextureCache::Prepare(file), file.string());
        EXPECT_FALSE(prefetcher.Take(file)) << "taken once; the next draw has the texture";
    }
    EXPECT_EQ(prefetcher.Pending(), 0u);
    const PreparedImage w = TextureCache::Prepare(wide);
    EXPECT_FALSE(w.atlas);
    EXPECT_EQ(w.levels.size(), 11u) << "1101 wide: 1101, 550, ..., 1";
    // The height reaches 1 long before the width (13, 6, 3, 1) and stays there, so the last level
    // is one RGBA pixel of 4 bytes.
    EXPECT_EQ(w.levels.back().size(), 4u);
    const PreparedImage s = TextureCache::Prepare(small);
    EXPECT_TRUE(s.atlas);
    EXPECT_EQ(s.levels.size(), static_cast<size_t>(TextureCache::kPageLevels));
    EXPECT_EQ(s.paddedWidth % TextureCache::kCell, 0);
}

// What is held stays bounded from the moment images are started, however many a scene makes at
// once; a large image does not count, but it is made only down from the level covering the screen.
TEST_F(ImagePrefetchTest, HeldImagesStayBoundedAndALargeOneIsMadeForTheScreen) {
    ImagePrefetcher prefetcher;
    const size_t each = ImagePrefetcher::PreparedBytes(500, 500);
    const size_t fit = ImagePrefetcher::kMaxHeldBytes / each;
    ASSERT_GT(fit, 2u);
    const fs::path tile = Png("tile", 500, 500);
    std::vector<fs::path> copies;
    for (size_t i = 0; i < fit + 3; ++i) {
        copies.push_back(root_ / "Images" / ("tile" + std::to_string(i) + ".png"));
        // Each copy needs its own path, since starting the same file twice counts once.
        fs::copy_file(tile, copies.back());
        prefetcher.Start(copies.back(), 500, 500);
    }
    // The last three starts were turned down, going by the size passed in.
    EXPECT_EQ(prefetcher.Pending(), fit);
    // Set before the large image is started, because its first level is chosen from the screen
    // size.
    prefetcher.SetScreenSize(300, 200);
    const fs::path big = Png("big", 1300, 1100);
    prefetcher.Start(big, 1300, 1100);
    EXPECT_EQ(prefetcher.Pending(), fit + 1);
    std::optional<PreparedImage> ahead = prefetcher.Take(big);
    ASSERT_TRUE(ahead);
    EXPECT_EQ(ahead->firstLevel, 2) << "325 x 275 still covers 300 x 200; 162 x 137 would not";
    const PreparedImage whole = TextureCache::Prepare(big);
    EXPECT_EQ(whole.firstLevel, 0);
    // The list begins at firstLevel: with levels 0 and 1 left out, index 0 here is index 2 of the
    // full chain.
    ASSERT_EQ(ahead->levels.size() + 2, whole.levels.size());
    EXPECT_TRUE(ahead->levels[0] == whole.levels[2]);
    // Taking one makes room for one more.
    prefetcher.Take(copies[0]);
    // This copy was refused above. Taking the large image and one tile left fit - 1 pending, so it
    // now brings the count back to fit.
    prefetcher.Start(copies[fit], 500, 500);
    EXPECT_EQ(prefetcher.Pending(), fit);
}

TEST_F(ImagePrefetchTest, UnreadableOrUnstartedFilesAreTheDrawsToDecode) {
    const fs::path broken = root_ / "Images/broken.png";
    {
        std::FILE* f = std::fopen(broken.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("not an image", f);
        std::fclose(f);
    }
    ImagePrefetcher prefetcher;
    prefetcher.Start(broken);
    std::optional<PreparedImage> ahead = prefetcher.Take(broken);
    // A started file that cannot be decoded still gives a result, with width 0; an empty optional
    // means the file was never started.
    ASSERT_TRUE(ahead);
    EXPECT_EQ(ahead->width, 0) << "the draw logs it, as when it decodes the file itself";
    EXPECT_FALSE(prefetcher.Take(Png("never-started", 4, 4)));
}

TEST_F(ImagePrefetchTest, AnAttachedStoreStartsEverySpriteItMakesInAnyImageFormat) {
    const std::vector<unsigned char> pixels = Pattern(16, 8);
    // JPEG is lossy, so only the size is checked below, not the pixels.
    ASSERT_NE(stbi_write_jpg((root_ / "Images/photo.jpg").c_str(), 16, 8, 4, pixels.data(), 90), 0);
    Png("icon", 6, 6);
    Engine::ResourceStore store;
    ASSERT_TRUE(store.SetRoot(root_));
    ImagePrefetcher prefetcher;
    prefetcher.Attach(store);
    Engine::SpritePtr photo = store.LoadSprite("Images/photo");
    ASSERT_NE(photo, nullptr);
    store.LoadSprite("Images/icon");
    store.LoadSprite("images/PHOTO");  // cached: nothing new to start
    EXPECT_EQ(prefetcher.Pending(), 2u);
    std::optional<PreparedImage> ahead = prefetcher.Take(photo->file);
    ASSERT_TRUE(ahead);
    EXPECT_EQ(ahead->width, 16);
    EXPECT_EQ(ahead->height, 8);
    // The prefetcher is declared after the store and so destroyed first; the store must not keep a
    // callback into it.
    store.SetSpriteMade(nullptr);
}

// The levels every texture is made of, against the rule written out plainly: each pixel the rounded
// mean of its 2 × 2 block, an odd last row or column left out.
TEST(HalveImageTest, EveryChannelIsTheRoundedMeanOfItsBlock) {
    // Both sides even, both odd, and a 2 × 9 strip that becomes a single column of 4 pixels.
    for (auto [w, h] : {std::pair{6, 4}, std::pair{7, 5}, std::pair{2, 9}}) {
        const std::vector<unsigned char> p = Pattern(w, h);
        const std::vector<unsigned char> half = Engine::HalveImage(p, w, h, 4);
        const int hw = w / 2, hh = h / 2;
        ASSERT_EQ(half.size(), static_cast<size_t>(hw * hh * 4));
        for (int y = 0; y < hh; ++y)
            for (int x = 0; x < hw; ++x)
                for (int c = 0; c < 4; ++c) {
                    auto at = [&](int px, int py) { return p[(static_cast<size_t>(py) * w + px) * 4 + c]; };
                    const int sum =
                        at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
                    // Adding 2 before the division rounds to nearest, halves up: a sum of 5 gives
                    // 1, a sum of 6 gives 2.
                    ASSERT_EQ(half[(static_cast<size_t>(y) * hw + x) * 4 + c], (sum + 2) / 4)
                        << w << "x" << h << " at " << x << "," << y << " channel " << c;
                }
    }
}

}  // namespace

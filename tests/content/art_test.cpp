/*
 * Tests the generated art in two stages: bottle shapes and canvases in memory, then the files
 * written to disk. The geometry is held against the shared column and canvas sizes, and the image
 * tests use that same geometry to choose points whose alpha they read back. The file tests write
 * into temporary folders, decode the images and read the JSON sidecars that carry scale and pivot.
 * The last test runs several writers twice and compares the bytes. No state passes from one test
 * to another, so their order does not matter.
 */
#include "content/art.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "content/art_geometry.h"
#include "content/image_canvas.h"
#include "content/palette.h"
#include "content/sound_synth.h"
#include "content/stb_content.h"
#include "content/tuning.h"
#include "presentation/ui_style.h"

namespace Vialora::Content {
namespace {

namespace fs = std::filesystem;

// Owns a scratch folder for the length of a scope. The process id in the name keeps parallel test
// processes apart, and the name argument keeps two folders within one test apart, as with "a" and
// "b" below.
struct TempDir {
    fs::path path;
    explicit TempDir(const std::string& name)
        : path(fs::temp_directory_path() / ("vialora_art_" + name + "_" + std::to_string(::getpid()))) {
        // A killed run can leave its folder behind and process ids are reused, so old contents are
        // cleared before the tests look for files.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

// Alpha of a canvas at a bottle-local point.
float AlphaAt(const Canvas& c, float x, float y) {
    // The pivot is a fraction of the canvas measured from the bottom left, while pixel rows count
    // from the top, hence the flip in j. On a 260 by 920 canvas at 200 pixels per unit with its
    // pivot at (130, 40), the point (0, 1.6) gives i = 130 and j = 920 - (320 + 40) = 560. The
    // point must lie on the canvas, as nothing is clamped here.
    const int i = static_cast<int>(x * c.PixelsPerUnit() + c.PivotX() * c.Width());
    const int j = static_cast<int>(c.Height() - (y * c.PixelsPerUnit() + c.PivotY() * c.Height()));
    return c.Pixel(i, j).a;
}

TEST(BottleGeometry, EverySkinHoldsTheSameColumn) {
    for (int skin = 0; skin < kSkinCount; ++skin) {
        const BottleGeometry& g = Skin(skin);
        SCOPED_TRACE(g.Shape().name);
        // Same inner width at the bottom part, and never wider than the layer block in the column.
        EXPECT_NEAR(2 * g.InnerHalfWidth(0.35f), kColumnBottomWidth, 0.01f);
        // Samples the height in steps of 0.05, starting where the bottom width was just measured.
        // Below 0.35 the widths are left unchecked, since the base is rounded there.
        for (float y = 0.35f; y <= kColumnHeight; y += 0.05f) {
            EXPECT_LE(2 * g.InnerHalfWidth(y), kBlockWidth);
            EXPECT_GE(2 * g.InnerHalfWidth(y), 0.8f);
        }
        // The glass, its cap and the rounded base fit the shared canvas.
        EXPECT_GE(g.Shape().BottomY(), -kColumnBottomOnCanvas);
        // Both sides are in bottle units measured from the column's bottom: canvas pixels divided
        // by pixels per unit give the full height, and the part below the column is taken off. The
        // 0.3 leaves room above the glass.
        EXPECT_LE(g.Shape().TopY() + 0.3f, kBottleCanvasHeight / kBottlePixelsPerUnit - kColumnBottomOnCanvas);
        EXPECT_LE(g.OuterHalfWidth(1.6f), kBottleCanvasWidth / kBottlePixelsPerUnit / 2);
        EXPECT_GT(g.Shape().TopY(), 3.8f);
        EXPECT_LT(g.Shape().TopY(), 4.2f);
        // The spouts are the rim's outer corners.
        const Point spout = g.LeftSpout();
        EXPECT_NEAR(spout.y, g.Shape().TopY(), g.Shape().wall);
        // The left spout has a negative x, so it is negated to compare with half widths. It must
        // lie outside the mouth opening but not beyond the outer glass at the rim; the 1e-3 only
        // absorbs float rounding.
        EXPECT_GT(-spout.x, g.MouthHalfWidth());
        EXPECT_LE(-spout.x, g.OuterHalfWidth(g.Shape().rimY) + 1e-3f);
    }
}

TEST(BottleImages, ShareOneCanvasAndTheMaskIsTheCavity) {
    for (int skin = 0; skin < kSkinCount; ++skin) {
        const BottleGeometry& g = Skin(skin);
        SCOPED_TRACE(g.Shape().name);
        const BottleImages images = DrawBottle(skin);
        for (const Canvas* c : {&images.front, &images.back, &images.mask, &images.close}) {
            EXPECT_EQ(c->Width(), 260);
            EXPECT_EQ(c->Height(), 920);
            EXPECT_EQ(c->PixelsPerUnit(), 200.0f);
            EXPECT_FLOAT_EQ(c->PivotY() * c->Height(), 40.0f);
        }
        const float rim = g.Shape().rimY, top = g.Shape().TopY();
        // The inner half width plus half the wall thickness lands in the middle of the glass at
        // height 1.6, so the probe stays clear of the soft edges on either side.
        const float wallX = g.InnerHalfWidth(1.6f) + g.Shape().wall / 2;
        struct Probe {
            float x, y;
            bool cavity;
        };
        // The points pair up around the cavity's borders: just inside and outside the base, just
        // under and over the top, and the centre against the wall. For example, (0, 0.02) is
        // cavity and (0, -0.05) is not.
        const Probe probes[] = {{0, 0.02f, true},        {0, 1.6f, true},      {0.4f, 1.6f, true},   {0, 3.3f, true},
                                {0, top - 0.01f, true},  {wallX, 1.6f, false}, {0.64f, 1.6f, false}, {0, -0.05f, false},
                                {0, top + 0.05f, false}, {0.6f, rim, false}};
        for (const Probe& p : probes) {
            // The geometry has to agree with the table before the mask is judged by it, so a wrong
            // probe stops the test here and is not mistaken for a drawing error.
            ASSERT_EQ(g.InCavity(p.x, p.y), p.cavity) << "probe " << p.x << "," << p.y;
            const float alpha = AlphaAt(images.mask, p.x, p.y);
            // Values between 0.01 and 0.99 fail either way, so the mask must be fully on or fully
            // off at these points.
            EXPECT_TRUE(p.cavity ? alpha > 0.99f : alpha < 0.01f) << p.x << "," << p.y << ": " << alpha;
        }
        // The liquid shows through the front's middle; the glass wall itself is drawn.
        EXPECT_LT(AlphaAt(images.front, 0, 1.6f), 0.25f);
        EXPECT_GT(AlphaAt(images.front, wallX, 1.6f), 0.3f);
        EXPECT_LT(AlphaAt(images.back, 0, 1.6f), 0.3f);
        // The closed bottle is the front with something on the mouth.
        EXPECT_EQ(images.close.Pixel(130, 500).a, images.front.Pixel(130, 500).a);
        // Just above the glass the closed image must be opaque where the open front is empty.
        // Together with the equal alpha at pixel (130, 500), this shows that closing adds to the
        // mouth and leaves the body as it was.
        EXPECT_GT(AlphaAt(images.close, 0, top + 0.04f), 0.99f);
        EXPECT_LT(AlphaAt(images.front, 0, top + 0.04f), 0.01f);
    }
}

TEST(SurfaceImages, SpanTheCavityWhereTheLiquidStands) {
    for (int skin : {0, 4}) {
        for (int capacity : {3, 4, 6}) {
            for (int units = 1; units <= capacity; ++units) {
                const Canvas c = DrawSurface(skin, capacity, units);
                // The widest opaque rows are the rim line, centred on the pivot.
                std::vector<int> counts;
                // Counts the pixels in each row that are more than half opaque, so faint
                // antialiased edges do not widen a row.
                for (int j = 0; j < c.Height(); ++j) {
                    int count = 0;
                    for (int i = 0; i < c.Width(); ++i) count += c.Pixel(i, j).a > 0.5f;
                    counts.push_back(count);
                }
                const int widest = *std::max_element(counts.begin(), counts.end());
                float rows = 0, sum = 0;
                // Averages the centres of all rows that share the greatest width. If rows 9 and 10
                // tie on a canvas 20 high, (9.5 + 10.5) / 2 = 10, exactly half the height; without
                // the 0.5 the result would sit half a pixel too high.
                for (int j = 0; j < c.Height(); ++j)
                    if (counts[j] == widest) rows += 1, sum += j + 0.5f;
                // The liquid's height is its share of the column: 2 units of 4 stand at half of
                // kColumnHeight. The inner width there is turned into pixels at 200 per unit, and
                // the tolerance of 4 pixels equals 0.02 units.
                const float cavity = 2 * Skin(skin).InnerHalfWidth(units * kColumnHeight / capacity) * 200;
                EXPECT_NEAR(widest, cavity, 4) << skin << " " << capacity << " " << units;
                EXPECT_NEAR(sum / rows, c.Height() / 2.0f, 0.01f);
                EXPECT_EQ(SurfaceRimOffset(skin, capacity, units), 0.0f);
            }
        }
    }
}

// Writes every image once and checks what the game will look up.
TEST(ArtFiles, WritesEveryImageTheGameLoadsWithItsSidecar) {
    TempDir dir("all");
    const fs::path images = dir.path / "Images";
    // An older build's PNG background would shadow the JPEG in the store: writing replaces it.
    WriteFile(images / "Background" / "bg 3.png", std::string("old"));
    WriteFile(images / "Background" / "bg 3.png.meta.json", std::string("{}"));
    WriteArt(dir.path);
    EXPECT_FALSE(fs::exists(images / "Background" / "bg 3.png"));
    EXPECT_FALSE(fs::exists(images / "Background" / "bg 3.png.meta.json"));
    std::vector<fs::path> expected = {"Liquid/block.png",
                                      "Liquid/stream.png",
                                      "Liquid/bubble.png",
                                      "Liquid/splash.png",
                                      "Bottle/marker_bottom.png",
                                      "Effect/spark.png",
                                      "Effect/star.png",
                                      "Tutorial/hand.png",
                                      "Tutorial/arrow.png",
                                      "UI/lock.png",
                                      "UI/tick.png",
                                      "UI/coin.png",
                                      "Gift/frame1.png",
                                      "Calendar/day.png",
                                      "Calendar/day_done.png",
                                      "Calendar/day_today.png",
                                      "Calendar/day_locked.png",
                                      "Calendar/select.png",
                                      "Calendar/reward_light.png"};
    for (const char* b : {"hint", "undo", "bottom", "expand"})
        expected.push_back(fs::path("Booster") / (std::string(b) + ".png"));
    // Everything the screens' style asks for (frames, buttons, tiles, icons, confetti).
    for (std::string path : ::Vialora::Style::Sprites::kAll)
        expected.push_back(path.substr(std::string("Images/").size()) + ".png");
    for (int n = 1; n <= 6; ++n) {
        for (const char* part : {"_front", "_back", "_mask", "_close"})
            expected.push_back(fs::path("Bottle") / ("bottle-" + std::to_string(n) + part + ".png"));
        expected.push_back(fs::path("BottleItem") / ("bottle-" + std::to_string(n) + ".png"));
    }
    for (int n = 1; n <= 10; ++n) {
        expected.push_back(fs::path("Background") / ("bg " + std::to_string(n) + ".jpg"));
        expected.push_back(fs::path("BackgroundItem") / ("bg " + std::to_string(n) + ".jpg"));
    }
    for (int n = 1; n <= 12; ++n) expected.push_back(fs::path("Trophy") / ("cup" + std::to_string(n) + ".png"));
    for (int n = 0; n <= 10; ++n) expected.push_back(fs::path("Symbols") / (std::to_string(n) + ".png"));
    for (const fs::path& p : expected) {
        const DecodedImage image = DecodeImage(ReadBytes(images / p));
        EXPECT_GT(image.width, 0) << p;
    }

    // Surface folders: exactly images 1..k for capacity k.
    for (int n = 1; n <= 6; ++n)
        for (int k = 1; k <= kMaxSurfaceCapacity; ++k) {
            const fs::path folder = images / "Surface" / ("bottle-" + std::to_string(n)) / std::to_string(k);
            int pngs = 0;
            // Only the .png extension is counted, because a sidecar such as 3.png.meta.json may
            // lie in the same folder. A count of k plus the names 1 to k being present rules out
            // any extra image.
            for (const auto& entry : fs::directory_iterator(folder)) pngs += entry.path().extension() == ".png";
            EXPECT_EQ(pngs, k) << folder;
            for (int j = 1; j <= k; ++j) EXPECT_TRUE(fs::exists(folder / (std::to_string(j) + ".png"))) << folder << j;
        }

    // The sidecar's name is the whole image name with .meta.json added, extension included, so
    // Liquid/block.png has Liquid/block.png.meta.json.
    auto meta = [&](const fs::path& p) {
        return nlohmann::json::parse(ReadBytes(images / (p.string() + ".meta.json")));
    };
    struct Sidecar {
        const char* file;
        double ppu, px, py;
    };
    // Pivot y runs from 0 at the bottom to 1 at the top: the block stands on its pivot and the
    // stream hangs from it. The mask's 40 / 920 is the same 40 pixel offset the bottle canvases
    // are tested for.
    const Sidecar sidecars[] = {{"Bottle/bottle-3_mask.png", 200, 0.5, 40.0 / 920},
                                {"Liquid/block.png", 64, 0.5, 0},
                                {"Liquid/stream.png", 200, 0.5, 1},
                                {"Symbols/7.png", 200, 0.5, 0.5},
                                {"Surface/bottle-2/5/3.png", 200, 0.5, 0.5}};
    for (const Sidecar& s : sidecars) {
        const auto m = meta(s.file);
        EXPECT_NEAR(m.at("pixelsPerUnit").get<double>(), s.ppu, 1e-6) << s.file;
        EXPECT_NEAR(m.at("pivot")[0].get<double>(), s.px, 1e-6) << s.file;
        EXPECT_NEAR(m.at("pivot")[1].get<double>(), s.py, 1e-6) << s.file;
    }
    // Plain sprites (ppu 100, centre) carry no sidecar.
    EXPECT_FALSE(fs::exists(images / "Background" / "bg 1.jpg.meta.json"));
    EXPECT_FALSE(fs::exists(images / "BottleItem" / "bottle-1.png.meta.json"));
    const DecodedImage block = DecodeImage(ReadBytes(images / "Liquid/block.png"));
    // With the 64 pixels per unit in its sidecar, a block 64 pixels wide covers exactly one unit.
    // Changing the size or the scale alone would change how large it is drawn.
    EXPECT_EQ(block.width, 64);
    EXPECT_EQ(block.height, 64);
    const std::vector<std::uint8_t> jpeg = ReadBytes(images / "Background/bg 4.jpg");
    const DecodedImage bg = DecodeImage(jpeg);
    EXPECT_EQ(bg.width, 1080);
    EXPECT_EQ(bg.height, 1920);
    EXPECT_LT(jpeg.size(), 150'000u) << "a background is meant to be a small download";
}

TEST(Generators, GiveTheSameBytesEveryTime) {
    TempDir a("a"), b("b");
    // Both passes run in one process, so state that a generator carries over from its first run,
    // such as an unseeded random sequence, would show as a difference in the second folder.
    for (const fs::path& d : {a.path, b.path}) {
        WriteSymbolArt(d);
        WriteTuning(d);
        WritePalettes(d);
        WriteFile(d / "bottle.png", DrawBottle(5).close.EncodePng());
        WriteFile(d / "surface.png", DrawSurface(1, 5, 2).EncodePng());
        // Ogg streams carry a serial number, so the encoder must choose it in a repeatable way for
        // the two files to match.
        WriteFile(d / "start.ogg", EncodeOggVorbis(SynthesiseSound("SOUND_GAME_START"), kShippedVorbisQuality));
    }
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(a.path)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const fs::path other = b.path / fs::relative(entry.path(), a.path);
        EXPECT_EQ(ReadBytes(entry.path()), ReadBytes(other)) << entry.path();
    }
    // Guards against an empty pass: if the writers produced nothing, the loop above would compare
    // nothing and succeed. At least 28 files must have been compared.
    EXPECT_GE(files, 11 * 2 + 6);
}

}  // namespace
}  // namespace Vialora::Content

// The game fills a tablet's screen: at 1536 × 2048 (3:4) its leftmost and rightmost columns show
// the background picture, not the black bars of a phone-shaped strip, on the menu and on a level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <sstream>
#include <string>

#include "tests/gles/picture_fixture.h"

namespace Vialora::Testing {
namespace {

namespace fs = std::filesystem;

// The colours the default background picture holds, per channel, with a margin for filtering.
struct Range {
    glm::ivec3 lo{255}, hi{0};
    bool Holds(glm::ivec3 c) const {
        constexpr int kMargin = 10;
        for (int i = 0; i < 3; ++i)
            if (c[i] < lo[i] - kMargin || c[i] > hi[i] + kMargin) return false;
        return true;
    }
};

Range BackgroundColours() {
    const Picture bg = LoadPicture(fs::path(VIALORA_ASSETS_DIR) / "Images/Background/bg 1.jpg");
    Range r;
    for (int y = 0; y < bg.height; ++y)
        for (int x = 0; x < bg.width; ++x) {
            const glm::ivec3 c = bg.At(x, y);
            r.lo = glm::min(r.lo, c);
            r.hi = glm::max(r.hi, c);
        }
    return r;
}

class ScreenShape : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        fs::create_directories(dir_ / "data");
        std::ofstream(dir_ / "data" / "preferences.json") << R"({"ConsentActive": 1})";
    }

    Picture Shot(const std::string& name, const std::string& args) {
        const fs::path shot = dir_ / (name + ".png");
        std::ostringstream all;
        all << "--screen " << kWidth << "x" << kHeight << " --data '" << (dir_ / "data").string() << "' " << args
            << " --screenshot '" << shot.string() << "'";
        const GameRun run = RunGame(all.str(), dir_ / (name + ".log"));
        EXPECT_EQ(run.status, 0) << run.command << "\n" << run.output;
        Picture p = LoadPicture(shot);
        EXPECT_EQ(p.width, kWidth) << run.output;
        EXPECT_EQ(p.height, kHeight);
        return p;
    }

    // Down both edge columns, above the banner strip, every pixel is one of the background's.
    void ExpectBackgroundAtBothEdges(const Picture& p) {
        ASSERT_EQ(p.width, kWidth);
        const Range bg = BackgroundColours();
        // The banner keeps 160 of the canvas's 1920 units at the bottom of an Expand canvas.
        const int bannerTop = kHeight - kHeight * 160 / 1920 - 4;
        for (int x : {0, kWidth - 1}) {
            int black = 0, foreign = 0;
            for (int y = 0; y < bannerTop; ++y) {
                const glm::ivec3 c = p.At(x, y);
                if (std::max({c.x, c.y, c.z}) < 24) ++black;
                if (!bg.Holds(c)) ++foreign;
            }
            EXPECT_EQ(black, 0) << "column " << x << " has black";
            EXPECT_LE(foreign, bannerTop / 50) << "column " << x << " shows something other than the background";
        }
    }

    static constexpr int kWidth = 1536, kHeight = 2048;
    ScratchFolder dir_{"vialora-shape"};
};

TEST_F(ScreenShape, ATabletShowsTheBackgroundToBothEdgesOnTheMenuAndOnALevel) {
    ExpectBackgroundAtBothEdges(Shot("menu", "--frames 200"));
    ExpectBackgroundAtBothEdges(Shot("level", "--level 13 --frames 120"));
}

}  // namespace
}  // namespace Vialora::Testing

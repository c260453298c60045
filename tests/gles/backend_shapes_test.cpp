// The window backend's plain geometry and the desktop command line: no screen needed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>

#include "app/game/game_options.h"
#include "platform/backend/gles/text_layout.h"
#include "platform/backend/gles/ui_geometry.h"

namespace Engine {
namespace {

float Area(const std::vector<UnitPoint>& triangles) {
    float area = 0;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const glm::vec2 a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// Whether a point of the unit square is covered by the triangles.
bool Covers(const std::vector<UnitPoint>& triangles, glm::vec2 p) {
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const glm::vec2 a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        auto side = [&](glm::vec2 u, glm::vec2 v) { return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x); };
        const float d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
        if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
    }
    return false;
}

struct FillCase {
    const char* name;
    int method, origin;
    float amount;
    bool clockwise;
    glm::vec2 shown, hidden;  // a point the fill covers and one it leaves out
    float area;               // of the unit square
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FilledImage : public ::testing::TestWithParam<FillCase> {};

// The fill covers its share and grows from the origin in the right direction. A radial fill
// sweeps its share of the full turn, so its area matches the amount only at multiples of 1/8.
TEST_P(FilledImage, CoversItsAmountFromItsOrigin) {
    const FillCase& c = GetParam();
    const auto tris = FilledTriangles(c.method, c.origin, c.amount, c.clockwise);
    EXPECT_NEAR(Area(tris), c.area, 1e-4f);
    EXPECT_TRUE(Covers(tris, c.shown));
    EXPECT_FALSE(Covers(tris, c.hidden));
}

INSTANTIATE_TEST_SUITE_P(
    Methods, FilledImage,
    ::testing::Values(FillCase{"left", 1, 0, 0.3f, true, {0.1f, 0.5f}, {0.5f, 0.5f}, 0.3f},
                      FillCase{"right", 1, 1, 0.3f, true, {0.9f, 0.5f}, {0.5f, 0.5f}, 0.3f},
                      FillCase{"bottom", 2, 0, 0.25f, true, {0.5f, 0.1f}, {0.5f, 0.4f}, 0.25f},
                      FillCase{"top", 2, 1, 0.25f, true, {0.5f, 0.9f}, {0.5f, 0.6f}, 0.25f},
                      // From the bottom, clockwise: the hand goes to the left first (y up).
                      FillCase{"radialBottomClockwise", 3, 0, 0.25f, true, {0.1f, 0.3f}, {0.9f, 0.3f}, 0.25f},
                      FillCase{"radialBottomCounter", 3, 0, 0.25f, false, {0.9f, 0.3f}, {0.1f, 0.3f}, 0.25f},
                      FillCase{"radialTopClockwise", 3, 2, 0.25f, true, {0.9f, 0.7f}, {0.1f, 0.7f}, 0.25f},
                      FillCase{"radialThreeQuarters", 3, 1, 0.75f, false, {0.5f, 0.9f}, {0.9f, 0.4f}, 0.75f},
                      FillCase{"radialTiny",
                               3,
                               3,
                               0.02f,
                               true,
                               {0.02f, 0.52f},
                               {0.5f, 0.1f},
                               0.125f * std::tan(7.2f * 3.14159265f / 180.0f)},
                      FillCase{"notFilled", 0, 0, 0.1f, true, {0.9f, 0.9f}, {2.0f, 2.0f}, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FilledImage, NothingAtZeroAndAllAtOne) {
    for (int method : {1, 2, 3}) {
        EXPECT_TRUE(FilledTriangles(method, 0, 0.0f, true).empty());
        EXPECT_TRUE(FilledTriangles(method, 0, std::nanf(""), true).empty());
        EXPECT_NEAR(Area(FilledTriangles(method, 0, 1.0f, true)), 1.0f, 1e-5f);
        EXPECT_NEAR(Area(FilledTriangles(method, 0, 7.0f, true)), 1.0f, 1e-5f);
    }
}

// The texture coordinate drawn at a place of a 9-slice image: barycentric in the covering triangle.
std::optional<glm::vec2> SlicedUvAt(const std::vector<SlicedPoint>& tris, glm::vec2 p) {
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const glm::vec2 a = tris[i].position, b = tris[i + 1].position, c = tris[i + 2].position;
        if (!Covers({a, b, c}, p)) continue;
        const float det = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
        const float wa = ((b.y - c.y) * (p.x - c.x) + (c.x - b.x) * (p.y - c.y)) / det;
        const float wb = ((c.y - a.y) * (p.x - c.x) + (a.x - c.x) * (p.y - c.y)) / det;
        return wa * tris[i].uv + wb * tris[i + 1].uv + (1 - wa - wb) * tris[i + 2].uv;
    }
    return std::nullopt;
}

// A 9-slice frame keeps its corners at their pixel size whatever its size, stretches the rest,
// and shrinks both margins together when it is smaller than they are.
TEST(SlicedImage, KeepsCornersWholeAndShrinksThemOnlyWhenTheyDoNotFit) {
    struct Case {
        const char* name;
        glm::vec2 size;
        glm::vec4 border;
        glm::vec2 at, uv;  // a place in the rectangle (0..1) and the sprite point drawn there
    };
    const glm::vec4 uvBorder{0.25f, 0.25f, 0.25f, 0.25f};  // 64 of a 256-pixel sprite
    for (const Case& c : {
             Case{"cornerKept", {800, 400}, {64, 64, 64, 64}, {32.0f / 800, 32.0f / 400}, {0.125f, 0.125f}},
             Case{"farCornerKept", {800, 400}, {64, 64, 64, 64}, {1 - 32.0f / 800, 1 - 32.0f / 400}, {0.875f, 0.875f}},
             Case{"middleStretched", {800, 400}, {64, 64, 64, 64}, {0.5f, 0.5f}, {0.5f, 0.5f}},
             Case{"edgeStretchedOneWay", {800, 400}, {64, 64, 64, 64}, {0.5f, 16.0f / 400}, {0.5f, 0.0625f}},
             // 100 wide: the two 64-pixel margins shrink to 50 each, the middle column vanishes.
             Case{"tooNarrow", {100, 400}, {64, 64, 64, 64}, {0.25f, 0.5f}, {0.125f, 0.5f}},
         }) {
        const std::vector<SlicedPoint> tris = SlicedTriangles(c.size, c.border, uvBorder);
        std::vector<UnitPoint> places;
        for (const SlicedPoint& p : tris) places.push_back(p.position);
        EXPECT_NEAR(Area(places), 1.0f, 1e-5f) << c.name;
        const std::optional<glm::vec2> uv = SlicedUvAt(tris, c.at);
        ASSERT_TRUE(uv) << c.name;
        EXPECT_NEAR(uv->x, c.uv.x, 1e-4f) << c.name;
        EXPECT_NEAR(uv->y, c.uv.y, 1e-4f) << c.name;
    }
    EXPECT_TRUE(SlicedTriangles({0, 100}, {10, 10, 10, 10}, uvBorder).empty());
}

TEST(PortraitViewport, FillsTallWindowsAndCentresAPortraitStripInWideOnes) {
    struct Case {
        int w, h, x, width;
    };
    const float nine16 = 1080.0f / 1920.0f;
    for (const Case& c : {Case{540, 960, 0, 540}, Case{1080, 2400, 0, 1080}, Case{1000, 600, 331, 338},
                          Case{960, 1707, 0, 960}, Case{961, 1707, 0, 960}, Case{0, 0, 0, 1}}) {
        const Viewport v = PortraitViewport(c.w, c.h, nine16);
        EXPECT_EQ(v.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(v.width, c.width) << c.w << "x" << c.h;
        EXPECT_EQ(v.y, 0);
        EXPECT_EQ(v.height, std::max(c.h, 1));
    }
    // The game's own viewport has no limit: a tablet, a tall phone and a desktop window are filled.
    for (auto [w, h] : {std::pair{1536, 2048}, std::pair{1080, 2520}, std::pair{1920, 1080}}) {
        const Viewport v = PortraitViewport(w, h, 0.0f);
        EXPECT_EQ(v.x, 0);
        EXPECT_EQ(v.width, w);
        EXPECT_EQ(v.height, h);
    }
}

FontMetrics FixedWidth() {
    FontMetrics m;
    m.ascent = 0.8f;
    m.descent = 0.2f;
    m.advance = [](uint32_t) { return 0.5f; };
    return m;
}

TEST(TextLayout, WrapsAtSpacesAndPlacesLinesByAlignment) {
    // 10 px per character at size 20; a 100 px box holds 10 characters.
    const std::vector<TextRun> runs{{"hello big ", {1, 0, 0, 1}}, {"world", {0, 0, 1, 1}}};
    const glm::vec4 box{0, 0, 100, 200};
    const auto upperLeft = LayoutText(FixedWidth(), runs, box, 20, 0);
    ASSERT_EQ(upperLeft.size(), 13u);  // spaces are not drawn
    // "hello big" fits, "world" wraps; the first baseline is one ascent below the top.
    EXPECT_FLOAT_EQ(upperLeft[0].pen.y, 200 - 16);
    EXPECT_FLOAT_EQ(upperLeft[7].pen.x, 80);  // the "g" of "big"
    EXPECT_FLOAT_EQ(upperLeft[8].pen.x, 0);   // "world" starts the second line
    EXPECT_FLOAT_EQ(upperLeft[8].pen.y, 200 - 16 - 20);
    EXPECT_EQ(upperLeft[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(upperLeft[8].color, glm::vec4(0, 0, 1, 1));

    const auto lowerRight = LayoutText(FixedWidth(), runs, box, 20, 8);
    EXPECT_FLOAT_EQ(lowerRight[12].pen.x, 90);  // "world" ends at the right edge
    EXPECT_FLOAT_EQ(lowerRight[12].pen.y, 4);   // its descent touches the bottom
    const auto middle = LayoutText(FixedWidth(), runs, box, 20, 4);
    EXPECT_FLOAT_EQ(middle[0].pen.x, 5);              // "hello big" is 90 wide, centred
    EXPECT_FLOAT_EQ(middle[0].pen.y, 100 + 20 - 16);  // a 40 px block centred in 200
}

TEST(TextLayout, BreaksNewlinesAndOverlongWords) {
    const auto glyphs = LayoutText(FixedWidth(), {{"abcdefghijkl\nm", {1, 1, 1, 1}}}, {0, 0, 50, 100}, 20, 0);
    ASSERT_EQ(glyphs.size(), 13u);
    EXPECT_FLOAT_EQ(glyphs[4].pen.y, glyphs[0].pen.y);  // five letters fit a line
    EXPECT_FLOAT_EQ(glyphs[5].pen.x, 0);
    EXPECT_FLOAT_EQ(glyphs[12].pen.y, glyphs[0].pen.y - 60);  // "m" starts the fourth line
}

// "Tap ... <color>of the same color</color>" read "of the / same color": a highlighted phrase that
// fits a line moves down whole; one longer than a line still breaks at its spaces.
TEST(TextLayout, AHighlightedPhraseMovesToTheNextLineWhole) {
    const glm::vec4 plain{1, 1, 1, 1}, cyan{0, 1, 1, 1};
    const auto lineOf = [](const std::vector<PlacedGlyph>& glyphs, size_t i) {
        return static_cast<int>(std::lround((glyphs[0].pen.y - glyphs[i].pen.y) / 20));
    };
    // 10 px a character: 9 to a line. Breaking at the last space that fits, "ab cd ef" / "gh".
    const auto moved = LayoutText(FixedWidth(), {{"ab cd ", plain}, {"ef gh", cyan}}, {0, 0, 90, 100}, 20, 0);
    ASSERT_EQ(moved.size(), 8u);
    EXPECT_EQ(lineOf(moved, 3), 0);  // "d"
    EXPECT_EQ(lineOf(moved, 4), 1);  // "e" starts the second line
    EXPECT_FLOAT_EQ(moved[4].pen.x, 0);
    EXPECT_EQ(lineOf(moved, 7), 1);
    // Ten characters of highlight cannot stand on one line: it breaks where plain text would.
    const auto split = LayoutText(FixedWidth(), {{"ab ", plain}, {"cd ef ghij", cyan}}, {0, 0, 90, 100}, 20, 0);
    ASSERT_EQ(split.size(), 10u);
    EXPECT_EQ(lineOf(split, 5), 0);  // "ab cd ef" stays on the first line
    EXPECT_EQ(lineOf(split, 6), 1);
}

// A caption keeps its size where it fits; a word too wide for its button, or lines too tall for
// it, set it smaller (never below half), so no caption is cut inside a word or spills.
TEST(TextLayout, CaptionsShrinkToFitTheirBoxAndNoFurtherThanHalf) {
    const FontMetrics m = FixedWidth();  // 10 px a character at size 20, lines 20 tall
    const struct {
        const char* text;
        glm::vec2 box;
        float size;
    } cases[] = {
        {"Play", {100, 40}, 20},            // fits as it is
        {"Settings", {60, 40}, 15},         // 80 px for a 60 px box: 3/4 of the size
        {"Video: 2 hints", {90, 40}, 0},    // wraps into two lines 40 tall at most
        {"Extraordinarily", {10, 40}, 10},  // never below half
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const float size = FittedFontSize(m, {{c.text, {1, 1, 1, 1}}}, c.box, 20);
        if (c.size > 0) {
            EXPECT_NEAR(size, c.size, 1.5f);
        }
        EXPECT_GE(size, 10.0f);
        EXPECT_LE(size, 20.0f);
        if (size > 10.0f) {
            // What the size makes of it lies inside the box.
            const auto glyphs = LayoutText(m, {{c.text, {1, 1, 1, 1}}}, {0, 0, c.box.x, c.box.y}, size, 4);
            for (const auto& g : glyphs) {
                EXPECT_GE(g.pen.x, -0.01f);
                EXPECT_LE(g.pen.x + 0.5f * size, c.box.x + 0.6f);
                EXPECT_GE(g.pen.y - 0.2f * size, -0.6f);
                EXPECT_LE(g.pen.y + 0.8f * size, c.box.y + 0.6f);
            }
        }
    }
}

TEST(TextLayout, DecodesUtf8AndReplacesBrokenBytes) {
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE1\xBB\x87"), (std::vector<uint32_t>{'a', 0xE9, 0x1EC7}));
    EXPECT_EQ(DecodeUtf8("\xC3"), (std::vector<uint32_t>{0xFFFD}));
    EXPECT_EQ(DecodeUtf8("\xE1\x41\x42"), (std::vector<uint32_t>{0xFFFD, 'A', 'B'}));
}

}  // namespace
}  // namespace Engine

namespace Vialora::Desktop {
namespace {

TEST(GameOptions, ReadsTheCommandLine) {
    std::string error;
    auto o = ParseGameOptions({"--screen", "1080x1920", "--dev", "--level", "lv.json", "--mode", "DailyChallenge",
                               "--screenshot", "out.png", "--taps", "0@10,2@30"},
                              &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->windowWidth, 1080);
    EXPECT_EQ(o->windowHeight, 1920);
    EXPECT_TRUE(o->dev);
    EXPECT_EQ(o->level, "lv.json");
    EXPECT_EQ(o->mode, GameMode::DailyChallenge);
    EXPECT_EQ(o->frames, 10);  // a screenshot without --frames takes the tenth
    EXPECT_EQ(o->taps, (std::vector<Tap>{{0, 10}, {2, 30}}));
    EXPECT_EQ(ParseGameOptions({"--level", "2147483647"}, &error)->level, "2147483647");
    auto defaults = ParseGameOptions({}, &error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->windowWidth, 540);
    EXPECT_EQ(defaults->windowHeight, 960);
    EXPECT_EQ(defaults->mode, GameMode::Undefined);
    EXPECT_EQ(defaults->frames, 0);
    auto daily = ParseGameOptions({"--now", "2024-03-10T12:00:00", "--open", "trophies"}, &error);
    ASSERT_TRUE(daily) << error;
    EXPECT_EQ(daily->now, (Engine::LocalDateTime{2024, 3, 10, 12, 0, 0}));
    EXPECT_EQ(daily->open, "trophies");
    // The start-up benchmark's: stepped like a scripted run, with room to reach the menu.
    auto probe = ParseGameOptions({"--until-shown", "menu"}, &error);
    ASSERT_TRUE(probe) << error;
    EXPECT_EQ(probe->untilShown, "menu");
    EXPECT_EQ(probe->frames, 600);
    EXPECT_EQ(ParseGameOptions({"--until-shown", "board", "--frames", "5"}, &error)->frames, 5);
}

TEST(GameOptions, RefusesWhatItCannotRun) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--screen", "540"},
                                                 {"--screen", "0x960"},
                                                 {"--frames", "0"},
                                                 {"--frames"},
                                                 {"--mode", "Tricky"},
                                                 {"--taps", "0@0"},
                                                 {"--taps", "a@3"},
                                                 {"--taps", "1;3"},
                                                 {"--level", "4294967299"},
                                                 {"--level", "0"},
                                                 {"--level", "-3"},
                                                 {"--now", "2024-02-30T10:00:00"},
                                                 {"--open", "settings"},
                                                 {"--until-shown", "shop"},
                                                 {"--fullscreen"}}) {
        std::string error;
        EXPECT_FALSE(ParseGameOptions(args, &error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(GameOptions, DataFolderFollowsXdg) {
    ScopedEnv home("HOME", "/home/ana");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/srv/data");
        EXPECT_EQ(DefaultDataFolder(), std::filesystem::path("/srv/data/vialora"));
    }
    ScopedEnv relative("XDG_DATA_HOME", "relative");  // not absolute: ignored
    EXPECT_EQ(DefaultDataFolder(), std::filesystem::path("/home/ana/.local/share/vialora"));
}

}  // namespace
}  // namespace Vialora::Desktop

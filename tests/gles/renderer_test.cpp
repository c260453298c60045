// The renderer on hand-made draw lists, in a hidden window: batching, mask sets, the UI pass.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_precision.hpp>
#include <map>
#include <string>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "platform/application.h"
#include "platform/backend/gles/gles_backend.h"
#include "platform/input.h"
#include "platform/runtime.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;
constexpr int kSize = 200;

// A window whose framebuffer the test reads back; the world is the unit square [0,1]².
class RendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WindowOptions o;
        o.width = o.height = kSize;
        o.audio = false;
        o.maxAspect = 0;  // the whole square
        o.font = VIALORA_FONT_FILE;
        backend_ = new GlesBackend(o);
        dir_ = fs::temp_directory_path() / "vialora-renderer-test";
        fs::create_directories(dir_);
        // Opaque white; a mask whose left half is opaque; a second texture in green.
        MakeImage("white", [](int, int) { return glm::u8vec4(255); });
        MakeImage("left", [](int x, int) { return glm::u8vec4(255, 255, 255, x < 32 ? 255 : 0); });
        MakeImage("green", [](int, int) { return glm::u8vec4(0, 255, 0, 255); });
        MakeImage(
            "wide", [](int, int) { return glm::u8vec4(255); }, 1100, 4);
    }
    static void TearDownTestSuite() {
        delete backend_;
        backend_ = nullptr;
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    template <typename F>
    static void MakeImage(const std::string& name, F pixel, int w = 64, int h = 64) {
        std::vector<glm::u8vec4> px(static_cast<size_t>(w * h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px[static_cast<size_t>(y * w + x)] = pixel(x, y);
        stbi_write_png((dir_ / (name + ".png")).string().c_str(), w, h, 4, px.data(), w * 4);
        Sprite& s = sprites_[name];
        s.name = name;
        s.file = dir_ / (name + ".png");
        s.width = w;
        s.height = h;
    }

    void SetUp() override { ASSERT_TRUE(backend_ && backend_->Ok()); }

    static DrawItem Item(const std::string& sprite, glm::vec4 rect, glm::vec4 color, int order) {
        DrawItem i;
        i.sprite = &sprites_[sprite];
        i.key = {0, order};
        i.world =
            glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(rect.x, rect.y, 0)), glm::vec3(rect.z, rect.w, 1));
        i.color = color;
        return i;
    }
    static DrawMask Mask(glm::vec4 rect, int back, int front) {
        DrawMask m;
        m.sprite = &sprites_["left"];
        m.world =
            glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(rect.x, rect.y, 0)), glm::vec3(rect.z, rect.w, 1));
        m.back = {0, back};
        m.front = {0, front};
        return m;
    }
    DrawList List() const {
        DrawList l;
        l.viewProjection = glm::ortho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f);
        l.clearColor = {0, 0, 0, 1};
        return l;
    }
    // Renders and returns the colour at a point of the unit square.
    std::vector<unsigned char> Draw(const DrawList& list) {
        backend_->Renderer().Render(list);
        std::vector<unsigned char> px(kSize * kSize * 4);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }
    static glm::ivec3 At(const std::vector<unsigned char>& px, float x, float y) {
        const int ix = static_cast<int>(x * kSize), iy = static_cast<int>(y * kSize);
        const unsigned char* p = &px[static_cast<size_t>(iy * kSize + ix) * 4];
        return {p[0], p[1], p[2]};
    }

    static inline GlesBackend* backend_ = nullptr;
    static inline fs::path dir_;
    static inline std::map<std::string, Sprite> sprites_;
};

// Each sprite shows only inside the union of the masks whose range holds it (or outside them);
// the masks a sprite lists need not be next to each other in the list.
TEST_F(RendererTest, MaskedSpritesShowInsideTheUnionOfTheirMasks) {
    DrawList l = List();
    l.masks = {Mask({0.0f, 0.5f, 0.5f, 0.5f}, 0, 5),    // upper left quarter's left half
               Mask({0.0f, 0.0f, 1.0f, 0.5f}, 10, 20),  // a mask for other orders
               Mask({0.5f, 0.5f, 0.5f, 0.5f}, 0, 5)};   // upper right quarter's left half
    DrawItem inside = Item("white", {0, 0.5f, 1, 0.5f}, {1, 0, 0, 1}, 3);
    inside.mask = 0;
    inside.maskCount = 2;  // masks 0 and 2
    DrawItem outside = Item("white", {0, 0, 1, 0.5f}, {0, 0, 1, 1}, 15);
    outside.mask = 1;
    outside.maskCount = 1;
    outside.outsideMask = true;
    l.items = {inside, outside};
    const auto px = Draw(l);
    EXPECT_EQ(At(px, 0.1f, 0.75f), glm::ivec3(255, 0, 0));  // inside mask 0
    EXPECT_EQ(At(px, 0.4f, 0.75f), glm::ivec3(0, 0, 0));    // in the clear half of mask 0
    EXPECT_EQ(At(px, 0.6f, 0.75f), glm::ivec3(255, 0, 0));  // inside mask 2
    EXPECT_EQ(At(px, 0.9f, 0.75f), glm::ivec3(0, 0, 0));
    EXPECT_EQ(At(px, 0.1f, 0.25f), glm::ivec3(0, 0, 0));    // outsideMask: hidden inside mask 1
    EXPECT_EQ(At(px, 0.9f, 0.25f), glm::ivec3(0, 0, 255));  // and shown outside it
    EXPECT_EQ(backend_->Renderer().LastStats().maskSwitches, 2);
}

// Consecutive sprites of one texture are one draw call. Small images share an atlas page, so they
// batch although their files differ; a sprite clipped by a single mask reads the mask in the shader
// and stays in the batch. Through the stencil (the path a union of masks takes) a mask set costs a
// stamp and breaks the batch.
TEST_F(RendererTest, BatchesByTextureAndMaskState) {
    DrawList l = List();
    l.masks = {Mask({0, 0, 1, 1}, 0, 100)};
    auto add = [&](const char* sprite, int count, bool masked) {
        for (int i = 0; i < count; ++i) {
            l.items.push_back(Item(sprite, {0.05f * static_cast<float>(l.items.size()), 0, 0.05f, 1}, {1, 1, 1, 1}, 1));
            if (masked) {
                l.items.back().mask = 0;
                l.items.back().maskCount = 1;
            }
        }
    };
    add("white", 5, false);
    add("green", 5, false);  // same atlas page: same batch
    add("wide", 1, false);   // too big for the atlas: a texture of its own
    add("white", 5, true);
    add("white", 2, false);
    struct Case {
        bool stencil;
        int batches, stamps, switches, calls;
    };
    for (const Case c : {Case{false, 3, 0, 0, 3}, Case{true, 4, 1, 2, 5}}) {
        backend_->Renderer().SetForceStencilMasks(c.stencil);
        Draw(l);
        const RenderStats& s = backend_->Renderer().LastStats();
        EXPECT_EQ(s.sprites, 18) << c.stencil;
        EXPECT_EQ(s.spriteBatches, c.batches) << c.stencil;
        EXPECT_EQ(s.stencilStamps, c.stamps) << c.stencil;
        EXPECT_EQ(s.maskSwitches, c.switches) << c.stencil;
        EXPECT_EQ(s.drawCalls, c.calls) << c.stencil;
        EXPECT_EQ(s.shaderMasked, c.stencil ? 0 : 5) << c.stencil;
    }
    backend_->Renderer().SetForceStencilMasks(false);
}

// A mask read in the shader cuts exactly where the stencil cuts: on a turned, scaled disc the two
// pictures agree everywhere but along the outline, and there the shader's edge is smooth (it has
// in-between shades where the stencil only knows in or out).
TEST_F(RendererTest, ShaderMasksMatchTheStencilAwayFromTheOutline) {
    MakeImage("disc", [](int x, int y) {
        const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
        return glm::u8vec4(255, 255, 255, dx * dx + dy * dy < 28.0f * 28.0f ? 255 : 0);
    });
    DrawList l = List();
    DrawMask m;
    m.sprite = &sprites_["disc"];
    m.world = glm::scale(
        glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(0.5f, 0.1f, 0)), glm::radians(35.0f), glm::vec3(0, 0, 1)),
        glm::vec3(0.6f, 0.8f, 1));
    m.back = {0, 0};
    m.front = {0, 10};
    l.masks = {m};
    l.items = {Item("white", {0, 0, 1, 1}, {0.1f, 0.1f, 0.1f, 1}, 0)};
    for (int i = 0; i < 4; ++i) {
        DrawItem band = Item("green", {0, 0.25f * i, 1, 0.25f}, {1, 0.3f * i, 0.5f, 1}, 5);
        band.mask = 0;
        band.maskCount = 1;
        l.items.push_back(band);
    }
    backend_->Renderer().SetForceStencilMasks(true);
    const auto stencil = Draw(l);
    backend_->Renderer().SetForceStencilMasks(false);
    const auto shader = Draw(l);
    auto px = [](const std::vector<unsigned char>& p, int x, int y) {
        const unsigned char* c = &p[static_cast<size_t>(y * kSize + x) * 4];
        return glm::ivec3(c[0], c[1], c[2]);
    };
    auto differ = [](glm::ivec3 a, glm::ivec3 b) {
        const glm::ivec3 d = glm::abs(a - b);
        return std::max({d.x, d.y, d.z});
    };
    const glm::ivec3 background(26, 26, 26);
    int inside = 0, edgeOnly = 0, smooth = 0;
    for (int y = 2; y < kSize - 2; ++y)
        for (int x = 2; x < kSize - 2; ++x) {
            bool nearOutline = false;  // the stencil picture shows the background and liquid within 2 px
            bool sawBackground = false, sawLiquid = false;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const bool bg = differ(px(stencil, x + dx, y + dy), background) <= 2;
                    sawBackground = sawBackground || bg;
                    sawLiquid = sawLiquid || !bg;
                }
            nearOutline = sawBackground && sawLiquid;
            const int d = differ(px(stencil, x, y), px(shader, x, y));
            if (!nearOutline) {
                inside += !sawBackground;
                EXPECT_LE(d, 1) << "at " << x << "," << y;
            } else {
                edgeOnly += d > 1;
                const glm::ivec3 c = px(shader, x, y);
                smooth += differ(c, background) > 8 && differ(c, px(stencil, x, y)) > 8;
            }
        }
    EXPECT_GT(inside, 3000);
    EXPECT_GT(edgeOnly, 20);
    EXPECT_GT(smooth, 20);
}

// An atlas page starts short and doubles its height when an image needs more (here up to its full
// height, in three steps), in the middle of a frame: what that frame batched before the growth
// still draws from the old texture, what comes
// after from the grown one, images placed before it keep their pixels, and the next frame draws
// the same picture from the grown page alone, in one batch.
TEST_F(RendererTest, AnAtlasPageGrowsMidFrameAndKeepsEveryImage) {
    TextureCache& textures = backend_->Renderer().Textures();
    MakeImage("red", [](int, int) { return glm::u8vec4(255, 0, 0, 255); });
    // Bands one row apart in colour, so a region read a row off shows.
    MakeImage("bands", [](int x, int y) { return glm::u8vec4(y * 4, 255 - y * 4, x * 4, 255); });
    DrawList l = List();
    l.items = {Item("red", {0, 0, 0.5f, 0.5f}, {1, 1, 1, 1}, 0), Item("bands", {0, 0.5f, 0.5f, 0.5f}, {1, 1, 1, 1}, 1)};
    const auto before = Draw(l);
    ASSERT_EQ(textures.PageCount(), 1);
    ASSERT_EQ(textures.PageHeight(0), TextureCache::kFirstPageHeight);

    // Two of these fill the lower half of a full page side by side; a third needs the upper half.
    for (int i = 0; i < 3; ++i) {
        const std::string name = "tall" + std::to_string(i);
        MakeImage(
            name, [](int, int) { return glm::u8vec4(0, 0, 255, 255); }, 1000, 500);
        l.items.insert(l.items.begin() + 1 + i, Item(name, {0.5f, 0, 0.5f, 1}, {1, 1, 1, 1}, 1));
    }
    const auto growing = Draw(l);
    EXPECT_EQ(textures.PageCount(), 1);
    EXPECT_EQ(textures.PageHeight(0), TextureCache::kPageSize);
    EXPECT_GT(backend_->Renderer().LastStats().spriteBatches, 1);
    int changed = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize / 2; ++x)
            for (int c = 0; c < 4; ++c) {
                const size_t i = static_cast<size_t>(y * kSize + x) * 4 + c;
                changed += growing[i] != before[i];
            }
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(At(growing, 0.75f, 0.5f), glm::ivec3(0, 0, 255));
    const auto grown = Draw(l);
    EXPECT_EQ(backend_->Renderer().LastStats().spriteBatches, 1);
    EXPECT_TRUE(growing == grown);
}

// A large image (a texture of its own) keeps the levels it is drawn from: at the window's size a
// 1-texel checkerboard is the grey of its smaller levels; drawn magnified, its texture is made
// again from the full-size level and the squares show.
TEST_F(RendererTest, ALargeImageKeepsOnlyTheLevelsItIsDrawnFrom) {
    TextureCache& textures = backend_->Renderer().Textures();
    MakeImage(
        "checker", [](int x, int y) { return glm::u8vec4(glm::u8vec3((x + y) % 2 ? 255 : 0), 255); }, 1200, 1200);
    const Sprite& checker = sprites_["checker"];
    const auto spread = [](const std::vector<unsigned char>& px) {
        int lo = 255, hi = 0;
        for (int x = 40; x < 160; ++x) {
            const int v = px[static_cast<size_t>(100 * kSize + x) * 4];
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return hi - lo;
    };
    DrawList l = List();
    l.items = {Item("checker", {0, 0, 1, 1}, {1, 1, 1, 1}, 0)};
    EXPECT_LT(spread(Draw(l)), 8);
    const TextureRegion* region = textures.Get(checker);
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(region->standalone);
    // 6 texels a pixel: the quarter level (300 × 300, still over the 200-pixel window) and below.
    EXPECT_EQ(region->baseLevel, 2);
    EXPECT_TRUE(region->chain);

    l.items = {Item("checker", {0, 0, 48, 48}, {1, 1, 1, 1}, 0)};
    EXPECT_GT(spread(Draw(l)), 100);
    EXPECT_EQ(textures.Get(checker), region) << "the same region, its texture made again";
    EXPECT_EQ(region->baseLevel, 0);
}

// The UI pass: a plain rectangle, a radially filled one cut to a quarter, text in two colours,
// and a clipping rectangle, all in screen pixels with the origin at the lower left.
TEST_F(RendererTest, DrawsTheUiOnTopInScreenPixels) {
    DrawList l = List();
    l.items = {Item("white", {0, 0, 1, 1}, {0.2f, 0.2f, 0.2f, 1}, 0)};
    UiDrawItem plain;
    plain.rect = {0, 0, 40, 40};
    plain.color = {1, 0, 0, 1};
    UiDrawItem radial = plain;
    radial.rect = {100, 0, 100, 100};
    radial.color = {0, 1, 0, 1};
    radial.fillMethod = 3;
    radial.fillOrigin = 2;  // from the top, clockwise: the upper right quarter
    radial.fillAmount = 0.25f;
    UiDrawItem text;
    text.kind = UiDrawItem::Kind::Text;
    text.rect = {0, 120, 200, 80};
    text.fontSize = 36;
    text.alignment = 4;  // middle centre: about x 28 to 171, the runs meeting near 109
    text.runs = {{"\xE2\x96\xA0MM", {1, 1, 0, 1}}, {"MM", {0, 0, 1, 1}}};  // an unbaked character draws as "?"
    text.text = "?MMMM";
    text.clipped = true;
    text.clipRect = {0, 0, 200, 160};  // cuts the upper half of the line off
    l.ui = {plain, radial, text};
    const auto px = Draw(l);
    EXPECT_EQ(At(px, 0.1f, 0.1f), glm::ivec3(255, 0, 0));
    EXPECT_EQ(At(px, 0.25f, 0.25f), glm::ivec3(51, 51, 51));  // the world shows around the UI
    EXPECT_EQ(At(px, 0.8f, 0.4f), glm::ivec3(0, 255, 0));     // upper right quarter of the radial
    EXPECT_EQ(At(px, 0.6f, 0.4f), glm::ivec3(51, 51, 51));
    EXPECT_EQ(At(px, 0.8f, 0.1f), glm::ivec3(51, 51, 51));
    int yellowLeft = 0, yellowRight = 0, blueLeft = 0, blueRight = 0, aboveClip = 0;
    for (int y = 120; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const glm::ivec3 c = At(px, (x + 0.5f) / kSize, (y + 0.5f) / kSize);
            const bool yellow = c.r > 200 && c.g > 200 && c.b<60, blue = c.b> 200 && c.r < 60 && c.g < 60;
            if (x < 100) {
                yellowLeft += yellow;
                blueLeft += blue;
            } else if (x >= 115) {
                yellowRight += yellow;
                blueRight += blue;
            }
            if (y >= 160 && c != glm::ivec3(51, 51, 51)) ++aboveClip;
        }
    EXPECT_GT(yellowLeft, 50);
    EXPECT_GT(blueRight, 50);
    EXPECT_EQ(blueLeft, 0);
    EXPECT_EQ(yellowRight, 0);
    EXPECT_EQ(aboveClip, 0);
}

// Resizing the window resizes the game's screen to the portrait viewport, tells the game (so the
// board camera re-fits), and pointer positions follow the new viewport.
TEST_F(RendererTest, AResizeKeepsAPortraitViewportAndTellsTheGame) {
    backend_->SetMaxAspect(1080.0f / 1920.0f);
    int resized = 0;
    backend_->onResize = [&] { ++resized; };
    GLFWwindow* window = glfwGetCurrentContext();
    auto resizeTo = [&](int w, int h) {
        glfwSetWindowSize(window, w, h);
        // Until the X server has answered with the new size; a loaded machine can take seconds,
        // so the bound is only there to fail rather than hang.
        for (int i = 0; i < 600 && backend_->GameViewport().height != h; ++i) {
            glfwWaitEventsTimeout(0.05);
            backend_->PollEvents();
        }
    };
    resizeTo(400, 300);  // landscape: a 169 × 300 strip in the middle
    EXPECT_EQ(Screen::width(), 169);
    EXPECT_EQ(Screen::height(), 300);
    EXPECT_EQ(resized, 1);
    const Viewport v = backend_->GameViewport();
    EXPECT_EQ(v.x, (400 - 169) / 2);
    const glm::vec2 middle = backend_->ScreenToWindow({84.5f, 150.0f});
    EXPECT_NEAR(middle.x, 200.0f, 0.5f);
    EXPECT_NEAR(middle.y, 150.0f, 0.5f);
    // A press on a bar is not a press in the game; one inside arrives in game pixels from the lower left.
    Input::Reset();
    backend_->InjectPointer({10.0f, 150.0f}, true);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    backend_->InjectPointer({200.0f, 75.0f}, true);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_NEAR(Input::mousePosition().x, 200.0f - static_cast<float>(v.x), 0.5f);
    EXPECT_NEAR(Input::mousePosition().y, 225.0f, 0.5f);
    backend_->InjectPointer({200.0f, 75.0f}, false);
    Input::Reset();

    backend_->onResize = nullptr;
    backend_->SetMaxAspect(0.0f);
    resizeTo(kSize, kSize);
    EXPECT_EQ(Screen::width(), kSize);
}

}  // namespace
}  // namespace Engine

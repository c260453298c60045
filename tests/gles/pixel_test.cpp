// The real game drawn by `vialora` under Xvfb, read back from its screenshots. Where the layers
// must be comes from the board layout (one row at y = -1, 2 apart, the camera showing the board's
// width); what a pour in flight must look like comes from the same frame of the headless game
// (the game is deterministic at a fixed step), drawn by the reference compositor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/sim/sim_driver.h"
#include "core/holder.h"
#include "core/level_manager.h"
#include "core/pour_timing.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"
#include "reference_compositor.h"
#include "tests/gles/picture_fixture.h"

namespace Vialora::Testing {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1080, kHeight = 1920;
// Five bottles of capacity 4; no colour is in two bottles, so every pixel says whose it is.
const std::vector<std::vector<int>> kColumns = {{0, 0, 1, 1}, {3, 3, 4, 4}, {5, 5, 6}, {}, {7, 8, 9, 10}};

std::string LevelJson() {
    nlohmann::json map = nlohmann::json::array();
    for (const auto& c : kColumns) map.push_back({{"values", c}});
    return nlohmann::json{{"no", 900}, {"maxWaterInTube", 4}, {"map", map}}.dump();
}

std::vector<glm::vec3> Palette(bool blind) {
    std::ifstream in(fs::path(VIALORA_ASSETS_DIR) / "palettes.json");
    const auto j = nlohmann::json::parse(in);
    std::vector<glm::vec3> out;
    for (const auto& c : j.at(blind ? "blind" : "normal")) out.push_back(glm::vec3(c[0], c[1], c[2]) * 255.0f);
    return out;
}

float Distance(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = glm::abs(a - b);
    return std::max({d.x, d.y, d.z});
}

struct Tap {
    int bottle;
    long frame;
};

class GamePicture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        std::ofstream(level_) << LevelJson();
    }

    fs::path DataFolder(const std::string& name, bool blind) {
        const fs::path data = dir_ / name;
        fs::create_directories(data);
        if (blind) std::ofstream(data / "preferences.json") << R"({"BLIND_MODE": 1})";
        return data;
    }

    // Runs the game for `frames` frames and reads its last frame back.
    Picture Play(const std::string& name, bool blind, long frames, const std::vector<Tap>& taps) {
        const fs::path shot = dir_ / (name + ".png"), log = dir_ / (name + ".log");
        std::ostringstream args;
        args << "--screen " << kWidth << "x" << kHeight << " --data '" << DataFolder(name + "-game", blind).string()
             << "' --level '" << level_.string() << "' --frames " << frames << " --screenshot '" << shot.string()
             << "'";
        if (!taps.empty()) {
            args << " --taps ";
            for (size_t i = 0; i < taps.size(); ++i) args << (i ? "," : "") << taps[i].bottle << "@" << taps[i].frame;
        }
        const GameRun run = RunGame(args.str(), log);
        EXPECT_EQ(run.status, 0) << run.command << "\n" << run.output;
        EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
        Picture p = LoadPicture(shot);
        if (p.rgb.empty()) {
            ADD_FAILURE() << "no picture at " << shot << "\n" << run.output;
            return p;
        }
        EXPECT_EQ(p.width, kWidth);
        EXPECT_EQ(p.height, kHeight);
        return p;
    }

    // The same frames on the headless backend; the driver stays alive so its draw list can be read.
    std::unique_ptr<Sim::SimDriver> Simulate(const std::string& name, bool blind, long frames,
                                             const std::vector<Tap>& taps) {
        Sim::Options o;
        o.assets = VIALORA_ASSETS_DIR;
        o.data = DataFolder(name + "-sim", blind);
        o.screenWidth = kWidth;
        o.screenHeight = kHeight;
        auto sim = std::make_unique<Sim::SimDriver>(o);
        EXPECT_TRUE(sim->Play(GameMode::Undefined, level_.string()));
        // The driver starts at the menu; the program opens the level at once, its board on frame 3.
        const long offset = Engine::Time::frameCount() - 3;
        while (Engine::Time::frameCount() - offset < frames) {
            const long next = Engine::Time::frameCount() - offset + 1;
            bool tapped = false;
            for (const Tap& t : taps)
                if (t.frame == next) {
                    sim->Tap(t.bottle);
                    tapped = true;
                }
            if (!tapped) sim->Frame();
        }
        return sim;
    }

    ScratchFolder dir_{"vialora-pixels"};
    const fs::path level_ = dir_ / "level.json";
};

// Where the layout puts a world point on a 1080 × 1920 screen: five bottles need 10 units across;
// the camera stands at `cameraY`, where the board's fit moved it.
glm::vec2 LayoutPixel(glm::vec2 world, float cameraY) {
    const float expectWidth = 10.0f, size = expectWidth * 0.5f * kHeight / kWidth;
    return {(world.x / (expectWidth * 0.5f) + 1.0f) * 0.5f * kWidth,
            kHeight - ((world.y - cameraY) / size + 1.0f) * 0.5f * kHeight};
}

// True when, around a pixel, the layer's own block in `colour` is the last thing drawn that shows:
// no glass highlight, symbol, surface or bubble lies over it. Only there is the pure colour due.
bool OnlyTheLayerShows(const ReferenceCompositor& ref, const Engine::DrawList& list, glm::vec2 pixel,
                       glm::vec3 colour) {
    for (glm::vec2 d : {glm::vec2(0), glm::vec2(-3, -3), glm::vec2(3, -3), glm::vec2(-3, 3), glm::vec2(3, 3)}) {
        const glm::vec2 world = ref.ToWorld(pixel + d);
        int top = -1;
        for (size_t i = 0; i < list.items.size(); ++i) {
            const auto& item = list.items[i];
            if (!item.sprite) continue;
            const float a = ref.Alpha(item.world, *item.sprite, world) * item.color.a;
            if (a > 0.99f && Distance(glm::vec3(item.color) * 255.0f, colour) < 1.0f) top = static_cast<int>(i);
        }
        if (top < 0) return false;
        for (size_t i = static_cast<size_t>(top) + 1; i < list.items.size(); ++i) {
            const auto& item = list.items[i];
            if (item.sprite && ref.Alpha(item.world, *item.sprite, world) * item.color.a > 0.02f) return false;
        }
    }
    return true;
}

class RestingBoard : public GamePicture, public ::testing::WithParamInterface<bool> {};

// Every layer shows its palette colour where the layout puts it, in the normal palette and, with
// BLIND_MODE set before the game starts, in the colour-blind one. The colour is read where nothing
// of the art lies over the layer (highlights of the glass, symbols, bubbles).
TEST_P(RestingBoard, ShowsEachLayerInItsPaletteColourWhereTheLayoutPutsIt) {
    const bool blind = GetParam();
    const Picture picture = Play("rest", blind, 12, {});
    ASSERT_FALSE(picture.rgb.empty());
    auto sim = Simulate("rest", blind, 12, {});
    const Engine::DrawList& list = sim->Backend().LastFrame();
    ReferenceCompositor ref(list, kWidth, kHeight);
    const std::vector<glm::vec3> palette = Palette(blind), other = Palette(!blind);
    // The layout's places; the size and the camera's height are the fit's, which keeps the highest
    // pour under the top bar.
    const float k = sim->Level()->BoardScale(), cameraY = sim->Level()->_camera->transform().Position().y;
    const float unit = 3.2f / 4.0f * k;
    for (size_t b = 0; b < kColumns.size(); ++b) {
        const float x = (static_cast<float>(b) - 2.0f) * 2.0f;
        for (size_t start = 0; start < kColumns[b].size();) {
            size_t end = start;
            while (end < kColumns[b].size() && kColumns[b][end] == kColumns[b][start]) ++end;
            const int id = kColumns[b][start];
            const float bottom = -1.0f + unit * static_cast<float>(start), top = -1.0f + unit * static_cast<float>(end);
            int seen = 0;
            for (float y = bottom + 0.05f; y < top - 0.04f; y += 0.05f) {
                for (float dx = -0.4f * k; dx <= 0.41f * k; dx += 0.05f) {
                    const glm::vec2 p = LayoutPixel({x + dx, y}, cameraY);
                    if (!OnlyTheLayerShows(ref, list, p, palette[id])) continue;
                    ++seen;
                    const glm::vec3 c = picture.Near(p);
                    EXPECT_LE(Distance(c, palette[id]), 6.0f) << "bottle " << b << " colour " << id << " at " << p.x
                                                              << "," << p.y << ": " << c.x << " " << c.y << " " << c.z;
                    if (Distance(palette[id], other[id]) > 30.0f) {
                        EXPECT_GT(Distance(c, other[id]), 20.0f) << "bottle " << b << " shows the other palette";
                    }
                }
            }
            EXPECT_GE(seen, 5) << "bottle " << b << " layer of colour " << id;
            start = end;
        }
        // Above the liquid the glass is empty: no layer colour of this bottle shows there.
        const glm::vec2 empty =
            LayoutPixel({x, -1.0f + unit * static_cast<float>(kColumns[b].size()) + 0.3f * k}, cameraY);
        for (int id : kColumns[b]) EXPECT_GT(Distance(picture.Near(empty), palette[id]), 40.0f) << "bottle " << b;
    }
}

INSTANTIATE_TEST_SUITE_P(Palettes, RestingBoard, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ColourBlind" : "Normal"; });

const Holder* HolderOf(const Engine::DrawItem& item) {
    if (!item.renderer) return nullptr;
    for (const Engine::Transform* t = &item.renderer->transform(); t; t = t->parent())
        if (const Holder* h = t->gameObject().GetComponent<Holder>()) return h;
    return nullptr;
}

// Bottle 0 (red under orange) pours into the empty bottle 3: at frame 60 it is lifted on the Front
// layer, tilted, its liquid laid out wide and cut to the glass by its mask, and held high enough
// that nothing of it lies over bottles 1 and 2 beside the receiver.
TEST_F(GamePicture, APourInFlightIsMaskedByItsGlassAndClearsItsNeighbours) {
    const std::vector<Tap> taps{{0, 5}, {3, 8}};
    // After the second tap: the lift, the longest a trip may take, the tilt in and a quarter of the
    // two-unit layer's pour, so the frame falls inside the pour however far the trip is and at any pace.
    const float v = PourTiming::kTemplateSpeed;
    const long frame =
        8 + PourTiming::Frames(PourTiming::kLiftSpeed) + PourTiming::Frames(PourTiming::kSlowestTripSpeed) +
        PourTiming::Frames(PourTiming::TiltSpeed(v)) + PourTiming::Frames(PourTiming::PourSpeed(v, 2)) / 4;
    const Picture picture = Play("pour", false, frame, taps);
    ASSERT_FALSE(picture.rgb.empty());
    auto sim = Simulate("pour", false, frame, taps);
    const Engine::DrawList& list = sim->Backend().LastFrame();
    ReferenceCompositor ref(list, kWidth, kHeight);
    const Holder* source = sim->Bottle(0);
    ASSERT_TRUE(source && source->IsTransfer && source->IsFront());

    int sourceMask = -1;
    for (size_t j = 0; j < list.masks.size(); ++j)
        if (list.masks[j].mask == source->mask) sourceMask = static_cast<int>(j);
    ASSERT_GE(sourceMask, 0);
    const Engine::DrawMask& mask = list.masks[static_cast<size_t>(sourceMask)];
    std::vector<const Engine::DrawItem*> liquid, others;
    for (const auto& item : list.items) {
        const Holder* h = HolderOf(item);
        const auto masks = ref.MasksOf(item);
        if (h == source && std::find(masks.begin(), masks.end(), sourceMask) != masks.end() && item.color.a > 0.99f)
            liquid.push_back(&item);
        else if (h && h != source)
            others.push_back(&item);
    }
    ASSERT_FALSE(liquid.empty());

    int clipped = 0, overNeighbour = 0, compared = 0;
    for (int py = 0; py < kHeight; py += 6) {
        for (int px = 0; px < kWidth; px += 6) {
            const glm::vec2 pixel(px, py), world = ref.ToWorld(pixel);
            const Engine::DrawItem* block = nullptr;
            for (const auto* item : liquid)
                if (ref.Alpha(item->world, *item->sprite, world) > 0.99f) block = item;
            if (!block || !ref.Flat(pixel, 3, 3.0f)) continue;
            // Far enough from the mask's edge that nothing but the mask decides.
            float lo = 1.0f, hi = 0.0f;
            for (glm::vec2 d : {glm::vec2(0), glm::vec2(-5, 0), glm::vec2(5, 0), glm::vec2(0, -5), glm::vec2(0, 5)}) {
                const float a = std::max(ref.Alpha(mask.world, *mask.sprite, ref.ToWorld(pixel + d)), 0.0f);
                lo = std::min(lo, a);
                hi = std::max(hi, a);
            }
            const glm::vec3 expected = ref.At(pixel), seen = picture.Near(pixel);
            const glm::vec3 liquidColour = glm::vec3(block->color) * 255.0f;
            if (hi < 0.05f && Distance(expected, liquidColour) > 60.0f) {
                ++clipped;
                EXPECT_LE(Distance(seen, expected), 12.0f) << "outside the glass at " << px << "," << py;
                EXPECT_GT(Distance(seen, liquidColour), 40.0f) << "liquid outside the glass at " << px << "," << py;
            }
        }
    }
    // Nothing of the source (glass, back, liquid, stream) shares a pixel with a bottle beside the
    // receiver; only its stream meets the receiver, in its mouth.
    const Holder* receiver = sim->Bottle(3);
    std::vector<const Engine::DrawItem*> sourceParts;
    for (const auto& item : list.items)
        if (HolderOf(item) == source && item.sprite) sourceParts.push_back(&item);
    int sourcePixels = 0, overReceiver = 0;
    for (int py = 0; py < kHeight; py += 4)
        for (int px = 0; px < kWidth; px += 4) {
            const glm::vec2 world = ref.ToWorld(glm::vec2(px, py));
            bool mine = false;
            for (const auto* item : sourceParts)
                mine = mine || ref.Alpha(item->world, *item->sprite, world) * item->color.a > 0.1f;
            if (!mine) continue;
            ++sourcePixels;
            for (const auto* item : others) {
                if (ref.Alpha(item->world, *item->sprite, world) * item->color.a <= 0.02f) continue;
                if (HolderOf(*item) == receiver)
                    ++overReceiver;
                else
                    ++overNeighbour;
                break;
            }
        }
    // Enough of the source to judge (the row stands smaller since its highest pour keeps under the
    // top bar: about 4600 samples).
    EXPECT_GT(sourcePixels, 4000);
    EXPECT_GT(overReceiver, 0) << "the stream does not reach the receiver";
    EXPECT_GE(clipped, 50) << "the widened liquid reaches too little outside the glass to test the mask";
    EXPECT_EQ(overNeighbour, 0) << "the pouring bottle lies over another bottle";

    // And the whole picture agrees with the reference wherever an edge cannot blur it and the
    // screen's controls (which the reference does not draw) leave the board in view.
    auto underUi = [&](int px, int py) {
        const float sx = static_cast<float>(px), sy = static_cast<float>(kHeight - 1 - py);
        for (const auto& u : list.ui)
            if (u.color.a > 0.01f && sx >= u.rect.x - 4 && sx <= u.rect.x + u.rect.z + 4 && sy >= u.rect.y - 4 &&
                sy <= u.rect.y + u.rect.w + 4)
                return true;
        return false;
    };
    for (int py = 12; py < kHeight; py += 48)
        for (int px = 12; px < kWidth; px += 48) {
            const glm::vec2 pixel(px, py);
            if (!ref.Flat(pixel, 3, 2.0f) || underUi(px, py)) continue;
            ++compared;
            EXPECT_LE(Distance(picture.Near(pixel), ref.At(pixel)), 12.0f) << "at " << px << "," << py;
        }
    EXPECT_GE(compared, 300);
}

// With --level the splash frame is not drawn on its way to the board, but a picture asked of it
// is still the splash: the title in white over the dark start-up screen, not an empty frame.
TEST_F(GamePicture, ASplashFrameAskedForIsDrawnOnTheWayToTheBoard) {
    const Picture picture = Play("splash", false, 1, {});
    ASSERT_FALSE(picture.rgb.empty());
    int title = 0, black = 0;
    for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3) {
        const unsigned char r = picture.rgb[i], g = picture.rgb[i + 1], b = picture.rgb[i + 2];
        if (r > 200 && g > 200 && b > 200) ++title;
        if (r == 0 && g == 0 && b == 0) ++black;
    }
    EXPECT_GT(title, 500);
    EXPECT_LT(black, picture.width * picture.height / 2);
}

}  // namespace
}  // namespace Vialora::Testing

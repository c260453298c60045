// Every frame of one pour, drawn by the real `vialora` under Xvfb, against the same frames of the
// same board with no pour: the bottles other than the source and its receiver look exactly as they
// would had nothing moved (so nothing of the source ever lies over them), and no pixel of the
// source's liquid colours shows outside the source's glass but in its stream, its splash and the
// receiver (where the source stands each frame comes from the headless game, which runs the
// same frames at the same fixed step). The frames span the longest cycle the pace allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/sim/sim_driver.h"
#include "core/holder.h"
#include "core/level_manager.h"
#include "core/liquid.h"
#include "core/pour_timing.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"
#include "presentation/pour_stream.h"
#include "reference_compositor.h"
#include "tests/gles/picture_fixture.h"

namespace Vialora::Testing {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 360, kHeight = 640;
// A pour from the bottom is armed in the frame before the first tap.
constexpr long kArm = 4, kTapFrom = 5, kTapTo = 8;

// The frames from the second tap until the source is home, at the most, for a pour of a layer of
// `units`: the lift, the two trips at their slowest, the two tilts, the pour and the drop.
long CycleFrames(int units) {
    using T = PourTiming;
    const float v = T::kTemplateSpeed;
    return 2 * T::Frames(T::kLiftSpeed) + 2 * T::Frames(T::kSlowestTripSpeed) + 2 * T::Frames(T::TiltSpeed(v)) +
           T::Frames(T::PourSpeed(v, units));
}

int Difference(glm::ivec3 a, glm::ivec3 b) {
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

struct Board {
    const char* id;
    const char* name;
    int capacity;
    std::vector<std::vector<int>> columns;
    int source, receiver;
    int units;  // of the layer that pours
    bool fromBottom = false;
    long Frames() const { return kTapTo + CycleFrames(units) + 10; }
};

class PourFrames : public ::testing::TestWithParam<Board> {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "vialora-pour-frames-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        const Board& b = GetParam();
        nlohmann::json map = nlohmann::json::array();
        for (const auto& c : b.columns) map.push_back({{"values", c}});
        level_ = dir_ / "level.json";
        std::ofstream(level_) << nlohmann::json{{"no", 901}, {"maxWaterInTube", b.capacity}, {"map", map}}.dump();
    }
    void TearDown() override {
        std::error_code ec;
        if (!HasFailure()) fs::remove_all(dir_, ec);
    }

    // The game's command line that writes every frame from the board's first on, with and without
    // the pour; its exit code goes to a file, so both runs can go at once.
    std::string Command(const std::string& name, bool pour) {
        const Board& b = GetParam();
        const fs::path data = dir_ / (name + "-data");
        fs::create_directories(data);
        std::ostringstream cmd;
        cmd << "'" << VIALORA_GAME_PROGRAM << "' --screen " << kWidth << "x" << kHeight << " --data '" << data.string()
            << "' --level '" << level_.string() << "' --frames " << b.Frames() << " --screenshot '"
            << (dir_ / (name + ".png")).string() << "' --shots 3-" << b.Frames();
        // Both runs arm a pour from the bottom: its markers show on every bottle.
        if (pour || b.fromBottom) cmd << " --taps ";
        if (b.fromBottom) cmd << "bottom@" << kArm << (pour ? "," : "");
        if (pour) cmd << b.source << "@" << kTapFrom << "," << b.receiver << "@" << kTapTo;
        cmd << " > '" << (dir_ / (name + ".log")).string() << "' 2>&1; echo $? > '" << (dir_ / (name + ".rc")).string()
            << "'";
        return cmd.str();
    }
    void Capture() {
        const std::string both = "(" + Command("still", false) + ") & (" + Command("pour", true) + ") & wait";
        ASSERT_EQ(std::system(both.c_str()), 0) << both;
        for (const char* name : {"still", "pour"}) {
            std::ifstream rc(dir_ / (std::string(name) + ".rc")), logText(dir_ / (std::string(name) + ".log"));
            int code = -1;
            rc >> code;
            std::stringstream out;
            out << logText.rdbuf();
            ASSERT_EQ(code, 0) << name << ":\n" << out.str();
        }
    }
    Picture Frame(const std::string& name, long frame) {
        return LoadPicture(dir_ / (name + "-" + std::to_string(frame) + ".png"));
    }

    fs::path dir_, level_;
};

TEST_P(PourFrames, TheSourceNeverCoversABottleAndItsLiquidStaysInItsGlass) {
    const Board& b = GetParam();
    Capture();
    if (HasFatalFailure()) return;

    Sim::Options o;
    o.assets = VIALORA_ASSETS_DIR;
    o.data = dir_ / "sim-data";
    o.screenWidth = kWidth;
    o.screenHeight = kHeight;
    Sim::SimDriver sim(o);
    ASSERT_TRUE(sim.Play(GameMode::Undefined, level_.string()));
    const long offset = Engine::Time::frameCount() - 3;
    const Holder* source = sim.Bottle(b.source);
    const Holder* receiver = sim.Bottle(b.receiver);
    ASSERT_TRUE(source && receiver);
    const Engine::Camera* camera = sim.Level()->_camera;
    ASSERT_NE(camera, nullptr);

    // Each other bottle's rectangle on the screen, where it rests: the box round its glass, less the
    // pixel its edge blurs into. A change inside it counts where the glass is (a source passing
    // close by a narrow neck crosses the box, not the bottle).
    struct Rect {
        int id, x0, y0, x1, y1;
    };
    std::vector<Rect> others;
    for (const Holder* h : sim.Level()->Holders()) {
        if (h == source || h == receiver) continue;
        const glm::vec3 lo = camera->WorldToScreenPoint(h->transform().TransformPoint({-0.53f, -0.12f, 0.0f}));
        const glm::vec3 hi = camera->WorldToScreenPoint(h->transform().TransformPoint({0.53f, 4.06f, 0.0f}));
        others.push_back({h->ID, std::max(0, static_cast<int>(lo.x) + 1), std::max(0, kHeight - static_cast<int>(hi.y)),
                          std::min(kWidth - 1, static_cast<int>(hi.x) - 1),
                          std::min(kHeight - 1, kHeight - 2 - static_cast<int>(lo.y))});
    }
    std::vector<glm::vec3> colours;
    for (const Liquid* l : source->Liquids())
        if (l->Renderer()) colours.push_back(glm::vec3(l->Renderer()->color()) * 255.0f);
    ASSERT_FALSE(colours.empty());

    // Where each bottle's pour-from-bottom marker has been drawn (nowhere at first).
    std::vector<Rect> markers(sim.Level()->Holders().size(), Rect{0, kWidth, kHeight, -1, -1});
    int moved = 0, stray = 0, streamFrames = 0, liquidSeen = 0;
    bool wasPouring = false;
    for (long frame = 3; frame <= b.Frames(); ++frame) {
        if (frame > 3) {
            while (Engine::Time::frameCount() - offset < frame) {
                const long next = Engine::Time::frameCount() - offset + 1;
                if (next == kArm && b.fromBottom) sim.Level()->Help_Bottom();
                if (next == kTapFrom)
                    sim.Tap(b.source);
                else if (next == kTapTo)
                    sim.Tap(b.receiver);
                else
                    sim.Frame();
            }
        }
        wasPouring = wasPouring || source->IsTransfer;
        const Picture still = Frame("still", frame), pour = Frame("pour", frame);
        ASSERT_FALSE(still.rgb.empty() || pour.rgb.empty()) << "frame " << frame;
        const Engine::DrawList& list = sim.Backend().LastFrame();
        ReferenceCompositor ref(list, kWidth, kHeight);
        // The pour from the bottom takes its markers off every bottle as it starts, where the still
        // board keeps them: their pixels, and the edge they blur, are left out.
        for (const auto& item : list.items)
            for (const Holder* h : sim.Level()->Holders())
                if (item.renderer == h->objActiveBottom && item.sprite)
                    for (float x : {0.0f, 1.0f})
                        for (float y : {0.0f, 1.0f}) {
                            const glm::vec3 at =
                                camera->WorldToScreenPoint(glm::vec3(item.world * glm::vec4(x, y, 0, 1)));
                            Rect& m = markers[static_cast<size_t>(h->ID)];
                            m.x0 = std::min(m.x0, static_cast<int>(at.x) - 2);
                            m.x1 = std::max(m.x1, static_cast<int>(at.x) + 2);
                            m.y0 = std::min(m.y0, kHeight - 3 - static_cast<int>(at.y));
                            m.y1 = std::max(m.y1, kHeight + 1 - static_cast<int>(at.y));
                        }
        auto onMarker = [&](int id, int x, int y) {
            const Rect& m = markers[static_cast<size_t>(id)];
            return x >= m.x0 && x <= m.x1 && y >= m.y0 && y <= m.y1;
        };
        // A pixel of another bottle: inside its glass, or a pixel beside one (the edge's blend).
        auto onGlass = [&](int id, int x, int y) {
            const Holder* h = sim.Level()->Holders()[static_cast<size_t>(id)];
            for (const auto& m : list.masks)
                if (m.mask == h->mask)
                    for (glm::vec2 d :
                         {glm::vec2(0), glm::vec2(-1, 0), glm::vec2(1, 0), glm::vec2(0, -1), glm::vec2(0, 1)})
                        if (ref.Alpha(m.world, *m.sprite, ref.ToWorld(glm::vec2(x, y) + d)) > 0.0f) return true;
            return false;
        };
        for (const Rect& r : others)
            for (int y = r.y0; y <= r.y1; ++y)
                for (int x = r.x0; x <= r.x1; ++x)
                    if (Difference(still.At(x, y), pour.At(x, y)) > 8 && !onMarker(r.id, x, y) && onGlass(r.id, x, y)) {
                        ++moved;
                        if (moved < 6)
                            ADD_FAILURE() << b.name << ": frame " << frame << ", bottle " << r.id << " changes at " << x
                                          << "," << y;
                    }

        // The source's liquid colours, where the still board does not show them.
        std::vector<const Engine::DrawMask*> glasses;
        for (const auto& m : list.masks)
            if (m.mask == source->mask || m.mask == receiver->mask) glasses.push_back(&m);
        // The jet is every segment of the source's stream, its falling front and the splash.
        std::vector<const Engine::SpriteRenderer*> jet{source->_liquidLine, source->_splash};
        if (const PourStream* ps = source->_pourStream) {
            jet.insert(jet.end(), ps->_segments.begin(), ps->_segments.end());
            jet.push_back(ps->_end);
        }
        std::vector<const Engine::DrawItem*> streams;
        for (const auto& item : list.items)
            if (item.renderer && std::find(jet.begin(), jet.end(), item.renderer) != jet.end())
                streams.push_back(&item);
        streamFrames += !streams.empty();
        for (int y = 0; y < kHeight; y += 2)
            for (int x = 0; x < kWidth; x += 2) {
                const glm::ivec3 c = pour.At(x, y);
                bool liquid = false;
                for (const glm::vec3& col : colours)
                    liquid = liquid ||
                             std::max({std::abs(c[0] - col.r), std::abs(c[1] - col.g), std::abs(c[2] - col.b)}) <= 6;
                if (!liquid || Difference(c, still.At(x, y)) <= 8) continue;
                ++liquidSeen;
                bool inside = false;
                for (glm::vec2 d :
                     {glm::vec2(0), glm::vec2(-3, 0), glm::vec2(3, 0), glm::vec2(0, -3), glm::vec2(0, 3)}) {
                    const glm::vec2 world = ref.ToWorld(glm::vec2(x, y) + d);
                    for (const auto* m : glasses) inside = inside || ref.Alpha(m->world, *m->sprite, world) > 0.0f;
                    for (const auto* s : streams) inside = inside || ref.Alpha(s->world, *s->sprite, world) > 0.0f;
                }
                if (!inside && ++stray < 6)
                    ADD_FAILURE() << b.name << ": frame " << frame << ", liquid outside the glass at " << x << "," << y;
            }
    }
    EXPECT_TRUE(wasPouring) << b.name;
    EXPECT_FALSE(sim.Level()->isActiveBottom) << b.name << ": the armed pour from the bottom never ran";
    EXPECT_FALSE(source->IsTransfer) << b.name << ": the source is not home by the last frame";
    // Most of the pour phase.
    EXPECT_GT(streamFrames, PourTiming::Frames(PourTiming::PourSpeed(PourTiming::kTemplateSpeed, b.units)) * 3 / 4)
        << b.name;
    EXPECT_GT(liquidSeen, 1000) << b.name << ": too little of the moving liquid was seen to tell";
    EXPECT_EQ(moved, 0) << b.name;
    EXPECT_EQ(stray, 0) << b.name;
}

// Colours 0 to 10 once each where the sorting allows, so a pixel says whose it is. The boards of
// 10 and 12 stand their rows aligned: into a bottle of the lower row under one of the upper row, the
// pour comes between the rows, and the pour from the bottom hovers between them.
INSTANTIATE_TEST_SUITE_P(
    Boards, PourFrames,
    ::testing::Values(
        Board{"OneRow", "one row", 4, {{0, 0, 1, 1}, {3, 3, 4, 4}, {5, 5, 6}, {}, {7, 8, 9, 10}}, 0, 3, 2},
        Board{"TwoRows",
              "two rows, into the bottom row",
              4,
              {{0, 0, 1, 1}, {3, 3, 4}, {5, 5, 6}, {7, 8}, {9}, {1}, {10, 10}},
              0,
              5,
              2},
        Board{"TenIntoTheLowerRow",
              "ten bottles, from the upper row into the lower row",
              4,
              {{0, 0, 1, 1}, {2, 2}, {3, 3, 4}, {5}, {6, 6}, {7}, {}, {8, 8}, {9}, {10}},
              0,
              6,
              2},
        Board{"TwelveFromTheBottom",
              "twelve bottles, from the bottom into the lower row",
              4,
              {{1, 2, 2}, {3, 3}, {4}, {5, 5}, {6}, {7, 7}, {8}, {9, 9}, {10}, {0, 1}, {3}, {4, 4}},
              0,
              9,
              1,
              true}),
    [](const ::testing::TestParamInfo<Board>& i) { return i.param.id; });

}  // namespace
}  // namespace Vialora::Testing

// What a pour looks like, measured on the game's own draw list over every frame of the pour, from
// the tap to the source's return: the inside of the source's glass is its mask image (read here
// from the file, alpha cut at one half), and each layer is what of its visible block lies inside.
// Each layer keeps its upright area (what it holds) within 5%; the layer being poured holds what
// its shown amount says; while the stream runs the liquid reaches the mouth; the source's glass
// never lies over a bottle beside the receiver; a splash sits where the stream lands.
#include <stb/stb_image.h>

#include <map>

#include "content/art_geometry.h"
#include "core/pour_timing.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/camera.h"
#include "platform/sprite_renderer.h"
#include "presentation/pour_pose.h"
#include "presentation/pour_stream.h"
#include "tests/support/scenario_fixture.h"

namespace Vialora::Testing {
namespace {

struct MaskImage {
    int w = 0, h = 0;
    std::vector<unsigned char> alpha;
    explicit MaskImage(const Engine::Sprite& s) {
        int c = 0;
        unsigned char* px = stbi_load(s.file.string().c_str(), &w, &h, &c, 4);
        if (!px) return;
        alpha.resize(static_cast<size_t>(w) * h);
        for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = px[i * 4 + 3];
        stbi_image_free(px);
    }
    // The top of the cavity (the inside of the mouth), as a share of the image's height from below.
    float TopShare() const {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (alpha[static_cast<size_t>(y) * w + x] >= 128) return 1.0f - (y + 0.5f) / h;
        return 0.0f;
    }
    // Inside the glass at a point of the mask's unit quad.
    bool Inside(glm::vec2 q) const {
        if (q.x < 0 || q.y < 0 || q.x >= 1 || q.y >= 1) return false;
        const int x = static_cast<int>(q.x * w), y = static_cast<int>((1 - q.y) * h);
        return alpha[static_cast<size_t>(y) * w + x] >= 128;
    }
};

// World area of each of the source's layers in this frame's draw list, counted over the pixels of
// the mask image (a pixel belongs to the block drawn last over its centre), and how far below the inside
// of the mouth the liquid reaches, along the bottle.
struct Measure {
    std::map<const Liquid*, float> area;
    float belowMouth = 1e9f;
};

Measure MeasureFrame(const Engine::DrawList& list, Holder& h, const MaskImage& image) {
    const Engine::DrawMask* mask = nullptr;
    for (const auto& m : list.masks)
        if (m.mask == h.mask) mask = &m;
    Measure out;
    if (!mask) return out;
    std::vector<std::pair<const Liquid*, glm::mat4>> blocks;
    for (const auto& item : list.items) {
        for (const Liquid* l : h.Liquids())
            if (item.renderer == l->_renderer || item.renderer == l->_surfaceDeepRenderer ||
                item.renderer == l->_surfaceRenderer)
                blocks.emplace_back(l, glm::inverse(item.world));
    }
    const glm::mat4& w = mask->world;
    const float pixelArea = std::abs(w[0][0] * w[1][1] - w[0][1] * w[1][0]) / (static_cast<float>(image.w) * image.h);
    const float height = glm::length(glm::vec2(w[1]));  // the image's height in world units
    const float mouth = image.TopShare();
    for (int y = 0; y < image.h; ++y)
        for (int x = 0; x < image.w; ++x) {
            if (image.alpha[static_cast<size_t>(y) * image.w + x] < 128) continue;
            const glm::vec2 q((x + 0.5f) / image.w, 1.0f - (y + 0.5f) / image.h);
            const glm::vec4 p = w * glm::vec4(q, 0, 1);
            // The block drawn last over the pixel is the one seen there.
            const Liquid* seen = nullptr;
            for (const auto& [l, inv] : blocks) {
                const glm::vec2 b(inv * p);
                if (b.x >= 0 && b.y >= 0 && b.x <= 1 && b.y <= 1) seen = l;
            }
            if (!seen) continue;
            out.area[seen] += pixelArea;
            out.belowMouth = std::min(out.belowMouth, (mouth - q.y) * height);
        }
    return out;
}

// Cells of the source's glass (its mask, every other pixel) that lie inside the glass of a bottle
// other than the receiver.
int OverNeighbours(const Engine::DrawList& list, const Holder& source, const Holder& receiver, const MaskImage& image) {
    const Engine::DrawMask* own = nullptr;
    std::vector<glm::mat4> others;
    for (const auto& m : list.masks) {
        if (m.mask == source.mask)
            own = &m;
        else if (m.mask != receiver.mask)
            others.push_back(glm::inverse(m.world));
    }
    if (!own) return 0;
    int over = 0;
    for (int y = 0; y < image.h; y += 2)
        for (int x = 0; x < image.w; x += 2) {
            if (image.alpha[static_cast<size_t>(y) * image.w + x] < 128) continue;
            const glm::vec4 p = own->world * glm::vec4((x + 0.5f) / image.w, 1.0f - (y + 0.5f) / image.h, 0, 1);
            for (const glm::mat4& inv : others)
                if (image.Inside(glm::vec2(inv * p))) {
                    ++over;
                    break;
                }
        }
    return over;
}

struct PourCase {
    const char* name;
    int capacity;
    std::vector<std::vector<int>> columns;
    int source, receiver;
};

class PourPicture : public Scenario, public ::testing::WithParamInterface<PourCase> {};

TEST_P(PourPicture, LayersKeepTheirAreaAndTheLiquidReachesTheMouth) {
    const PourCase& c = GetParam();
    Play(MakeLevel(60, c.capacity, c.columns));
    sim->Frames(2);
    Holder& source = bottle(c.source);
    ASSERT_TRUE(source.mask && source.mask->sprite());
    const MaskImage image(*source.mask->sprite());
    ASSERT_FALSE(image.alpha.empty());

    // Upright areas, per unit of each layer.
    Measure rest = MeasureFrame(sim->Backend().LastFrame(), source, image);
    std::map<const Liquid*, float> perUnit;
    for (const Liquid* l : source.Liquids()) {
        ASSERT_GT(rest.area[l], 0.0f);
        perUnit[l] = rest.area[l] / static_cast<float>(l->ValueReal());
    }
    const Liquid* top = source.TopLiquid();
    const int topStart = top->ValueReal();

    Tap(c.source);
    Tap(c.receiver);
    int frames = 0, streamFrames = 0, tilted = 0;
    float worst = 0.0f;
    while (source.IsTransfer && frames < 600) {
        sim->Frame();
        ++frames;
        const bool streaming = source._liquidLine && source._liquidLine->gameObject().activeInHierarchy();
        const Measure m = MeasureFrame(sim->Backend().LastFrame(), source, image);
        tilted += std::abs(source.transform().EulerAngles().z) > 1.0f;
        const int over = OverNeighbours(sim->Backend().LastFrame(), source, bottle(c.receiver), image);
        EXPECT_EQ(over, 0) << c.name << ": frame " << frames << ", the source lies over a bottle beside the receiver";
        for (const Liquid* l : source.Liquids()) {
            if (!perUnit.count(l)) continue;
            const bool pouring = l == top && l->_surfaceDeepRenderer->gameObject().activeSelf();
            const float shown = pouring ? l->ValueRenderer() : static_cast<float>(l->ValueReal());
            if (shown < 0.25f) continue;  // the last sliver of a layer poured out: its 5% is below a sample
            const float expected = perUnit[l] * shown;
            const float error = std::abs(m.area.count(l) ? m.area.at(l) / expected - 1.0f : 1.0f);
            worst = std::max(worst, error);
            EXPECT_LE(error, 0.05f) << c.name << ": frame " << frames << ", layer of colour " << l->GroupId()
                                    << " shows " << (m.area.count(l) ? m.area.at(l) : 0.0f) << " for " << expected;
        }
        // The splash sits on the receiver's liquid once the stream has landed there, and only then.
        ASSERT_NE(source._splash, nullptr);
        const bool landed = streaming && source._pourStream->Front() >= 1.0f;
        EXPECT_EQ(source._splash->gameObject().activeInHierarchy(), landed) << c.name << ": frame " << frames;
        if (landed) {
            float shown = 0.0f;
            for (const Liquid* l : bottle(c.receiver).Liquids())
                shown += l->_renderer->gameObject().activeSelf() ? l->ValueReal() : l->ValueRenderer();
            const Holder& r = bottle(c.receiver);
            const float surface = r.transform().Position().y + shown * r._unitSizeWater * r.transform().LocalScale().y;
            EXPECT_NEAR(source._splash->transform().Position().y, surface, 0.02f) << c.name << ": frame " << frames;
        }
        if (streaming && top->ValueRenderer() > 0.3f) {
            ++streamFrames;
            EXPECT_LE(m.belowMouth, 0.15f)
                << c.name << ": frame " << frames << ", the stream leaves an empty neck: liquid ends " << m.belowMouth
                << " below the mouth";
        }
    }
    EXPECT_FALSE(source.IsTransfer) << c.name;
    EXPECT_GT(tilted, 30) << c.name;
    // Half the pour phase at least (the stream runs while most of the layer is still shown).
    EXPECT_GT(streamFrames, PourTiming::Frames(PourTiming::PourSpeed(source._speed, topStart)) / 2) << c.name;
    RecordProperty("worst_area_error", std::to_string(worst));
}

INSTANTIATE_TEST_SUITE_P(
    Boards, PourPicture,
    ::testing::Values(
        PourCase{"one row, capacity 4", 4, {{0, 0, 1, 1}, {3, 3, 4, 4}, {5, 5, 6}, {}, {7, 8, 9, 10}}, 0, 3},
        PourCase{"capacity 3, to the left", 3, {{}, {2, 2, 2}, {4, 5, 5}}, 2, 0},
        PourCase{"two rows, capacity 6",
                 6,
                 {{0, 0, 1, 1, 1, 2},
                  {3, 3, 3, 4, 4, 4},
                  {5, 5, 6, 6},
                  {7, 7, 7, 8},
                  {9, 9, 9, 10, 10, 10},
                  {},
                  {1, 1, 1, 0},
                  {6, 6, 5, 5}},
                 0,
                 5}),
    [](const ::testing::TestParamInfo<PourCase>& i) { return "Board" + std::to_string(i.index); });

// The whole glass of every bottle in this frame (its mask image down to the faintest edge), with
// its world box, for telling whether one bottle is drawn over another.
struct Glass {
    const Holder* holder = nullptr;
    glm::mat4 world{1.0f}, inverse{1.0f};
    glm::vec2 lo{1e9f}, hi{-1e9f};
};

std::vector<Glass> Glasses(const Engine::DrawList& list, const std::vector<Holder*>& holders) {
    std::vector<Glass> out;
    for (const auto& m : list.masks)
        for (const Holder* h : holders)
            if (m.mask == h->mask) {
                Glass g{h, m.world, glm::inverse(m.world)};
                for (float x : {0.0f, 1.0f})
                    for (float y : {0.0f, 1.0f}) {
                        const glm::vec2 p(m.world * glm::vec4(x, y, 0, 1));
                        g.lo = glm::min(g.lo, p);
                        g.hi = glm::max(g.hi, p);
                    }
                out.push_back(g);
            }
    return out;
}

constexpr unsigned char kGlassAlpha = 3;

// Samples (every third pixel) of the glass of `a` that lie on the glass of `b`.
int Covered(const Glass& a, const Glass& b, const MaskImage& image) {
    if (a.hi.x < b.lo.x || b.hi.x < a.lo.x || a.hi.y < b.lo.y || b.hi.y < a.lo.y) return 0;
    int over = 0;
    for (int y = 0; y < image.h; y += 3)
        for (int x = 0; x < image.w; x += 3) {
            if (image.alpha[static_cast<size_t>(y) * image.w + x] < kGlassAlpha) continue;
            const glm::vec4 p = a.world * glm::vec4((x + 0.5f) / image.w, 1.0f - (y + 0.5f) / image.h, 0, 1);
            const glm::vec2 q(b.inverse * p);
            if (q.x < 0 || q.y < 0 || q.x >= 1 || q.y >= 1) continue;
            const int bx = static_cast<int>(q.x * image.w), by = static_cast<int>((1 - q.y) * image.h);
            over += image.alpha[static_cast<size_t>(by) * image.w + bx] >= kGlassAlpha;
        }
    return over;
}

// Points of the line from a stream's mouth to where it lands that lie on the glass of `b` (the jet
// bends only near the spout).
int StreamOver(glm::vec2 mouth, glm::vec2 landing, const Glass& b, const MaskImage& image) {
    int over = 0;
    for (int i = 0; i <= 50; ++i) {
        const glm::vec2 p = mouth + (landing - mouth) * (static_cast<float>(i) / 50.0f);
        const glm::vec2 q(b.inverse * glm::vec4(p, 0, 1));
        if (q.x < 0 || q.y < 0 || q.x >= 1 || q.y >= 1) continue;
        const int bx = static_cast<int>(q.x * image.w), by = static_cast<int>((1 - q.y) * image.h);
        over += image.alpha[static_cast<size_t>(by) * image.w + bx] >= kGlassAlpha;
    }
    return over;
}

struct Pour {
    int source, receiver;
    int afterFrames;  // frames after the previous pour's taps
};

// A second source tapped three fifths of a one-unit pour after the first: at any pace the two
// pours overlap for the last two fifths of it, less what their trips differ.
const int kSecondTap = PourTiming::Frames(PourTiming::PourSpeed(PourTiming::kTemplateSpeed, 1)) * 3 / 5;

struct PoseCase {
    const char* name;
    int capacity;
    std::vector<std::vector<int>> columns;
    std::vector<Pour> pours;
    bool fromBothSides = false;  // the two streams run at once from both sides of the receiver
    bool fromBottom = false;     // the pours are from the bottom (the booster armed before each)
};

void PrintTo(const PoseCase& c, std::ostream* os) { *os << c.name; }

class PourPoses : public Scenario, public ::testing::WithParamInterface<PoseCase> {};

// Over every frame from the first tap until every source is home: no source's glass lies on a
// bottle other than its receiver, and no two sources' glasses lie on each other.
TEST_P(PourPoses, NoSourceCoversAnotherBottle) {
    const PoseCase& c = GetParam();
    Play(MakeLevel(60, c.capacity, c.columns));
    sim->Frames(2);
    const MaskImage image(*bottle(0).mask->sprite());
    ASSERT_FALSE(image.alpha.empty());
    const std::vector<Holder*>& all = lm().Holders();

    std::vector<std::pair<const Holder*, const Holder*>> pours;  // source, receiver
    int frames = 0, worst = 0, bothSides = 0;
    float leastOnScreen = 1.0f;
    const Engine::Camera& cam = *lm()._camera;
    const glm::vec2 view{cam.orthographicSize() * cam.aspect(), cam.orthographicSize()};
    const glm::vec2 viewAt(cam.transform().Position());
    // The share of the glass's samples (every third pixel) inside the view.
    auto onScreen = [&](const Glass& g) {
        int inside = 0, all = 0;
        for (int y = 0; y < image.h; y += 3)
            for (int x = 0; x < image.w; x += 3) {
                if (image.alpha[static_cast<size_t>(y) * image.w + x] < kGlassAlpha) continue;
                const glm::vec2 p(g.world * glm::vec4((x + 0.5f) / image.w, 1.0f - (y + 0.5f) / image.h, 0, 1));
                ++all;
                inside += std::fabs(p.x - viewAt.x) <= view.x && std::fabs(p.y - viewAt.y) <= view.y;
            }
        return all ? static_cast<float>(inside) / static_cast<float>(all) : 0.0f;
    };
    auto check = [&] {
        int left = 0, right = 0;
        for (const auto& [src, rcv] : pours)
            if (src->_liquidLine && src->_liquidLine->gameObject().activeInHierarchy())
                ++(src->transform().Position().x < rcv->transform().Position().x ? left : right);
        bothSides += left > 0 && right > 0;
        const std::vector<Glass> glasses = Glasses(sim->Backend().LastFrame(), all);
        for (const auto& [src, rcv] : pours) {
            if (!src->IsTransfer) continue;
            const Glass* mine = nullptr;
            for (const Glass& g : glasses)
                if (g.holder == src) mine = &g;
            ASSERT_NE(mine, nullptr);
            const float shown = onScreen(*mine);
            leastOnScreen = std::min(leastOnScreen, shown);
            EXPECT_GE(shown, 0.995f) << c.name << ": frame " << frames << ", only " << shown * 100 << "% of bottle "
                                     << src->ID << " is on screen";
            const PourStream* stream = src->_pourStream;
            const bool streaming = stream && stream->Receiver() == rcv;
            for (const Glass& g : glasses) {
                if (g.holder == src || g.holder == rcv) continue;
                const int over = Covered(*mine, g, image);
                worst = std::max(worst, over);
                EXPECT_EQ(over, 0) << c.name << ": frame " << frames << ", bottle " << src->ID << " (pouring into "
                                   << rcv->ID << ") lies over bottle " << g.holder->ID;
                if (streaming) {
                    EXPECT_EQ(StreamOver(stream->Mouth(), stream->Landing(), g, image), 0)
                        << c.name << ": frame " << frames << ", the stream of bottle " << src->ID
                        << " falls through bottle " << g.holder->ID;
                }
            }
        }
    };
    for (const Pour& p : c.pours) {
        for (int i = 0; i < p.afterFrames; ++i) {
            sim->Frame();
            ++frames;
            check();
        }
        if (c.fromBottom) lm().Help_Bottom();
        Tap(p.source);
        Tap(p.receiver);
        pours.emplace_back(&bottle(p.source), &bottle(p.receiver));
        EXPECT_TRUE(bottle(p.source).IsTransfer) << c.name << ": bottle " << p.source << " does not pour";
    }
    auto anyPouring = [&] {
        for (const auto& pr : pours)
            if (pr.first->IsTransfer) return true;
        return false;
    };
    while (anyPouring() && frames < 1500) {
        sim->Frame();
        ++frames;
        check();
    }
    EXPECT_FALSE(anyPouring()) << c.name;
    RecordProperty("worst_covered_samples", std::to_string(worst));
    RecordProperty("least_on_screen", std::to_string(leastOnScreen));
    if (c.fromBothSides) {
        EXPECT_GT(bothSides, PourTiming::Frames(PourTiming::PourSpeed(bottle(c.pours[0].source)._speed, 1)) / 5)
            << c.name << ": the two streams never ran at once from both sides";
        RecordProperty("both_sides_frames", std::to_string(bothSides));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boards, PourPoses,
    ::testing::Values(
        // One row: the far ends, a near receiver, and pours to both sides.
        PoseCase{"one row, capacity 4, end to end", 4, {{0, 1, 1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 1}}, {{0, 4, 0}}},
        PoseCase{"one row, capacity 5, next door", 5, {{2}, {3, 3}, {0, 1, 1}, {1}, {4}, {5, 5}}, {{2, 3, 0}}},
        // Three bottles: the camera fits the row's width, and the table's pose rises above it.
        PoseCase{"one row, capacity 3, to the left", 3, {{1}, {2, 2}, {0, 0, 1}}, {{2, 0, 0}}},
        // Two rows, staggered (4 over 3): into the top row, and into the bottom row under a gap.
        PoseCase{"two rows, capacity 3, top row", 3, {{1, 1}, {2, 2, 3}, {0, 1}, {4, 4}, {5}, {6}, {0}}, {{0, 2, 0}}},
        PoseCase{"two rows, capacity 6, into the bottom row",
                 6,
                 {{1, 1, 1, 2}, {3, 3}, {4, 4, 4, 0}, {5}, {6, 6}, {2, 2}, {7, 7, 7}},
                 {{0, 5, 0}}},
        // Two rows of equal length (4 over 4): the bottom row stands under the top row's bottles.
        PoseCase{"two rows aligned, capacity 5, into the bottom row",
                 5,
                 {{1, 1, 2}, {3, 3}, {4, 4, 4}, {5, 5}, {6}, {2}, {7}, {8, 8}},
                 {{0, 5, 0}}},
        // Two and three sources into one receiver, one after the other.
        PoseCase{"two sources into one, from one side",
                 6,
                 {{0, 0}, {1, 1}, {2, 2}, {3}, {4, 1}, {5, 1}},
                 {{4, 1, 0}, {5, 1, 20}}},
        PoseCase{"two rows, from the bottom row into the top row",
                 4,
                 {{1, 1}, {2, 2}, {0, 3}, {4}, {5, 3, 3}, {6}, {7}},
                 {{4, 2, 0}}},
        // Larger boards: the lower row's bottle rises through the upper row's gap, straight up where
        // the rows are staggered (5 over 4) and after a step aside where they are aligned (5 over 5).
        PoseCase{"two rows of 5 over 4, from the bottom row into the top row",
                 4,
                 {{1, 1}, {2, 2}, {3}, {4, 4}, {}, {5, 5}, {6, 4, 4}, {7}, {8}},
                 {{6, 3, 0}}},
        PoseCase{"two rows aligned 5 over 5, from the bottom row into the top row",
                 4,
                 {{1, 1}, {2, 2}, {3}, {4, 4}, {}, {5, 5}, {6, 6}, {7, 4, 4}, {8}, {9}},
                 {{7, 3, 0}, {0, 4, 10}}},
        // Into the lower row under a bottle of the upper row: from above that row the stream would
        // fall through it, so the pour runs between the rows.
        PoseCase{"two rows aligned 5 over 5, into the bottom row under another bottle",
                 4,
                 {{1, 1, 2}, {2, 2, 3}, {3, 3}, {}, {5, 5, 5, 1}, {6, 6, 6}, {}, {1, 8, 8}, {9}, {4, 4}},
                 {{0, 6, 0}}},
        // The same with the source's last layer, which the table pours at its steepest.
        PoseCase{"two rows aligned 5 over 5, the last layer into the bottom row under another bottle",
                 4,
                 {{1, 1, 2}, {2, 2, 3}, {3, 3}, {}, {5}, {6, 6, 6}, {}, {1, 8, 8}, {9}, {4, 4}},
                 {{4, 6, 0}}},
        PoseCase{"two sources into one, in the middle",
                 5,
                 {{6}, {2, 2}, {7}, {1}, {3, 1}, {4, 1}},
                 {{4, 3, 0}, {5, 3, kSecondTap}}},
        PoseCase{"two full sources into one, from both sides",
                 6,
                 {{6}, {2, 2}, {4, 4, 4, 1}, {1}, {3, 3, 3, 1}, {7}},
                 {{4, 3, 0}, {2, 3, kSecondTap}},
                 true},
        PoseCase{"three sources into one",
                 6,
                 {{1}, {2, 2}, {3, 1}, {4, 1}, {5, 1}, {6}},
                 {{2, 0, 0}, {3, 0, 15}, {4, 0, 15}}},
        // From the bottom: on one row, and from the lower row into the upper.
        PoseCase{"one row, from the bottom", 5, {{1, 2, 2}, {2}, {3, 3}, {4, 1}}, {{0, 3, 0}}, false, true},
        PoseCase{"two rows, from the bottom into the top row",
                 4,
                 {{1, 1}, {2, 2}, {3}, {4}, {5, 5}, {3, 2, 2}, {7}, {8}},
                 {{5, 2, 0}},
                 false,
                 true}),
    [](const ::testing::TestParamInfo<PoseCase>& i) { return "Board" + std::to_string(i.index); });

// The glass the pours keep clear is at least each skin's real outline and not much more: a shape
// that fell short would let glasses touch, one far too wide would lift pours for nothing.
TEST(GlassShapes, CoverEachSkinsOutlineClosely) {
    for (int skin = 0; skin < Content::kSkinCount; ++skin) {
        const Content::BottleGeometry& real = Content::Skin(skin);
        const GlassShape& used = GlassOfSkin(skin);
        EXPECT_NEAR(used.bottom, real.Shape().BottomY(), 0.005f) << "skin " << skin;
        EXPECT_NEAR(used.top, real.Shape().TopY(), 0.005f) << "skin " << skin;
        EXPECT_NEAR(used.mouth, real.MouthHalfWidth(), 0.005f) << "skin " << skin;
        float widest = 0.0f;
        for (float y = real.Shape().BottomY(); y <= real.Shape().TopY(); y += 0.005f) {
            const float r = real.OuterHalfWidth(y), u = used.HalfWidth(y);
            EXPECT_GE(u + 1e-4f, r) << "skin " << skin << " at y " << y;
            widest = std::max(widest, u - r);
        }
        EXPECT_LE(widest, 0.26f) << "skin " << skin;
    }
}

}  // namespace
}  // namespace Vialora::Testing

// The stream, the ripple and the surfaces of a pour, read from the game's own draw list in every
// frame of the pour: the jet leaves the spout and ends on the receiving liquid (inside its mouth),
// never widens as it falls, has a falling round front when it starts and is gone the frame the
// pour lands; the receiver's liquid ripples while the stream lands and lies flat again soon after;
// the surfaces hidden for the pour come back without a jump.
#include "presentation/pour_stream.h"

#include <glm/geometric.hpp>

#include "core/level_manager.h"
#include "core/pour_timing.h"
#include "core/resource_manager.h"
#include "economy/game_config.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/sprite_renderer.h"
#include "presentation/surface.h"
#include "presentation/surface_ripple.h"
#include "tests/support/scenario_fixture.h"

namespace Vialora::Testing {
namespace {

struct StreamPieces {
    std::vector<glm::mat4> segments;  // in chain order, from the spout
    const Engine::DrawItem* end = nullptr;
    int count = 0;  // every drawn piece of this stream
};

StreamPieces StreamOf(const Engine::DrawList& list, const Holder& source) {
    StreamPieces out;
    const PourStream& s = *source._pourStream;
    std::vector<const Engine::DrawItem*> bySegment(s._segments.size(), nullptr);
    for (const auto& item : list.items) {
        for (size_t i = 0; i < s._segments.size(); ++i)
            if (item.renderer == s._segments[i]) {
                bySegment[i] = &item;
                ++out.count;
            }
        if (item.renderer == s._end) {
            out.end = &item;
            ++out.count;
        }
    }
    for (const auto* item : bySegment)
        if (item) out.segments.push_back(item->world);
    return out;
}

glm::vec2 At(const glm::mat4& world, float qx, float qy) { return glm::vec2(world * glm::vec4(qx, qy, 0, 1)); }
float WidthOf(const glm::mat4& world) { return glm::length(glm::vec2(world[0])); }

// The top of the receiver's liquid as a player sees it in this frame, at the board's size.
float ShownTop(const Holder& h) {
    float shown = 0.0f;
    for (const Liquid* l : h.Liquids())
        shown += l->_renderer->gameObject().activeSelf() ? l->ValueReal() : l->ValueRenderer();
    return h.transform().Position().y + shown * h._unitSizeWater * h.transform().LocalScale().y;
}

struct StreamCase {
    const char* name;
    int capacity;
    std::vector<std::vector<int>> columns;
    int source, receiver;
    bool fromBottom;
};

class PourStreamFrames : public Scenario, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(PourStreamFrames, RunsFromTheSpoutOntoTheReceivingLiquidAndBreaksOffWhenThePourLands) {
    const StreamCase& c = GetParam();
    Play(MakeLevel(60, c.capacity, c.columns));
    sim->Frames(2);
    Holder& source = bottle(c.source);
    Holder& receiver = bottle(c.receiver);
    ASSERT_NE(source._pourStream, nullptr);
    const int receiverStart = receiver.CurrentTotal();
    if (c.fromBottom) lm().Help_Bottom();
    Tap(c.source);
    Tap(c.receiver);

    int frames = 0, running = 0, falling = 0, afterLanding = 0;
    float lastFront = -1.0f;
    bool landed = false;
    while (source.IsTransfer && frames < 900) {
        sim->Frame();
        ++frames;
        const StreamPieces s = StreamOf(sim->Backend().LastFrame(), source);
        const std::string at = std::string(c.name) + ": frame " + std::to_string(frames);
        if (receiver.CurrentTotal() != receiverStart) landed = true;
        if (landed || !source._pourStream->IsRunning()) {
            EXPECT_EQ(s.count, 0) << at << ": a stream is drawn while no pour runs";
            afterLanding += landed;
            continue;
        }
        ++running;
        ASSERT_EQ(s.segments.size(), static_cast<size_t>(PourStream::kSegments)) << at;
        ASSERT_NE(s.end, nullptr) << at;

        // It leaves from the spout the pour uses.
        const bool right = receiver.transform().Position().x > source.transform().Position().x;
        const Engine::Transform* spout = c.fromBottom ? source._bottomSideDeliverPoint
                                         : right      ? source._rightSideDeliverPoint
                                                      : source._leftSideDeliverPoint;
        EXPECT_LT(glm::distance(At(s.segments.front(), 0.5f, 1.0f), glm::vec2(spout->Position())), 1e-3f)
            << at << ": the stream does not start at the spout";

        // One unbroken chain: each piece starts where the one before it ends.
        for (size_t i = 1; i < s.segments.size(); ++i) {
            const glm::vec2 top = At(s.segments[i], 0.5f, 1.0f);
            const glm::vec2 a = At(s.segments[i - 1], 0.5f, 1.0f), b = At(s.segments[i - 1], 0.5f, 0.0f);
            const float along = glm::dot(top - a, glm::normalize(b - a + glm::vec2(1e-9f)));
            EXPECT_LT(glm::length(top - a - along * glm::normalize(b - a + glm::vec2(1e-9f))), 1e-3f) << at;
            EXPECT_LE(along, glm::distance(a, b) + 1e-4f) << at << ": a gap opens at piece " << i;
            // Thinner or as thick as the piece above it, never thicker.
            EXPECT_LE(WidthOf(s.segments[i]), WidthOf(s.segments[i - 1]) + 1e-5f)
                << at << ": the stream widens at piece " << i;
        }
        const glm::vec2 end = At(s.end->world, 0.5f, 0.5f);
        EXPECT_NEAR(WidthOf(s.end->world), WidthOf(s.segments.back()), 0.01f) << at << ": the front is not round";
        if (source._pourStream->Front() < 1.0f) {
            // The front is still falling: above the liquid, and further along every frame.
            ++falling;
            EXPECT_GT(end.y, ShownTop(receiver) - 1e-3f) << at;
            EXPECT_GT(source._pourStream->Front(), lastFront) << at << ": the front does not fall";
            lastFront = source._pourStream->Front();
        } else {
            EXPECT_LT(WidthOf(s.segments.back()), WidthOf(s.segments.front()) * 0.75f) << at << ": no taper";
            EXPECT_NEAR(end.y, ShownTop(receiver), 0.01f) << at << ": the stream does not end on the liquid";
            EXPECT_LE(std::abs(end.x - receiver.transform().Position().x), 0.15f)
                << at << ": the stream lands outside the receiver's mouth";
        }
    }
    EXPECT_FALSE(source.IsTransfer) << c.name;
    EXPECT_TRUE(landed) << c.name;
    EXPECT_GT(running, PourTiming::Frames(PourTiming::PourSpeed(source._speed, 2)) * 5 / 12) << c.name;
    // The front takes a few frames to fall, a sixth of a second at most.
    EXPECT_GE(falling, 2) << c.name;
    EXPECT_LE(falling, 10) << c.name;
    EXPECT_GT(afterLanding, 5) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Boards, PourStreamFrames,
    ::testing::Values(
        StreamCase{"to the right, into an empty bottle", 4, {{0, 0, 1, 1}, {3, 3, 4, 4}, {5, 5, 6}, {}}, 0, 3, false},
        StreamCase{"to the left, onto liquid", 3, {{2}, {5, 2, 2}, {4, 5, 5}}, 1, 0, false},
        StreamCase{"two rows, capacity 6",
                   6,
                   {{0, 0, 1, 1, 1, 2}, {3, 3, 3, 4, 4, 4}, {5, 5, 6, 6}, {7, 7, 7, 8}, {9, 9, 9, 10, 10, 10}, {}},
                   0,
                   5,
                   false},
        StreamCase{"from the bottom", 4, {{5, 5, 1}, {5, 5}, {1, 1, 1}, {2, 2, 2, 2}}, 0, 1, true}),
    [](const ::testing::TestParamInfo<StreamCase>& i) { return "Board" + std::to_string(i.index); });

const Engine::DrawItem* ItemOf(const Engine::DrawList& list, const Engine::SpriteRenderer* r) {
    for (const auto& item : list.items)
        if (item.renderer == r) return &item;
    return nullptr;
}

// Bottle 0 pours its top two units onto the two of the same colour in bottle 1. The receiver's
// liquid ripples (in its own colour, on its shown top, the crests moving) while the stream lands, and
// is flat within half a second of the landing, for good. Both top surfaces, hidden for the pour,
// fade in from faint to exactly their colour instead of appearing whole.
TEST_F(Scenario, TheReceiverRipplesWhileTheStreamLandsAndBothSurfacesComeBackWithoutAJump) {
    Play(MakeLevel(61, 4, {{0, 0, 1, 1}, {1, 1}, {3, 3, 4, 4}, {}}));
    sim->Frames(2);
    Holder& source = bottle(0);
    Holder& receiver = bottle(1);
    ASSERT_NE(receiver._ripple, nullptr);
    Tap(0);
    Tap(1);

    int rippling = 0, sinceLanding = -1, flatAfter = -1, moved = 0;
    float lastX = 0.0f;
    std::vector<float> receiverAlpha, sourceAlpha;
    for (int frame = 0; frame < 900 && (source.IsTransfer || sourceAlpha.size() < 30); ++frame) {
        sim->Frame();
        const Engine::DrawList& list = sim->Backend().LastFrame();
        const Engine::DrawItem* wave = ItemOf(list, receiver._ripple->_wave);
        const bool landed = receiver.CurrentTotal() == 4;
        if (!landed && source._pourStream->IsRunning() && source._pourStream->Front() >= 1.0f) {
            ASSERT_NE(wave, nullptr) << "frame " << frame << ": no ripple under a landed stream";
            ++rippling;
            EXPECT_EQ(wave->color, receiver.TopLiquid()->Renderer()->color());
            EXPECT_EQ(wave->mask >= 0, true) << "the ripple is not trimmed by the glass";
            EXPECT_NEAR(At(wave->world, 0.5f, 8.0f / 24.0f).y, ShownTop(receiver), 1e-3f);
            const float x = At(wave->world, 0.5f, 0.0f).x;
            moved += rippling > 1 && std::abs(x - lastX) > 1e-4f;
            lastX = x;
        }
        if (landed) {
            ++sinceLanding;
            if (!wave && flatAfter < 0) flatAfter = sinceLanding;
            if (flatAfter >= 0) {
                EXPECT_EQ(wave, nullptr) << "frame " << frame << ": the ripple comes back";
            }
            const auto* top = ItemOf(list, receiver._surface->_surface);
            if (top && receiverAlpha.size() < 30) receiverAlpha.push_back(top->color.a);
        }
        if (!source.IsTransfer) {
            if (const auto* top = ItemOf(list, source._surface->_surface)) sourceAlpha.push_back(top->color.a);
        }
    }
    // All the pour phase but the frames the front takes to fall.
    EXPECT_GT(rippling, PourTiming::Frames(PourTiming::PourSpeed(source._speed, 2)) * 2 / 3);
    EXPECT_GT(moved, rippling / 2) << "the crests stand still";
    ASSERT_GE(flatAfter, 0) << "the ripple never settles";
    EXPECT_LE(flatAfter, 30);
    EXPECT_EQ(receiver._ripple->Amplitude(), 0.0f);

    for (auto* alphas : {&receiverAlpha, &sourceAlpha}) {
        ASSERT_GE(alphas->size(), 20u);
        EXPECT_LT(alphas->front(), 0.5f) << "a surface appears whole in one frame";
        for (size_t i = 1; i < alphas->size(); ++i) EXPECT_GE((*alphas)[i], (*alphas)[i - 1]);
        EXPECT_EQ(alphas->back(), 1.0f);
    }
    // And at rest each is drawn exactly as a surface that never faded.
    EXPECT_EQ(ItemOf(sim->Backend().LastFrame(), source._surface->_surface)->color,
              ResourceManager::ColorOf(source.TopLiquid()->GroupId()));
    EXPECT_EQ(source._surface->_surface->transform().LocalScale(), glm::vec3(1.0f));
}

// The width at the spout while the stream runs steadily, for a pour from `source` into `receiver`.
float MouthWidthOfPour(Sim::SimDriver& sim, int source, int receiver) {
    Holder& s = *sim.Bottle(source);
    sim.Tap(source);
    sim.Tap(receiver);
    float width = 0.0f;
    for (int frame = 0; frame < 600 && (frame < 5 || s.IsTransfer); ++frame) {
        sim.Frame();
        const StreamPieces pieces = StreamOf(sim.Backend().LastFrame(), s);
        if (s._pourStream->IsRunning() && s._pourStream->Front() >= 1.0f && !pieces.segments.empty())
            width = WidthOf(pieces.segments.front());
    }
    return width;
}

// A layer of three units with room for one in the receiver pours a third as fast as a one-unit
// layer into an empty bottle (the pour phase lasts as long either way): its stream is thinner.
TEST_F(Scenario, TheStreamIsThinnerForASlowerFlow) {
    Play(MakeLevel(60, 4, {{2, 1, 1, 1}, {3, 3, 1}, {4}, {}}));
    sim->Frames(2);
    const float slow = MouthWidthOfPour(*sim, 0, 1);
    Settle();
    const float fast = MouthWidthOfPour(*sim, 2, 3);
    ASSERT_GT(slow, 0.0f);
    EXPECT_LT(slow, fast * 0.8f);
}

// The colour-blind switch in the middle of a pour recolours the stream, its splash and the
// receiving layer's ripple at once, with the layers.
TEST_F(Scenario, TheColourBlindSwitchMidPourRecoloursTheStreamAndTheRipple) {
    Play(MakeLevel(63, 4, {{0, 0, 1, 1}, {1, 1}, {3, 3, 4, 4}, {}}));
    Tap(0);
    Tap(1);
    ASSERT_GT(
        FramesUntil([&] { return bottle(0)._pourStream->Front() >= 1.0f && bottle(1)._ripple->Amplitude() > 0.5f; }),
        0);
    const bool was = GameConfig::BLIND_MODE();
    GameConfig::SetBLIND_MODE(!was);
    lm().UpdateColorMode();
    sim->Frame();
    const glm::vec4 colour = ResourceManager::ColorOf(1);
    const Engine::DrawList& list = sim->Backend().LastFrame();
    const StreamPieces s = StreamOf(list, bottle(0));
    ASSERT_FALSE(s.segments.empty());
    for (const auto& item : list.items) {
        if (item.renderer == bottle(0)._pourStream->_segments[0] || item.renderer == bottle(0)._pourStream->_end ||
            item.renderer == bottle(0)._splash || item.renderer == bottle(1)._ripple->_wave) {
            EXPECT_EQ(item.color, colour) << item.renderer->gameObject().name();
        }
    }
    GameConfig::SetBLIND_MODE(was);
}

}  // namespace
}  // namespace Vialora::Testing

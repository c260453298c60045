// The celebration of a completed bottle, on the real game scene: it appears 0.1 s after the pour
// that completes the bottle, over the bottle, above everything on the board, and hides itself a
// second later; a later completion draws over an earlier one and reuses a hidden effect.
#include "presentation/full_bottle_effect.h"

#include "platform/backend/headless/headless_backend.h"
#include "platform/particle_system.h"
#include "platform/runtime.h"
#include "platform/sorting_layer.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"
#include "tests/support/scenario_fixture.h"

namespace Vialora::Testing {
namespace {

using FullBottleEffectScene = Scenario;

FullBottleEffects* Effects() {
    Engine::GameObject* root = Engine::Runtime::Get().ActiveScene().FindRoot("FullBottleEffects");
    return root ? root->GetComponent<FullBottleEffects>() : nullptr;
}

std::vector<FullBottleEffect*> Shown() {
    std::vector<FullBottleEffect*> out;
    for (FullBottleEffect* e : Effects()->Effects())
        if (e->gameObject().activeInHierarchy()) out.push_back(e);
    return out;
}

TEST_F(FullBottleEffectScene, ShowsOverTheCompletedBottleAndHidesItself) {
    Play(MakeLevel(60, 4, {{0, 0, 0}, {0}, {5, 5, 5}, {5}, {}}));
    ASSERT_NE(Effects(), nullptr);
    const size_t built = Effects()->Effects().size();
    EXPECT_EQ(built, static_cast<size_t>(FullBottleEffects::kPrebuilt));
    EXPECT_TRUE(Shown().empty());

    const int front = Engine::SortingLayer::IdOf("Front");
    for (int round = 0; round < 2; ++round) {
        const int source = 2 * round + 1, receiver = 2 * round;
        Tap(source);
        Tap(receiver);
        ASSERT_GT(FramesUntil([&] { return bottle(receiver).IsFinish(); }), 0);
        const double landed = Engine::Time::realtimeSinceStartup();
        ASSERT_GT(FramesUntil([&] { return !Shown().empty(); }, 30), 0);
        EXPECT_NEAR(Engine::Time::realtimeSinceStartup() - landed, 0.1, 1.0 / 60 + 1e-6);
        ASSERT_EQ(Shown().size(), 1u);
        FullBottleEffect& effect = *Shown()[0];
        const glm::vec3 at = bottle(receiver).transform().Position();
        EXPECT_NEAR(effect.transform().Position().x, at.x, 1e-4);
        EXPECT_NEAR(effect.transform().Position().y, at.y, 1e-4);
        EXPECT_EQ(effect.particleTrail->sortingOrder(), 81 + 2 * round);
        EXPECT_EQ(effect.particleFirework->sortingOrder(), 81 + 2 * round);

        // Its particles are drawn, on "Front" at its order, above the bottle's neck and over it.
        sim->Frames(6);
        int particles = 0;
        const Engine::DrawList& list = sim->Backend().LastFrame();
        for (const Engine::DrawItem& item : list.items) {
            if (item.key.layer != front || item.key.order != 81 + 2 * round) continue;
            ++particles;
            const glm::vec3 p = item.world * glm::vec4(0.5f, 0.5f, 0, 1);
            EXPECT_GT(p.y, at.y + 2.5f);
            EXPECT_LT(std::abs(p.x - at.x), 2.5f);
        }
        EXPECT_GE(particles, 20);

        ASSERT_GT(FramesUntil([&] { return Shown().empty(); }, 120), 0);
        EXPECT_NEAR(Engine::Time::realtimeSinceStartup() - landed, 1.1, 2.0 / 60);
    }
    EXPECT_EQ(Effects()->Created(), 2);
    EXPECT_EQ(Effects()->Effects().size(), built);
}

// Round the closed bottle a light flares up within a tenth of a second and is gone within half a
// second, drawn over the bottle and under the sparks.
TEST_F(FullBottleEffectScene, AGlowFlaresRoundTheClosedBottleAndFades) {
    Play(MakeLevel(60, 4, {{0, 0, 0}, {0}, {5, 5}}));
    Tap(1);
    Tap(0);
    ASSERT_GT(FramesUntil([&] { return !Shown().empty(); }, 600), 0);
    FullBottleEffect& effect = *Shown()[0];
    ASSERT_NE(effect.glow, nullptr);
    EXPECT_LT(effect.glow->sortingOrder(), effect.particleTrail->sortingOrder());
    float brightest = 0.0f;
    int litFrames = 0;
    const glm::vec3 at = bottle(0).transform().Position();
    for (int frame = 0; frame < 50; ++frame) {
        sim->Frame();
        const float a = effect.glow->color().a;
        brightest = std::max(brightest, a);
        litFrames += a > 0.05f;
        if (a > 0.3f) {
            // Drawn, and over the bottle.
            bool drawn = false;
            for (const Engine::DrawItem& item : sim->Backend().LastFrame().items)
                if (item.renderer == effect.glow) {
                    drawn = true;
                    const glm::vec3 c = item.world * glm::vec4(0.5f, 0.5f, 0, 1);
                    EXPECT_NEAR(c.x, at.x, 0.05f);
                    EXPECT_GT(c.y, at.y);
                }
            EXPECT_TRUE(drawn) << frame;
        }
    }
    EXPECT_NEAR(brightest, FullBottleEffect::kGlowAlpha, 0.02f);
    EXPECT_GT(litFrames, 10);
    EXPECT_LE(litFrames, static_cast<int>((FullBottleEffect::kGlowRise + FullBottleEffect::kGlowFade) * 60) + 2);
    EXPECT_LT(effect.glow->color().a, 0.01f);
}

}  // namespace
}  // namespace Vialora::Testing

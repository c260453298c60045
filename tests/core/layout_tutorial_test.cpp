// Board layout and camera fit, the tutorial script, and how bottles are sorted for drawing.
#include <algorithm>

#include "core/resource_manager.h"
#include "economy/game_config.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/camera.h"
#include "platform/sprite_renderer.h"
#include "presentation/pour_pose.h"
#include "presentation/surface.h"
#include "tests/support/scenario_fixture.h"

namespace Vialora::Testing {
namespace {

using Layout = Scenario;

Level Board(int bottles) {
    Level l;
    l.no = 5;
    l.maxWaterInTube = 4;
    l.map.emplace();
    for (int i = 0; i < bottles; ++i) l.map->push_back({{i % 11, i % 11}});
    return l;
}

std::vector<float> Xs(LevelManager& lm, int from, int to) {
    std::vector<float> xs;
    for (int i = from; i < to; ++i) xs.push_back(lm.Holders()[static_cast<size_t>(i)]->OriginalPoint.x);
    return xs;
}

void ExpectXs(const std::vector<float>& got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-4) << i;
}

TEST_F(Layout, OneRowUpToSixBottlesTwoRowsAbove) {
    Sim::Options phone;
    phone.screenWidth = 1080;  // width / height = 0.5625
    phone.screenHeight = 1920;
    Start(phone);
    Play(Board(5));
    ExpectXs(Xs(lm(), 0, 5), {-4, -2, 0, 2, 4});
    EXPECT_FLOAT_EQ(bottle(0).OriginalPoint.y, -1.0f);
    EXPECT_NEAR(lm()._camera->orthographicSize(), 10.0f * 0.5f * 1920.0f / 1080.0f, 1e-4);

    Play(Board(9));
    ExpectXs(Xs(lm(), 0, 5), {-3.2f, -1.6f, 0, 1.6f, 3.2f});
    ExpectXs(Xs(lm(), 5, 9), {-2.4f, -0.8f, 0.8f, 2.4f});
    EXPECT_FLOAT_EQ(bottle(0).OriginalPoint.y, 1.5f);
    EXPECT_FLOAT_EQ(bottle(5).OriginalPoint.y, -3.5f);
    EXPECT_NEAR(lm()._camera->orthographicSize(), 9.12f * 0.5f * 1920.0f / 1080.0f, 1e-3);

    Play(Board(6));
    EXPECT_FLOAT_EQ(bottle(5).OriginalPoint.y, -1.0f);
    Play(Board(7));
    EXPECT_FLOAT_EQ(bottle(3).OriginalPoint.y, 1.5f);
    EXPECT_FLOAT_EQ(bottle(4).OriginalPoint.y, -3.5f);
}

TEST_F(Layout, TabletsUseWiderSpacingInOneRowAndTheCommonRuleInTwo) {
    Sim::Options ipad;
    ipad.device = "iPad8,1";
    ipad.screenWidth = 1536;
    ipad.screenHeight = 2048;  // 0.75: wide
    Start(ipad);
    Play(Board(4));
    ExpectXs(Xs(lm(), 0, 4), {-3.75f, -1.25f, 1.25f, 3.75f});
    EXPECT_NEAR(lm()._camera->orthographicSize(), 10.0f * 0.5f * 2048.0f / 1536.0f, 1e-4);
    Play(Board(8));
    ExpectXs(Xs(lm(), 0, 4), {-3.6f, -1.2f, 1.2f, 3.6f});
}

// The camera shows the board's width; the bottles stand as large as they can while the highest
// pour above the upper row stays under the top bar, the lifted bottles stay under the top bar, the
// feet stay above the booster bar, a bottle of the lower row still fits through the upper row's gaps,
// and where the rows are aligned the gap between them is as tall as a bottle.
TEST_F(Layout, BottlesStandAsLargeAsTheirHighestPourLetsThem) {
    struct Screen {
        int w, h;
    };
    for (const Screen screen : {Screen{1080, 1920}, Screen{1536, 2048}, Screen{1080, 2400}}) {
        Sim::Options options;
        options.screenWidth = screen.w;
        options.screenHeight = screen.h;
        Start(options);
        for (int bottles = 3; bottles <= 14; ++bottles) {
            SCOPED_TRACE(std::to_string(screen.w) + "x" + std::to_string(screen.h) + ", " + std::to_string(bottles) +
                         " bottles");
            Play(Board(bottles));
            const Engine::Camera& cam = *lm()._camera;
            const float half = cam.orthographicSize(), y = cam.transform().Position().y;
            const float k = lm().BoardScale();
            const GlassShape& g = GlassOfSkin(GameConfig::ID_BOTTLE_SELECT);
            float lo = 1e9f, hi = -1e9f;
            for (const Holder* h : lm().Holders()) {
                EXPECT_FLOAT_EQ(h->transform().LocalScale().x, k);
                lo = std::min(lo, h->OriginalPoint.y), hi = std::max(hi, h->OriginalPoint.y);
            }
            EXPECT_GE(lo + g.bottom * k, y - half + lm().uiBottomShare * 2 * half) << "feet in the booster bar";
            EXPECT_LE(hi + (g.top + PourRiseAboveRim()) * k, y + half - lm().uiTopShare * 2 * half)
                << "the highest pour passes under the top bar";
            EXPECT_LE(hi + g.top * k + Holder::kPendingLift, y + half - lm().uiTopShare * 2 * half)
                << "a lifted bottle under the top bar";
            // A phone's row of four to six leaves room to spare; a tablet's view is too short for it.
            if (bottles <= 6 && bottles >= 4 && screen.w * 16 <= screen.h * 9) {
                EXPECT_FLOAT_EQ(k, 1.0f);
            }
            if (bottles >= 7) {
                const float spacing = lm().Holders()[1]->OriginalPoint.x - lm().Holders()[0]->OriginalPoint.x;
                EXPECT_LE(k, SizeThroughGap(spacing) + 1e-4f);
            }
            if (bottles >= 8 && bottles % 2 == 0) {
                EXPECT_GE(hi - lo - (g.top - g.bottom) * k, (g.top - g.bottom) * k - 1e-4f) << "rows too close";
            }
            // Keeping the highest pour under the top bar stands 7 and 8 bottles of a 9:16 phone at
            // about half size; their tap areas, wider than the glass, still take a thumb.
            EXPECT_GE(k, 0.5f) << "bottles too small to tap";
        }
    }
}

// A level ending in 0 puts a skin on trial after the board is laid; the board's size and the camera
// follow the glass it now wears, as they do on a board laid with that skin on already.
TEST_F(Layout, ASkinOnTrialRefitsTheBoard) {
    Sim::Options phone;
    phone.screenWidth = 1080;
    phone.screenHeight = 1920;
    Start(phone);
    Level trial = Board(2);
    trial.no = 60;
    Play(trial);
    ASSERT_NE(GameConfig::ID_BOTTLE_SELECT, 0) << "no skin on trial";
    const float k = lm().BoardScale(), y = lm()._camera->transform().Position().y;
    Play(trial);
    EXPECT_FLOAT_EQ(lm().BoardScale(), k);
    EXPECT_FLOAT_EQ(lm()._camera->transform().Position().y, y);
}

TEST_F(Layout, TheExtraBottleResizesTheBoard) {
    Sim::Options phone;
    phone.screenWidth = 1080;
    phone.screenHeight = 1920;
    Start(phone);
    Play(Board(6));
    EXPECT_FLOAT_EQ(lm().BoardScale(), 1.0f);
    lm().Help_Expand();
    const float k = lm().BoardScale();
    EXPECT_LT(k, 0.8f);
    for (const Holder* h : lm().Holders()) EXPECT_FLOAT_EQ(h->transform().LocalScale().x, k) << h->ID;
    // And the bottles are still tapped where they are drawn.
    Tap(2);
    EXPECT_TRUE(bottle(2).IsPending);
}

TEST_F(Layout, TappingLandsOnTheBottleUnderThePointer) {
    Play(Board(9));
    for (int i : {0, 4, 8}) {
        Tap(i);
        EXPECT_TRUE(bottle(i).IsPending) << i;
        Tap(i);
    }
}

TEST_F(Layout, SortingOrdersFollowTheBottleIdAndLiftedBottlesGoInFront) {
    Play(MakeLevel(5, 4, {{1}, {2}, {3}, {4, 4, 5}, {5}, {6}}));
    Holder& b3 = bottle(3);
    EXPECT_EQ(b3.backRenderer->sortingOrder(), 21);
    EXPECT_EQ(b3.Liquids()[0]->Renderer()->sortingOrder(), 23);
    EXPECT_EQ(b3.skinRenderer->sortingOrder(), 26);
    EXPECT_EQ(b3.objActiveBottom->sortingOrder(), 27);
    EXPECT_EQ(b3.mask->back().order, 22);
    EXPECT_EQ(b3.mask->front().order, 25);
    Tap(0);
    sim->Frame();
    // Everything of the lifted bottle 0 is drawn after everything of the resting bottle 5.
    const auto& items = sim->Backend().LastFrame().items;
    int lastOfFive = -1, firstOfZero = 1 << 30;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const Engine::SpriteRenderer* r = items[static_cast<size_t>(i)].renderer;
        if (!r) continue;
        for (Engine::Transform* t = &r->transform(); t; t = t->parent()) {
            if (t == &bottle(5).transform()) lastOfFive = std::max(lastOfFive, i);
            if (t == &bottle(0).transform()) firstOfZero = std::min(firstOfZero, i);
        }
    }
    EXPECT_LT(lastOfFive, firstOfZero);
    // Layer sprites are clipped by exactly their own bottle's mask.
    for (const auto& item : items) {
        if (item.renderer != bottle(3).Liquids()[0]->Renderer()) continue;
        ASSERT_EQ(item.maskCount, 1);
        EXPECT_EQ(sim->Backend().LastFrame().masks[static_cast<size_t>(item.mask)].mask, bottle(3).mask);
    }
}

using Tutorial = Scenario;

TEST_F(Tutorial, LevelOneAcceptsOnlyTheScriptedTaps) {
    Play(MakeLevel(1, 4, {{1, 1, 1}, {1}, {2, 2, 2, 2}}));
    ASSERT_TRUE(lm().tutorialObject->activeSelf());
    Tap(0);  // not the scripted bottle
    EXPECT_FALSE(bottle(0).IsPending);
    EXPECT_EQ(lm().countTutorial, 0);
    Tap(1);
    EXPECT_TRUE(bottle(1).IsPending);
    EXPECT_EQ(lm().countTutorial, 1);
    EXPECT_TRUE(lm().arrowTutorialObject->activeSelf());
    EXPECT_FLOAT_EQ(lm().tutorialObject->transform().Position().x, bottle(0).OriginalPoint.x);
    Tap(0);
    EXPECT_FALSE(lm().tutorialObject->activeSelf());
    Settle();
    EXPECT_FALSE(lm().arrowTutorialObject->activeSelf());
    EXPECT_EQ(lm().CurrentState, LevelManager::State::Over);
}

TEST_F(Tutorial, LevelTwoRefusesTapsWhileAScriptedPourIsInFlight) {
    // Pour 0→2, then 1→0, then 1→2, the last one winning.
    Play(MakeLevel(2, 4, {{1, 1, 2}, {2, 1, 1}, {2, 2}, {3, 3, 3, 3}}));
    Tap(1);
    EXPECT_FALSE(bottle(1).IsPending);
    Tap(3);  // a complete bottle is ignored before the gate and does not advance the script
    EXPECT_EQ(lm().countTutorial, 0);
    Tap(0);
    Tap(1);  // count 1 expects bottle 2
    EXPECT_EQ(lm().countTutorial, 1);
    Tap(2);
    EXPECT_EQ(lm().countTutorial, 2);
    EXPECT_FALSE(lm().tutorialObject->activeSelf());
    const int tapsBefore = sim->EventCounters().userTapHolder;
    Tap(1);  // refused while the scripted pour is in flight
    EXPECT_EQ(sim->EventCounters().userTapHolder, tapsBefore);
    Settle();
    EXPECT_EQ(lm().countTutorial, 3);
    EXPECT_TRUE(lm().tutorialObject->activeSelf());
    EXPECT_FLOAT_EQ(lm().tutorialObject->transform().Position().x, bottle(1).OriginalPoint.x);
    EXPECT_EQ(sim->EventCounters().userTapHolder, tapsBefore + 1);  // raised by the pour step
    Tap(1);
    Tap(0);
    Settle();
    EXPECT_EQ(lm().countTutorial, 6);
    Tap(1);
    Tap(2);
    Settle();
    EXPECT_EQ(lm().countTutorial, 8);
    EXPECT_EQ(lm().CurrentState, LevelManager::State::Over);
}

}  // namespace
}  // namespace Vialora::Testing

namespace Vialora::Testing {
namespace {

using Drawing = Scenario;

TEST_F(Drawing, ColourBlindModeSwitchesPaletteAndSymbolsAtOnce) {
    Play(MakeLevel(5, 4, {{1, 1, 7}, {3}, {}}));
    Liquid* red = bottle(0).Liquids()[0];
    const glm::vec4 normal = red->Renderer()->color();
    EXPECT_FALSE(red->_symbol->enabled());
    GameConfig::SetBLIND_MODE(true);
    lm().UpdateColorMode();
    EXPECT_NE(red->Renderer()->color(), normal);
    for (const Holder* h : lm().Holders())
        for (const Liquid* l : h->Liquids()) {
            ASSERT_TRUE(l->_symbol->enabled());
            EXPECT_NE(l->_symbol->sprite()->name.find("Symbols/" + std::to_string(l->GroupId())), std::string::npos);
        }
    // Centred on its layer: the two-unit red layer's symbol sits one unit up.
    EXPECT_NEAR(red->_symbol->transform().LocalPosition().y, bottle(0)._unitSizeWater, 1e-5);
    sim->Frame();
    bool drawnInsideMask = false;
    for (const auto& item : sim->Backend().LastFrame().items)
        if (item.renderer == red->_symbol) drawnInsideMask = item.maskCount == 1;
    EXPECT_TRUE(drawnInsideMask);
    // Nothing drawn keeps a colour of the palette just left: blocks, idle and top surfaces alike.
    int checked = 0;
    for (const auto& item : sim->Backend().LastFrame().items) {
        for (int id : {1, 3, 7}) {
            GameConfig::SetBLIND_MODE(false);
            const glm::vec3 old = ResourceManager::ColorOf(id);
            GameConfig::SetBLIND_MODE(true);
            EXPECT_NE(glm::vec3(item.color), old) << "a sprite still in the normal colour of " << id;
        }
        ++checked;
    }
    EXPECT_GT(checked, 10);
    EXPECT_EQ(bottle(0)._surface->_surface->color(), ResourceManager::ColorOf(7));
    GameConfig::SetBLIND_MODE(false);
    lm().UpdateColorMode();
    EXPECT_EQ(red->Renderer()->color(), normal);
    EXPECT_FALSE(red->_symbol->enabled());
}

}  // namespace
}  // namespace Vialora::Testing

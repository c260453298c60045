// Layers are kept and reused rather than made and destroyed: a pour that opens a layer in an empty
// bottle takes the one the bottle keeps in reserve, and a reused layer looks like a fresh one.
#include "core/resource_manager.h"
#include "platform/sorting_layer.h"
#include "tests/support/scenario_fixture.h"

namespace Vialora::Testing {
namespace {

using LayerPool = Scenario;

int LayerObjects(Holder& h) {
    int n = 0;
    for (Engine::Transform* t : h._content->children()) n += t->gameObject().GetComponent<Liquid>() != nullptr;
    return n;
}

void ExpectAtRest(Holder& h, int colour, int units) {
    ASSERT_EQ(h.Liquids().size(), 1u);
    const Liquid& l = *h.Liquids()[0];
    EXPECT_EQ(l.GroupId(), colour);
    EXPECT_EQ(l.ValueReal(), units);
    EXPECT_TRUE(l.gameObject().activeInHierarchy());
    EXPECT_TRUE(l._renderer->gameObject().activeSelf());
    EXPECT_FALSE(l._surfaceRenderer->gameObject().activeSelf());
    EXPECT_FALSE(l._surfaceDeepRenderer->gameObject().activeSelf());
    EXPECT_EQ(l._renderer->color(), ResourceManager::ColorOf(colour));
    EXPECT_EQ(l._renderer->sortKey().layer, Engine::SortingLayer::IdOf("Default"));
    // In the bottle's own frame: the board may stand its bottles smaller.
    EXPECT_NEAR(l._renderer->transform().LossyScale().y, units * h._unitSizeWater * h.restScale, 1e-4);
}

TEST_F(LayerPool, PoursBackAndForthReuseTheBottlesOwnLayers) {
    Play(MakeLevel(60, 4, {{2, 0, 1, 1}, {}, {1}}));
    const int a = LayerObjects(bottle(0)), b = LayerObjects(bottle(1)), c = LayerObjects(bottle(2));
    EXPECT_EQ(b, 1);  // an empty bottle keeps one in reserve
    // Into the empty bottle, out of it again (its layer goes back to its reserve), into it again.
    struct Move {
        int from, to, colour, units;
    };
    for (const Move m : {Move{0, 1, 1, 2}, Move{1, 2, 1, 3}, Move{0, 1, 0, 1}}) {
        Tap(m.from);
        Tap(m.to);
        Settle();
        ExpectAtRest(bottle(m.to), m.colour, m.units);
        EXPECT_EQ(LayerObjects(bottle(0)), a);
        EXPECT_EQ(LayerObjects(bottle(1)), b);
        EXPECT_EQ(LayerObjects(bottle(2)), c);
    }
}

}  // namespace
}  // namespace Vialora::Testing

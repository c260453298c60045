// The editor bottle on its own: entries and drawn layers, capacity changes, the one-unit transfer,
// and a glass that holds the whole liquid column.
#include "editor/holder_editor.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/sim/sim_driver.h"
#include "core/liquid.h"
#include "editor/editor_bottle_template.h"
#include "platform/errors.h"
#include "platform/game_object.h"
#include "presentation/bottle_template.h"

namespace Vialora::Testing {
namespace {

using LevelEditor::HolderEditor;
using Data = std::vector<std::pair<int, float>>;

// Flattens the column to (colour id, amount) pairs, bottom entry first, so a test can compare a
// whole bottle with one literal.
Data Entries(const HolderEditor& h) {
    Data out;
    for (const LiquidData& d : h.listLiquidData()) out.emplace_back(d.groupId, d.value);
    return out;
}

class EditorBottle : public ::testing::Test {
protected:
    void SetUp() override {
        Sim::Options o;
        o.scene = "LevelEditor";
        sim = std::make_unique<Sim::SimDriver>(o);
    }
    // Capacity is set before the units go in, because a pick into a full bottle is ignored: the
    // order decides how many of the units stay. Tests that pour give each bottle its own x.
    HolderEditor& Make(int capacity, std::initializer_list<int> units, float x = 0.0f) {
        HolderEditor& h = LevelEditor::BuildHolderEditor(nullptr);
        h.SetMaxWater(capacity);
        h.SetPosition({x, 0.0f});
        for (int u : units) h.PickLiquid(u, 1);
        return h;
    }
    // Runs a's transfer onto b to its end (the return home included).
    void Transfer(HolderEditor& a, HolderEditor& b) {
        bool done = false;
        // The lambda captures nothing and takes pointers as parameters. A coroutine keeps its
        // parameters in its own frame, while captures would live in the temporary closure, which
        // is gone by the time later frames resume it.
        a.StartTask([](HolderEditor* s, HolderEditor* t, bool* d) -> Engine::FrameTask {
            co_await s->MoveAndTransferLiquid(t, nullptr);
            *d = true;
        }(&a, &b, &done));
        // The limit of 600 frames turns a transfer that never ends into a failed assertion instead
        // of a hang.
        for (int i = 0; i < 600 && !done; ++i) sim->Frame();
        ASSERT_TRUE(done);
    }
    std::unique_ptr<Sim::SimDriver> sim;
};

TEST_F(EditorBottle, PicksGrowTheTopEntryAndLayersStackByTheirAmounts) {
    // The three 2s merge into one entry of 3, the 5 takes the fourth place and the 9 finds no
    // room.
    HolderEditor& h = Make(4, {2, 2, 2, 5, 9});
    EXPECT_EQ(Entries(h), (Data{{2, 3.0f}, {5, 1.0f}})) << "a fifth unit in a bottle of 4 is ignored";
    ASSERT_EQ(h.Liquids().size(), 2u);
    const float unit = HolderEditor::heightTube / 4;
    // One unit is a quarter of the tube here, so the second layer starts three units above the
    // first.
    EXPECT_NEAR(h.Liquids()[1]->transform().Position().y - h.Liquids()[0]->transform().Position().y, 3 * unit, 1e-5f);
    EXPECT_TRUE(h.IsFull());
    h.ClearColor();
    EXPECT_TRUE(h.listLiquidData().empty());
    EXPECT_FALSE(h.IsFull());
}

TEST_F(EditorBottle, LoweringTheCapacityCutsTheCrossingLayerAndDropsThoseAbove) {
    // Two entries of 3 units each. At capacity 4 the upper one crosses the rim and keeps 1 unit;
    // at capacity 3 it would start exactly at the rim, so it goes entirely.
    HolderEditor& h = Make(6, {1, 1, 1, 2, 2, 2});
    h.SetMaxWater(4);
    EXPECT_EQ(Entries(h), (Data{{1, 3.0f}, {2, 1.0f}}));
    EXPECT_FLOAT_EQ(h.Liquids()[1]->ValueRenderer(), 1.0f);
    // The unit height follows the new capacity: the layer now starts at 3/4 of the tube, where at
    // capacity 6 it started at 3/6.
    EXPECT_NEAR(h.Liquids()[1]->transform().Position().y, 3 * HolderEditor::heightTube / 4, 1e-5f);
    h.SetMaxWater(3);
    EXPECT_EQ(Entries(h), (Data{{1, 3.0f}}));
    EXPECT_EQ(h.Liquids().size(), 1u);
    // Raising the capacity does not bring back the units that were cut. The next pick grows the
    // remaining entry from 3 to 4.
    h.SetMaxWater(8);
    h.PickLiquid(1, 1);
    EXPECT_EQ(Entries(h), (Data{{1, 4.0f}}));
}

TEST_F(EditorBottle, ATransferMovesOneUnitWhateverTheTargetsTopColour) {
    HolderEditor& a = Make(4, {1, 1}, -2.0f);
    HolderEditor& b = Make(4, {}, 2.0f);
    Transfer(a, b);
    EXPECT_EQ(Entries(a), (Data{{1, 1.0f}}));
    EXPECT_EQ(Entries(b), (Data{{1, 1.0f}}));
    // This takes the last unit of a, so its entry and its drawn layer must both disappear, while b
    // grows its existing layer instead of adding a second one.
    Transfer(a, b);
    EXPECT_TRUE(a.listLiquidData().empty());
    EXPECT_TRUE(a.Liquids().empty());
    EXPECT_EQ(Entries(b), (Data{{1, 2.0f}}));
    EXPECT_EQ(b.Liquids().size(), 1u);
    EXPECT_NEAR(a.transform().Position().x, -2.0f, 1e-5f);
    EXPECT_NEAR(glm::angle(a.transform().Rotation()), 0.0f, 1e-3f);

    // Colour 3 lands on colour 1: the pour needs no matching top and starts a new entry and layer.
    HolderEditor& c = Make(4, {3}, 0.0f);
    Transfer(c, b);
    EXPECT_EQ(Entries(b), (Data{{1, 2.0f}, {3, 1.0f}}));
    ASSERT_EQ(b.Liquids().size(), 2u);
    EXPECT_FLOAT_EQ(b.Liquids()[1]->ValueRenderer(), 1.0f);
}

TEST_F(EditorBottle, NothingMovesOntoAFullBottleOrFromAnEmptyOne) {
    HolderEditor& full = Make(4, {1, 1, 1, 1}, -2.0f);
    HolderEditor& empty = Make(4, {}, 2.0f);
    HolderEditor& one = Make(4, {2}, 0.0f);
    // Both calls must still run to their end, since Transfer asserts completion even when no unit
    // moves.
    Transfer(one, full);
    Transfer(empty, one);
    EXPECT_EQ(Entries(full), (Data{{1, 4.0f}}));
    EXPECT_EQ(Entries(one), (Data{{2, 1.0f}}));
    EXPECT_TRUE(empty.listLiquidData().empty());
}

TEST_F(EditorBottle, LiftingALiftedBottleIsAProgrammingError) {
    HolderEditor& h = Make(4, {});
    h.StartPending();
    EXPECT_THROW(h.StartPending(), Engine::InvalidOperationError);
    h.ClearPending();
    EXPECT_NO_THROW(h.StartPending());
}

TEST_F(EditorBottle, AFullBottleFillsItsGlassToTheTopOfTheLiquidColumn) {
    HolderEditor& h = Make(5, {1, 1, 1, 1, 1});
    const Engine::Transform* glass = h.transform().Find("Glass");
    ASSERT_NE(glass, nullptr);
    // The art's column is BottleGeometry::kColumnHeight tall in the glass's own space.
    const float columnTop = glass->TransformPoint({0.0f, BottleGeometry::kColumnHeight, 0.0f}).y;
    // Five units at capacity 5 is the full column, so its top has to meet the glass art and also
    // lie exactly heightTube above the bottle's origin.
    const float liquidTop = h.GetTopPoint(5.0f).y;
    EXPECT_NEAR(liquidTop, columnTop, 1e-4f);
    EXPECT_NEAR(liquidTop - h.transform().Position().y, HolderEditor::heightTube, 1e-5f);
}

}  // namespace
}  // namespace Vialora::Testing

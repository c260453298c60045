// Camera conversions, hit testing and the draw list's order and masks.
#include <gtest/gtest.h>

#include <memory>

#include "platform/application.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/physics2d.h"
#include "platform/process_state.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"

using namespace Engine;

namespace {

// The portrait size matters: the tests derive their expected widths from the ratio 1080/1920 =
// 0.5625.
class SceneSpace : public ::testing::Test {
protected:
    void SetUp() override { ResetProcessState(); }
    void TearDown() override { ResetProcessState(); }
    HeadlessBackend backend{1080, 1920};
};

// Only the name, file and size are set. The draw list test gives this one sprite to the renderers
// and to the mask, so the items differ in sorting and masking alone.
SpritePtr Square() {
    auto s = std::make_shared<Sprite>();
    s->name = "square";
    s->file = "square.png";
    s->width = s->height = 100;
    return s;
}

TEST_F(SceneSpace, CameraConvertsBetweenScreenViewportAndWorld) {
    auto& go = GameObject::Create("cam");
    go.transform().SetPosition({1.0f, 2.0f, -10.0f});
    auto& cam = go.AddComponent<Camera>();
    cam.SetOrthographicSize(8.0f);  // 16 units tall, 9 wide on a 1080x1920 screen
    const glm::vec3 centre = cam.ScreenToWorldPoint({540.0f, 960.0f, 0.0f});
    EXPECT_NEAR(centre.x, 1.0f, 1e-5);
    EXPECT_NEAR(centre.y, 2.0f, 1e-5);
    // Viewport (0, 0) is the lower left corner, half a view from the camera at (1, 2), which gives
    // (-3.5, -6).
    const glm::vec3 corner = cam.ViewportToWorldPoint({0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(corner.x, 1.0f - 4.5f, 1e-5);
    EXPECT_NEAR(corner.y, 2.0f - 8.0f, 1e-5);
    // The tolerance is wider than above because the result is in pixels. 1920 pixels cover 16
    // units, so one unit is 120 pixels and a small float error in world space grows by that
    // factor.
    const glm::vec3 back = cam.WorldToScreenPoint(cam.ScreenToWorldPoint({100.0f, 1700.0f, 0.0f}));
    EXPECT_NEAR(back.x, 100.0f, 1e-3);
    EXPECT_NEAR(back.y, 1700.0f, 1e-3);
    Screen::SetSize(2048, 1536);  // a landscape tablet keeps the height and shows more width
    // Half the width is now 8 × 2048 / 1536, about 10.67, so the right edge lies near x = 11.67.
    EXPECT_NEAR(cam.ViewportToWorldPoint({1.0f, 0.5f, 0.0f}).x, 1.0f + 8.0f * 2048.0f / 1536.0f, 1e-4);
    Screen::SetSize(1080, 1920);
}

TEST_F(SceneSpace, OverlapPointFollowsTheColliderTransformAndSkipsInactive) {
    auto& a = GameObject::Create("a");
    a.transform().SetPosition({2.0f, 0.0f, 0.0f});
    a.transform().SetLocalRotation(RotationZ(90.0f));
    auto& box = a.AddComponent<BoxCollider2D>();
    box.SetSize({1.0f, 4.0f});
    box.SetOffset({0.0f, 1.0f});
    // Turned by 90°, the 1×4 box offset up by 1 now lies along x, to the left of its origin.
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.0f}), &box);
    // The turned box covers x from -1 to 3 and y from -0.5 to 0.5, so this point lies above it.
    // Without the rotation it would be inside, and the point tested before it would be outside.
    EXPECT_EQ(Physics2D::OverlapPoint({2.0f, 1.5f}), nullptr);
    a.SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.0f}), nullptr);
}

TEST_F(SceneSpace, DrawListSortsByLayerThenOrderAndClipsByTheMaskRange) {
    auto sprite = Square();
    // Each renderer gets its own object, and the reference stays valid as long as that object
    // lives. The calls below create them out of drawing order, so the sorting has to do the work.
    auto make = [&](const char* name, const char* layer, int order, bool masked) -> SpriteRenderer& {
        auto& r = GameObject::Create(name).AddComponent<SpriteRenderer>();
        r.SetSprite(sprite);
        r.SetSortingLayerName(layer);
        r.SetSortingOrder(order);
        if (masked) r.SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
        return r;
    };
    auto& front = make("front", "Front", 0, false);
    auto& inside = make("inside", "Default", 23, true);
    auto& outside = make("outside", "Default", 26, true);  // past the mask's front limit
    auto& back = make("back", "Default", 21, false);
    auto& mask = GameObject::Create("mask").AddComponent<SpriteMask>();
    mask.SetSprite(sprite);
    // The custom range limits the mask to orders 22 to 25 in Default. Order 23 falls inside it and
    // 26 does not, although both renderers ask to be masked.
    mask.SetCustomRangeActive(true);
    mask.SetBackSortingLayerName("Default");
    mask.SetBackSortingOrder(22);
    mask.SetFrontSortingLayerName("Default");
    mask.SetFrontSortingOrder(25);
    backend.Step();
    const DrawList& list = backend.LastFrame();
    // Four renderers give four items; the mask itself is not one of them.
    ASSERT_EQ(list.items.size(), 4u);
    EXPECT_EQ(list.items[0].renderer, &back);
    EXPECT_EQ(list.items[1].renderer, &inside);
    EXPECT_EQ(list.items[2].renderer, &outside);
    // The layer is compared before the order: front has order 0, the lowest number here, and still
    // comes last because its layer is drawn after Default.
    EXPECT_EQ(list.items[3].renderer, &front);
    EXPECT_EQ(list.items[1].maskCount, 1);
    EXPECT_EQ(list.items[2].maskCount, 0);
    EXPECT_EQ(list.stats.maskSwitches, 2);  // into the mask and out of it
    EXPECT_EQ(list.stats.drawCalls, 3);
}

}  // namespace

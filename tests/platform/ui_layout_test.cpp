// Canvas scaling and RectTransform layout: anchors, pivots, nesting, and what the layout writes
// back into the transforms, on screens of different sizes and shapes.
#include <glm/geometric.hpp>

#include "platform/process_state.h"
#include "platform/ui/safe_area.h"
#include "tests/platform/ui_fixture.h"

using namespace Engine;

namespace {

class UiLayoutTest : public UiTest::UiFixture {};

// Compares the four numbers one by one to a hundredth, as scaled layouts rarely come out exact;
// `what` names the element in a failure.
void ExpectRectNear(const Rect& actual, const Rect& expected, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.position.x, expected.position.x, 0.01f);
    EXPECT_NEAR(actual.position.y, expected.position.y, 0.01f);
    EXPECT_NEAR(actual.size.x, expected.size.x, 0.01f);
    EXPECT_NEAR(actual.size.y, expected.size.y, 0.01f);
}

struct ScreenCase {
    int width, height;
    // 0 matches the width, 1 the height, and values between blend the two.
    float match;
    float scale;  // expected screen pixels per canvas unit
};

TEST_F(UiLayoutTest, CanvasScalesTheReferenceResolutionToTheScreen) {
    // The reference is 1080 x 1920. In the last row the width ratio is 1440 / 1080 = 1.333 and the
    // height ratio 1; halfway between their logarithms is the square root of their product, about
    // 1.155.
    const ScreenCase cases[] = {
        {1080, 1920, 0.0f, 1.0f},
        {540, 960, 0.0f, 0.5f},
        {1080, 2400, 0.0f, 1.0f},                          // a taller phone keeps the width
        {1536, 2048, 1.0f, 2048.0f / 1920.0f},             // a tablet matched on height
        {1440, 1920, 0.5f, std::sqrt(1440.0f / 1080.0f)},  // halfway in log space
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        Screen::SetSize(c.width, c.height);
        auto& canvas = MakeCanvas();
        canvas.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f);
        // Size in canvas units times the scale must give the screen back on both axes, including
        // the one that was not matched.
        EXPECT_NEAR(canvas.size().x * c.scale, static_cast<float>(c.width), 0.01f);
        EXPECT_NEAR(canvas.size().y * c.scale, static_cast<float>(c.height), 0.01f);
    }
}

// Expand keeps the whole reference on screen: a tablet gets more width, a tall phone more height.
TEST_F(UiLayoutTest, AnExpandCanvasKeepsTheWholeReferenceOnEveryShape) {
    // The smaller of the two ratios wins. For 1536 x 2048 these are 1.422 and 1.067, so the scale
    // is 1.067 and the width 1536 / 1.067 = 1440 units. For 1920 x 1080 the height gives 0.5625,
    // and 1920 / 0.5625 = 3413.33.
    const struct {
        int width, height;
        glm::vec2 size;
    } cases[] = {{1080, 1920, {1080, 1920}},
                 {540, 960, {1080, 1920}},
                 {1536, 2048, {1440, 1920}},
                 {1080, 2520, {1080, 2520}},
                 {1920, 1080, {3413.33f, 1920}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Screen::SetSize(c.width, c.height);
        auto& canvas = MakeCanvas();
        canvas.SetScreenMatchMode(ScreenMatchMode::Expand);
        EXPECT_NEAR(canvas.size().x, c.size.x, 0.05f);
        EXPECT_NEAR(canvas.size().y, c.size.y, 0.05f);
    }
}

TEST_F(UiLayoutTest, AnchorsAndPivotsPlaceElementsOnDifferentScreens) {
    const ScreenCase screens[] = {{1080, 1920, 0.0f, 1.0f}, {540, 1200, 0.0f, 0.5f}};
    for (const ScreenCase& sc : screens) {
        SCOPED_TRACE(testing::Message() << sc.width << "x" << sc.height);
        // Each screen starts from a reset, so the size and the canvas are set up after it.
        ResetProcessState();
        Screen::SetSize(sc.width, sc.height);
        auto& canvas = MakeCanvas();
        Transform& root = canvas.transform();
        // The canvas size in its own units: 540 x 1200 at scale 0.5 is 1080 x 2400.
        const float W = static_cast<float>(sc.width) / sc.scale, H = static_cast<float>(sc.height) / sc.scale;

        // The pivot is the upper right corner, 20 in and 30 down from the canvas's. The left edge
        // is then W - 20 - 200 = W - 220 and the bottom H - 30 - 100 = H - 130.
        auto& corner = MakeRect("corner", root, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100});
        // With the anchors apart, the size is added to the span between them: -40 about a centred
        // pivot leaves a margin of 20 on each side.
        auto& stretched = MakeRect("stretched", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
        auto& bottom = MakeRect("bottom", root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {300, 80});
        auto& panel = MakeBox("panel", root, {0, 0}, {600, 400});
        // The panel's left edge is at W/2 - 300. The anchors span the left half of its 600, which
        // gives 300 wide, and its full height of 400 less 20. Moved 10 to the right, the element
        // starts at W/2 - 290.
        auto& leftHalf = MakeRect("leftHalf", panel.transform(), {0, 0}, {0.5f, 1}, {0, 0.5f}, {10, 0}, {0, -20});

        // Turns a rectangle in canvas units into screen pixels, so that one set of expectations
        // serves both screens.
        auto px = [&](float x, float y, float w, float h) {
            return Rect{{x * sc.scale, y * sc.scale}, {w * sc.scale, h * sc.scale}};
        };
        ExpectRectNear(corner.ScreenRect(), px(W - 220, H - 130, 200, 100), "corner");
        ExpectRectNear(stretched.ScreenRect(), px(20, 20, W - 40, H - 40), "stretched");
        ExpectRectNear(bottom.ScreenRect(), px(W / 2 - 150, 50, 300, 80), "bottom");
        ExpectRectNear(leftHalf.ScreenRect(), px(W / 2 - 290, H / 2 - 190, 300, 380), "leftHalf");
        // rect() is in the element's own units and measured from its pivot, so the screen's scale
        // plays no part: with the pivot at half of 380 the bottom is at -190.
        EXPECT_NEAR(leftHalf.rect().size.x, 300.0f, 1e-3f);
        EXPECT_NEAR(leftHalf.rect().position.y, -190.0f, 1e-3f);

        // The layout writes the pivot into the transform, so world positions read as screen pixels.
        const glm::vec3 pivot = corner.transform().Position();
        // The corner's pivot is its upper right corner. On the second screen that is (1080 - 20) *
        // 0.5 = 530 across and (2400 - 30) * 0.5 = 1185 up.
        EXPECT_NEAR(pivot.x, (W - 20) * sc.scale, 0.01f);
        EXPECT_NEAR(pivot.y, (H - 30) * sc.scale, 0.01f);
    }
}

TEST_F(UiLayoutTest, PlainObjectsInBetweenPassTheirParentsRectOn) {
    auto& canvas = MakeCanvas();
    // The group has no rectangle of its own, so the child's anchors stretch over the canvas's
    // 1080, while the group's offset of 100 still shifts the result.
    auto& group = GameObject::Create("group", &canvas.transform());
    group.transform().SetLocalPosition({100, 0, 0});
    auto& stretched = MakeRect("stretched", group.transform(), {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 50});
    ExpectRectNear(stretched.ScreenRect(), Rect{{100, 0}, {1080, 50}}, "under a moved plain object");
}

TEST_F(UiLayoutTest, LocalScaleAndRotationTurnAboutThePivot) {
    auto& canvas = MakeCanvas();
    auto& box = MakeRect("box", canvas.transform(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
    box.transform().SetLocalScale({2, 2, 1});
    // Corner 0 is the lower left, 2 the upper right and 3 the lower right. At double scale the 200
    // x 100 box reaches from the pivot at 100 to 100 + 400 = 500 across and 100 + 200 = 300 up.
    const auto corners = box.GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 100, 1e-3f);
    EXPECT_NEAR(corners[0].y, 100, 1e-3f);
    EXPECT_NEAR(corners[2].x, 500, 1e-3f);
    EXPECT_NEAR(corners[2].y, 300, 1e-3f);

    // Back to scale 1, so that the rotation is checked alone.
    box.transform().SetLocalScale({1, 1, 1});
    box.transform().SetLocalRotation(RotationZ(90));
    const auto turned = box.GetWorldCorners();
    // Lower left stays at the pivot; the lower right swings up.
    EXPECT_NEAR(turned[0].x, 100, 1e-3f);
    EXPECT_NEAR(turned[3].x, 100, 1e-3f);
    EXPECT_NEAR(turned[3].y, 300, 1e-3f);
    // Turned, the box covers x 0 to 100 and y 100 to 300. Unturned it covered x 100 to 300, so
    // both answers would be the other way round if the rotation were ignored.
    EXPECT_TRUE(box.ContainsScreenPoint({50, 150}));
    EXPECT_FALSE(box.ContainsScreenPoint({150, 150}));
}

TEST_F(UiLayoutTest, SetSizeWithCurrentAnchorsKeepsTheAnchors) {
    auto& canvas = MakeCanvas();
    // The anchors span half of 1080, that is 540 units, so a width of 700 needs a size delta of
    // 160. Vertically the anchors coincide, and the delta is the height itself.
    auto& bar = MakeRect("bar", canvas.transform(), {0.25f, 0}, {0.75f, 0}, {0.5f, 0}, {0, 0}, {0, 40});
    bar.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 700);
    bar.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 90);
    EXPECT_EQ(bar.anchorMin(), glm::vec2(0.25f, 0));
    EXPECT_NEAR(bar.sizeDelta().x, 700 - 540, 1e-3f);
    EXPECT_NEAR(bar.rect().size.x, 700, 1e-3f);
    EXPECT_NEAR(bar.rect().size.y, 90, 1e-3f);
}

TEST_F(UiLayoutTest, NonFiniteValuesAreIgnored) {
    auto& canvas = MakeCanvas();
    // A reference of zero or less would otherwise end up as a divisor in the scale.
    canvas.SetReferenceResolution({0, -5});
    canvas.SetMatchWidthOrHeight(NAN);
    EXPECT_TRUE(std::isfinite(canvas.scaleFactor()));
    auto& box = MakeBox("box", canvas.transform(), {0, 0}, {100, 100});
    box.SetAnchoredPosition({NAN, INFINITY});
    // Each component is judged alone: the bad width keeps its old 100 while the good height of 10
    // is taken.
    box.SetSizeDelta({NAN, 10});
    EXPECT_EQ(box.anchoredPosition(), glm::vec2(0, 0));
    EXPECT_EQ(box.sizeDelta(), glm::vec2(100, 10));
    // A zero scale flattens the box and cannot be inverted, so there is no local point to return
    // and no screen point counts as inside.
    box.transform().SetLocalScale({0, 0, 1});
    EXPECT_FALSE(box.ScreenPointToLocalPoint({5, 5}).has_value());
    EXPECT_FALSE(box.ContainsScreenPoint({5, 5}));
}

// A notch and a home indicator: the reference fits the part of the screen they leave, and what
// stands under a SafeArea anchors to that part's edges, following new insets at once.
TEST_F(UiLayoutTest, ASafeAreaSpansThePartOfTheScreenTheInsetsLeave) {
    // Insets run left, top, right, bottom, and the safe rectangle's y counts from the bottom of
    // the screen: 2340 - 141 - 102 = 2097 high, starting at 102. In the fourth row 900 + 900
    // exceeds half of 1000, so both sides shrink to 250; the 1500 at the bottom shrinks to 1000.
    const struct {
        int width, height;
        ScreenInsets insets;
        PixelRect safe;
    } cases[] = {
        {1080, 2340, {0, 141, 0, 102}, {0, 102, 1080, 2097}},      {1080, 1920, {}, {0, 0, 1080, 1920}},
        {1080, 1920, {-5, -5, 0, 0}, {0, 0, 1080, 1920}},           // negative insets read as none
        {1000, 2000, {900, 0, 900, 1500}, {250, 1000, 500, 1000}},  // cut back to keep half of each axis
        {1920, 1080, {132, 0, 132, 63}, {132, 63, 1656, 1017}},     // a phone on its side
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " inset top " << c.insets.top);
        Screen::SetSize(c.width, c.height);
        Screen::SetSafeAreaInsets(c.insets);
        EXPECT_EQ(Screen::safeArea(), c.safe);
    }

    Screen::SetSize(1080, 1920);
    // This leaves 1920 - 110 - 60 = 1750 pixels of height, with the upper edge of the safe part at
    // 1810.
    Screen::SetSafeAreaInsets({0, 110, 0, 60});
    auto& canvas = MakeCanvas();
    canvas.SetScreenMatchMode(ScreenMatchMode::Expand);
    EXPECT_NEAR(canvas.scaleFactor(), 1750.0f / 1920.0f, 1e-4f);  // the reference fits the safe height
    // Starts out spanning the canvas; the SafeArea component then narrows it, and the bar below
    // anchors to its upper edge.
    auto& safe = MakeRect("safe", canvas.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    safe.gameObject().AddComponent<SafeArea>();
    auto& topBar = MakeRect("top", safe.transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
    ExpectRectNear(topBar.ScreenRect(), Rect{{0, 1810 - 100 * 1750.0f / 1920.0f}, {1080, 100 * 1750.0f / 1920.0f}},
                   "under the notch");
    // With no insets the scale is 1 again, so the bar is a full 100 pixels high and starts at 1920
    // - 100 = 1820.
    Screen::SetSafeAreaInsets({});
    backend.Step();
    ExpectRectNear(topBar.ScreenRect(), Rect{{0, 1820}, {1080, 100}}, "at the top once the notch is gone");
}

}  // namespace

// What the UI puts in the frame's draw list: order across canvases and the hierarchy, what is
// left out, and the image and text fields a renderer needs.
#include <cmath>
#include <memory>

#include "tests/platform/ui_fixture.h"

using namespace Engine;

namespace {

// Each test builds a small tree, steps the backend once or more and reads the draw list of the
// last frame. Items are matched to components by address through `source`, so tests keep
// references to the Image and Text components they expect to find.
class UiDrawTest : public UiTest::UiFixture {
protected:
    // Reduces the frame to component addresses in draw order, so that one comparison checks order,
    // membership and count together. The addresses are only compared, and the returned vector is a
    // copy that a later Step cannot change.
    std::vector<const void*> DrawnSources() {
        std::vector<const void*> out;
        for (const UiDrawItem& item : backend.LastFrame().ui) out.push_back(item.source);
        return out;
    }
    Image& AddImage(RectTransform& rt) { return rt.gameObject().AddComponent<Image>(); }
};

// Fills in only the name, the size in pixels and the pixels per unit, which is what the native
// size, aspect and border tests calculate with.
SpritePtr MakeSprite(int w, int h, float ppu) {
    auto s = std::make_shared<Sprite>();
    s->name = "test";
    s->width = w;
    s->height = h;
    s->pixelsPerUnit = ppu;
    return s;
}

TEST_F(UiDrawTest, DrawsByCanvasOrderThenDepthFirstHierarchy) {
    // The canvas drawn last is created first, so creation order alone cannot give the expected
    // result.
    auto& top = MakeCanvas("top", 5);
    auto& bottom = MakeCanvas("bottom", 0);
    auto& topImage = AddImage(MakeBox("t", top.transform(), {0, 0}, {100, 100}));
    auto& parent = MakeBox("parent", bottom.transform(), {0, 0}, {300, 300});
    auto& parentImage = AddImage(parent);
    auto& child = MakeBox("child", parent.transform(), {0, 0}, {100, 100});
    auto& childImage = AddImage(child);
    auto& sibling = AddImage(MakeBox("sibling", bottom.transform(), {0, 0}, {100, 100}));
    // The label sits on the same object as `childImage`. An object's text comes after its image,
    // and both come before `sibling`, because the whole subtree of `parent` is drawn before the
    // next child of the canvas.
    auto& label = child.gameObject().AddComponent<Text>("x");

    backend.Step();
    EXPECT_EQ(DrawnSources(), (std::vector<const void*>{&parentImage, &childImage, &label, &sibling, &topImage}));
    EXPECT_EQ(backend.LastFrame().stats.uiItems, 5);

    // Raising the lower canvas puts it on top.
    bottom.SetSortingOrder(9);
    backend.Step();
    // The front of the list is drawn first and so lies lowest: with orders 9 against 5, `topImage`
    // is now underneath.
    EXPECT_EQ(DrawnSources().front(), &topImage);
}

TEST_F(UiDrawTest, LeavesOutWhatCannotBeSeen) {
    auto& canvas = MakeCanvas();
    // The one element that has to survive. Each later one is hidden for a different reason, so an
    // extra source in the result points at the rule that broke.
    auto& shown = AddImage(MakeBox("shown", canvas.transform(), {0, 0}, {100, 100}));
    auto& hiddenParent = MakeBox("hiddenParent", canvas.transform(), {0, 0}, {100, 100});
    AddImage(MakeBox("underHidden", hiddenParent.transform(), {0, 0}, {100, 100}));
    hiddenParent.gameObject().SetActive(false);
    AddImage(MakeBox("disabled", canvas.transform(), {0, 0}, {100, 100})).SetEnabled(false);
    // Alpha 0 keeps an image out of the draw list only. The raycast test in ui_input_test.cpp
    // expects such an image to go on blocking the pointer.
    AddImage(MakeBox("transparent", canvas.transform(), {0, 0}, {100, 100})).SetColor({1, 1, 1, 0});
    auto& empty = AddImage(MakeBox("emptyFill", canvas.transform(), {0, 0}, {100, 100}));
    empty.SetType(ImageType::Filled);
    empty.SetFillAmount(0);
    MakeBox("emptyLabel", canvas.transform(), {0, 0}, {100, 100}).gameObject().AddComponent<Text>("");
    auto& other = MakeCanvas("disabledCanvas");
    AddImage(MakeBox("onDisabledCanvas", other.transform(), {0, 0}, {100, 100}));
    // Only the Canvas component is disabled; its object and the image below stay active and
    // enabled, so the canvas itself has to hold back its subtree.
    other.SetEnabled(false);

    backend.Step();
    EXPECT_EQ(DrawnSources(), (std::vector<const void*>{&shown}));
}

TEST_F(UiDrawTest, ItemsCarryScreenRectFillAndText) {
    Screen::SetSize(540, 960);  // half the reference: every size halves
    auto& canvas = MakeCanvas();
    // With anchors and pivot at zero, the position is the lower left corner measured from the
    // canvas's lower left corner, which makes the expected rect simple to derive.
    auto& bar = AddImage(MakeRect("bar", canvas.transform(), {0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 50}));
    bar.SetType(ImageType::Filled);
    bar.SetFillMethod(FillMethod::Horizontal);
    bar.SetFillOrigin(1);
    bar.SetFillAmount(0.25f);
    bar.SetColor({1, 0, 0, 1});
    auto& labelRect = MakeBox("label", canvas.transform(), {0, 0}, {400, 100});
    labelRect.transform().SetLocalRotation(RotationZ(30));
    auto& label = labelRect.gameObject().AddComponent<Text>("a<color=#00FF00>b</color>");
    label.SetFontSize(40);
    label.SetAlignment(TextAnchor::MiddleCenter);

    backend.Step();
    const auto& ui = backend.LastFrame().ui;
    ASSERT_EQ(ui.size(), 2u);
    EXPECT_EQ(ui[0].kind, UiDrawItem::Kind::Image);
    // Position (100, 200) and size (400, 50) in canvas units, times the scale 540 / 1080 = 0.5,
    // give x, y, width and height in screen pixels.
    EXPECT_EQ(ui[0].rect, glm::vec4(50, 100, 200, 25));
    EXPECT_EQ(ui[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(ui[0].fillAmount, 0.25f);
    // The item carries the method as a plain number: 1 for Horizontal here, while an image with no
    // fill set reads 0 in the slot reuse test below.
    EXPECT_EQ(ui[0].fillMethod, 1);
    EXPECT_EQ(ui[0].fillOrigin, 1);

    EXPECT_EQ(ui[1].kind, UiDrawItem::Kind::Text);
    // The colour tags are taken out of the text and come back as runs: "a" in the label's own
    // colour, then "b" in green.
    EXPECT_EQ(ui[1].text, "ab");
    ASSERT_EQ(ui[1].runs.size(), 2u);
    EXPECT_EQ(ui[1].runs[1].color, glm::vec4(0, 1, 0, 1));
    // The font size is scaled like the rect: 40 canvas units at scale 0.5 are 20 pixels.
    EXPECT_FLOAT_EQ(ui[1].fontSize, 20.0f);
    EXPECT_EQ(ui[1].alignment, static_cast<int>(TextAnchor::MiddleCenter));
    EXPECT_NEAR(ui[1].rotation, 30.0f, 1e-3f);
    // The rect is given unrotated, with angle and pivot beside it for the renderer to apply. The
    // pivot is the screen centre, 540 / 2 = 270, and the width is 400 * 0.5 = 200, so the left
    // edge is at 270 - 100 = 170.
    EXPECT_NEAR(ui[1].pivot.x, 270.0f, 1e-3f);
    EXPECT_NEAR(ui[1].rect.x, 270.0f - 100.0f, 1e-3f);
    EXPECT_NEAR(ui[1].rect.z, 200.0f, 1e-3f);
}

// The draw list's UI items are rewritten in place from frame to frame: nothing of a slot's former
// item may show through when a text changes, a text's slot goes to an image, or fewer items remain.
TEST_F(UiDrawTest, ItemsWrittenOverTheFrameBeforeCarryNothingOfIt) {
    auto& canvas = MakeCanvas();
    auto& first = MakeBox("first", canvas.transform(), {0, 0}, {100, 100});
    // Long and in more than one colour, so that leftover characters or runs would show once
    // "short" is written into the same slot.
    auto& label = first.gameObject().AddComponent<Text>("a rather long label of <color=#00FF00>two</color> runs");
    auto& second = MakeBox("second", canvas.transform(), {0, 0}, {100, 100});
    auto& filled = AddImage(second);
    filled.SetType(ImageType::Filled);
    filled.SetFillAmount(0.5f);
    auto& third = AddImage(MakeBox("third", canvas.transform(), {0, 0}, {100, 100}));
    // Fills slot 0 with the text, slot 1 with the half filled image and slot 2 with the plain one.
    // The later checks depend on this order.
    backend.Step();
    ASSERT_EQ(backend.LastFrame().ui.size(), 3u);

    label.SetText("short");
    backend.Step();
    {
        // The list is fetched anew after each Step, and the block keeps this reference from being
        // used after the next one.
        const auto& ui = backend.LastFrame().ui;
        ASSERT_EQ(ui.size(), 3u);
        EXPECT_EQ(ui[0].text, "short");
        ASSERT_EQ(ui[0].runs.size(), 1u);
        EXPECT_EQ(ui[0].runs[0].text, "short");
    }

    // The label hidden: the filled image takes its slot, the plain one the filled image's.
    first.gameObject().SetActive(false);
    backend.Step();
    const auto& ui = backend.LastFrame().ui;
    ASSERT_EQ(ui.size(), 2u);
    EXPECT_EQ(ui[0].source, &filled);
    EXPECT_EQ(ui[0].kind, UiDrawItem::Kind::Image);
    EXPECT_TRUE(ui[0].text.empty());
    EXPECT_TRUE(ui[0].runs.empty());
    // Text fields of an image item have to be back at their empty values, not at those of the
    // label that held slot 0.
    EXPECT_FLOAT_EQ(ui[0].fontSize, 0.0f);
    EXPECT_EQ(ui[1].source, &third);
    EXPECT_EQ(ui[1].fillMethod, 0);
    // Slot 1 held a fill of 0.5 the frame before, so a plain image has to write its full amount of
    // 1 explicitly.
    EXPECT_FLOAT_EQ(ui[1].fillAmount, 1.0f);
}

TEST_F(UiDrawTest, ButtonTintsItsGraphicWithoutTouchingItsColour) {
    auto& canvas = MakeCanvas();
    auto& rt = MakeBox("button", canvas.transform(), {0, 0}, {100, 100});
    auto& image = AddImage(rt);
    // A colour other than white shows that the tint is multiplied in: a tint that replaced the
    // colour would lose the 0.5 in red.
    image.SetColor({0.5f, 1, 1, 1});
    auto& button = rt.gameObject().AddComponent<Button>();
    button.SetInteractable(false);
    backend.Step();
    // The tint goes into the draw item alone. Were it written to the component, it would be
    // multiplied in again frame after frame.
    EXPECT_EQ(image.color(), glm::vec4(0.5f, 1, 1, 1));
    EXPECT_EQ(backend.LastFrame().ui.at(0).color, image.color() * button.disabledColor());
    button.SetInteractable(true);
    backend.Step();
    // One Step is enough to return to the untinted colour; no fade is expected.
    EXPECT_EQ(backend.LastFrame().ui.at(0).color, image.color());
}

TEST_F(UiDrawTest, RectMask2DClipsAndCullsItsChildren) {
    auto& canvas = MakeCanvas();
    auto& viewport = MakeRect("viewport", canvas.transform(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200});
    viewport.gameObject().AddComponent<RectMask2D>();
    // Spans 150 to 250 on both axes and so crosses the viewport's edge at 200: it is drawn, but
    // clipped. The next image starts at x = 500, wholly outside, and gets no item at all.
    auto& inside = AddImage(MakeRect("inside", viewport.transform(), {0, 0}, {0, 0}, {0, 0}, {150, 150}, {100, 100}));
    AddImage(MakeRect("outside", viewport.transform(), {0, 0}, {0, 0}, {0, 0}, {500, 0}, {100, 100}));
    backend.Step();
    const auto& ui = backend.LastFrame().ui;
    ASSERT_EQ(ui.size(), 1u);
    EXPECT_EQ(ui[0].source, &inside);
    EXPECT_TRUE(ui[0].clipped);
    EXPECT_EQ(ui[0].clipRect, glm::vec4(0, 0, 200, 200));
}

TEST_F(UiDrawTest, FillAmountIsClampedToZeroToOne) {
    auto& canvas = MakeCanvas();
    auto& image = AddImage(MakeBox("bar", canvas.transform(), {0, 0}, {100, 100}));
    // NaN needs its own case, because every ordered comparison with it is false and a clamp built
    // on comparisons can let it through. It has to become 0, while the infinities go to the nearer
    // end.
    const std::pair<float, float> cases[] = {{-1, 0}, {0.3f, 0.3f}, {2, 1}, {NAN, 0}, {INFINITY, 1}, {-INFINITY, 0}};
    for (auto [in, out] : cases) {
        image.SetFillAmount(in);
        EXPECT_FLOAT_EQ(image.fillAmount(), out) << in;
    }
    // Origins beyond the method's range fall back to the first one.
    image.SetFillMethod(FillMethod::Radial360);
    image.SetFillOrigin(3);
    EXPECT_EQ(image.fillOrigin(), 3);
    image.SetFillMethod(FillMethod::Vertical);
    // The origin 3 was valid for Radial360. Changing the method is enough to make it read as 0,
    // without another call to SetFillOrigin.
    EXPECT_EQ(image.fillOrigin(), 0);
    image.SetFillOrigin(-2);
    EXPECT_EQ(image.fillOrigin(), 0);
}

TEST_F(UiDrawTest, NativeSizeFollowsPixelsPerUnit) {
    auto& canvas = MakeCanvas();
    // Starts with stretched anchors, so the test can tell whether SetNativeSize left them alone or
    // brought them together.
    auto& rt = MakeRect("icon", canvas.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& image = AddImage(rt);
    image.SetNativeSize();  // no sprite: nothing changes
    EXPECT_EQ(rt.anchorMax(), glm::vec2(1, 1));

    // The expected size is the sprite's pixels * 100 / pixels per unit: a width of 200 at 50 gives
    // 400. A value of 0 counts as 100, which avoids a division by zero.
    const std::tuple<float, glm::vec2> cases[] = {
        {100, {200, 100}}, {200, {100, 50}}, {50, {400, 200}}, {0, {200, 100}}};
    for (auto [ppu, size] : cases) {
        image.SetSprite(MakeSprite(200, 100, ppu));
        image.SetNativeSize();
        // The anchors must coincide, since between stretched anchors the size would still depend
        // on the parent.
        EXPECT_EQ(rt.anchorMax(), rt.anchorMin());
        EXPECT_NEAR(rt.rect().size.x, size.x, 1e-3f) << ppu;
        EXPECT_NEAR(rt.rect().size.y, size.y, 1e-3f) << ppu;
    }
}

TEST_F(UiDrawTest, PreserveAspectFitsTheSpriteInsideTheRect) {
    auto& canvas = MakeCanvas();
    auto& image = AddImage(MakeRect("icon", canvas.transform(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {150, 150}, {300, 300}));
    image.SetSprite(MakeSprite(200, 100, 100));
    image.SetPreserveAspect(true);
    backend.Step();
    // The rect is the square from 0 to 300 and the sprite is 2:1, so the width is the limit: 300 x
    // 150, centred vertically at (300 - 150) / 2 = 75.
    EXPECT_EQ(backend.LastFrame().ui.at(0).rect, glm::vec4(0, 75, 300, 150));
}

}  // namespace

// A sliced image hands the renderer its margins in screen pixels (its parents' scale and its own
// border scale applied) and as fractions of the sprite; other images carry none.
TEST_F(UiDrawTest, SlicedImageCarriesItsMarginsInScreenPixelsAndSpriteFractions) {
    auto& canvas = MakeCanvas();
    auto& half = MakeBox("half", canvas.transform(), {0, 0}, {1000, 1000});
    half.transform().SetLocalScale(glm::vec3(0.5f));
    auto& sliced = AddImage(MakeBox("sliced", half.transform(), {0, 0}, {600, 300}));
    sliced.SetSprite(MakeSprite(200, 100, 100));
    sliced.SetType(ImageType::Sliced);
    // The first and third margins are measured against the sprite's width, the second and fourth
    // against its height. The negative one counts as 0.
    sliced.SetBorder({40, 20, 60, -5});
    sliced.SetBorderScale(0.5f);
    auto& plain = AddImage(MakeBox("plain", canvas.transform(), {0, 300}, {100, 100}));
    plain.SetSprite(MakeSprite(200, 100, 100));
    plain.SetBorder({40, 40, 40, 40});  // a border alone does not slice
    backend.Step();
    ASSERT_EQ(backend.LastFrame().ui.size(), 2u);
    const UiDrawItem& s = backend.LastFrame().ui[0];
    // Each margin is multiplied by the parent's scale and by the border scale: 40 * 0.5 * 0.5 =
    // 10, 20 gives 5 and 60 gives 15.
    EXPECT_EQ(s.slice, glm::vec4(10.0f, 5.0f, 15.0f, 0.0f));
    // Fractions of the 200 x 100 sprite, untouched by either scale: 40 / 200, 20 / 100 and 60 /
    // 200.
    EXPECT_EQ(s.sliceUv, glm::vec4(0.2f, 0.2f, 0.3f, 0.0f));
    EXPECT_EQ(backend.LastFrame().ui[1].slice, glm::vec4(0.0f));
}

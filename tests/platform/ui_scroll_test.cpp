// The scroll view: dragging moves the content within the viewport and no further, normalized
// positions, and a drag that starts on a row's button scrolls instead of clicking.
#include "platform/input.h"
#include "tests/platform/ui_fixture.h"

using namespace Engine;

namespace {

// A 600 x 800 viewport in the middle of the canvas and a 2000-tall list anchored to its top, on a
// half-size screen so canvas units and pixels differ by two.
class UiScrollTest : public UiTest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Screen::SetSize(540, 960);
        auto& canvas = MakeCanvas();
        viewport = &MakeBox("viewport", canvas.transform(), {0, 0}, {600, 800});
        viewport->gameObject().AddComponent<Image>();
        viewport->gameObject().AddComponent<RectMask2D>();
        content = &MakeRect("content", viewport->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 2000});
        scroll = &viewport->gameObject().AddComponent<ScrollRect>();
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        scroll->SetInertia(false);
    }

    // Drags in screen pixels from `from` by `by`, in a few moves.
    void Drag(glm::vec2 from, glm::vec2 by) {
        backend.PointerDown(from);
        backend.Step();
        for (int i = 1; i <= 4; ++i) {
            const glm::vec2 p = from + by * (static_cast<float>(i) / 4.0f);
            Input::QueuePointerMove(p.x, p.y);
            backend.Step();
        }
        backend.PointerUp(from + by);
        backend.Step();
    }

    const glm::vec2 centre{270, 480};
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(UiScrollTest, DraggingScrollsAndStopsAtTheEnds) {
    backend.Step();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);

    Drag(centre, {0, 250});  // 250 px up is 500 canvas units down the list
    EXPECT_NEAR(content->anchoredPosition().y, 500.0f, 1e-2f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 500.0f / 1200.0f, 1e-4f);

    Drag(centre, {0, 5000});
    EXPECT_NEAR(content->anchoredPosition().y, 1200.0f, 1e-2f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);

    Drag(centre, {0, -5000});
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 1e-2f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
}

TEST_F(UiScrollTest, OnlyEnabledAxesMove) {
    Drag(centre, {200, 100});
    EXPECT_NEAR(content->anchoredPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(content->anchoredPosition().y, 200.0f, 1e-2f);
}

TEST_F(UiScrollTest, SettingTheNormalizedPositionMovesTheContentWithinRange) {
    const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {0.0f, 0.0f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {NAN, 0.0f}};
    for (auto [set, got] : cases) {
        scroll->SetVerticalNormalizedPosition(set);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), got, 1e-4f) << set;
        EXPECT_NEAR(content->anchoredPosition().y, (1.0f - got) * 1200.0f, 1e-2f) << set;
    }
}

TEST_F(UiScrollTest, ShortContentRestsAtTheTop) {
    content->SetSizeDelta({0, 300});
    content->SetAnchoredPosition({0, 100});
    backend.Step();
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 1e-2f);
    Drag(centre, {0, 200});
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 1e-2f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
}

TEST_F(UiScrollTest, ADragThatStartsOnARowDoesNotClickIt) {
    auto& row = MakeRect("row", content->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200});
    row.gameObject().AddComponent<Image>();
    auto& button = row.gameObject().AddComponent<Button>();
    int clicks = 0;
    auto sub = button.onClick.Subscribe([&] { ++clicks; });
    const glm::vec2 onRow{270, 480 + 200 - 25};  // 50 canvas units below the viewport's top
    Drag(onRow, {0, 60});
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(content->anchoredPosition().y, 0.0f);
    // A tap without movement still clicks the row.
    scroll->SetVerticalNormalizedPosition(1);
    backend.Tap(onRow);
    backend.StepFrames(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiScrollTest, InertiaCarriesTheContentOnAndStopsAtTheEnd) {
    scroll->SetInertia(true);
    Drag(centre, {0, 200});
    const float released = content->anchoredPosition().y;
    backend.StepFrames(5);
    EXPECT_GT(content->anchoredPosition().y, released);
    backend.StepFrames(600);
    EXPECT_LE(content->anchoredPosition().y, 1200.0f + 1e-2f);
    EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));
}

}  // namespace

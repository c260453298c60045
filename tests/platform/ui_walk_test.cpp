// The UI walk skips what cannot show: a clipped subtree that did not change and lies outside its
// clip is left out whole, and a frame in which nothing in the UI changed keeps the draw list of the
// frame before. Whatever changes (a row's text, place, size, scale, children, parent, the screen),
// the draw list must be the one a walk over every element would make.
#include <string>
#include <vector>

#include "platform/ui/ui_system.h"
#include "tests/platform/ui_fixture.h"

using namespace Engine;

namespace {

bool Overlaps(const Rect& a, const Rect& b) {
    return a.min().x <= b.max().x && b.min().x <= a.max().x && a.min().y <= b.max().y && b.min().y <= a.max().y;
}

Rect ScreenBounds(const glm::mat4& m, const Rect& r) {
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    for (glm::vec2 c : {r.min(), glm::vec2(r.min().x, r.max().y), r.max(), glm::vec2(r.max().x, r.min().y)}) {
        const glm::vec2 s(m * glm::vec4(c, 0.0f, 1.0f));
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return Rect{lo, hi - lo};
}

// A 600 x 800 masked viewport and a list of 200 rows, each 100 tall with an image and a label.
class UiWalkTest : public UiTest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        auto& canvas = MakeCanvas();
        viewport = &MakeBox("viewport", canvas.transform(), {0, 0}, {600, 800});
        viewport->gameObject().AddComponent<RectMask2D>();
        content = &MakeRect("content", viewport->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 20000});
        for (int i = 0; i < 200; ++i) rows.push_back(&AddRow(content->transform(), i));
        AddImage(MakeBox("after", canvas.transform(), {0, -900}, {200, 50}));  // drawn after the list
    }

    RectTransform& AddRow(Transform& parent, int i) {
        const std::string name = "row" + std::to_string(i);
        auto& row = MakeRect(name.c_str(), parent, {0, 1}, {1, 1}, {0.5f, 1}, {0, -100.0f * i}, {0, 100});
        AddImage(row);
        auto& label = MakeBox("label", row.transform(), {0, 0}, {200, 60});
        label.gameObject().AddComponent<Text>(name);
        return row;
    }

    static Image& AddImage(RectTransform& rt) { return rt.gameObject().AddComponent<Image>(); }

    // What a walk over every element draws: each graphic whose rectangle reaches into its clip.
    std::vector<std::pair<const void*, std::string>> Expected() {
        std::vector<std::pair<const void*, std::string>> out;
        UiSystem::ForEachGraphic([&](const UiSystem::Visit& v) {
            if (v.clipped && !Overlaps(ScreenBounds(v.toScreen, v.rect), v.clip)) return;
            const auto* text = dynamic_cast<const Text*>(v.graphic);
            out.emplace_back(v.graphic, text ? text->PlainText() : std::string());
        });
        return out;
    }
    std::vector<std::pair<const void*, std::string>> Drawn() {
        std::vector<std::pair<const void*, std::string>> out;
        for (const UiDrawItem& item : backend.LastFrame().ui) out.emplace_back(item.source, item.text);
        return out;
    }
    void StepAndCompare(const char* what) {
        backend.Step();
        const auto drawn = Drawn();
        EXPECT_EQ(drawn, Expected()) << what;
        EXPECT_LT(drawn.size(), 40u) << what << ": the rows out of sight are not drawn";
    }
    const Text& LabelOf(int i) {
        return *rows[static_cast<size_t>(i)]->transform().GetChild(0)->gameObject().GetComponent<Text>();
    }

    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    std::vector<RectTransform*> rows;
};

TEST_F(UiWalkTest, WhatChangesOutOfSightShowsWhenItComesIntoSight) {
    StepAndCompare("at the top");
    content->SetAnchoredPosition({0, 3000});  // rows 30..38 in sight
    StepAndCompare("scrolled");

    rows[45]->transform().GetChild(0)->gameObject().GetComponent<Text>()->SetText("changed out of sight");
    rows[150]->SetAnchoredPosition({0, -3350});       // a far row moved into sight, nothing else changed
    rows[34]->SetSizeDelta({0, 1400});                // a row above grows down into the view's bottom
    rows[20]->transform().SetLocalScale({1, 11, 1});  // a row scaled from its top reaches in
    StepAndCompare("rows moved, grown and scaled into sight");

    content->SetAnchoredPosition({0, 4000});
    StepAndCompare("the changed text scrolled into sight");
    EXPECT_EQ(LabelOf(45).PlainText(), "changed out of sight");

    // A child far below an out-of-sight row; a row hidden, a new one added, one moved to another parent.
    auto& stray = MakeBox("stray", rows[5]->transform(), {0, -3900}, {300, 50});
    AddImage(stray);
    rows[42]->gameObject().SetActive(false);
    rows.push_back(&AddRow(content->transform(), 200));
    rows.back()->SetAnchoredPosition({0, -4300});
    rows[150]->transform().SetParent(&rows[90]->transform(), false);
    StepAndCompare("children added, hidden and moved");

    rows[42]->gameObject().SetActive(true);
    rows[5]->transform().SetSiblingIndex(199);
    StepAndCompare("shown again and reordered");

    Screen::SetSize(540, 960);
    StepAndCompare("a smaller screen");
    content->SetAnchoredPosition({0, 0});
    StepAndCompare("back at the top");
}

TEST_F(UiWalkTest, AFrameInWhichNothingChangedKeepsTheDrawListAndAChangeMakesItAnew) {
    backend.Step();
    const uint64_t version = Runtime::Get().LastDrawList().uiVersion;
    backend.StepFrames(3);
    EXPECT_EQ(Runtime::Get().LastDrawList().uiVersion, version);

    auto* image = rows[2]->gameObject().GetComponent<Image>();
    image->SetColor({1, 0, 0, 1});
    backend.Step();
    EXPECT_NE(Runtime::Get().LastDrawList().uiVersion, version);
    bool red = false;
    for (const UiDrawItem& item : backend.LastFrame().ui)
        red = red || (item.source == image && item.color == glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(red);

    // Layout written back by the walk itself is no change.
    const uint64_t after = Runtime::Get().LastDrawList().uiVersion;
    backend.StepFrames(2);
    EXPECT_EQ(Runtime::Get().LastDrawList().uiVersion, after);
}

}  // namespace

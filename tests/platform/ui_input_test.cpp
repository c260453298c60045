// Hit testing and taps: what RaycastAll sees, IsPointerOverGameObject, and buttons clicked through
// injected input, including the guard that keeps a button's tap off the board behind it.
#include <memory>
#include <stdexcept>

#include "platform/debug.h"
#include "platform/input.h"
#include "tests/platform/ui_fixture.h"

using namespace Engine;

namespace {

// Stands in for the game board: it takes a tap only when no control is under the pointer.
class BoardTaps : public Component {
public:
    // Goes up by one at most per frame, because the test for a press runs once in each Update.
    int taps = 0;

protected:
    void Update() override {
        // Both conditions are read in the same Update, so the press and the pointer position
        // belong to the same frame. Without the second condition a tap on a button would count
        // here as well.
        if (Input::GetMouseButtonDown(0) && !EventSystem::IsPointerOverGameObject()) ++taps;
    }
};

// Shared setup for the tests below: buttons that write their name to one journal when clicked, on
// one canvas made on demand. A test taps through the backend, steps frames and then reads the
// journal.
class UiInputTest : public UiTest::UiFixture {
protected:
    // A 200 x 100 button centred at screen point `at` (the canvas is at scale 1).
    Button& MakeButton(const char* name, glm::vec2 at, Transform* parent = nullptr) {
        // Both anchors sit at the parent's lower left corner and the pivot in the middle, so `at`
        // is the button's centre measured from that corner. With {300, 300} the button covers x
        // 200 to 400 and y 250 to 350. Given a parent, `at` counts from the parent's corner, not
        // the screen's.
        auto& rt =
            MakeRect(name, parent ? *parent : canvas().transform(), {0, 0}, {0, 0}, {0.5f, 0.5f}, at, {200, 100});
        // The image is what a raycast hits; with it disabled or not a raycast target, the pointer
        // is over nothing.
        rt.gameObject().AddComponent<Image>();
        auto& b = rt.gameObject().AddComponent<Button>();
        // The handler keeps the bare `name` pointer and turns it into a string only on a click, so
        // pass a literal or something else that outlives the button.
        subs.push_back(b.onClick.Subscribe([this, name] { clicks.push_back(name); }));
        return b;
    }
    // Made on the first call and reused after that, so all buttons made without a parent share one
    // canvas.
    Canvas& canvas() {
        if (!canvas_) canvas_ = &MakeCanvas();
        return *canvas_;
    }
    // Two frames are needed: the press plays in the first, the release and with it the click in
    // the second.
    void TapAndSettle(glm::vec2 at) {
        backend.Tap(at);
        backend.StepFrames(2);
    }

    // Button names in the order of their clicks, one entry per click.
    std::vector<std::string> clicks;
    std::vector<Subscription> subs;
    // Null until canvas() is first called.
    Canvas* canvas_ = nullptr;
};

TEST_F(UiInputTest, RaycastAllListsTopmostFirstAcrossCanvases) {
    // Centred on the canvas, this covers x 340 to 740 and y 760 to 1160; its child "over" covers
    // only x 490 to 590 in the middle.
    auto& under = MakeBox("under", canvas().transform(), {0, 0}, {400, 400});
    under.gameObject().AddComponent<Image>();
    auto& over = MakeBox("over", under.transform(), {0, 0}, {100, 100});
    over.gameObject().AddComponent<Text>("label");
    auto& popup = MakeCanvas("popup", 10);
    // Anchors at opposite corners with a size of zero make it span the whole popup canvas.
    auto& dim = MakeRect("dim", popup.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    dim.gameObject().AddComponent<Image>().SetColor({0, 0, 0, 0});  // invisible, still blocks

    const glm::vec2 centre(540, 960);
    // The canvas with the higher order comes first, whatever lies below it; within one canvas a
    // child comes before its parent.
    EXPECT_EQ(EventSystem::RaycastAll(centre),
              (std::vector<GameObject*>{&dim.gameObject(), &over.gameObject(), &under.gameObject()}));
    // The dim layer would otherwise head every result. With it gone, 150 to the right of the
    // centre is x 690, inside "under" but past "over", and {10, 10} is outside both.
    dim.gameObject().SetActive(false);
    EXPECT_EQ(EventSystem::RaycastAll(centre + glm::vec2(150, 0)), (std::vector<GameObject*>{&under.gameObject()}));
    EXPECT_TRUE(EventSystem::RaycastAll({10, 10}).empty());
}

TEST_F(UiInputTest, PointerOverControlOffItAndWhenItIsInactive) {
    auto& b = MakeButton("b", {300, 300});
    struct Case {
        const char* name;
        glm::vec2 pointer;
        std::function<void()> setup;
        bool over;
    };
    // The button covers x 200 to 400 and y 250 to 350, so {400, 350} is its very corner and counts
    // as inside. The rows from "inactive" on keep the pointer on the button and switch off one
    // thing each.
    const Case cases[] = {
        {"over", {300, 300}, [] {}, true},
        {"on the edge", {400, 350}, [] {}, true},
        {"off", {500, 300}, [] {}, false},
        {"inactive", {300, 300}, [&] { b.gameObject().SetActive(false); }, false},
        {"not a raycast target",
         {300, 300},
         [&] { b.gameObject().GetComponent<Image>()->SetRaycastTarget(false); },
         false},
        {"image disabled", {300, 300}, [&] { b.gameObject().GetComponent<Image>()->SetEnabled(false); }, false},
        {"canvas disabled", {300, 300}, [&] { canvas().SetEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setup();
        // A queued move takes effect in the next step, so the answer is read only after it.
        Input::QueuePointerMove(c.pointer.x, c.pointer.y);
        backend.Step();
        EXPECT_EQ(EventSystem::IsPointerOverGameObject(), c.over);
        // Turns everything back on whichever row ran, so that no case inherits what an earlier one
        // switched off.
        b.gameObject().SetActive(true);
        b.gameObject().GetComponent<Image>()->SetRaycastTarget(true);
        b.gameObject().GetComponent<Image>()->SetEnabled(true);
        canvas().SetEnabled(true);
    }
}

TEST_F(UiInputTest, ClippedPartsOfAListAreNotUnderThePointer) {
    // Anchors and pivot at the lower left corner: the viewport covers 0 to 200 on both axes.
    auto& viewport = MakeRect("viewport", canvas().transform(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200});
    viewport.gameObject().AddComponent<RectMask2D>();
    // Centred at {150, 150} in the viewport, the row covers x 50 to 250, so its last 50 units
    // stick out past the mask.
    MakeButton("row", {150, 150}, &viewport.transform());
    EXPECT_FALSE(EventSystem::RaycastAll({180, 180}).empty());
    EXPECT_TRUE(EventSystem::RaycastAll({240, 180}).empty());  // on the row, outside the viewport
}

TEST_F(UiInputTest, TapClicksTheButtonInTheUpdateOfTheRelease) {
    MakeButton("play", {540, 960});
    // The tap spreads over two frames, press first and release second, which lets the test look in
    // between.
    backend.Tap({540, 960});
    backend.Step();
    EXPECT_TRUE(clicks.empty()) << "a press alone is not a click";
    backend.Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"play"}));
    // Further frames with no new input must not repeat the click.
    backend.StepFrames(3);
    EXPECT_EQ(clicks.size(), 1u);

    // A press and release between two frames is one click, however many buttons look at it.
    MakeButton("other", {100, 100});
    backend.PointerDown({540, 960});
    backend.PointerUp({540, 960});
    backend.Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"play", "play"}));
}

// A slow frame can gather two taps; each is played in a frame of its own, in order, at its own
// place, on the board and on buttons alike.
TEST_F(UiInputTest, TwoTapsBetweenTwoFramesArePlayedOneFrameEach) {
    // "left" covers x 200 to 400 and "right" x 600 to 800, both at y 250 to 350, so the middle tap
    // at {540, 1500} lands on neither and belongs to the board.
    MakeButton("left", {300, 300});
    MakeButton("right", {700, 300});
    auto& board = GameObject::Create("board").AddComponent<BoardTaps>();
    const std::vector<glm::vec2> taps = {{300, 300}, {540, 1500}, {700, 300}};
    // All six events are queued before any frame runs.
    for (glm::vec2 at : taps) {
        backend.PointerDown(at);
        backend.PointerUp(at);
    }
    std::vector<glm::vec3> pressedAt;
    // Three taps need three frames; the two spare ones would show a press played twice.
    for (int frame = 0; frame < 5; ++frame) {
        backend.Step();
        if (Input::GetMouseButtonDown(0)) pressedAt.push_back(Input::mousePosition());
    }
    // Fatal on purpose: the loop below indexes pressedAt by the number of taps.
    ASSERT_EQ(pressedAt.size(), taps.size());
    for (size_t i = 0; i < taps.size(); ++i) EXPECT_EQ(glm::vec2(pressedAt[i]), taps[i]) << "tap " << i;
    EXPECT_EQ(clicks, (std::vector<std::string>{"left", "right"}));
    EXPECT_EQ(board.taps, 1);
}

TEST_F(UiInputTest, OnlyAPressAndReleaseOverTheSameButtonClick) {
    MakeButton("a", {300, 300});
    MakeButton("b", {700, 300});
    backend.PointerDown({300, 300});
    backend.Step();
    backend.PointerUp({700, 300});  // slid onto another button
    backend.Step();
    backend.PointerDown({300, 300});
    backend.Step();
    backend.PointerUp({300, 900});  // slid off
    backend.Step();
    EXPECT_TRUE(clicks.empty());
    // After two abandoned presses a plain tap still works, so neither left a held button behind.
    TapAndSettle({700, 300});
    EXPECT_EQ(clicks, (std::vector<std::string>{"b"}));
}

TEST_F(UiInputTest, TapOnAChildReachesTheButtonAboveIt) {
    auto& b = MakeButton("withLabel", {540, 960});
    // The 180 x 80 label lies in front of the button's middle, so the tap hits the text first and
    // the click has to find the button among its parents.
    MakeBox("label", b.transform(), {0, 0}, {180, 80}).gameObject().AddComponent<Text>("Play");
    TapAndSettle({540, 960});
    EXPECT_EQ(clicks, (std::vector<std::string>{"withLabel"}));
}

TEST_F(UiInputTest, NoClickWhenNotInteractableInactiveOrCovered) {
    auto& off = MakeButton("off", {300, 300});
    off.SetInteractable(false);
    auto& hidden = MakeButton("hidden", {700, 300});
    hidden.gameObject().SetActive(false);
    MakeButton("covered", {540, 960});
    auto& popup = MakeCanvas("popup", 1);
    // The panel covers x 240 to 840 and y 660 to 1260, over "covered" but clear of the two buttons
    // at y 300, so each tap fails for one reason only.
    MakeBox("panel", popup.transform(), {0, 0}, {600, 600}).gameObject().AddComponent<Image>();
    TapAndSettle({300, 300});
    TapAndSettle({700, 300});
    TapAndSettle({540, 960});
    // Click() skips the pointer altogether, and still does nothing on a button that is not
    // interactable or not active.
    off.Click();
    hidden.Click();
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiInputTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    auto& b = MakeButton("b", {540, 960});
    auto thrower = b.onClick.Subscribe([] { throw std::runtime_error("boom"); });
    int after = 0;
    // Subscribed after the thrower, so it counts only if the dispatch goes on past the exception.
    auto counter = b.onClick.Subscribe([&] { ++after; });
    LogCapture log;
    TapAndSettle({540, 960});
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(UiInputTest, AButtonTapDoesNotReachTheBoardBehindIt) {
    auto& board = GameObject::Create("board").AddComponent<BoardTaps>();
    MakeButton("undo", {540, 200});
    TapAndSettle({540, 200});
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(board.taps, 0);
    // An empty spot far above the button: the same board does count this tap, so the zero before
    // was the button's doing.
    TapAndSettle({540, 960});
    EXPECT_EQ(board.taps, 1);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(UiInputTest, AButtonDestroyedWhileHeldIsForgotten) {
    auto& b = MakeButton("gone", {540, 960});
    MakeButton("other", {540, 300});
    backend.PointerDown({540, 960});
    backend.Step();
    EXPECT_TRUE(b.IsPressed());
    // The step after this lets the destruction go through before the release arrives. `b` dangles
    // from then on and must not be used.
    GameObject::Destroy(&b.gameObject());
    backend.Step();
    backend.PointerUp({540, 960});
    backend.Step();
    EXPECT_EQ(EventSystem::PressedButton(), nullptr);
    EXPECT_TRUE(clicks.empty());
}

}  // namespace

// A button with a pressed sprite shows it on its image while held, and its own sprite again on
// release, when disabled mid-press, and never while it cannot be clicked.
TEST_F(UiInputTest, APressedSpriteShowsOnlyWhileTheButtonIsHeld) {
    auto& b = MakeButton("face", {540, 960});
    auto& image = *b.gameObject().GetComponent<Image>();
    // Two empty sprites are enough, since shared pointers compare by address.
    const auto up = std::make_shared<Sprite>(), down = std::make_shared<Sprite>();
    image.SetSprite(up);
    b.SetPressedSprite(down);

    backend.PointerDown({540, 960});
    backend.Step();
    EXPECT_EQ(image.sprite(), down);
    backend.PointerUp({540, 960});
    backend.Step();
    EXPECT_EQ(image.sprite(), up);
    EXPECT_EQ(clicks.size(), 1u);

    backend.PointerDown({540, 960});
    backend.Step();
    EXPECT_EQ(image.sprite(), down);
    // No step follows before the check: deactivating puts the button's own sprite back within the
    // call.
    b.gameObject().SetActive(false);
    EXPECT_EQ(image.sprite(), up);
    b.gameObject().SetActive(true);
    // Lets go of the pointer, so that the next part starts with a fresh press.
    backend.PointerUp({540, 960});
    backend.Step();

    b.SetInteractable(false);
    backend.PointerDown({540, 960});
    backend.Step();
    EXPECT_EQ(image.sprite(), up);
    backend.PointerUp({540, 960});
    backend.Step();
}

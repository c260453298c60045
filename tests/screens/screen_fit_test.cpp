// Every screen at every phone and tablet shape, with and without a notch: each control a tap would
// reach lies whole in the screen's safe area, off the banner and off every other control, so
// nothing covers what a player must press, and every caption, measured in the game's own type,
// lies inside its button.
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec4.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/sim_screens.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/application.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/particle_system.h"
#include "platform/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "tests/screens/caption_extent.h"
#include "tests/support/screens_fixture.h"

namespace Vialora::Testing {
namespace {

struct Shape {
    const char* name;
    int width, height;
    Engine::ScreenInsets insets;
};
// The notches are a tall phone's (a camera cut-out and a home indicator) and a 9:16 phone's, whose
// safe area is shorter than the layouts' reference.
constexpr Shape kShapes[] = {{"9:16", 1080, 1920, {}},
                             {"9:19.5", 1080, 2340, {}},
                             {"9:21", 1080, 2520, {}},
                             {"3:4", 1536, 2048, {}},
                             {"9:19.5 with a notch", 1080, 2340, {0, 141, 0, 102}},
                             {"9:16 with a notch", 1080, 1920, {0, 110, 0, 60}}};

// How a player reaches a screen from the menu (the consent answered, unless `consent` keeps its
// question up); `win` ends the level first.
struct Walk {
    const char* screen;
    const char* script;
    bool win = false;
    const char* thenPress = nullptr;  // pressed once reachable, any ad closed first
    bool consent = false;
    int gamesPlayed = 0;          // levels played before, which the rating prompt waits for
    const char* shows = nullptr;  // the panel the walk must end on, where it is not the obvious one
};
const Walk kWalks[] = {
    {"menu", ""},
    {"consent", "", false, nullptr, true},
    {"level list", "button btnLevels\nwait 1\n"},
    {"skins", "button btnSkin\nwait 1\n"},
    {"skins, backgrounds", "button btnSkin\nwait 1\nbutton tabBackground\nwait 0.5\n"},
    {"calendar", "button btnDailyChallenge\nwait 1\n"},
    {"trophies", "button btnDailyChallenge\nwait 1\nbutton tabTrophies\nwait 0.5\n"},
    {"gift", "button btnGift\nwait 1\n"},
    {"shop", "button btnMoreCoin\nwait 1\n"},
    {"level", "play Undefined 13\nwait 2\n"},
    {"two-row level", "play Undefined 120\nwait 2\n"},
    {"pause", "play Undefined 8\nwait 2\nbutton btnMenu\nwait 1\n"},
    // Restarts may ask for an interstitial, closed on the way (below) before the skip is pressed.
    {"skip dialog", "play Undefined 8\nwait 2\nbutton btnRestart\nwait 2\nbutton btnRestart\nwait 2\n", false,
     "btnSkip"},
    {"level complete", "play Undefined 7\nwait 2\n", true},
    {"level complete with the gift", "play Undefined 10\nwait 2\n", true},
    {"daily challenge level complete", "play DailyChallenge 1\nwait 2\n", true},
    // Level 12 puts a skin on trial and offers it as the level starts.
    {"get-skin pop-up", "play Undefined 12\nwait 2\n", false, nullptr, false, 0, "PopupGetSkin"},
    {"rating prompt", "play Undefined 7\nwait 2\n", true, nullptr, false, 6, "RatingPopUp"},
};

bool Overlap(const glm::vec4& a, const glm::vec4& b) {
    constexpr float kTouch = 1.0f;  // edges that meet are not an overlap
    return a.x < b.z - kTouch && b.x < a.z - kTouch && a.y < b.w - kTouch && b.y < a.w - kTouch;
}

std::string Describe(const Sim::ControlRect& c) {
    std::ostringstream s;
    s << c.name << " [" << c.rect.x << ", " << c.rect.y << ", " << c.rect.z << ", " << c.rect.w << "]";
    return s.str();
}

// The panels' frames on screen (y down), whose edges and corners the banner must not cover either.
std::vector<Sim::ControlRect> FrameRects() {
    std::vector<Sim::ControlRect> out;
    const float h = static_cast<float>(Engine::Screen::height());
    Engine::UiSystem::ForEachGraphic([&](const Engine::UiSystem::Visit& v) {
        const std::string& name = v.graphic->gameObject().name();
        if (name != "Frame" && name != "Card") return;
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (glm::vec2 corner : {v.rect.min(), v.rect.max()}) {
            const glm::vec4 q = v.toScreen * glm::vec4(corner, 0.0f, 1.0f);
            lo = glm::min(lo, glm::vec2(q));
            hi = glm::max(hi, glm::vec2(q));
        }
        out.push_back({name, {lo.x, h - hi.y, hi.x, h - lo.y}});
    });
    return out;
}

class ScreenFit : public ScreensScenario {
protected:
    // Every caption drawn on a button, set as the renderer sets it (shrunk to fit, wrapped, aligned)
    // in the shipped type, stays inside what it is drawn on, clear of its rim: the button's face, or
    // the badge or ribbon on the button that carries it.
    void ExpectCaptionsInTheirButtons() {
        sim->Frame();
        for (const Engine::UiDrawItem& item : sim->Backend().LastFrame().ui) {
            if (item.kind != Engine::UiDrawItem::Kind::Text || item.runs.empty() || item.rotation != 0.0f) continue;
            const auto* text = static_cast<const Engine::Text*>(item.source);
            const Engine::GameObject* box = BoxUnder(text->gameObject());
            const Engine::Button* button = box ? ButtonAbove(*box) : nullptr;
            if (!button) continue;
            const auto* rt = box->GetComponent<Engine::RectTransform>();
            const Engine::Rect face = rt->ScreenRect();
            // The rim: a twentieth of the button's height on every side, at least 4 pixels.
            const float rim = std::max(4.0f, face.height() / 20.0f);
            const std::optional<Engine::Rect> ink = CaptionExtent(item);
            if (!ink) GTEST_SKIP() << "the game's type faces are not in this build";
            const bool fits = ink->min().x >= face.min().x + rim && ink->max().x <= face.max().x - rim &&
                              ink->min().y >= face.min().y + rim && ink->max().y <= face.max().y - rim;
            EXPECT_TRUE(fits) << "\"" << text->PlainText() << "\" on " << box->name() << " of "
                              << button->gameObject().name() << ": ink " << ink->min().x << ".." << ink->max().x
                              << " x " << ink->min().y << ".." << ink->max().y << " in a button " << face.min().x
                              << ".." << face.max().x << " x " << face.min().y << ".." << face.max().y << " (y up)";
        }
    }
    // The nearest image a label is drawn on.
    static const Engine::GameObject* BoxUnder(const Engine::GameObject& label) {
        for (const Engine::Transform* t = label.transform().parent(); t; t = t->parent())
            if (t->gameObject().GetComponent<Engine::Image>()) return &t->gameObject();
        return nullptr;
    }
    static const Engine::Button* ButtonAbove(const Engine::GameObject& o) {
        for (const Engine::Transform* t = &o.transform(); t; t = t->parent())
            if (const auto* b = t->gameObject().GetComponent<Engine::Button>()) return b;
        return nullptr;
    }

    void Open(const Shape& shape, const Walk& walk) {
        Sim::Options o;
        o.screenWidth = shape.width;
        o.screenHeight = shape.height;
        o.safeArea = shape.insets;
        Start(o);
        if (!walk.consent) AnswerConsent();
        Completed(12);
        if (walk.gamesPlayed) GameManager::SetTOTAL_GAME_COUNT(walk.gamesPlayed);
        Run(walk.script);
        for (int i = 0; walk.thenPress && i < 40; ++i) {
            const auto buttons = Buttons();
            if (buttons.count("btnAdClose")) Run("button btnAdClose\nwait 1\n");
            if (buttons.count(walk.thenPress)) {
                Run(std::string("button ") + walk.thenPress + "\nwait 1\n");
                break;
            }
            sim->Wait(0.5f);
        }
        if (walk.win) {
            lm().OverTheGame();
            sim->Wait(2.0f);
        }
    }
};

TEST_F(ScreenFit, NoControlIsCoveredOrOffScreenOnAnyScreenAtAnyShape) {
    for (const Shape& shape : kShapes)
        for (const Walk& walk : kWalks) {
            SCOPED_TRACE(std::string(walk.screen) + " at " + shape.name);
            Open(shape, walk);
            if (walk.shows) {
                ASSERT_EQ(Screen()["panels"][walk.shows], "Show") << Run("screen\n");
            }
            const std::vector<Sim::ControlRect> controls = Sim::ControlRects();
            EXPECT_GE(controls.size(), 2u) << "the screen shows its controls: " << Run("screen\n");
            // The safe area, y down like the controls' rectangles.
            const Engine::PixelRect safe = Engine::Screen::safeArea();
            const glm::vec4 room(safe.x, shape.height - safe.y - safe.height, safe.x + safe.width,
                                 shape.height - safe.y);
            auto inside = [&room](const glm::vec4& r) {
                return r.x >= room.x - 0.5f && r.y >= room.y - 0.5f && r.z <= room.z + 0.5f && r.w <= room.w + 0.5f;
            };
            const Sim::ControlRect* banner = nullptr;
            for (const auto& c : controls)
                if (c.name == "Banner") banner = &c;
            for (size_t i = 0; i < controls.size(); ++i) {
                const Sim::ControlRect& a = controls[i];
                EXPECT_TRUE(inside(a.rect)) << Describe(a) << " leaves the safe area";
                if (banner && &a != banner) {
                    EXPECT_FALSE(Overlap(a.rect, banner->rect)) << Describe(a) << " under the banner";
                }
                for (size_t j = i + 1; j < controls.size(); ++j) {
                    const Sim::ControlRect& b = controls[j];
                    if (&b == banner || &a == banner) continue;
                    EXPECT_FALSE(Overlap(a.rect, b.rect)) << Describe(a) << " overlaps " << Describe(b);
                }
            }
            for (const Sim::ControlRect& f : FrameRects()) {
                EXPECT_TRUE(inside(f.rect)) << "the panel's " << Describe(f) << " leaves the safe area";
                if (banner) {
                    EXPECT_FALSE(Overlap(f.rect, banner->rect)) << "the panel's " << Describe(f) << " under the banner";
                }
            }
            ExpectCaptionsInTheirButtons();
            EXPECT_TRUE(errors.empty()) << errors;
            errors.clear();
        }
}

// Every row of the menu's column is as wide as Play: the last one is Rate across it while Share is
// not offered (ads on), and Rate beside Share otherwise.
TEST_F(ScreenFit, TheMenusLastRowIsAsWideAsPlay) {
    for (bool ads : {true, false}) {
        SCOPED_TRACE(ads ? "ads on" : "ads off");
        Start({});
        ResourceManager::SetEnableAds(ads);
        Run("relaunch\nwait 1\n");
        AnswerConsent();
        const nlohmann::json rects = Screen()["rects"];
        ASSERT_TRUE(rects.contains("btnPlay") && rects.contains("btnRate")) << rects.dump();
        EXPECT_EQ(rects.contains("btnShare"), !ads);
        const float left = rects["btnRate"][0],
                    right = rects.contains("btnShare") ? rects["btnShare"][2] : rects["btnRate"][2];
        EXPECT_NEAR(left, rects["btnPlay"][0].get<float>(), 1.0f);
        EXPECT_NEAR(right, rects["btnPlay"][2].get<float>(), 1.0f);
    }
}

// The corner glint stands under the view's top-right corner: in the menu at once, in the game
// half a second after the scene is built (once the board has fitted the camera).
TEST_F(ScreenFit, TheCornerGlintIsPinnedToTheTopRightOfTheView) {
    auto corner = [] { return Engine::Camera::main()->ViewportToWorldPoint({1.0f, 1.0f, 10.0f}); };
    auto glint = [] { return Engine::Runtime::Get().ActiveScene().FindRoot("CornerGlint"); };
    ASSERT_NE(glint(), nullptr);
    EXPECT_LT(glm::distance(glint()->transform().Position(), corner()), 1e-3f);
    Run("play Undefined 13\n");
    ASSERT_NE(glint(), nullptr);
    const bool early = glm::distance(glint()->transform().Position(), corner()) < 1e-3f;
    // Nor does it glint over the board while it waits.
    sim->Wait(0.45f);
    EXPECT_TRUE(glint()->GetComponent<Engine::ParticleSystem>()->particles().empty());
    sim->Wait(0.15f);
    EXPECT_FALSE(early) << "placed before the board fitted the camera";
    EXPECT_LT(glm::distance(glint()->transform().Position(), corner()), 1e-3f);
}

}  // namespace
}  // namespace Vialora::Testing

// The screens' generated art: every image the interface asks for is shipped and loads with room for
// its 9-slice margins, the real screens ask for nothing missing, and a missing image is logged and
// drawn as a plain rectangle rather than stopping the game.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/backend/headless/headless_backend.h"
#include "platform/debug.h"
#include "platform/process_state.h"
#include "platform/resource_store.h"
#include "presentation/ui_kit.h"
#include "presentation/ui_style.h"
#include "tests/support/scenario_fixture.h"

namespace Vialora::Testing {
namespace {

namespace S = Style::Sprites;

TEST(UiArt, EveryImageTheInterfaceAsksForIsShippedAndHoldsItsMargins) {
    Engine::ResourceStore store;
    ASSERT_TRUE(store.SetRoot(VIALORA_ASSETS_DIR));
    for (const char* path : S::kAll) {
        const Engine::SpritePtr sprite = store.LoadSprite(path);
        ASSERT_TRUE(sprite) << path;
        EXPECT_GT(sprite->width, 0) << path;
        EXPECT_GT(sprite->height, 0) << path;
    }
    struct Sliced {
        const char* path;
        glm::vec4 border;
    };
    for (const Sliced& s : {Sliced{S::kPanel, S::kPanelBorder}, Sliced{S::kWell, S::kWellBorder},
                            Sliced{S::kButton, S::kButtonBorder}, Sliced{S::kButtonPressed, S::kButtonBorder},
                            Sliced{S::kBarTrack, S::kBarBorder}, Sliced{S::kBarFill, S::kBarBorder}}) {
        const Engine::SpritePtr sprite = store.LoadSprite(s.path);
        ASSERT_TRUE(sprite) << s.path;
        // A middle of at least a pixel each way, or the stretch has nothing to stretch.
        EXPECT_LT(s.border.x + s.border.z, sprite->width) << s.path;
        EXPECT_LT(s.border.y + s.border.w, sprite->height) << s.path;
    }
}

class UiArtScreens : public Scenario {};

// The menu, a level, its screen and the level-complete panel all find their images.
TEST_F(UiArtScreens, TheRealScreensAskForNoMissingImage) {
    AnswerConsent();
    Play(MakeLevel(1, 4, {{0, 0, 0, 1}, {1, 1, 1, 0}, {}}));
    sim->Wait(1.0f);
    EXPECT_FALSE(LogContains("ui: no sprite"));
    EXPECT_FALSE(LogContains("effects: no sprite"));
}

TEST(UiArt, AMissingImageIsLoggedAndDrawnAsAPlainRectangle) {
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "vialora-ui-art-empty";
    std::filesystem::create_directories(empty);
    Engine::ResetProcessState();
    ASSERT_TRUE(Engine::ResourceStore::Instance().SetRoot(empty));
    {
        Engine::HeadlessBackend backend{1080, 1920};
        Engine::LogCapture log;
        Engine::Canvas& canvas = Ui::MakeCanvas("Canvas", 0);
        Engine::GameObject& panel = Ui::PanelRoot("Panel", canvas.transform(), true);
        panel.SetActive(true);
        Engine::GameObject& frame = Ui::Frame(panel, {0, 0}, {800, 600}, "Title");
        Engine::Button& button = Ui::MakeButton("btnOk", frame.transform(), "Ok", {0, -200}, {300, 120});
        backend.StepFrames(2);

        EXPECT_TRUE(log.Contains("ui: no sprite \"Images/UI/panel\""));
        EXPECT_TRUE(log.Contains("ui: no sprite \"Images/UI/button\""));
        auto* image = button.gameObject().GetComponent<Engine::Image>();
        EXPECT_EQ(image->sprite(), nullptr);
        EXPECT_EQ(image->color(), Ui::Colors::kButton);
        // Still a working button, drawn as its colour.
        int clicks = 0;
        Engine::Subscription sub = button.onClick.Subscribe([&] { ++clicks; });
        const glm::vec3 at = button.transform().Position();
        backend.Tap({at.x, at.y});
        backend.StepFrames(2);
        EXPECT_EQ(clicks, 1);
        bool drawn = false;
        for (const Engine::UiDrawItem& item : backend.LastFrame().ui)
            if (item.source == image) drawn = item.sprite == nullptr && item.slice == glm::vec4(0.0f);
        EXPECT_TRUE(drawn);
        Engine::ResetProcessState();
    }
    ASSERT_TRUE(Engine::ResourceStore::Instance().SetRoot(VIALORA_ASSETS_DIR));
    std::filesystem::remove_all(empty);
}

}  // namespace
}  // namespace Vialora::Testing

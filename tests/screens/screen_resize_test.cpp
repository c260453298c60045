// A window that changes size keeps the board's width in view and the background covering it.
#include <algorithm>

#include "platform/application.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "presentation/game_scenes.h"
#include "screens/scene_pieces.h"
#include "tests/support/scenario_fixture.h"

namespace Vialora::Testing {
namespace {

class ScreenResize : public Scenario {};

TEST_F(ScreenResize, RefitsTheCameraToTheBoardAndCoversTheViewWithTheBackground) {
    Play(MakeLevel(30, 4, {{0, 0, 1, 1}, {1, 1, 0, 0}, {}, {}, {2, 2, 2, 2}}));  // five bottles: 10 units across
    for (auto [w, h] : {std::pair{1000, 1000}, std::pair{1080, 2400}, std::pair{1536, 2048}, std::pair{2400, 1080}}) {
        Engine::Screen::SetSize(w, h);
        FitSceneToScreen();
        const Engine::Camera& camera = *lm()._camera;
        // Up to 3:4 the camera shows the board's width; a window held sideways shows it as a tablet would.
        const float shown = std::min(static_cast<float>(w), static_cast<float>(h) * 0.75f);
        EXPECT_FLOAT_EQ(camera.orthographicSize(), 10.0f * 0.5f * static_cast<float>(h) / shown);
        Engine::GameObject* background = Engine::Runtime::Get().ActiveScene().FindRoot("Background");
        ASSERT_NE(background, nullptr);
        const auto* bg = background->GetComponent<Engine::SpriteRenderer>();
        ASSERT_TRUE(bg && bg->sprite());
        const glm::vec2 cover = glm::vec2(bg->sprite()->WorldSize()) * glm::vec2(background->transform().LocalScale());
        EXPECT_GE(cover.x + 1e-3f, camera.orthographicSize() * 2.0f * camera.aspect()) << w << "x" << h;
        EXPECT_GE(cover.y + 1e-3f, camera.orthographicSize() * 2.0f) << w << "x" << h;
    }
    Engine::Screen::SetSize(1080, 1920);
}

}  // namespace
}  // namespace Vialora::Testing

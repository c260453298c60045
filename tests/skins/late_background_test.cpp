// A chosen background that the browser has not fetched yet: the default stands in, never a hole,
// and the chosen one takes its place in the menu or on the board the frame it arrives.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include "core/resource_manager.h"
#include "economy/game_config.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/late_assets.h"
#include "platform/preferences_store.h"
#include "platform/process_state.h"
#include "platform/resource_store.h"
#include "platform/sprite_renderer.h"
#include "platform/ui/image.h"
#include "presentation/scene_background.h"
#include "skins/ui_background.h"

namespace Vialora::Testing {
namespace {

namespace fs = std::filesystem;

// ASSERT macros need a function returning void. A failed write ends only this helper, not the test
// that called it. The picture is plain grey with three bytes per pixel.
void WriteJpeg(const fs::path& file, int width, int height) {
    fs::create_directories(file.parent_path());
    const std::vector<unsigned char> rgb(static_cast<size_t>(width * height * 3), 80);
    ASSERT_NE(stbi_write_jpg(file.c_str(), width, height, 3, rgb.data(), 90), 0);
}

// Only "bg 1" exists on disk, while "bg 5" is declared as a late file. The fetcher downloads
// nothing: it keeps the target path and the completion callback, so each test decides when and how
// the fetch ends.
class LateBackground : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders,
        // and remove_all clears what an earlier run may have left.
        folder_ = fs::temp_directory_path() / ("vialora-late-bg-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        Engine::ResetProcessState();
        Engine::PreferencesStore::Instance().Open(folder_ / "data");
        WriteJpeg(folder_ / "assets/Images/Background/bg 1.jpg", 108, 192);
        Engine::ResourceStore::Instance().SetRoot(folder_ / "assets");
        Engine::LateAssets::Instance().Configure(folder_ / "late", R"({"files": ["Images/Background/bg 5.jpg"]})");
        Engine::LateAssets::Instance().FetchAll(
            [this](const std::string&, const fs::path& target, std::function<void(bool)> done) {
                target_ = target;
                done_ = std::move(done);
            });
        // Ids count from 0 and file names from 1, so id 4 is "bg 5", the late file.
        GameConfig::SetID_BACKGROUND(4);
    }
    // These stores are singletons shared by the whole process, so the manifest is dropped and the
    // real asset root restored. The folder goes last, after the preferences are closed, and the
    // error_code overload keeps a failed removal from throwing.
    void TearDown() override {
        Engine::ResetProcessState();
        Engine::LateAssets::Instance().Configure(folder_ / "late", std::nullopt);
        Engine::ResourceStore::Instance().SetRoot(VIALORA_ASSETS_DIR);
        Engine::PreferencesStore::Instance().Close();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    // Plays a successful download. The file has to be on disk before success is reported, and the
    // step gives the scene and the menu a frame to swap their pictures.
    void Arrive() {
        WriteJpeg(target_, 108, 192);
        done_(true);
        backend_.Step();
    }

    Engine::HeadlessBackend backend_;
    fs::path folder_, target_;
    std::function<void(bool)> done_;
};

// A missing sprite becomes "(none)", so a hole shows up as a readable mismatch instead of a null
// dereference.
std::string NameOf(const Engine::SpritePtr& sprite) { return sprite ? sprite->name : "(none)"; }

TEST_F(LateBackground, TheDefaultStandsInAndTheSceneAndTheMenuImageTakeTheChosenOneWhenItArrives) {
    EXPECT_EQ(NameOf(ResourceManager::LoadBackground(4)), "Images/Background/bg 1");

    Engine::GameObject& cameraObject = Engine::GameObject::Create("Main Camera");
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.SetOrthographicSize(9.6f);
    Engine::GameObject& board = Engine::GameObject::Create("Background");
    auto& renderer = board.AddComponent<Engine::SpriteRenderer>();
    auto& scene = board.AddComponent<SceneBackground>();
    scene.camera = &camera;
    scene.Show();
    EXPECT_EQ(NameOf(renderer.sprite()), "Images/Background/bg 1");
    // Kept for comparison after the arrival. Both pictures are written at 108 x 192, so the swap
    // must leave the scale unchanged.
    const glm::vec3 scale = board.transform().LocalScale();
    EXPECT_GT(scale.x, 1.0f) << "the stand-in covers the view like the real one";

    Engine::GameObject& menu = Engine::GameObject::Create("MenuBackground");
    auto& image = menu.AddComponent<Engine::Image>();
    menu.AddComponent<UIBackGround>();
    backend_.Step();
    EXPECT_EQ(NameOf(image.sprite()), "Images/Background/bg 1");

    Arrive();
    EXPECT_EQ(NameOf(renderer.sprite()), "Images/Background/bg 5");
    EXPECT_EQ(NameOf(image.sprite()), "Images/Background/bg 5");
    EXPECT_EQ(board.transform().LocalScale(), scale);
    EXPECT_EQ(NameOf(ResourceManager::LoadBackground(4)), "Images/Background/bg 5");
    // The arrival changes only the id that was waiting; id 0 still has its own picture.
    EXPECT_EQ(NameOf(ResourceManager::LoadBackground(0)), "Images/Background/bg 1");
}

TEST_F(LateBackground, AFetchThatFailsLeavesTheDefaultInPlace) {
    Engine::GameObject& board = Engine::GameObject::Create("Background");
    auto& renderer = board.AddComponent<Engine::SpriteRenderer>();
    board.AddComponent<SceneBackground>().Show();
    // The fetcher overwrites done_ on each request, so the second pass answers the retry and not
    // the first request.
    for (int attempt = 0; attempt < 2; ++attempt) {  // it is asked for twice
        done_(false);
        backend_.Step();
    }
    // The state is looked up without the file extension, although the manifest lists the name with
    // ".jpg".
    EXPECT_EQ(Engine::LateAssets::Instance().StateOf("Images/Background/bg 5"), Engine::LateAssets::State::Failed);
    EXPECT_EQ(NameOf(renderer.sprite()), "Images/Background/bg 1");
    EXPECT_EQ(NameOf(ResourceManager::LoadBackground(4)), "Images/Background/bg 1");
}

}  // namespace
}  // namespace Vialora::Testing
